#pragma once

#include "FieldDef.h"
#include "Store.h"

#include <platform/PresenceLock.h>

#include <QDir>
#include <QHash>
#include <QVariant>
#include <QVector>

#include <memory>
#include <string>
#include <vector>

namespace SQLite {
class Database;
class Statement;
} // namespace SQLite

namespace engine {

// One open table file of the SQLite store: its SQLite connection, its field list as stored, the
// prepared statements of its cursors, and the process's presence on it.
// Every call runs its statement to the end and resets it, so no read lock is
// ever held between calls.
class TableFile
{
public:
    TableFile(const QDir& folder, const QString& tableName, int busyTimeoutMs);
    ~TableFile();
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;

    const QString& tableName() const { return m_tableName; }
    const QString& fileName() const { return m_fileName; }
    const QDir& folder() const { return m_folder; }
    const QList<FieldDef>& fields() const { return m_fields; }
    // The columns that tell one row from another when a row id may have been
    // reused; empty when the table's autoincrement key makes the row id unique
    // for ever. See identityOf().
    const QVector<int>& identityColumns() const { return m_identity; }
    // Reads the identity again, after an index was made or rebuilt.
    void findIdentity();

    // Runs a statement with bound values and returns every row it gives.
    QVector<Row> select(const QString& sql, const QVariantList& params = {});
    // Runs a statement whose first column is a row id; returns the ids in order.
    std::vector<qint64> selectIds(const QString& sql, const QVariantList& params = {});
    // Runs a statement that changes rows; returns the number of rows changed.
    int execute(const QString& sql, const QVariantList& params = {});
    qint64 lastInsertRowId() const;
    // The result column names of a statement, as SQLite names them.
    QStringList columnNames(const QString& sql);

    // Presence (".net") while at least one cursor or statement of this process
    // uses the table.
    void addUser();
    void removeUser();

    static QString quoted(const QString& identifier);
    // The file that holds a table in a data folder ("InOut" -> "InOut.dat").
    static QString fileNameOf(const QString& tableName);

    // Whether this process may hold a lock on some table file now: a call is
    // running (a message shown from within it runs the event loop) or a write
    // over several files is open. Whoever opens and closes a table file by
    // other means must not do so then: on POSIX, closing any descriptor of a
    // file drops every lock the process holds on it, SQLite's included.
    static bool mayHoldLocks();

    // One write over this file and the guests (see Transaction): attaches
    // them, takes the write lock on every file, and sends the guests'
    // statements through this file's connection until endHosting(). A guest
    // stays attached after the write, with its statements prepared, so the
    // next write over the same files does not open and parse them again; it
    // is let go when either file closes or another file hosts it.
    void beginHosting(const std::vector<TableFile*>& guests);
    void commitHosted();
    void rollbackHosted() noexcept;
    void endHosting() noexcept;

    // How long a read waits for another process's lock, and how long a
    // write does: a write that gives up loses what the user did.
    int readTimeoutMs() const { return m_busyTimeoutMs; }
    int writeTimeoutMs() const { return m_busyTimeoutMs * 4; }

private:
    SQLite::Database& connection() const;
    SQLite::Statement& prepared(const QString& sql);
    static int waitForLock(void* self, int count);
    void takeWriteLock();
    void runOnce(const QString& sql);
    std::string attach(TableFile* guest);
    void detach(TableFile* guest) noexcept;
    void detachAll() noexcept;
    [[noreturn]] void rethrow(const std::exception& e) const;

    QDir m_folder;
    QString m_tableName;
    QString m_fileName;
    QList<FieldDef> m_fields;
    QVector<int> m_identity;
    std::unique_ptr<SQLite::Database> m_db;
    QHash<QString, std::shared_ptr<SQLite::Statement>> m_statements;
    platform::PresenceLock m_presence;
    int m_users = 0;
    int m_busyTimeoutMs = 0;
    bool m_readOnly = false;
    // The deadline of the call waiting now, and whether it said so.
    int m_waitLimitMs = 0;
    qint64 m_waitStartedMs = -1;
    bool m_waitAnnounced = false;
    friend struct WaitScope;

    TableFile* m_host = nullptr;      // set while a guest of a transaction
    std::vector<TableFile*> m_guests; // set while hosting one
    bool m_inTransaction = false;
    // Attached to another file's connection, under this schema name there;
    // the statements prepared on that connection live as long as that.
    TableFile* m_attachedTo = nullptr;
    std::string m_guestSchema;
    QHash<QString, std::shared_ptr<SQLite::Statement>> m_hostedStatements;
    // The files attached to this one's connection, and the next schema number.
    std::vector<TableFile*> m_attached;
    int m_nextGuestNumber = 1;
};

} // namespace engine
