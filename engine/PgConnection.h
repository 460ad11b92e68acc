#pragma once

#include "ServerSettings.h"
#include "Store.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

struct pg_conn;
struct pg_result;

namespace engine {

// One result of a statement, let go with the object.
class PgResult
{
public:
    explicit PgResult(pg_result* result = nullptr) : m_result(result) {}
    ~PgResult();
    PgResult(PgResult&& other) noexcept : m_result(other.m_result) { other.m_result = nullptr; }
    PgResult& operator=(PgResult&& other) noexcept;
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;

    int rowCount() const;
    int columnCount() const;
    QString columnName(int column) const;
    // A value as the engine holds a stored one: qint64 for an integer, double
    // for a fraction, text for everything else (dates and times in their ISO
    // text, as the table files keep them), invalid for null.
    QVariant value(int row, int column) const;
    Row row(int row) const;
    // Rows changed by an INSERT, UPDATE or DELETE.
    int changed() const;

private:
    pg_result* m_result;
};

// A libpq connection to the server that holds a data folder's tables: the
// one connection a program writes through. Statements are written with "?"
// for each value, as every fixed statement of the system is; they are sent
// numbered ($1, $2 …) with the values bound, never pasted into the text.
//
// A failure is an EngineError of the kind a caller already tells apart: a
// lock or a statement that ran out of time is Locked, a refusal of the
// server's rights Access, a connection that broke or never came up
// Unreachable. A connection found broken is made again once before the next
// statement, so a server restarted meanwhile costs one failed call at most.
class PgConnection
{
public:
    // `what` names the connection's use to the server's list of sessions
    // ("Deskboard@DESK-7"), so an administrator, and the presence registry,
    // see who is connected.
    PgConnection(const ServerSettings& settings, const QString& what, int lockTimeoutMs);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    const ServerSettings& settings() const { return m_settings; }
    // What messages name: the database and server.
    const QString& where() const { return m_where; }

    // `naming` is what a failure names: a table's file ("InOut.dat") for a
    // statement over one table, as the table files' errors do; empty, the
    // database. A server that cannot be reached is named as itself.
    PgResult run(const QString& sql, const QVariantList& params = {}, const QString& naming = {});
    QVector<Row> select(const QString& sql, const QVariantList& params = {},
                        const QString& naming = {});
    // A statement that only reads: sent once more on a new connection when
    // the connection was found lost, outside a write, since running it again
    // changes nothing. A server restarted under a running board then costs
    // no failed refresh at all.
    QVector<Row> read(const QString& sql, const QVariantList& params = {},
                      const QString& naming = {});
    int execute(const QString& sql, const QVariantList& params = {}, const QString& naming = {});
    QStringList columnNames(const QString& sql, const QString& naming = {});

    // Statements between begin() and commit() are one transaction; a failed
    // one rolls it back at once (the server refuses everything after it).
    // `first` statements (without values), each with what its failure
    // names, are sent with the start in one trip and run in order.
    void begin(const QList<QPair<QString, QString>>& first = {});
    void commit();
    void rollback() noexcept;
    bool inTransaction() const { return m_inTransaction; }

    // For listening: the socket, reading what arrived and the notices in it.
    int socket() const;
    bool consumeInput();
    // The next notice's channel, or an empty string when none is waiting.
    QString nextNotice();

    // A table this program uses, marked by a shared advisory lock of the
    // session (see PgPresence): taken at the first use, let go at the last,
    // and taken again whenever the session is made again after a break.
    void holdTable(const QString& tableName);
    void releaseTable(const QString& tableName);
    // The first half of every presence lock's key: the board's own locks
    // apart from any other use of advisory locks in the same database.
    static constexpr qint64 PresenceKey = 0x57426f61; // "WBoa"

    // "?" placeholders as the server's numbered ones; quoted text is left alone.
    static QString numbered(const QString& sql);
    // The name a program goes by on the server: "Program@computer".
    static QString programName();

private:
    void connect();
    void ensureConnected();
    pg_result* awaitResult();
    // Every result of what was sent, in order.
    std::vector<pg_result*> awaitResults();
    QByteArray preparedName(const QString& sql, const QByteArray& text, const QString& naming);
    // Takes or lets go of a table's presence lock on the session as it is.
    void lockTable(const QString& tableName, bool take);
    static const QString& presenceLockKey();
    [[noreturn]] void fail(pg_result* result, const QString& sql, const QString& naming = {});

    ServerSettings m_settings;
    QString m_what;
    QString m_where;
    int m_lockTimeoutMs = 0;
    pg_conn* m_conn = nullptr;
    bool m_inTransaction = false;
    QHash<QString, int> m_held; // tables held, by stored name: users
    // Statements prepared on this session, by their text.
    static constexpr int MostPrepared = 256;
    QHash<QString, QByteArray> m_prepared;
    quint64 m_preparedCount = 0;
};

} // namespace engine
