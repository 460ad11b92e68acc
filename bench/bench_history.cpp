// The history of a big office (1,000 people, 1,000,000 rows) through the
// cursor a grid uses, beside the same reads in bare SQLite.
#include "BenchFolder.h"
#include "HistoryScreen.h"

#include <core/HistoryQueries.h>
#include <core/Schema.h>
#include <engine/Database.h>
#include <engine/Filter.h>
#include <engine/Table.h>

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>

namespace {

// Building a million rows takes long, so it happens once, on the first call. The benchmarks make
// that call before their loops, directly or through a helper, which keeps it out of the times.
BenchFolder& folder()
{
    static BenchFolder f(1000, 1'000'000);
    return f;
}

// The rowid gives rows of the same person a fixed order, so which thirty rows are read does not
// vary.
const char* const kOrder = " ORDER BY Logon COLLATE NOCASE, rowid";

// Reads in two statements what readScreen asks of the engine: the count, then thirty rows. The
// condition is pasted into both and may hold one placeholder, to which logon is bound. An empty
// logon binds nothing, so the condition must then have no placeholder. Despite its name, logon
// also carries a department.
void bareScreen(SQLite::Database& db, const std::string& where, const char* direction,
                const std::string& logon = {})
{
    SQLite::Statement count(db, "SELECT count(*) FROM EventLog" + where);
    if (!logon.empty())
        count.bind(1, logon);
    count.executeStep();
    benchmark::DoNotOptimize(count.getColumn(0).getInt64());
    std::string order = kOrder;
    // Only whether direction is empty matters, its text is not used. Turning the order round gets
    // the last thirty rows from the far end without skipping the rest, though in reverse.
    if (*direction)
        order = " ORDER BY Logon COLLATE NOCASE DESC, rowid DESC";
    // The 30 stands for kScreenRows, and the columns are the four that readScreen reads. Change
    // them together.
    SQLite::Statement rows(db, "SELECT Logon, Time_Out, Situation, Job_Site FROM EventLog" + where +
                                   order + " LIMIT 30");
    if (!logon.empty())
        rows.bind(1, logon);
    while (rows.executeStep())
        for (int c = 0; c < 4; ++c)
            benchmark::DoNotOptimize(rows.getColumn(c).getText());
}

// Takes the name from a row in the middle of the million, so a filter on it matches at least that
// row. Were there no such row, execAndGet would throw.
QString someone()
{
    auto db = folder().bare(QStringLiteral("EventLog.dat"));
    return QString::fromStdString(
        db->execAndGet("SELECT Logon FROM EventLog WHERE rowid = 500000").getString());
}

void Engine_HistoryFirstRows(benchmark::State& state)
{
    folder();
    engine::Database db;
    for (auto _ : state) {
        // A new cursor in each round puts the opening of the history into the time, as when a
        // window shows it first.
        engine::Table log(db, core::TableName::EventLog, core::Files::LogonIdx);
        log.open();
        readScreen(log, 0);
    }
}

void Bare_HistoryFirstRows(benchmark::State& state)
{
    auto db = folder().bare(QStringLiteral("EventLog.dat"));
    for (auto _ : state)
        bareScreen(*db, {}, "");
}

void Engine_HistoryJumpToLast(benchmark::State& state)
{
    folder();
    engine::Database db;
    engine::Table log(db, core::TableName::EventLog, core::Files::LogonIdx);
    log.open();
    for (auto _ : state) {
        state.PauseTiming();
        log.refresh(); // forget the ids read by the last round
        log.first();
        state.ResumeTiming();
        log.last();
        // With 1,000,000 rows this starts at 999,970, so the screen ends exactly on the last row.
        readScreen(log, log.recordCount() - kScreenRows);
    }
}

void Bare_HistoryJumpToLast(benchmark::State& state)
{
    auto db = folder().bare(QStringLiteral("EventLog.dat"));
    for (auto _ : state)
        bareScreen(*db, {}, "DESC");
}

void Engine_HistoryPersonFilter(benchmark::State& state)
{
    folder();
    const QString who = someone();
    engine::Database db;
    engine::Table log(db, core::TableName::EventLog, core::Files::LogonIdx);
    log.open();
    for (auto _ : state) {
        state.PauseTiming();
        // Switched off outside the time, so that each round measures turning the filter on and not
        // setting it again while it is in force.
        log.setFiltered(false);
        state.ResumeTiming();
        log.setFilter(QStringLiteral("Logon = ") + engine::filterConstant(who));
        log.setFiltered(true);
        log.last(); // the window shows the person's latest row
        // A person with fewer than thirty rows would give a negative start: with 12 rows it would
        // be -18, so it is held at 0.
        readScreen(log, std::max(0, log.recordCount() - kScreenRows));
    }
}

void Bare_HistoryPersonFilter(benchmark::State& state)
{
    const std::string who = someone().toStdString();
    auto db = folder().bare(QStringLiteral("EventLog.dat"));
    for (auto _ : state)
        bareScreen(*db, " WHERE Logon = ?", "", who);
}

// Uses the same middle row as someone(), so the department filter also finds at least one row.
QString someDepartment()
{
    auto db = folder().bare(QStringLiteral("EventLog.dat"));
    return QString::fromStdString(
        db->execAndGet("SELECT AM_PM FROM EventLog WHERE rowid = 500000").getString());
}

// The department view: the whole history filtered by the department each
// row recorded, in name order.
void Engine_HistoryDepartmentView(benchmark::State& state)
{
    folder();
    const QString dept = someDepartment();
    engine::Database db;
    for (auto _ : state) {
        engine::Table log(db, core::TableName::EventLog, core::Files::LogonIdx);
        // The filter is set before the table is opened, so the view is never opened on the
        // unfiltered history first.
        log.setFilter(QStringLiteral("AM_PM = ") + engine::filterConstant(dept));
        log.setFiltered(true);
        log.open();
        readScreen(log, 0);
    }
}

void Bare_HistoryDepartmentView(benchmark::State& state)
{
    const std::string dept = someDepartment().toStdString();
    auto db = folder().bare(QStringLiteral("EventLog.dat"));
    for (auto _ : state)
        bareScreen(*db, " WHERE AM_PM = ?", "", dept);
}

// The person list's names found only in the history: one index search per name.
void Engine_HistoryNames(benchmark::State& state)
{
    folder();
    engine::Database db;
    for (auto _ : state)
        benchmark::DoNotOptimize(core::HistoryQueries::historyNames(db).size());
}

void Bare_HistoryNamesScan(benchmark::State& state)
{
    auto db = folder().bare(QStringLiteral("EventLog.dat"));
    for (auto _ : state) {
        // Finds the names by reading through the rows, the plain way that the engine's search per
        // name is set against.
        SQLite::Statement names(*db, "SELECT DISTINCT Logon FROM EventLog");
        int n = 0;
        while (names.executeStep())
            ++n;
        benchmark::DoNotOptimize(n);
    }
}

// A copy of the history, for the deletes.
std::unique_ptr<QTemporaryDir> historyCopy()
{
    // The table file is copied with its index file, so the deletes work on a complete pair and the
    // shared history keeps its million rows for the other benchmarks.
    auto dir = std::make_unique<QTemporaryDir>();
    for (const QString& f : {core::Files::EventLog, core::Files::LogonIdx})
        QFile::copy(folder().filePath(f), QDir(dir->path()).filePath(f));
    return dir;
}

// "Before a date" on a million rows, a year back (about half of them): the
// longest single write is the longest time another desk waits.
void Engine_HistoryDeleteBefore(benchmark::State& state)
{
    // Builds the shared folder before the loop starts. The deletes themselves run on the copy,
    // whose path is given to the database.
    folder();
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = historyCopy();
        state.ResumeTiming();
        engine::Database db(dir->path());
        QElapsedTimer batch;
        batch.start();
        qint64 longest = 0;
        const qint64 deleted =
            core::HistoryQueries::deleteBefore(db, QDate::currentDate().addYears(-1), [&](int) {
                // Each call takes the time since the previous one and starts the clock again, so
                // pauses of 40, 65 and 50 ms leave 65. The first interval also includes the work
                // before the first call.
                longest = std::max(longest, batch.restart());
            });
        state.counters["deleted"] = double(deleted);
        state.counters["longest_hold_ms"] = double(longest);
        state.PauseTiming();
        // The connection is let go before the directory is deleted, so no file is still open when
        // it is removed. Both steps are kept out of the time.
        db.disconnect();
        dir.reset();
        state.ResumeTiming();
    }
}

