#pragma once

#include "FieldDef.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <functional>
#include <memory>

namespace engine {

class ChangeSource;
class PresenceRegistry;
class SqlWords;
class Store;
class Table;
class TableStore;

// A program's connection to a data folder: the tables it has open and the
// cursors over them. With no location the folder is the current directory at
// the moment of connecting, which is how every program finds its data
// folder. Every connection of a process to one folder goes through the same
// store (Store::of), so the tables two connections share are opened once and
// a write over them is one write.
class Database
{
public:
    explicit Database(const QString& location = {});
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void connect();
    // Closes every cursor of this connection and lets go of every table it
    // opened (a table another connection of the process uses stays open).
    void disconnect();
    // Ending, or giving up after an error: closes every cursor (dropping
    // unstored changes) and lets go of every table, whatever fails on the way.
    // Nothing more can be done for a table that will not close; the process
    // end lets go of it at the latest.
    void closeQuietly() noexcept;
    bool isConnected() const { return m_connected; }
    QDir folder() const;

    // How long a write waits for another process's lock before it fails with
    // ErrorKind::Locked. WHEREBOARD_BUSY_TIMEOUT_MS overrides the default.
    static int defaultBusyTimeoutMs();
    static void setDefaultBusyTimeoutMs(int ms);
    // Told true when a call has waited a second for another process's lock,
    // and false when that call is over, so the program can show that it is
    // busy. Empty by default. (See LockWaitNotice.)
    static void setLockWaitNotice(std::function<void(bool waiting)> notice);

    // The folder's store; connects first when needed.
    Store& store();
    // The words of this folder's store, for the fixed statements.
    const SqlWords& words();
    // The open table; connects first when needed.
    std::shared_ptr<TableStore> table(const QString& tableName);
    // Watches tables for other programs' committed changes.
    ChangeSource* watch(const QStringList& tableNames, QObject* parent);
    // Who has a table of the folder open.
    const PresenceRegistry& presence();

    // Makes a table from field definitions; refuses to replace one.
    void createTable(const TableDef& table);
    // Writes the index definition and makes the index.
    void createIndex(const IndexDef& index);
    // Makes the index again from its definition.
    void rebuildIndex(const QString& indexFileName);
    // Removes every row; the autoincrement counter keeps counting.
    void emptyTable(const QString& tableName);

    void registerCursor(Table* cursor);
    void unregisterCursor(Table* cursor);

private:
    QString m_location;
    QDir m_folder;
    bool m_connected = false;
    std::shared_ptr<Store> m_store;
    QHash<QString, std::shared_ptr<TableStore>> m_tables; // key: lower-case table name
    QSet<Table*> m_cursors;
};

} // namespace engine
