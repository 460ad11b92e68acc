#pragma once

#include <ui/report/Report.h>

#include <QDateTime>
#include <QList>

namespace engine {
class Database;
}

namespace calendar {

// The printed planner (TfrmRptCalendar): every planned absence of everybody,
// one group per month of departure, in order of departure date and time, on
// letter paper.
class CalendarReport
{
public:
    // What one row of the report carries, by position.
    enum Column
    {
        EmpName,
        Situation,
        DepartDate,
        DepartTime,
        ReturnDate,
        ReturnTime,
        MonthKey,  // year and month of the departure: a new group at each change
        MonthName, // the group's caption; empty for a plan without a date
        ColumnCount
    };

    static ui::report::Report report(const QDateTime& printedAt);

    // Every plan in the folder by departure date, then time (a plan without a
    // time comes first on its day), as the report prints them.
    static QList<ui::report::Row> rows(engine::Database& db);

    // "January" .. "December"; empty outside 1..12.
    static QString monthName(int month);
};

} // namespace calendar
