#include "core/HistoryListing.h"

#include "core/Schema.h"

#include <engine/Table.h>

namespace core {

HistoryListing::HistoryListing(engine::Table& cursor)
    : m_cursor(cursor), m_count(cursor.isActive() ? cursor.recordCount() : 0)
{
}

int HistoryListing::count() const
{
    return m_count;
}

bool HistoryListing::next(HistoryLine& line)
{
    // The count is taken once: a walk that follows rows other desks add
    // while it runs would never be sure of its end.
    if (m_next >= m_count)
        return false;
    const int at = m_next++;
    line.logon = m_cursor.valueAt(at, Field::Logon).toString();
    line.department = m_cursor.valueAt(at, Field::AM_PM).toString();
    line.status = m_cursor.valueAt(at, Field::Situation).toString();
    line.timeOut = m_cursor.valueAt(at, Field::Time_Out).toDateTime();
    line.comments = m_cursor.valueAt(at, Field::Job_Site).toString();
    return true;
}

} // namespace core
