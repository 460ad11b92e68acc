#pragma once

#include "core/HistoryLine.h"

#include <memory>

namespace engine {
class Query;
class Table;
} // namespace engine

namespace core {

// The rows of a history cursor in its current order and filter, read one
// after the other. The cursor's current row never moves, so the window
// showing it keeps its place.
//
// The rows are read through one statement with the cursor's own order (its
// index's keys, then the row id) and filter, in chunks that grow as the walk
// goes on: a cursor hands out rows by position, a few dozen per read of the
// file, which on a hundred thousand rows costs more than writing them out.
// Where that statement cannot be made, the rows are read by position.
class HistoryListing
{
public:
    explicit HistoryListing(engine::Table& cursor);
    ~HistoryListing();

    // The rows the cursor lists now.
    int count() const;
    void rewind();
    // false after the last row.
    bool next(HistoryLine& line);

private:
    bool nextByPosition(HistoryLine& line);
    bool nextFromStatement(HistoryLine& line);

    engine::Table& m_cursor;
    std::unique_ptr<engine::Query> m_walk; // null: read by position
    int m_count = 0;
    int m_next = 0;
};

} // namespace core
