#pragma once

#include "Statements.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace engine {
class Database;
class Query;
class Table;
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
    static const engine::NamedStatement& rowPastBound();
    // The rows without a name, either stored as no value or as empty text,
    // at most blanksPerWrite of them. The comparison with the empty text uses
    // the log-on index's own collation, which finds exactly the same rows.
    static const engine::NamedStatement& deleteBlanks();
    static constexpr int blanksPerWrite = statement::blankHistoryRowsPerWrite;
    // Runs deleteBlanks() until no blank row is left, each round its own
    // short write, so that other writers never wait long behind a clean-up
    // however many blank rows another program left. Returns the rows deleted.
    static int deleteBlankRows(engine::Query& deleteBlanks);
    // The record number of the person's latest row, the name matched exactly:
    // the index is searched case-blind and walked backwards from the name's
    // end, so neither a long history nor a person without one is a full scan.
    static const engine::NamedStatement& latestOfPerson();

    // Every name found in the history, one spelling per name without case,
    // in that order, blank names left out. Each step is one index search
    // for the next name, so a million rows by a thousand people cost a
    // thousand searches, not a scan.
    static const engine::NamedStatement& namesInHistory();
    static QStringList historyNames(engine::Database& db);

    // Deletes the rows whose time out lies before the start of the day, as
    // runs of record numbers: each run is its own short write that holds the
    // file for a fraction of a second, so other desks' status changes go
    // through between runs however big the history is. Rows of the day
    // itself and rows without a time out stay. `progress` hears the share
    // done (0..100) after every run. Returns the rows deleted; a failing
    // run throws, leaving the runs before it done.
    static qint64 deleteBefore(engine::Database& db, const QDate& day,
                               const std::function<void(int percent)>& progress = {});
    static constexpr int recNosPerDeleteRun = 10000;
    static constexpr int pauseBetweenRunsMs = 30;

    // The blank-row repair of the history cursor (ordered by name, so blank
    // names come first): at most `steps` steps, each deleting the current
    // row when its name is blank and moving on otherwise. The cursor is read
    // again first, so the rows are those of the table now; a blank row that
    // another program deleted meanwhile is a step with nothing left to do.
    // Returns the rows deleted.
    static int repairBlankRows(engine::Table& eventLog, int steps = 10);
    // Whether the first row of the table as it is now has a blank name; the
    // cursor is read again and left on that row.
    static bool startsWithBlank(engine::Table& eventLog);

    static bool hasMoreRowsThan(engine::Database& db, int bound);
    // 0 when the person has no history row.
    static qint64 latestRecNo(engine::Database& db, const QString& name);
};

} // namespace core
