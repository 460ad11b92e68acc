// Bringing 10,000 people onto an empty board from a CSV file, as the
// add-names window and "boardsetup --import-names" do: read, check every row
// against the rules of typing a name in, and write them in one transaction.
// The goal is under 5 s for the whole file.
//
//   build/bin/bench_import
#include "BenchFolder.h"

#include <core/PeopleImport.h>
#include <engine/Database.h>
#include <engine/Query.h>

#include <benchmark/benchmark.h>

namespace {

QByteArray peopleFile(int count)
{
    QByteArray file = "\xEF\xBB\xBFName,Log-on name,Department,Phone,E-mail\r\n";
    for (int i = 0; i < count; ++i)
        file += QStringLiteral("\"Person %1, Test\",user%1,Dept %2,555-%3,user%1@example.com\r\n")
                    .arg(i)
                    .arg(i % 20)
                    .arg(i % 10000, 4, 10, QLatin1Char('0'))
                    .toUtf8();
    return file;
}

void Import_TenThousandNames(benchmark::State& state)
{
    const QByteArray file = peopleFile(10000);
    for (auto _ : state) {
        state.PauseTiming();
        BenchFolder folder(0, 0);
        engine::Database db(QDir::currentPath());
        db.connect();
        state.ResumeTiming();
        const core::ImportReport report = core::PeopleImport(db, {}).importBytes(file);
        state.PauseTiming();
        if (!report.ok || report.added.size() != 10000)
            state.SkipWithError(qPrintable(report.text()));
        db.disconnect();
        state.ResumeTiming();
    }
}

// The same file again with --update over a board that holds all of them.
void Import_TenThousandUpdates(benchmark::State& state)
{
    const QByteArray file = peopleFile(10000);
    for (auto _ : state) {
        state.PauseTiming();
        BenchFolder folder(0, 0);
        engine::Database db(QDir::currentPath());
        db.connect();
        core::PeopleImport(db, {}).importBytes(file);
        state.ResumeTiming();
        const core::ImportReport report = core::PeopleImport(db, {true, {}}).importBytes(file);
        state.PauseTiming();
        if (!report.ok || report.updatedCount() != 10000)
            state.SkipWithError(qPrintable(report.text()));
        db.disconnect();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(Import_TenThousandNames)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Import_TenThousandUpdates)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_WITH_QT_MAIN()
