#pragma once

#include "ServerSettings.h"
#include "Store.h"

#include <QHash>
#include <QSet>

#include <memory>

namespace engine {

class PgConnection;
class PgListener;
class PgStore;
class PgTable;

// Who has a table open: each program holds a shared advisory lock per table
// it uses, on its own session, so the mark ends with the session however the
// program ends; a killed program leaves nothing stale behind. The server's
// list of sessions names each holder ("Deskboard@DESK-7").
class PgPresence final : public PresenceRegistry
{
public:
    explicit PgPresence(PgStore& store) : m_store(store) {}

    bool isHeldByAnyone(const QString& tableName) const override;
    bool clearIfStale(const QString& tableName) const override;
    void clearStale() const override {}
    QStringList holders(const QString& tableName) const override;

private:
    PgStore& m_store;
};

// A data folder whose tables are on a PostgreSQL server (the folder's
// "Server.ini" names it). The program reaches it over one connection; every
// write is one transaction on it, holding its tables (LOCK TABLE … SHARE ROW
// EXCLUSIVE, in the order given) from its start, so the "check, then write"
// of every change holds as it does in a folder while readers never wait.
// Other programs' commits arrive as notices (LISTEN) on a second connection.
class PgStore final : public Store
{
public:
    PgStore(const QDir& folder, const ServerSettings& settings);
    ~PgStore() override;

    const QDir& folder() const override { return m_folder; }
    std::shared_ptr<TableStore> table(const QString& tableName) override;
    bool tableExists(const QString& tableName) const override;
    bool indexExists(const QString& indexFileName) const override;

    void createTable(const TableDef& table) override;
    void createIndex(const IndexDef& index) override;
    void rebuildIndex(const QString& indexFileName) override;
    IndexDef index(const QString& indexFileName) const override;

    std::unique_ptr<WriteScope> beginWrite(const QStringList& tableNames) override;
    ChangeSource* watch(const QStringList& tableNames, QObject* parent) override;
    const PresenceRegistry& presence() const override { return m_presence; }
    const SqlWords& words() const override;
    QVector<Row> snapshot(const QString& tableName, const QStringList& fields,
                          const QStringList& orderBy) override;

    PgConnection& connection() const { return *m_connection; }
    // The table's name as the server spells it; empty when there is none.
    QString storedName(const QString& tableName) const;
    // The index definitions kept for a table.
    QList<IndexDef> indexesOf(const QString& tableName) const;
    // The channel a table's changes are told on.
    static QString channelOf(const QString& tableName);

private:
    std::shared_ptr<PgTable> open(const QString& tableName);

    QDir m_folder;
    ServerSettings m_settings;
    std::shared_ptr<PgConnection> m_connection;
    PgPresence m_presence;
    std::shared_ptr<PgListener> m_listener;          // shared with the change sources it made
    QHash<QString, std::weak_ptr<PgTable>> m_tables; // key: lower-case name
};

} // namespace engine
