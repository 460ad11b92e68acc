// Engine operations beside the same work done with bare SQLite calls.
#include "BenchFolder.h"

#include <core/Schema.h>
#include <engine/Database.h>
#include <engine/Table.h>

#include <QCoreApplication>
#include <QDateTime>

#include <benchmark/benchmark.h>

namespace {

// One folder of 1,000 people and 10,000 history rows serves the whole run, so rows added by one
// benchmark are still there for the next. The first call builds it and makes it the current
// directory.
BenchFolder& folder()
{
    static BenchFolder f(1000, 10000);
    return f;
}

void Engine_AppendEventLogRow(benchmark::State& state)
{
    // Called for its effect: the database below is given no path, so the folder must be the
    // current directory before it is made.
    folder();
    engine::Database db;
    engine::Table log(db, core::TableName::EventLog, core::Files::LogonIdx);
    log.open();
    for (auto _ : state) {
        // A round is one whole cycle from append to post, the counterpart of one committed INSERT
        // on the bare side.
        log.append();
        log.setValue(core::Field::Logon, QStringLiteral("Anna Smith"));
        log.setValue(core::Field::Time_Out, QDateTime::currentDateTime());
        log.setValue(core::Field::Situation, QStringLiteral("Lunch"));
        log.setValue(core::Field::AM_PM, QStringLiteral("Sales"));
        log.setValue(core::Field::Job_Site, QStringLiteral("back soon"));
        log.post();
    }
}

// The bare side at the engine's sync level ("EXTRA") and at the level the
// engine used before ("FULL"), so the cost of syncing the folder shows.
void Bare_AppendEventLogRow(benchmark::State& state, const char* synchronous)
{
    auto db = folder().bare(QStringLiteral("EventLog.dat"));
    db->exec(std::string("PRAGMA synchronous=") + synchronous);
    SQLite::Statement insert(*db,
                             "INSERT INTO EventLog (Logon, Time_Out, Situation, AM_PM, Job_Site) "
                             "VALUES (?,?,?,?,?)");
    // No transaction is open around the loop, so each INSERT commits by itself and pays for its
    // own sync.
    for (auto _ : state) {
        insert.bind(1, "Anna Smith");
        insert.bind(2, QDateTime::currentDateTime()
                           .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                           .toStdString());
        insert.bind(3, "Lunch");
        insert.bind(4, "Sales");
        insert.bind(5, "back soon");
        insert.exec();
        // A statement that has run must be reset before new values can be bound to it.
        insert.reset();
    }
}

void Engine_UpdateInOutRow(benchmark::State& state)
{
    folder();
    engine::Database db;
    engine::Table people(db, core::TableName::InOut, core::Files::NamesIdx);
    people.open();
    int n = 0;
    for (auto _ : state) {
        people.edit();
        // The value alternates, Lunch in round 1, In in round 2, so each round changes the stored
        // text instead of writing the same one again.
        people.setValue(core::Field::Situation,
                        (++n % 2) ? QStringLiteral("Lunch") : QStringLiteral("In"));
        people.setValue(core::Field::SignOut, QDateTime::currentDateTime());
        people.post();
    }
}

void Bare_UpdateInOutRow(benchmark::State& state, const char* synchronous)
{
    auto db = folder().bare(QStringLiteral("InOut.dat"));
    db->exec(std::string("PRAGMA synchronous=") + synchronous);
    // The row is looked up once, before the loop, so the rounds time the update by rowid and not
    // the search for the first name.
    const qint64 id = db->execAndGet("SELECT rowid FROM InOut ORDER BY EmpName LIMIT 1").getInt64();
    SQLite::Statement update(*db, "UPDATE InOut SET Situation = ?, SignOut = ? WHERE rowid = ?");
    int n = 0;
    for (auto _ : state) {
        update.bind(1, (++n % 2) ? "Lunch" : "In");
        update.bind(2, QDateTime::currentDateTime()
                           .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                           .toStdString());
        // qint64 and int64_t can be different types of the same width, and the cast picks the
        // matching bind overload.
        update.bind(3, static_cast<int64_t>(id));
        update.exec();
        update.reset();
    }
}

void Engine_RefreshInOut1000(benchmark::State& state)
{
    folder();
    engine::Database db;
    engine::Table people(db, core::TableName::InOut, core::Files::NamesIdx);
    people.open();
    // Position 500 is about the middle of the 1,000 people, and the bare version reads the same
    // position from its list.
    people.moveTo(500);
    for (auto _ : state) {
        people.refresh();
        benchmark::DoNotOptimize(people.value(core::Field::EmpName));
    }
}

void Bare_RefreshInOut1000(benchmark::State& state)
{
    auto db = folder().bare(QStringLiteral("InOut.dat"));
    // The rowid settles the order of people with equal names, so a position means the same row in
    // each round.
    SQLite::Statement ids(*db, "SELECT rowid FROM InOut ORDER BY EmpName, rowid");
    SQLite::Statement row(
        *db, "SELECT EmpName, Logon, Situation, Back_At, Job_Site, AM_PM, Return_Date, "
             "Cell_Phone, SignOut, EmailAddress FROM InOut WHERE rowid = ?");
    for (auto _ : state) {
        // The id list is built anew in each round, since rereading the order is the work being
        // compared. Positions count from 0, so at(500) is the 501st row, and it throws if the
        // table has fewer.
        std::vector<int64_t> list;
        while (ids.executeStep())
            list.push_back(ids.getColumn(0).getInt64());
        // Without the reset the finished statement could not be stepped again in the next round.
        ids.reset();
        row.bind(1, list.at(500));
        row.executeStep();
        for (int c = 0; c < row.getColumnCount(); ++c)
            benchmark::DoNotOptimize(row.getColumn(c).getString());
        row.reset();
    }
}

void Engine_LocateByName1000(benchmark::State& state)
{
    folder();
    engine::Database db;
    engine::Table people(db, core::TableName::InOut, core::Files::NamesIdx);
    people.open();
    // The name is taken from position 700, then the cursor goes back to the first row, so the
    // first search does not begin on its own target.
    people.moveTo(700);
    const QString name = people.asString(core::Field::EmpName);
    people.first();
    for (auto _ : state) {
        benchmark::DoNotOptimize(people.locate(core::Field::EmpName, name));
        benchmark::DoNotOptimize(people.value(core::Field::Cell_Phone));
    }
}

// A cursor keeps the row's identity (for a later edit) and hands over the
// row: find the row id in index order, then read the row.
void Bare_LocateByName1000(benchmark::State& state)
{
    auto db = folder().bare(QStringLiteral("InOut.dat"));
    // OFFSET 700 skips 700 rows and so picks the same position as moveTo(700) in the engine's
    // benchmark.
    const std::string name =
        db->execAndGet("SELECT EmpName FROM InOut ORDER BY EmpName, rowid LIMIT 1 OFFSET 700")
            .getString();
    SQLite::Statement find(
        *db, "SELECT rowid FROM InOut WHERE EmpName = ? ORDER BY EmpName, rowid LIMIT 1");
    SQLite::Statement row(
        *db, "SELECT EmpName, Logon, Situation, Back_At, Job_Site, AM_PM, Return_Date, "
             "Cell_Phone, SignOut, EmailAddress FROM InOut WHERE rowid = ?");
    for (auto _ : state) {
        find.bind(1, name);
        find.executeStep();
        // The id has to be taken out before find is reset, because the reset ends access to the
        // current row's columns.
        row.bind(1, find.getColumn(0).getInt64());
        find.reset();
        row.executeStep();
        for (int c = 0; c < row.getColumnCount(); ++c)
            benchmark::DoNotOptimize(row.getColumn(c).getString());
        row.reset();
    }
}

} // namespace

BENCHMARK(Engine_AppendEventLogRow)->Unit(benchmark::kMicrosecond);
// The captured word becomes part of the reported name, so the two sync levels show up as separate
// results, /extra and /full.
BENCHMARK_CAPTURE(Bare_AppendEventLogRow, extra, "EXTRA")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Bare_AppendEventLogRow, full, "FULL")->Unit(benchmark::kMicrosecond);
BENCHMARK(Engine_UpdateInOutRow)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Bare_UpdateInOutRow, extra, "EXTRA")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Bare_UpdateInOutRow, full, "FULL")->Unit(benchmark::kMicrosecond);
BENCHMARK(Engine_RefreshInOut1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Bare_RefreshInOut1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Engine_LocateByName1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Bare_LocateByName1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_WITH_QT_MAIN()
