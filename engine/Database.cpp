/*
 * Ties a data folder's shared store to the tables and cursors that one connection uses. Most calls
 * connect on first use, so an explicit connect is optional. Tables are remembered per connection
 * by lower-case name, and cursors are tracked so that disconnecting can close them before the
 * tables and the store are released.
 */
#include "Database.h"

#include "LockWaitNotice.h"
#include "Store.h"
#include "Table.h"

namespace engine {

namespace {
// Negative means not settled yet; the first question for the timeout settles it.
int g_busyTimeoutMs = -1;
} // namespace

void Database::setLockWaitNotice(std::function<void(bool waiting)> notice)
{
    LockWaitNotice::setListener(std::move(notice));
}

Database::Database(const QString& location) : m_location(location) {}

Database::~Database()
{
    disconnect();
}

int Database::defaultBusyTimeoutMs()
{
    if (g_busyTimeoutMs < 0) {
        bool ok = false;
        // Unset, not a number or negative gives 5000, while 0 is accepted as it stands. The
        // environment is read once and the result kept, so a later change to the variable goes
        // unnoticed.
        const int fromEnv = qEnvironmentVariableIntValue("WHEREBOARD_BUSY_TIMEOUT_MS", &ok);
        g_busyTimeoutMs = ok && fromEnv >= 0 ? fromEnv : 5000;
    }
    return g_busyTimeoutMs;
}

void Database::setDefaultBusyTimeoutMs(int ms)
{
    g_busyTimeoutMs = ms;
}

void Database::connect()
{
    if (m_connected)
        return;
    // The folder is fixed here: a later change of the current directory does not move an open
    // connection.
    m_folder = m_location.isEmpty() ? QDir(QDir::currentPath()) : QDir(m_location);
    m_store = Store::of(m_folder);
    m_connected = true;
    m_store->presence().clearStale();
}

void Database::disconnect()
{
    // Closing a cursor unregisters it, so walk a copy.
    const QSet<Table*> cursors = m_cursors;
    // Cursors go first, while the tables and the store they work on are still held.
    for (Table* cursor : cursors)
        cursor->close();
    m_tables.clear();
    m_store.reset();
    m_connected = false;
}

void Database::closeQuietly() noexcept
{
    const QSet<Table*> cursors = m_cursors;
    for (Table* cursor : cursors) {
        try {
            cursor->close();
        } catch (...) {
            // A cursor that fails to close is forgotten, and the loop goes on to the others.
            m_cursors.remove(cursor);
        }
    }
    m_cursors.clear();
    m_tables.clear();
    m_store.reset();
    m_connected = false;
}

QDir Database::folder() const
{
    return m_connected ? m_folder
                       : (m_location.isEmpty() ? QDir(QDir::currentPath()) : QDir(m_location));
}

Store& Database::store()
{
    connect();
    return *m_store;
}

const SqlWords& Database::words()
{
    return store().words();
}

std::shared_ptr<TableStore> Database::table(const QString& tableName)
{
    connect();
    // "InOut" and "INOUT" share one entry, so a connection asks the store for a table once.
    const QString key = tableName.toLower();
    if (auto it = m_tables.find(key); it != m_tables.end())
        return it.value();
    auto table = m_store->table(tableName);
    m_tables.insert(key, table);
    return table;
}

ChangeSource* Database::watch(const QStringList& tableNames, QObject* parent)
{
    return store().watch(tableNames, parent);
}

// Looking at who holds a table is no use of the folder: it neither connects
// nor clears anything (a dry run leaves the folder exactly as it was).
const PresenceRegistry& Database::presence()
{
    // The connected flag stays false, so a later connect() still does its full work, stale entries
    // included.
    if (!m_store)
        m_store = Store::of(folder());
    return m_store->presence();
}

void Database::createTable(const TableDef& table)
{
    store().createTable(table);
}

void Database::createIndex(const IndexDef& index)
{
    store().createIndex(index);
}

void Database::rebuildIndex(const QString& indexFileName)
{
    store().rebuildIndex(indexFileName);
}

void Database::emptyTable(const QString& tableName)
{
    table(tableName)->removeAll();
}

void Database::registerCursor(Table* cursor)
{
    m_cursors.insert(cursor);
}

void Database::unregisterCursor(Table* cursor)
{
    m_cursors.remove(cursor);
}

} // namespace engine
