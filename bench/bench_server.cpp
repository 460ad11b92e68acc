// A receptionist's status change and the history window on a data folder
// whose tables are on a PostgreSQL server, beside the same work in bare
// libpq over the same connection settings.
//
// Which server:
//   WHEREBOARD_BENCH_FOLDER  a server-backed data folder made beforehand
//                            (boardsetup --server … --people 1000 --history
//                            1000000): used as it is;
//   WHEREBOARD_BENCH_SERVER  otherwise, a connection ("host=… dbname=…") to
//                            an empty database, where the folder is made
//                            (1,000 people, WHEREBOARD_BENCH_HISTORY history
//                            rows, a million unless set);
//   neither                  a throwaway cluster started with
//                            scripts/test-server.sh and stopped at the end.
// WHEREBOARD_BENCH_TRACE=1 runs no benchmark: it prints the statements of one
// check-out and one return through the engine, as they go to the server.
//
// Every statement the program sends is counted (the linker routes libpq's
// statement calls through the counters below), and each benchmark reports
// its statements per change or per screen: on one connection, each is one
// round trip to the server.
#include "HistoryScreen.h"

#include <core/Schema.h>
#include <core/StatusChange.h>
#include <engine/Database.h>
#include <engine/Filter.h>
#include <engine/ServerSettings.h>
#include <engine/Table.h>
#include <setup/DataFolderSetup.h>
#include <support/UserDialogScript.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace {
std::atomic<long long> g_statements{0};
bool g_trace = false;

void sent(const char* what)
{
    ++g_statements;
    if (g_trace)
        std::fprintf(stderr, "  -> %.200s\n", what);
}
} // namespace

// The linker's --wrap sends every call of these, the engine's included, here
// first; __real_… is libpq's own.
extern "C" {
PGresult* __real_PQexec(PGconn* conn, const char* query);
PGresult* __real_PQexecParams(PGconn* conn, const char* command, int nParams, const Oid* types,
                              const char* const* values, const int* lengths, const int* formats,
                              int resultFormat);
PGresult* __real_PQprepare(PGconn* conn, const char* name, const char* query, int nParams,
                           const Oid* types);
PGresult* __real_PQexecPrepared(PGconn* conn, const char* name, int nParams,
                                const char* const* values, const int* lengths, const int* formats,
                                int resultFormat);
PGresult* __real_PQdescribePrepared(PGconn* conn, const char* name);
int __real_PQsendQuery(PGconn* conn, const char* query);
int __real_PQsendQueryParams(PGconn* conn, const char* command, int nParams, const Oid* types,
                             const char* const* values, const int* lengths, const int* formats,
                             int resultFormat);
int __real_PQsendQueryPrepared(PGconn* conn, const char* name, int nParams,
                               const char* const* values, const int* lengths, const int* formats,
                               int resultFormat);

PGresult* __wrap_PQexec(PGconn* conn, const char* query)
{
    sent(query);
    return __real_PQexec(conn, query);
}
PGresult* __wrap_PQexecParams(PGconn* conn, const char* command, int nParams, const Oid* types,
                              const char* const* values, const int* lengths, const int* formats,
                              int resultFormat)
{
    sent(command);
    return __real_PQexecParams(conn, command, nParams, types, values, lengths, formats,
                               resultFormat);
}
PGresult* __wrap_PQprepare(PGconn* conn, const char* name, const char* query, int nParams,
                           const Oid* types)
{
    sent(query);
    return __real_PQprepare(conn, name, query, nParams, types);
}
PGresult* __wrap_PQexecPrepared(PGconn* conn, const char* name, int nParams,
                                const char* const* values, const int* lengths, const int* formats,
                                int resultFormat)
{
    sent(name);
    return __real_PQexecPrepared(conn, name, nParams, values, lengths, formats, resultFormat);
}
PGresult* __wrap_PQdescribePrepared(PGconn* conn, const char* name)
{
    sent("(describe)");
    return __real_PQdescribePrepared(conn, name);
}
// The engine sends without waiting, then waits for the result itself.
int __wrap_PQsendQuery(PGconn* conn, const char* query)
{
    sent(query);
    return __real_PQsendQuery(conn, query);
}
int __wrap_PQsendQueryParams(PGconn* conn, const char* command, int nParams, const Oid* types,
                             const char* const* values, const int* lengths, const int* formats,
                             int resultFormat)
{
    sent(command);
    return __real_PQsendQueryParams(conn, command, nParams, types, values, lengths, formats,
                                    resultFormat);
}
int __wrap_PQsendQueryPrepared(PGconn* conn, const char* name, int nParams,
                               const char* const* values, const int* lengths, const int* formats,
                               int resultFormat)
{
    sent(name);
    return __real_PQsendQueryPrepared(conn, name, nParams, values, lengths, formats, resultFormat);
}
}

