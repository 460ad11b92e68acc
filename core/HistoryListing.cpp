#include "core/HistoryListing.h"

#include "core/Schema.h"

#include <engine/Database.h>
#include <engine/EngineError.h>
#include <engine/Query.h>
#include <engine/Table.h>
#include <engine/Values.h>

namespace core {

namespace {

int digits(const QString& text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const int d = text.at(i).digitValue();
        if (d < 0)
            return -1;
        value = value * 10 + d;
    }
    return value;
}

// The stored moment. The stored form is read directly; anything else goes
// through the engine's own reading of stored values.
QDateTime momentOf(const QVariant& stored, const engine::FieldDef& field)
{
    if (stored.isNull())
        return {};
    const QString text = stored.toString();
    if (text.size() == 19 && text.at(4) == QLatin1Char('-') && text.at(10) == QLatin1Char(' ')) {
        const QDate date(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
        const QTime time(digits(text, 11, 2), digits(text, 14, 2), digits(text, 17, 2));
        // The stored moment is the wall clock of the desk that wrote it, and
        // listings use only its date and time. Kept without a zone, it is
        // never shifted by a daylight-saving gap, and it costs no time-zone
        // lookup (a system call) for each of a hundred thousand rows.
        if (date.isValid() && time.isValid())
            return QDateTime(date, time, Qt::UTC);
    }
    return engine::fromStored(field, stored).toDateTime();
}

} // namespace

HistoryListing::HistoryListing(engine::Table& cursor)
    : m_cursor(cursor), m_count(cursor.isActive() ? cursor.recordCount() : 0)
{
    if (m_count == 0)
        return;
    try {
        m_walk = cursor.walk(
            {Field::Logon, Field::AM_PM, Field::Situation, Field::Time_Out, Field::Job_Site});
    } catch (const engine::EngineError&) {
        m_walk.reset();
    }
}

HistoryListing::~HistoryListing() = default;

int HistoryListing::count() const
{
    return m_count;
}

void HistoryListing::rewind()
{
    m_next = 0;
    if (m_walk)
        m_walk->close();
}

bool HistoryListing::next(HistoryLine& line)
{
    // The count is taken once: a walk that follows rows other desks add
    // while it runs would never be sure of its end.
    if (m_next >= m_count)
        return false;
    const bool read = m_walk ? nextFromStatement(line) : nextByPosition(line);
    if (!read)
        return false;
    ++m_next;
    return true;
}

bool HistoryListing::nextByPosition(HistoryLine& line)
{
    line.logon = m_cursor.valueAt(m_next, Field::Logon).toString();
    line.department = m_cursor.valueAt(m_next, Field::AM_PM).toString();
    line.status = m_cursor.valueAt(m_next, Field::Situation).toString();
    line.timeOut = m_cursor.valueAt(m_next, Field::Time_Out).toDateTime();
    line.comments = m_cursor.valueAt(m_next, Field::Job_Site).toString();
    return true;
}

bool HistoryListing::nextFromStatement(HistoryLine& line)
{
    if (!m_walk->isActive())
        m_walk->open();
    else
        m_walk->next();
    if (m_walk->eof())
        return false; // rows deleted since the count
    line.logon = m_walk->value(Field::Logon).toString();
    line.department = m_walk->value(Field::AM_PM).toString();
    line.status = m_walk->value(Field::Situation).toString();
    line.timeOut = momentOf(m_walk->value(Field::Time_Out), m_cursor.fieldDef(Field::Time_Out));
    line.comments = m_walk->value(Field::Job_Site).toString();
    return true;
}

} // namespace core
