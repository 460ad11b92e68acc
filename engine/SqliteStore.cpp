/*
 * Keeps a folder of SQLite table files as one store: it opens, creates and indexes tables, runs
 * writes across several of them and clears left-over presence files. Tables go through open(),
 * which shares one SqliteTable per name for as long as somebody holds it. A write gathers its
 * tables there and hands them to a FileWrite, which keeps them alive until it is destroyed.
 * Creating a table and taking a snapshot work on the folder directly, without an open table.
 */
#include "SqliteStore.h"

#include "Database.h"
#include "EngineError.h"
#include "FolderFile.h"
#include "IndexFile.h"
#include "SqlWords.h"
#include "SqliteTable.h"
#include "SqliteWords.h"
#include "TableChangeWatcher.h"
#include "TableSnapshot.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <platform/PresenceLock.h>

#include <QFileInfo>

namespace engine {

namespace {
// clearStale() takes the table's name back by cutting these four characters, so the two must
// change together.
QString presenceFileOf(const QString& tableName)
{
    return tableName + QStringLiteral(".net");
}

// One write over the table files of the store: the first file's connection
// carries it, the others attached to it (TableFile's hosting).
class FileWrite final : public WriteScope
{
public:
    // Needs at least one table, which beginWrite() ensures. The guests are plain pointers, kept
    // valid by m_tables. m_active is set last, so it is true only once hosting has begun.
    explicit FileWrite(std::vector<std::shared_ptr<SqliteTable>> tables)
        : m_tables(std::move(tables))
    {
        std::vector<TableFile*> guests;
        for (std::size_t i = 1; i < m_tables.size(); ++i)
            guests.push_back(&m_tables[i]->file());
        m_tables.front()->file().beginHosting(guests);
        m_active = true;
    }
    // A write that goes out of scope without a commit is undone; after a commit or rollback this
    // does nothing.
    ~FileWrite() override { rollback(); }

    void commit() override
    {
        if (!m_active)
            throw EngineError(ErrorKind::Other, m_tables.front()->fileName(),
                              QStringLiteral("the write is over already"));
        try {
            m_tables.front()->file().commitHosted();
        } catch (...) {
            // m_active is still true here, so the rollback really runs and ends the hosting before
            // the caller sees the error.
            rollback();
            throw;
        }
        m_tables.front()->file().endHosting();
        m_active = false;
    }

