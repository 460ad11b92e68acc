#include "OldTable.h"

#include <engine/Database.h>
#include <engine/EngineError.h>
#include <engine/FolderFile.h>
#include <engine/TableFile.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <QFileInfo>

namespace boardlift {

namespace {

QVariant columnValue(const SQLite::Column& c)
{
    switch (c.getType()) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qint64>(c.getInt64()));
    case SQLITE_FLOAT:
        return QVariant(c.getDouble());
    case SQLITE_TEXT:
        return QString::fromUtf8(c.getText(), c.getBytes());
    case SQLITE_NULL:
        return {};
    default:
        // A picture or other binary value has no field to go to here.
        return {};
    }
}

} // namespace

OldTable::OldTable(const QDir& folder, const QString& fileName) : m_fileName(fileName)
{
    const QString path = folder.filePath(fileName);
    engine::FolderFile::refuseLink(folder, fileName);
    const QFileInfo info(path);
    if (!info.exists())
        throw engine::EngineError(engine::ErrorKind::Missing, fileName,
                                  QStringLiteral("table file not found"));
    if (!info.isFile())
        throw engine::EngineError(engine::ErrorKind::Corrupt, fileName,
                                  QStringLiteral("not a file"));
    QStringList tables;
    try {
        m_db = std::make_unique<SQLite::Database>(engine::FolderFile::sqlitePath(folder, fileName),
                                                  SQLite::OPEN_READONLY |
                                                      engine::FolderFile::noFollowFlag(),
                                                  engine::Database::defaultBusyTimeoutMs());
        SQLite::Statement list(*m_db, "SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                      "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
        while (list.executeStep())
            tables << QString::fromUtf8(list.getColumn(0).getText());
    } catch (const std::exception& e) {
        rethrow(e);
    }
    if (tables.size() != 1)
        throw engine::EngineError(
            engine::ErrorKind::Corrupt, fileName,
            tables.isEmpty()
                ? QStringLiteral("the file holds no table")
                : QStringLiteral("the file holds %1 tables, not one").arg(tables.size()));
    m_tableName = tables.first();
    try {
        SQLite::Statement info(*m_db, "PRAGMA table_info(" +
                                          engine::TableFile::quoted(m_tableName).toStdString() +
                                          ")");
        while (info.executeStep())
            m_fields << engine::fieldFromSql(QString::fromUtf8(info.getColumn(1).getText()),
                                             QString::fromUtf8(info.getColumn(2).getText()));
    } catch (const std::exception& e) {
        rethrow(e);
    }
}

OldTable::~OldTable() = default;

int OldTable::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int OldTable::rowCount()
{
    try {
        SQLite::Statement count(*m_db, "SELECT count(*) FROM " +
                                           engine::TableFile::quoted(m_tableName).toStdString());
        count.executeStep();
        return count.getColumn(0).getInt();
    } catch (const std::exception& e) {
        rethrow(e);
    }
}

void OldTable::forEachRow(const std::function<void(const QVector<QVariant>&)>& visit, int limit)
{
    try {
        std::string sql = "SELECT * FROM " + engine::TableFile::quoted(m_tableName).toStdString() +
                          " ORDER BY rowid";
        if (limit >= 0)
            sql += " LIMIT " + std::to_string(limit);
        SQLite::Statement rows(*m_db, sql);
        QVector<QVariant> row(m_fields.size());
        while (rows.executeStep()) {
            for (int i = 0; i < row.size(); ++i)
                row[i] = columnValue(rows.getColumn(i));
            visit(row);
        }
    } catch (const engine::EngineError&) {
        throw;
    } catch (const std::exception& e) {
        rethrow(e);
    }
}

void OldTable::rethrow(const std::exception& e) const
{
    if (const auto* sqlite = dynamic_cast<const SQLite::Exception*>(&e))
        engine::throwSqliteError(sqlite->getExtendedErrorCode(), m_fileName,
                                 QString::fromUtf8(e.what()));
    if (dynamic_cast<const engine::EngineError*>(&e))
        throw;
    throw engine::EngineError(engine::ErrorKind::Other, m_fileName, QString::fromUtf8(e.what()));
}

} // namespace boardlift
