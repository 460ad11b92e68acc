#pragma once

#include "core/HistoryLine.h"

namespace engine {
class Table;
}

namespace core {

// The rows of a history cursor in its current order and filter, read one
// after the other by position. The cursor's current row never moves, so the
// window showing it keeps its place; the cursor reads its rows in runs, so a
// walk over a million rows holds only a few of them at a time.
class HistoryListing
{
public:
    explicit HistoryListing(engine::Table& cursor);

    // The rows the cursor lists now.
    int count() const;
    void rewind() { m_next = 0; }
    // false after the last row.
    bool next(HistoryLine& line);

private:
    engine::Table& m_cursor;
    int m_count = 0;
    int m_next = 0;
};

} // namespace core
