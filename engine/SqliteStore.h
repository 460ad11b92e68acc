#pragma once

#include "Store.h"

#include <QHash>

#include <memory>

namespace engine {

class SqliteTable;

// The presence marks of a folder: a "<table>.net" file that each program
// holding the table keeps locked (platform::PresenceLock).
class FilePresence final : public PresenceRegistry
{
public:
    explicit FilePresence(const QDir& folder) : m_folder(folder) {}

    bool isHeldByAnyone(const QString& tableName) const override;
    bool clearIfStale(const QString& tableName) const override;
    void clearStale() const override;

private:
    QDir m_folder;
};

// A data folder of SQLite table files, one file per table ("InOut.dat"),
// each with its own SQLite connection. A write over several tables attaches
// the others to the first one's connection for its length, so it is one
// SQLite transaction, committed at once over all of the files.
class SqliteStore final : public Store
{
public:
    explicit SqliteStore(const QDir& folder);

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

private:
    std::shared_ptr<SqliteTable> open(const QString& tableName);

    QDir m_folder;
    FilePresence m_presence;
    // Each table once per process, as long as some connection uses it; the
    // connections (Database) hold them, so a table nobody uses is let go.
    QHash<QString, std::weak_ptr<SqliteTable>> m_tables; // key: lower-case name
};

} // namespace engine
