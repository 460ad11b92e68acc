#pragma once

#include "FieldDef.h"

#include <QDir>
#include <QList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

namespace SQLite {
class Database;
}

namespace engine {

// A table file read from start to end, read-only, whatever the one table in
// it is called: for a file that does not follow the folder's naming (a table
// file of an older version, say), which the Database cannot address by name.
// The file is never changed, and no presence is shown on it.
class TableFileReader
{
public:
    // Throws EngineError (Missing, Access, Corrupt, Locked ...) naming the
    // file when it is not a file holding exactly one table.
    TableFileReader(const QDir& folder, const QString& fileName, int busyTimeoutMs);
    ~TableFileReader();
    TableFileReader(const TableFileReader&) = delete;
    TableFileReader& operator=(const TableFileReader&) = delete;

    const QString& fileName() const { return m_fileName; }
    const QString& tableName() const { return m_tableName; }
    // As declared in the file, in stored order.
    const QList<FieldDef>& fields() const { return m_fields; }

    int rowCount();
    // Every row in stored order, values as stored (see valueOfColumn), in the
    // order of fields(); stops after limit rows when limit >= 0.
    void forEachRow(const std::function<void(const QVector<QVariant>& row)>& visit, int limit = -1);

private:
    QString m_fileName;
    QString m_tableName;
    QList<FieldDef> m_fields;
    std::unique_ptr<SQLite::Database> m_db;
};

} // namespace engine