namespace {

const QString kScript = QStringLiteral(WHEREBOARD_SOURCE_DIR "/scripts/test-server.sh");
const QString kDatabase = QStringLiteral("whereboard_bench");

[[noreturn]] void giveUp(const QString& why)
{
    std::fprintf(stderr, "bench_server: %s\n", qPrintable(why));
    std::exit(2);
}

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

Connection connect(const engine::ServerSettings& settings)
{
    std::vector<const char*> keys;
    std::vector<const char*> values;
    const auto pairs = settings.keywords();
    for (const auto& [k, v] : pairs) {
        keys.push_back(k.constData());
        values.push_back(v.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    Connection c(PQconnectdbParams(keys.data(), values.data(), 0), &PQfinish);
    if (PQstatus(c.get()) != CONNECTION_OK)
        giveUp(QStringLiteral("cannot reach %1: %2")
                   .arg(settings.describe(), QString::fromUtf8(PQerrorMessage(c.get()))));
    return c;
}

// A statement's result, checked; a failure ends the run, as every figure
// after it would mean nothing.
struct Result
{
    Result(PGconn* c, PGresult* r) : result(r, &PQclear)
    {
        const ExecStatusType s = PQresultStatus(r);
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
            giveUp(QString::fromUtf8(PQerrorMessage(c)));
    }
    std::unique_ptr<PGresult, decltype(&PQclear)> result;
    PGresult* get() const { return result.get(); }
};

Result exec(PGconn* c, const char* sql)
{
    return Result(c, PQexec(c, sql));
}

Result execPrepared(PGconn* c, const char* name, std::initializer_list<const char*> values)
{
    const std::vector<const char*> v(values);
    return Result(c, PQexecPrepared(c, name, int(v.size()), v.data(), nullptr, nullptr, 0));
}

// The data folder on the server, made or found once for the whole run.
class ServerFolder
{
public:
    ServerFolder()
    {
        const QString given = qEnvironmentVariable("WHEREBOARD_BENCH_FOLDER");
        if (!given.isEmpty()) {
            m_folder = QDir(given);
        } else {
            makeFolder();
        }
        const auto settings = engine::ServerSettings::read(m_folder);
        if (!settings)
            giveUp(QStringLiteral("%1 names no server").arg(m_folder.path()));
        m_settings = *settings;
        QDir::setCurrent(m_folder.path());
    }

    ~ServerFolder()
    {
        // The folder goes, and the script must not start in a folder that is gone.
        QDir::setCurrent(QDir::tempPath());
        m_made.reset();
        if (m_state)
            QProcess::execute(kScript, {QStringLiteral("stop"), statePath()});
    }

    const engine::ServerSettings& settings() const { return m_settings; }

private:
    QString statePath() const { return m_state->filePath(QStringLiteral("server.ini")); }

    void makeFolder()
    {
        engine::ServerSettings server;
        const QString given = qEnvironmentVariable("WHEREBOARD_BENCH_SERVER");
        if (!given.isEmpty()) {
            server = engine::ServerSettings::parse(given);
        } else {
            m_state = std::make_unique<QTemporaryDir>();
            if (QProcess::execute(kScript, {QStringLiteral("start"), statePath()}) != 0)
                giveUp(QStringLiteral("%1 could not start a cluster").arg(kScript));
            const engine::ServerSettings cluster = engine::ServerSettings::readFile(statePath());
            Connection admin = connect(cluster);
            exec(admin.get(), "CREATE DATABASE whereboard_bench");
            server = cluster.withDatabase(kDatabase);
        }
        const int history = qEnvironmentVariableIntValue("WHEREBOARD_BENCH_HISTORY");
        setup::SetupOptions options;
        options.people = 1000;
        options.historyRows = history > 0 ? history : 1'000'000;
        options.server = server;
        m_made = std::make_unique<QTemporaryDir>();
        const auto result = setup::makeDataFolder(m_made->path(), options);
        if (!result.ok)
            giveUp(QStringLiteral("cannot make the folder: %1").arg(result.message));
        m_folder = QDir(m_made->path());
    }

    std::unique_ptr<QTemporaryDir> m_state; // the cluster this run started
    std::unique_ptr<QTemporaryDir> m_made;
    QDir m_folder;
    engine::ServerSettings m_settings;
};

std::unique_ptr<ServerFolder> g_folder;

ServerFolder& folder()
{
    if (!g_folder)
        g_folder = std::make_unique<ServerFolder>();
    return *g_folder;
}

// Statements sent per unit of work, from the count before the timed loop.
struct StatementCount
{
    explicit StatementCount(benchmark::State& s) : state(s), before(g_statements.load()) {}
    ~StatementCount()
    {
        if (state.iterations() > 0)
            state.counters[name] =
                double(g_statements.load() - before) / double(state.iterations() * perIteration);
    }
    benchmark::State& state;
    long long before;
    const char* name = "statements";
    int perIteration = 1;
};

QByteArray now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
}

// ---- a receptionist's status change -----------------------------------------

// One iteration: a check-out and the return to In, two changes, each the
// history row and the board row in one write.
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
    StatementCount count(state);
    count.name = "statements_per_change";
    count.perIteration = 2;
    for (auto _ : state) {
        rules.checkOut(QStringLiteral("Lunch"));
        rules.checkIn();
    }
    for (const QString& text : dialog.shown)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

// The same two transactions written by hand: prepared statements, the
// tables held as the engine holds them, in the same order.
void Bare_CheckOutAndReturn(benchmark::State& state)
{
    Connection c = connect(folder().settings());
    PGconn* db = c.get();
    const Result person = exec(db, "SELECT rowid, \"EmpName\", \"AM_PM\" FROM \"InOut\" "
                                   "ORDER BY \"EmpName\" NULLS FIRST, rowid LIMIT 1 OFFSET 300");
    const QByteArray id = PQgetvalue(person.get(), 0, 0);
    const QByteArray name = PQgetvalue(person.get(), 0, 1);
    const QByteArray dept = PQgetvalue(person.get(), 0, 2);
    Result(db, PQprepare(db, "history",
                         "INSERT INTO \"EventLog\" (\"Logon\", \"Time_Out\", \"Situation\", "
                         "\"AM_PM\") VALUES ($1, $2, $3, $4)",
                         0, nullptr));
    Result(db, PQprepare(db, "out",
                         "UPDATE \"InOut\" SET \"Situation\" = $1, \"SignOut\" = $2, "
                         "\"Back_At\" = '?', \"Return_Date\" = $3 WHERE rowid = $4",
                         0, nullptr));
    Result(db, PQprepare(db, "in",
                         "UPDATE \"InOut\" SET \"Situation\" = $1, \"SignOut\" = $2, "
                         "\"Back_At\" = NULL, \"Return_Date\" = NULL WHERE rowid = $3",
                         0, nullptr));
    const auto change = [&](const char* status, bool out) {
        const QByteArray time = now();
        exec(db, "BEGIN");
        exec(db, "LOCK TABLE \"EventLog\", \"InOut\" IN SHARE ROW EXCLUSIVE MODE");
        execPrepared(db, "history", {name.constData(), time.constData(), status, dept.constData()});
        if (out)
            execPrepared(db, "out",
                         {status, time.constData(), time.left(10).constData(), id.constData()});
        else
            execPrepared(db, "in", {status, time.constData(), id.constData()});
        exec(db, "COMMIT");
    };
    StatementCount count(state);
    count.name = "statements_per_change";
    count.perIteration = 2;
    for (auto _ : state) {
        change("Lunch", true);
        change("In", false);
    }
}

// ---- the history window on a million rows -------------------------------------

QString someone()
{
    Connection c = connect(folder().settings());
    const Result r = exec(c.get(), "SELECT \"Logon\" FROM \"EventLog\" ORDER BY \"TheRecNo\" "
                                   "OFFSET (SELECT count(*) / 2 FROM \"EventLog\") LIMIT 1");
    return QString::fromUtf8(PQgetvalue(r.get(), 0, 0));
}

// The bare reads of a screen: the count, then 30 rows in the index's order.
void bareScreen(PGconn* db, bool last, const QByteArray& logon = {})
{
    const char* value = logon.constData();
    const int n = logon.isEmpty() ? 0 : 1;
    const char* where = n ? " WHERE lower(\"Logon\") = lower($1) AND \"Logon\" = $1" : "";
    const QByteArray count = QByteArray("SELECT count(*) FROM \"EventLog\"") + where;
    const Result counted(
        db, PQexecParams(db, count.constData(), n, nullptr, &value, nullptr, nullptr, 0));
    benchmark::DoNotOptimize(PQgetvalue(counted.get(), 0, 0));
    const QByteArray rows =
        QByteArray("SELECT \"Logon\", \"Time_Out\", \"Situation\", \"Job_Site\" FROM "
                   "\"EventLog\"") +
        where +
        (last ? " ORDER BY lower(\"Logon\") DESC NULLS LAST, \"TheRecNo\" DESC LIMIT 30"
              : " ORDER BY lower(\"Logon\") NULLS FIRST, \"TheRecNo\" LIMIT 30");
    const Result read(db,
                      PQexecParams(db, rows.constData(), n, nullptr, &value, nullptr, nullptr, 0));
    for (int r = 0; r < PQntuples(read.get()); ++r)
        for (int c = 0; c < 4; ++c)
            benchmark::DoNotOptimize(PQgetvalue(read.get(), r, c));
}

void Engine_HistoryFirstRows(benchmark::State& state)
{
    folder();
    engine::Database db;
    StatementCount count(state);
    for (auto _ : state) {
        engine::Table log(db, core::TableName::EventLog, core::Files::LogonIdx);
        log.open();
        readScreen(log, 0);
    }
}

void Bare_HistoryFirstRows(benchmark::State& state)
{
    Connection c = connect(folder().settings());
    StatementCount count(state);
    for (auto _ : state)
        bareScreen(c.get(), false);
}

void Engine_HistoryJumpToLast(benchmark::State& state)
{
    folder();
    engine::Database db;
    engine::Table log(db, core::TableName::EventLog, core::Files::LogonIdx);
    log.open();
    StatementCount count(state);
    for (auto _ : state) {
        state.PauseTiming();
        const long long before = g_statements.load();
        log.refresh(); // forget the ids read by the last round
        log.first();
        count.before += g_statements.load() - before; // outside the timing
        state.ResumeTiming();
        log.last();
        readScreen(log, log.recordCount() - kScreenRows);
    }
}

void Bare_HistoryJumpToLast(benchmark::State& state)
{
    Connection c = connect(folder().settings());
    StatementCount count(state);
    for (auto _ : state)
        bareScreen(c.get(), true);
}

void Engine_HistoryPersonFilter(benchmark::State& state)
{
    folder();
    const QString who = someone();
    engine::Database db;
    engine::Table log(db, core::TableName::EventLog, core::Files::LogonIdx);
    log.open();
    StatementCount count(state);
    for (auto _ : state) {
        state.PauseTiming();
        const long long before = g_statements.load();
        log.setFiltered(false);
        count.before += g_statements.load() - before; // outside the timing
        state.ResumeTiming();
        log.setFilter(QStringLiteral("Logon = ") + engine::filterConstant(who));
        log.setFiltered(true);
        log.last(); // the window shows the person's latest row
        readScreen(log, std::max(0, log.recordCount() - kScreenRows));
    }
}

void Bare_HistoryPersonFilter(benchmark::State& state)
{
    const QByteArray who = someone().toUtf8();
    Connection c = connect(folder().settings());
    StatementCount count(state);
    for (auto _ : state)
        bareScreen(c.get(), true, who);
}

// The statements of one check-out and one return, as sent.
int traceOneChange()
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
    rules.checkOut(QStringLiteral("Lunch")); // the first change also opens the history
    rules.checkIn();
    g_trace = true;
    std::fprintf(stderr, "a check-out:\n");
    long long before = g_statements.load();
    rules.checkOut(QStringLiteral("Lunch"));
    std::fprintf(stderr, "%lld statements\na return to In:\n", g_statements.load() - before);
    before = g_statements.load();
    rules.checkIn();
    std::fprintf(stderr, "%lld statements\n", g_statements.load() - before);
    g_trace = false;
    return 0;
}

} // namespace

BENCHMARK(Engine_CheckOutAndReturn)->Unit(benchmark::kMillisecond);
BENCHMARK(Bare_CheckOutAndReturn)->Unit(benchmark::kMillisecond);
BENCHMARK(Engine_HistoryFirstRows)->Unit(benchmark::kMillisecond);
BENCHMARK(Bare_HistoryFirstRows)->Unit(benchmark::kMillisecond);
// As in bench_history: forgetting the last round's reads, outside the
// timing, costs more than the jump, so the rounds are fixed.
BENCHMARK(Engine_HistoryJumpToLast)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(Bare_HistoryJumpToLast)->Unit(benchmark::kMillisecond);
BENCHMARK(Engine_HistoryPersonFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(Bare_HistoryPersonFilter)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int status = 0;
    if (qEnvironmentVariableIntValue("WHEREBOARD_BENCH_TRACE") > 0) {
        status = traceOneChange();
    } else {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    g_folder.reset(); // stops a cluster this run started, while Qt is still up
    return status;
}
