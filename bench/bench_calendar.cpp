// Filling the calendar window for a month with 500 planned absences (and
// 2,000 more in other months, which the fill must pass over): laying the
// month out again and writing every entry, as each navigation does.
#include "BenchFolder.h"

#include <calendar/CalendarWindow.h>
#include <core/Clock.h>
#include <core/Schema.h>
#include <engine/Database.h>
#include <wallcalendar/DayCell.h>

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

void addPlans(const QString& folder)
{
    // Bare inserts keep the set-up short; the fill reads them through the engine.
    SQLite::Database db(QDir(folder).filePath(QStringLiteral("PreCheck.dat")).toStdString(),
                        SQLite::OPEN_READWRITE);
    SQLite::Transaction tx(db);
    SQLite::Statement insert(
        db, "INSERT INTO PreCheck (EmpName, Situation, DepartDate, DepartTime, Return_Date) "
            "VALUES (?, ?, ?, ?, ?)");
    auto add = [&insert](int i, const QDate& depart) {
        insert.bind(1, QStringLiteral("Person %1").arg(i, 4, 10, QLatin1Char('0')).toStdString());
        insert.bind(2, "Vacation");
        insert.bind(3, depart.toString(Qt::ISODate).toStdString());
        insert.bind(
            4, QStringLiteral("%1:00:00").arg(8 + i % 10, 2, 10, QLatin1Char('0')).toStdString());
        insert.bind(5, depart.addDays(3).toString(Qt::ISODate).toStdString());
        insert.exec();
        insert.reset();
    };
    for (int i = 0; i < 500; ++i)
        add(i, QDate(2026, 3, 1 + i % 31));
    for (int i = 0; i < 2000; ++i)
        add(500 + i, QDate(2025, 1, 1).addDays(i % 700 < 420 ? i % 420 : 480 + i % 220));
    tx.commit();
}

void CalendarWindow_FillMonthOf500Plans(benchmark::State& state)
{
    BenchFolder folder(10, 0);
    addPlans(folder.filePath(QString()));
    core::Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
    engine::Database db(folder.filePath(QString()));
    calendar::CalendarWindow window(db, calendar::CalendarSettings::deskboard());
    window.show();
    // The prompt clicked: the calendar shows, filled.
    QMetaObject::invokeMethod(window.findChild<QObject*>(QStringLiteral("Panel9")), "clicked");
    auto* calendar = window.findChild<wallcalendar::WallCalendar*>(QStringLiteral("WallCalendar1"));
    for (auto _ : state) {
        calendar->layoutMonth();
        emit calendar->changeMonth(calendar->calendarMonth());
    }
    int entries = 0;
    for (int week = 0; week < 6; ++week)
        for (int column = 0; column < 7; ++column)
            entries += calendar->dayCell(column, week)->text().count(QStringLiteral("Until"));
    state.counters["entries"] = entries;
}

} // namespace

BENCHMARK(CalendarWindow_FillMonthOf500Plans)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