    // May be called repeatedly: m_active lets only the first call reach the files.
    void rollback() noexcept override
    {
        if (!m_active)
            return;
        m_tables.front()->file().rollbackHosted();
        m_tables.front()->file().endHosting();
        m_active = false;
    }

private:
    std::vector<std::shared_ptr<SqliteTable>> m_tables;
    bool m_active = false;
};
} // namespace

bool FilePresence::isHeldByAnyone(const QString& tableName) const
{
    return platform::PresenceLock::isHeldByAnyone(m_folder.filePath(presenceFileOf(tableName)));
}

bool FilePresence::clearIfStale(const QString& tableName) const
{
    const QString path = m_folder.filePath(presenceFileOf(tableName));
    const QFileInfo mark(path);
    // No file means nothing to clear, hence true. exists() follows links and is false for one that
    // leads nowhere, so a link is asked about separately and still goes through the tests below.
    if (!mark.exists() && !mark.isSymLink())
        return true;
    return !platform::PresenceLock::isHeldByAnyone(path) &&
           platform::PresenceLock::removeIfStale(path);
}

// A presence file left by a process that crashed says "in use" to anyone
// looking at the folder until some program next opens that table, which for a
// table like the history may be hours. Whoever opens the folder removes the
// ones nobody holds, for every table in it.
void FilePresence::clearStale() const
{
    const QStringList marks = m_folder.entryList({QStringLiteral("*.net")},
                                                 QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : marks) {
        const QString table = name.chopped(4);
        // A .net file with no table of that name beside it is left alone, as it may belong to
        // something else: History.net is considered only if the History table's file exists.
        if (QFileInfo::exists(m_folder.filePath(TableFile::fileNameOf(table))))
            platform::PresenceLock::removeIfStale(m_folder.filePath(name));
    }
}

SqliteStore::SqliteStore(const QDir& folder) : m_folder(folder), m_presence(folder) {}

// The map holds weak references, so it does not keep a table open by itself. Names are matched
// without case: "Board" and "board" give the same object while it lives. An entry whose table is
// gone is replaced by the new one.
std::shared_ptr<SqliteTable> SqliteStore::open(const QString& tableName)
{
    const QString key = tableName.toLower();
    if (auto it = m_tables.find(key); it != m_tables.end())
        if (auto table = it.value().lock())
            return table;
    auto table =
        std::make_shared<SqliteTable>(m_folder, tableName, Database::defaultBusyTimeoutMs());
    m_tables.insert(key, table);
    return table;
}

std::shared_ptr<TableStore> SqliteStore::table(const QString& tableName)
{
    return open(tableName);
}

bool SqliteStore::tableExists(const QString& tableName) const
{
    return QFileInfo(m_folder.filePath(TableFile::fileNameOf(tableName))).isFile();
}

bool SqliteStore::indexExists(const QString& indexFileName) const
{
    return QFileInfo::exists(m_folder.filePath(indexFileName));
}

void SqliteStore::createTable(const TableDef& table)
{
    const QString path = m_folder.filePath(table.fileName());
    // A link, even one to nothing, would have the table made wherever it points.
    FolderFile::refuseLink(m_folder, table.fileName());
    // OPEN_CREATE below would open an existing file without complaint, so its presence is tested
    // first.
    if (QFileInfo::exists(path))
        throw EngineError(ErrorKind::Other, table.fileName(),
                          QStringLiteral("table already exists"));
    QStringList columns;
    for (const FieldDef& f : table.fields)
        columns << sql::name(f.name) + QLatin1Char(' ') + sqlTypeOf(f);
    const QString statement = QStringLiteral("CREATE TABLE %1 (%2)")
                                  .arg(sql::name(table.name), columns.join(QStringLiteral(", ")));
    try {
        SQLite::Database db(FolderFile::sqlitePath(m_folder, table.fileName()),
                            SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE |
                                FolderFile::noFollowFlag(),
                            Database::defaultBusyTimeoutMs());
        db.exec("PRAGMA journal_mode=DELETE");
        // This setting belongs to the connection, so it has to precede the CREATE TABLE it is to
        // cover. With a deleted journal, EXTRA also syncs the folder after the journal is removed,
        // so a power cut does not bring the journal back and undo the commit.
        db.exec("PRAGMA synchronous=EXTRA");
        db.exec(statement.toStdString());
    } catch (const SQLite::Exception& e) {
        throwSqliteError(e.getExtendedErrorCode(), table.fileName(), QString::fromUtf8(e.what()));
    }
}

void SqliteStore::createIndex(const IndexDef& index)
{
    // Check the table and fields before anything is written.
    auto table = open(index.table);
    // Called only for its check of the name; the result is not used.
    for (const QString& f : index.fields)
        table->field(f);
    // The definition is written first because rebuildIndex() reads it back from the folder.
    IndexFile::write(m_folder, index);
    rebuildIndex(index.fileName);
}

void SqliteStore::rebuildIndex(const QString& indexFileName)
{
    const IndexDef index = IndexFile::read(m_folder, indexFileName);
    auto table = open(index.table);
    QStringList keys;
    // The collation is part of each key, since SQLite uses an index for a NOCASE comparison only
    // if the index has that collation too. A case-blind index on Person gets the key "Person"
    // COLLATE NOCASE.
    for (const QString& f : index.fields)
        keys << sql::name(table->field(f).name) +
                    (index.caseInsensitive ? QStringLiteral(" COLLATE NOCASE") : QString());
    const QString name = sql::name(IndexFile::sqliteIndexName(index));
    table->execute(QStringLiteral("DROP INDEX IF EXISTS ") + name, {});
    table->execute(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                       .arg(name, sql::name(table->tableName()), keys.join(QStringLiteral(", "))),
                   {});
    table->file().findIdentity();
}

IndexDef SqliteStore::index(const QString& indexFileName) const
{
    return IndexFile::read(m_folder, indexFileName);
}

std::unique_ptr<WriteScope> SqliteStore::beginWrite(const QStringList& tableNames)
{
    if (tableNames.isEmpty())
        throw EngineError(ErrorKind::Other, QString(), QStringLiteral("a write over no table"));
    std::vector<std::shared_ptr<SqliteTable>> tables;
    for (const QString& name : tableNames) {
        auto table = open(name);
        // Comparing pointers is enough, as open() returns the same object for a repeated name:
        // "Board", "board", "History" gives two tables. Without this a file would be its own
        // guest. The first name given becomes the host.
        if (std::find(tables.begin(), tables.end(), table) == tables.end())
            tables.push_back(table);
    }
    return std::make_unique<FileWrite>(std::move(tables));
}

ChangeSource* SqliteStore::watch(const QStringList& tableNames, QObject* parent)
{
    return new TableChangeWatcher(m_folder, tableNames, parent);
}

const SqlWords& SqliteStore::words() const
{
    return SqliteWords::instance();
}

// Reads by folder and name rather than through open(), so it neither uses nor adds to the shared
// tables.
QVector<Row> SqliteStore::snapshot(const QString& tableName, const QStringList& fields,
                                   const QStringList& orderBy)
{
    return TableSnapshot::read(m_folder, tableName, fields, orderBy);
}

} // namespace engine
