// The history of a big office (1,000 people, 1,000,000 rows) through the
// cursor a grid uses, beside the same reads in bare SQLite.
#include "BenchFolder.h"

#include <core/Schema.h>
#include <engine/Database.h>
#include <engine/Table.h>

#include <benchmark/benchmark.h>

namespace {

constexpr int kScreenRows = 30; // the rows a grid shows at once

BenchFolder& folder()
{
    static BenchFolder f(1000, 1'000'000);
    return f;
}

const char* const kOrder = " ORDER BY Logon COLLATE NOCASE, rowid";

// What a grid asks once the cursor is open: the count for its scroll bar and
// the cells of the rows on screen.
void readScreen(engine::Table& log, int from)
{
    benchmark::DoNotOptimize(log.recordCount());
    for (int row = from; row < from + kScreenRows; ++row)
        for (const QString& f : {core::Field::Logon, core::Field::Time_Out, core::Field::Situation,
                                 core::Field::Job_Site})
            benchmark::DoNotOptimize(log.valueAt(row, f));
}

void bareScreen(SQLite::Database& db, const std::string& where, const char* direction,
                const std::string& logon = {})
{
    SQLite::Statement count(db, "SELECT count(*) FROM EventLog" + where);
    if (!logon.empty())
        count.bind(1, logon);
    count.executeStep();
    benchmark::DoNotOptimize(count.getColumn(0).getInt64());
    std::string order = kOrder;
    if (*direction)
        order = " ORDER BY Logon COLLATE NOCASE DESC, rowid DESC";
    SQLite::Statement rows(db, "SELECT Logon, Time_Out, Situation, Job_Site FROM EventLog" + where +
                                   order + " LIMIT 30");
    if (!logon.empty())
        rows.bind(1, logon);
    while (rows.executeStep())
        for (int c = 0; c < 4; ++c)
            benchmark::DoNotOptimize(rows.getColumn(c).getText());
}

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
    QString escaped = who;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    for (auto _ : state) {
        state.PauseTiming();
        log.setFiltered(false);
        state.ResumeTiming();
        log.setFilter(QStringLiteral("Logon = '%1'").arg(escaped));
        log.setFiltered(true);
        readScreen(log, 0);
    }
}

void Bare_HistoryPersonFilter(benchmark::State& state)
{
    const std::string who = someone().toStdString();
    auto db = folder().bare(QStringLiteral("EventLog.dat"));
    for (auto _ : state)
        bareScreen(*db, " WHERE Logon = ?", "", who);
}

void Engine_HistoryWalk100kRows(benchmark::State& state)
{
    folder();
    engine::Database db;
    engine::Table log(db, core::TableName::EventLog, core::Files::LogonIdx);
    log.open();
    for (auto _ : state) {
        int n = 0;
        for (log.first(); !log.eof() && n < 100'000; log.next(), ++n)
            benchmark::DoNotOptimize(log.rowId());
    }
}

} // namespace

BENCHMARK(Engine_HistoryFirstRows)->Unit(benchmark::kMillisecond);
BENCHMARK(Bare_HistoryFirstRows)->Unit(benchmark::kMillisecond);
BENCHMARK(Engine_HistoryJumpToLast)->Unit(benchmark::kMillisecond);
BENCHMARK(Bare_HistoryJumpToLast)->Unit(benchmark::kMillisecond);
BENCHMARK(Engine_HistoryPersonFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(Bare_HistoryPersonFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(Engine_HistoryWalk100kRows)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_WITH_QT_MAIN();
