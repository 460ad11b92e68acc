// A receptionist's check-out and return to In on a large folder (1,000 people,
// 1,000,000 history rows), beside the same two writes each in bare SQLite.
#include "BenchFolder.h"

#include <core/Schema.h>
#include <core/StatusChange.h>
#include <engine/Database.h>
#include <engine/Table.h>
#include <support/UserDialogScript.h>

#include <QCoreApplication>
#include <QDateTime>

#include <benchmark/benchmark.h>

namespace {

BenchFolder& folder()
{
    static BenchFolder f(1000, qEnvironmentVariableIntValue("WHEREBOARD_BENCH_HISTORY") > 0
                                   ? qEnvironmentVariableIntValue("WHEREBOARD_BENCH_HISTORY")
                                   : 1000000);
    return f;
}

void Engine_CheckOutAndReturn(benchmark::State& state)
{
    folder();
    engine::Database board, history;
    engine::Table inOut(board, QStringLiteral("InOut"), core::Files::NamesIdx);
    engine::Table eventLog(history, QStringLiteral("EventLog"), core::Files::LogonIdx);
    core::installNamelessHistoryGuard(eventLog);
    inOut.open();
    inOut.moveTo(300);
    testsupport::UserDialogScript dialog;
    dialog.unscriptedAnswer = false;
    core::StatusChange rules(core::StatusRules::deskboard(), inOut, eventLog, dialog);
    for (auto _ : state) {
        rules.Check_OUT(QStringLiteral("Lunch"));
        rules.Check_IN();
    }
    for (const QString& text : dialog.shown)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

// At the engine's sync level ("EXTRA") and at the one it used before ("FULL").
void Bare_CheckOutAndReturn(benchmark::State& state, const char* synchronous)
{
    auto log = folder().bare(QStringLiteral("EventLog.dat"));
    auto people = folder().bare(QStringLiteral("InOut.dat"));
    for (auto* db : {log.get(), people.get()})
        db->exec(std::string("PRAGMA synchronous=") + synchronous);
    const int64_t id =
        people->execAndGet("SELECT rowid FROM InOut ORDER BY EmpName, rowid LIMIT 1 OFFSET 300")
            .getInt64();
    SQLite::Statement insert(*log,
                             "INSERT INTO EventLog (Logon, Time_Out, Situation, AM_PM, Job_Site) "
                             "VALUES (?,?,?,?,?)");
    SQLite::Statement out(*people, "UPDATE InOut SET Situation = ?, SignOut = ?, Back_At = '?', "
                                   "Return_Date = ? WHERE rowid = ?");
    SQLite::Statement in(*people, "UPDATE InOut SET Situation = ?, SignOut = ?, Back_At = NULL, "
                                  "Return_Date = NULL WHERE rowid = ?");
    const auto now = [] {
        return QDateTime::currentDateTime()
            .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
            .toStdString();
    };
    for (auto _ : state) {
        insert.bind(1, "Person");
        insert.bind(2, now());
        insert.bind(3, "Lunch");
        insert.bind(4, "Sales");
        insert.bind(5, "");
        insert.exec();
        insert.reset();
        out.bind(1, "Lunch");
        out.bind(2, now());
        out.bind(3, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString());
        out.bind(4, id);
        out.exec();
        out.reset();
        insert.bind(1, "Person");
        insert.bind(2, now());
        insert.bind(3, "In");
        insert.bind(4, "Sales");
        insert.bind(5);
        insert.exec();
        insert.reset();
        in.bind(1, "In");
        in.bind(2, now());
        in.bind(3, id);
        in.exec();
        in.reset();
    }
}

} // namespace

BENCHMARK(Engine_CheckOutAndReturn)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Bare_CheckOutAndReturn, extra, "EXTRA")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Bare_CheckOutAndReturn, full, "FULL")->Unit(benchmark::kMillisecond);

BENCHMARK_WITH_QT_MAIN()
