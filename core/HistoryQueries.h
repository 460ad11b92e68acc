#pragma once

#include <QString>

namespace engine {
class Database;
class Query;
} // namespace engine

namespace core {

// The history look-ups behind the status paths. Each is an index search (or
// a walk of a bounded number of index entries) whose cost does not grow with
// the history: a receptionist on a history of a million rows waits no longer
// than on one of ten thousand, and holds the file no longer either.
class HistoryQueries
{
public:
    // Whether a row beyond the bound-th exists: a walk of bound + 1 index
    // entries at most, instead of counting every row.
    static const QString& rowPastBound();
    // The rows without a name, either stored as no value or as empty text,
    // at most blanksPerWrite of them. The comparison with the empty text uses
    // the log-on index's own collation, which finds exactly the same rows.
    static const QString& deleteBlanks();
    static constexpr int blanksPerWrite = 500;
    // Runs deleteBlanks() until no blank row is left, each round its own
    // short write, so that other writers never wait long behind a clean-up
    // however many blank rows another program left. Returns the rows deleted.
    static int deleteBlankRows(engine::Query& deleteBlanks);
    // The record number of the person's latest row, the name matched exactly:
    // the index is searched case-blind and walked backwards from the name's
    // end, so neither a long history nor a person without one is a full scan.
    static const QString& latestOfPerson();

    static bool hasMoreRowsThan(engine::Database& db, int bound);
    // 0 when the person has no history row.
    static qint64 latestRecNo(engine::Database& db, const QString& name);
};

} // namespace core
