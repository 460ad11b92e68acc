#include "Database.h"

#include "EngineError.h"
#include "FolderFile.h"
#include "IndexFile.h"
#include "LockWaitNotice.h"
#include "SqliteWords.h"
#include "Table.h"
#include "TableFile.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <platform/PresenceLock.h>

#include <QFileInfo>

namespace engine {

namespace {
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
    m_folder = m_location.isEmpty() ? QDir(QDir::currentPath()) : QDir(m_location);
    m_connected = true;
    clearStalePresence();
}

// A presence file left by a process that crashed says "in use" to anyone
// looking at the folder until some program next opens that table, which for a
// table like the history may be hours. Whoever opens the folder removes the
// ones nobody holds, for every table in it.
void Database::clearStalePresence() const
{
    const QStringList presence = m_folder.entryList({QStringLiteral("*.net")},
                                                    QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : presence) {
        const QString table = name.chopped(4);
        if (QFileInfo::exists(m_folder.filePath(TableFile::fileNameOf(table))))
            platform::PresenceLock::removeIfStale(m_folder.filePath(name));
    }
}

void Database::disconnect()
{
    // Closing a cursor unregisters it, so walk a copy.
    const QSet<Table*> cursors = m_cursors;
    for (Table* cursor : cursors)
        cursor->close();
    m_tables.clear();
    m_connected = false;
}

void Database::closeQuietly() noexcept
{
    const QSet<Table*> cursors = m_cursors;
    for (Table* cursor : cursors) {
        try {
            cursor->close();
        } catch (...) {
            m_cursors.remove(cursor);
        }
    }
    m_cursors.clear();
    m_tables.clear();
    m_connected = false;
}

const SqlWords& Database::words() const
{
    return SqliteWords::instance();
}

QDir Database::folder() const
{
    return m_connected ? m_folder
                       : (m_location.isEmpty() ? QDir(QDir::currentPath()) : QDir(m_location));
}

std::shared_ptr<TableFile> Database::tableFile(const QString& tableName)
{
    connect();
    const QString key = tableName.toLower();
    if (auto it = m_tables.find(key); it != m_tables.end())
        return it.value();
    auto file = std::make_shared<TableFile>(m_folder, tableName, defaultBusyTimeoutMs());
    m_tables.insert(key, file);
    return file;
}

void Database::createTable(const TableDef& table)
{
    connect();
    const QString path = m_folder.filePath(table.fileName());
    // A link, even one to nothing, would have the table made wherever it points.
    FolderFile::refuseLink(m_folder, table.fileName());
    if (QFileInfo::exists(path))
        throw EngineError(ErrorKind::Other, table.fileName(),
                          QStringLiteral("table already exists"));
    QStringList columns;
    for (const FieldDef& f : table.fields)
        columns << TableFile::quoted(f.name) + QLatin1Char(' ') + sqlTypeOf(f);
    const QString sql = QStringLiteral("CREATE TABLE %1 (%2)")
                            .arg(TableFile::quoted(table.name), columns.join(QStringLiteral(", ")));
    try {
        SQLite::Database db(FolderFile::sqlitePath(m_folder, table.fileName()),
                            SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE |
                                FolderFile::noFollowFlag(),
                            defaultBusyTimeoutMs());
        db.exec("PRAGMA journal_mode=DELETE");
        db.exec("PRAGMA synchronous=EXTRA");
        db.exec(sql.toStdString());
    } catch (const SQLite::Exception& e) {
        throwSqliteError(e.getExtendedErrorCode(), table.fileName(), QString::fromUtf8(e.what()));
    }
}

void Database::createIndex(const IndexDef& index)
{
    connect();
    // Check the table and fields before anything is written.
    auto file = tableFile(index.table);
    for (const QString& f : index.fields)
        file->field(f);
    IndexFile::write(m_folder, index);
    rebuildIndex(index.fileName);
}

void Database::rebuildIndex(const QString& indexFileName)
{
    connect();
    const IndexDef index = IndexFile::read(m_folder, indexFileName);
    auto file = tableFile(index.table);
    QStringList keys;
    for (const QString& f : index.fields)
        keys << TableFile::quoted(file->field(f).name) +
                    (index.caseInsensitive ? QStringLiteral(" COLLATE NOCASE") : QString());
    const QString name = TableFile::quoted(IndexFile::sqliteIndexName(index));
    file->execute(QStringLiteral("DROP INDEX IF EXISTS ") + name);
    file->execute(
        QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
            .arg(name, TableFile::quoted(file->tableName()), keys.join(QStringLiteral(", "))));
    file->findIdentity();
}

void Database::emptyTable(const QString& tableName)
{
    auto file = tableFile(tableName);
    file->addUser();
    try {
        file->execute(QStringLiteral("DELETE FROM ") + TableFile::quoted(file->tableName()));
    } catch (...) {
        file->removeUser();
        throw;
    }
    file->removeUser();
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
