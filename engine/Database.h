#pragma once

#include "FieldDef.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <functional>
#include <initializer_list>
#include <memory>

namespace engine {

class SqlWords;
class TableFile;
class Table;

// A directory database: the tables are the files of one folder, addressed by
// bare name. With no location the folder is the current directory at the
// moment of connecting, which is how every program finds its data folder.
class Database
{
public:
    explicit Database(const QString& location = {});
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void connect();
    // Closes every cursor of this connection and lets go of every table file.
    void disconnect();
    // Ending, or giving up after an error: closes every cursor (dropping
    // unstored changes) and lets go of every file, whatever fails on the way.
    // Nothing more can be done for a file that will not close; the process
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

    // The words of this folder's store, for the fixed statements.
    const SqlWords& words() const;

    // The open table file; connects first when needed.
    std::shared_ptr<TableFile> tableFile(const QString& tableName);

    // Makes a table file from field definitions; refuses to replace one.
    void createTable(const TableDef& table);
    // Writes the index file and creates the SQLite index inside the table file.
    void createIndex(const IndexDef& index);
    // Re-creates the SQLite index from the index file.
    void rebuildIndex(const QString& indexFileName);
    // Removes every row; the autoincrement counter keeps counting.
    void emptyTable(const QString& tableName);

    void registerCursor(Table* cursor);
    void unregisterCursor(Table* cursor);

private:
    void clearStalePresence() const;

    QString m_location;
    QDir m_folder;
    bool m_connected = false;
    QHash<QString, std::shared_ptr<TableFile>> m_tables; // key: lower-case table name
    QSet<Table*> m_cursors;
};

} // namespace engine
