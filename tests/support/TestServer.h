#pragma once

#include <engine/PgConnection.h>
#include <engine/ServerSettings.h>

#include <QAtomicInteger>
#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>
#include <QVariant>
#include <QVector>
#include <QtGlobal>

#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <vector>

// The throwaway PostgreSQL cluster CTest starts for the suite
// (scripts/test-server.sh, the test_server fixture), and a database of one's
// own on it.
namespace testsupport {

// Whether this run is the one "against the server" (a test registered with
// SERVER runs twice; the second run sets WHEREBOARD_TEST_STORE=server).
inline bool serverTestsWanted()
{
    return qEnvironmentVariable("WHEREBOARD_TEST_STORE") == QLatin1String("server");
}

// The test cluster, read from the file WHEREBOARD_TEST_SERVER names, in the
// format of a data folder's Server.ini; nullopt when no cluster was started
// (a test binary run by hand rather than through CTest).
inline std::optional<engine::ServerSettings> testServer()
{
    const QString path = qEnvironmentVariable("WHEREBOARD_TEST_SERVER");
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    return engine::ServerSettings::readFile(path);
}

namespace detail {
struct ConnectionCloser
{
    void operator()(PGconn* c) const { PQfinish(c); }
};
struct ResultClearer
{
    void operator()(PGresult* r) const { PQclear(r); }
};
using Connection = std::unique_ptr<PGconn, ConnectionCloser>;
using Result = std::unique_ptr<PGresult, ResultClearer>;

inline QByteArray lastError(PGconn* c)
{
    return QByteArray(PQerrorMessage(c)).trimmed();
}

// A connection with exactly these settings; a failure ends the test run,
// since nothing after it could mean anything.
inline Connection connect(const engine::ServerSettings& settings)
{
    const auto pairs = settings.keywords();
    std::vector<const char*> keys;
    std::vector<const char*> values;
    for (const auto& [key, value] : pairs) {
        keys.push_back(key.constData());
        values.push_back(value.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    Connection c(PQconnectdbParams(keys.data(), values.data(), 0));
    if (!c || PQstatus(c.get()) != CONNECTION_OK)
        qFatal("cannot reach the test server (%s): %s", qPrintable(settings.describe()),
               c ? lastError(c.get()).constData() : "out of memory");
    return c;
}

inline void execute(PGconn* c, const QByteArray& command)
{
    const Result r(PQexec(c, command.constData()));
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
        qFatal("%s: %s", command.constData(), lastError(c).constData());
}

inline QByteArray quotedIdentifier(PGconn* c, const QByteArray& name)
{
    char* quoted = PQescapeIdentifier(c, name.constData(), size_t(name.size()));
    if (!quoted)
        qFatal("cannot quote %s: %s", name.constData(), lastError(c).constData());
    const QByteArray out(quoted);
    PQfreemem(quoted);
    return out;
}

// What a statement gave: its rows (text, or an invalid value for null) and
// the rows it changed.
struct Outcome
{
    QVector<QVariantList> rows;
    int changed = 0;
};

// A statement written with "?" for each value, as the system's statements
// are, run with the values bound; a failure ends the test run, as a broken
// fixture leaves nothing to test.
inline Outcome run(PGconn* c, const QString& sql, const QVariantList& params = {})
{
    std::vector<QByteArray> texts;
    std::vector<const char*> values;
    texts.reserve(size_t(params.size()));
    for (const QVariant& p : params) {
        const bool null = !p.isValid() || p.isNull();
        texts.push_back(null ? QByteArray()
                        : p.typeId() == QMetaType::QDateTime
                            ? p.toDateTime().toString(Qt::ISODate).toUtf8()
                            : p.toString().toUtf8());
        values.push_back(null ? nullptr : texts.back().constData());
    }
    const QByteArray text = engine::PgConnection::numbered(sql).toUtf8();
    const Result r(PQexecParams(c, text.constData(), int(values.size()), nullptr, values.data(),
                                nullptr, nullptr, 0));
    const ExecStatusType status = PQresultStatus(r.get());
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        qFatal("%s: %s", text.constData(), lastError(c).constData());
    Outcome out;
    for (int row = 0; row < PQntuples(r.get()); ++row) {
        QVariantList values;
        for (int column = 0; column < PQnfields(r.get()); ++column)
            values << (PQgetisnull(r.get(), row, column)
                           ? QVariant()
                           : QVariant(QString::fromUtf8(PQgetvalue(r.get(), row, column))));
        out.rows << values;
    }
    out.changed = QByteArray(PQcmdTuples(r.get())).toInt();
    return out;
}
} // namespace detail

// Holds a table on the server the way another program holds a table file,
// until it is let go (or the object ends):
//   Exclusive  no one else reads or writes the table: the lock helpers'
//              "BEGIN EXCLUSIVE" on a file
//   Writing    others read on and no one else writes, as while a program
//              writes: "BEGIN IMMEDIATE" on a file, a write of the server store
class ServerTableLock
{
public:
    enum class Mode
    {
        Exclusive,
        Writing
    };
    ServerTableLock(const engine::ServerSettings& settings, const QString& table,
                    Mode mode = Mode::Exclusive)
        : m_connection(detail::connect(settings))
    {
        detail::execute(m_connection.get(), "BEGIN");
        detail::execute(m_connection.get(),
                        "LOCK TABLE " +
                            detail::quotedIdentifier(m_connection.get(), table.toUtf8()) +
                            (mode == Mode::Exclusive ? " IN ACCESS EXCLUSIVE MODE"
                                                     : " IN SHARE ROW EXCLUSIVE MODE"));
    }
    ServerTableLock(const ServerTableLock&) = delete;
    ServerTableLock& operator=(const ServerTableLock&) = delete;
    // Ending the session ends the transaction and its lock.
    void release() { m_connection.reset(); }

private:
    detail::Connection m_connection;
};

// A fresh, empty database on the test cluster for as long as the object
// lives, dropped afterwards even if a connection to it is still open. Every
// one has a name of its own (process, count, random part), so tests running
// at the same time, or a database a crashed run left behind, never meet.
class ServerDatabase
{
public:
    ServerDatabase()
    {
        const std::optional<engine::ServerSettings> server = testServer();
        if (!server)
            qFatal("no test server: WHEREBOARD_TEST_SERVER names no settings file "
                   "(run the test through ctest)");
        static QAtomicInteger<quint32> counter;
        m_name = QStringLiteral("wbtest_%1_%2_%3")
                     .arg(QCoreApplication::applicationPid())
                     .arg(counter.fetchAndAddRelaxed(1) + 1)
                     .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        m_admin = server->withDatabase(QStringLiteral("postgres"));
        m_settings = server->withDatabase(m_name);
        const detail::Connection c = detail::connect(m_admin);
        detail::execute(c.get(), "CREATE DATABASE " + quoted(c.get()) + " TEMPLATE template0");
    }
    ~ServerDatabase()
    {
        const detail::Connection c = detail::connect(m_admin);
        detail::execute(c.get(), "DROP DATABASE " + quoted(c.get()) + " WITH (FORCE)");
    }
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    const QString& name() const { return m_name; }
    // The settings a data folder's Server.ini would hold to use this database.
    const engine::ServerSettings& settings() const { return m_settings; }

private:
    QByteArray quoted(PGconn* c) const { return detail::quotedIdentifier(c, m_name.toUtf8()); }

    QString m_name;
    engine::ServerSettings m_admin;
    engine::ServerSettings m_settings;
};

} // namespace testsupport