void Bare_HistoryDeleteBeforeOneStatement(benchmark::State& state)
{
    folder();
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = historyCopy();
        state.ResumeTiming();
        SQLite::Database db(QDir(dir->path()).filePath(core::Files::EventLog).toStdString(),
                            SQLite::OPEN_READWRITE, 5000);
        db.exec("PRAGMA journal_mode=DELETE");
        db.exec("PRAGMA synchronous=EXTRA");
        SQLite::Statement del(db, "DELETE FROM EventLog WHERE Time_Out < ?");
        // The bound text is a date without a time. Compared as text, '2025-03-10' comes before
        // '2025-03-10 08:00:00', so rows from the cutoff day itself are kept.
        del.bind(1, QDate::currentDate().addYears(-1).toString(Qt::ISODate).toStdString());
        QElapsedTimer hold;
        hold.start();
        // A single statement is a single write, so its whole running time is the time another desk
        // would wait. exec() returns the number of rows deleted.
        state.counters["deleted"] = double(del.exec());
        state.counters["longest_hold_ms"] = double(hold.elapsed());
    }
}

void Engine_HistoryWalk100kRows(benchmark::State& state)
{
    folder();
    engine::Database db;
    engine::Table log(db, core::TableName::EventLog, core::Files::LogonIdx);
    log.open();
    for (auto _ : state) {
        int n = 0;
        // Stops after 100,000 rows or at the end of the history, whichever comes first. Reading
        // only the row id keeps the cost of the cells out of the walk.
        for (log.first(); !log.eof() && n < 100'000; log.next(), ++n)
            benchmark::DoNotOptimize(log.rowId());
    }
}

} // namespace

