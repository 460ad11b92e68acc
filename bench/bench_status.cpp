// A receptionist's check-out and return to In on a large folder (1,000 people,
// 1,000,000 history rows; WHEREBOARD_BENCH_HISTORY sets another size), beside
// the same writes in bare SQLite: each write on its own, and the history row
// and the board row in one transaction over the attached files, as the
// engine now writes them. The receptionist's whole path adds the
// history-size check and the blank-row clean-up that follow a return.
#include "BenchFolder.h"

#include <core/HistoryQueries.h>
#include <core/Schema.h>
#include <core/StatusChange.h>
#include <engine/Database.h>
#include <engine/Query.h>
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

std::string now()
{
    return QDateTime::currentDateTime()
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
        .toStdString();
}

// The bare writes of a status change, as the rules make them: the history
// row (no notes stored as no value), then the person's row out or back In.
void appendBareHistory(SQLite::Statement& insert, const char* status)
{
    insert.bind(1, "Person");
    insert.bind(2, now());
    insert.bind(3, status);
    insert.bind(4, "Sales");
    insert.bind(5);
    insert.exec();
    insert.reset();
}

void bareCheckOut(SQLite::Statement& out, int64_t id)
{
    out.bind(1, "Lunch");
    out.bind(2, now());
    out.bind(3, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString());
    out.bind(4, id);
    out.exec();
    out.reset();
}

void bareReturn(SQLite::Statement& in, int64_t id)
{
    in.bind(1, "In");
    in.bind(2, now());
    in.bind(3, id);
    in.exec();
    in.reset();
}

void Engine_CheckOutAndReturn(benchmark::State& state)
{
    folder();
    engine::Database board, history;
    engine::Table inOut(board, core::TableName::InOut, core::Files::NamesIdx);
    engine::Table eventLog(history, core::TableName::EventLog, core::Files::LogonIdx);
    core::installNamelessHistoryGuard(eventLog);
    inOut.open();
    inOut.moveTo(300);
    testsupport::UserDialogScript dialog;
    dialog.unscriptedAnswer = false;
    core::StatusChange rules(core::StatusRules::deskboard(), inOut, eventLog, dialog);
    for (auto _ : state) {
        rules.checkOut(QStringLiteral("Lunch"));
        rules.checkIn();
    }
    for (const QString& text : dialog.shown)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

// The Deskboard command as the receptionist runs it: after the return the
// history is over the bound, the offer to empty it is declined, and the rows
// without a name are cleared out.
void Engine_ReceptionistPath(benchmark::State& state)
{
    folder();
    engine::Database board, history;
    engine::Table inOut(board, core::TableName::InOut, core::Files::NamesIdx);
    engine::Table eventLog(history, core::TableName::EventLog, core::Files::LogonIdx);
    core::installNamelessHistoryGuard(eventLog);
    inOut.open();
    inOut.moveTo(300);
    testsupport::UserDialogScript dialog;
    dialog.unscriptedAnswer = false;
    core::StatusChange rules(core::StatusRules::deskboard(), inOut, eventLog, dialog);
    engine::Query deleteBlanks(history);
    deleteBlanks.setStatement(core::HistoryQueries::deleteBlanks());
    for (auto _ : state) {
        rules.checkOut(QStringLiteral("Lunch"));
        rules.checkIn();
        if (core::HistoryQueries::hasMoreRowsThan(history, 20000))
            deleteBlanks.execSql();
    }
}

// The same writes in bare SQLite, each pair in one transaction over the two
// files attached to one connection.
void Bare_CheckOutAndReturnAttached(benchmark::State& state)
{
    auto db = folder().bare(QStringLiteral("EventLog.dat"));
    {
        SQLite::Statement attach(*db, "ATTACH DATABASE ? AS board");
        attach.bind(1, folder().filePath(QStringLiteral("InOut.dat")).toStdString());
        attach.exec();
    }
    db->exec("PRAGMA board.journal_mode=DELETE");
    db->exec("PRAGMA board.synchronous=EXTRA");
    const int64_t id =
        db->execAndGet("SELECT rowid FROM board.InOut ORDER BY EmpName, rowid LIMIT 1 OFFSET 300")
            .getInt64();
    SQLite::Statement insert(*db,
                             "INSERT INTO EventLog (Logon, Time_Out, Situation, AM_PM, Job_Site) "
                             "VALUES (?,?,?,?,?)");
    SQLite::Statement out(*db, "UPDATE board.InOut SET Situation = ?, SignOut = ?, Back_At = '?', "
                               "Return_Date = ? WHERE rowid = ?");
    SQLite::Statement in(*db, "UPDATE board.InOut SET Situation = ?, SignOut = ?, Back_At = NULL, "
                              "Return_Date = NULL WHERE rowid = ?");
    for (auto _ : state) {
        db->exec("BEGIN IMMEDIATE");
        appendBareHistory(insert, "Lunch");
        bareCheckOut(out, id);
        db->exec("COMMIT");
        db->exec("BEGIN IMMEDIATE");
        appendBareHistory(insert, "In");
        bareReturn(in, id);
        db->exec("COMMIT");
    }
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
    for (auto _ : state) {
        appendBareHistory(insert, "Lunch");
        bareCheckOut(out, id);
        appendBareHistory(insert, "In");
        bareReturn(in, id);
    }
}

} // namespace

BENCHMARK(Engine_CheckOutAndReturn)->Unit(benchmark::kMillisecond);
BENCHMARK(Engine_ReceptionistPath)->Unit(benchmark::kMillisecond);
BENCHMARK(Bare_CheckOutAndReturnAttached)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Bare_CheckOutAndReturn, extra, "EXTRA")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Bare_CheckOutAndReturn, full, "FULL")->Unit(benchmark::kMillisecond);

BENCHMARK_WITH_QT_MAIN()