BENCHMARK(Engine_HistoryFirstRows)->Unit(benchmark::kMillisecond);
BENCHMARK(Bare_HistoryFirstRows)->Unit(benchmark::kMillisecond);
// Each round first forgets what the last one read, outside the timing, and
// that costs more than the jump itself: left to choose, the library would
// run thousands of rounds to time a few milliseconds.
BENCHMARK(Engine_HistoryJumpToLast)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(Bare_HistoryJumpToLast)->Unit(benchmark::kMillisecond);
BENCHMARK(Engine_HistoryPersonFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(Bare_HistoryPersonFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(Engine_HistoryDepartmentView)->Unit(benchmark::kMillisecond);
BENCHMARK(Bare_HistoryDepartmentView)->Unit(benchmark::kMillisecond);
BENCHMARK(Engine_HistoryNames)->Unit(benchmark::kMillisecond);
BENCHMARK(Bare_HistoryNamesScan)->Unit(benchmark::kMillisecond);
BENCHMARK(Engine_HistoryWalk100kRows)->Unit(benchmark::kMillisecond)->Iterations(1);
// One round only, since each needs a fresh copy of the whole history. The counters therefore
// describe that single delete.
BENCHMARK(Engine_HistoryDeleteBefore)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Bare_HistoryDeleteBeforeOneStatement)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_WITH_QT_MAIN();
