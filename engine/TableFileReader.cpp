/*
 * Opens one database file read-only and reads its single table, taking the table's name from the
 * file itself. The constructor settles everything the reading methods rely on: the connection, the
 * table name and the field list. If a step fails it throws, so no half-built reader exists. Each
 * read prepares its own statement, which ends with the call.
 */
#include "TableFileReader.h"

#include "EngineError.h"
#include "FolderFile.h"
#include "SqliteValues.h"
#include "TableFile.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QFileInfo>

namespace engine {

TableFileReader::TableFileReader(const QDir& folder, const QString& fileName, int busyTimeoutMs)
    : m_fileName(fileName)
{
    // QFileInfo looks through a link to its target, so the tests below would not notice one.
    FolderFile::refuseLink(folder, fileName);
    const QFileInfo info(folder.filePath(fileName));
    if (!info.exists())
        throw EngineError(ErrorKind::Missing, fileName, QStringLiteral("table file not found"));
    if (!info.isFile())
        throw EngineError(ErrorKind::Corrupt, fileName, QStringLiteral("not a file"));
    QStringList tables;
    try {
        m_db = std::make_unique<SQLite::Database>(
            FolderFile::sqlitePath(folder, fileName),
            SQLite::OPEN_READONLY | FolderFile::noFollowFlag(), busyTimeoutMs);
        // In LIKE a bare underscore matches any character; escaped, it drops sqlite_sequence but
        // keeps a table called sqliteLog.
        SQLite::Statement list(*m_db, "SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                      "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
        while (list.executeStep())
            tables << QString::fromUtf8(list.getColumn(0).getText());
    } catch (const std::exception& e) {
        rethrowAsEngineError(e, fileName);
    }
    if (tables.size() != 1)
        throw EngineError(
            ErrorKind::Corrupt, fileName,
            tables.isEmpty()
                ? QStringLiteral("the file holds no table")
                : QStringLiteral("the file holds %1 tables, not one").arg(tables.size()));
    m_tableName = tables.first();
    try {
        SQLite::Statement columns(*m_db, "PRAGMA table_info(" +
                                             TableFile::quoted(m_tableName).toStdString() + ")");
        while (columns.executeStep())
            m_fields << fieldFromSql(QString::fromUtf8(columns.getColumn(1).getText()),
                                     QString::fromUtf8(columns.getColumn(2).getText()));
    } catch (const std::exception& e) {
        rethrowAsEngineError(e, fileName);
    }
}

// Defined here, where SQLite::Database is a complete type; the header only declares it, and
// unique_ptr cannot delete it there.
TableFileReader::~TableFileReader() = default;

int TableFileReader::rowCount()
{
    try {
        SQLite::Statement count(*m_db, "SELECT count(*) FROM " +
                                           TableFile::quoted(m_tableName).toStdString());
        // An aggregate without GROUP BY gives one row even for an empty table, so the result of
        // the step needs no test.
        count.executeStep();
        return count.getColumn(0).getInt();
    } catch (const std::exception& e) {
        rethrowAsEngineError(e, m_fileName);
    }
}

void TableFileReader::forEachRow(const std::function<void(const QVector<QVariant>&)>& visit,
                                 int limit)
{
    try {
        std::string sql =
            "SELECT * FROM " + TableFile::quoted(m_tableName).toStdString() + " ORDER BY rowid";
        // With limit 0 no row is visited; a negative one leaves the clause out.
        if (limit >= 0)
            sql += " LIMIT " + std::to_string(limit);
        SQLite::Statement rows(*m_db, sql);
        // One buffer serves all rows: a visitor that keeps a row must copy it, not hold the
        // reference.
        QVector<QVariant> row(m_fields.size());
        while (rows.executeStep()) {
            for (int i = 0; i < row.size(); ++i)
                row[i] = valueOfColumn(rows.getColumn(i));
            visit(row);
        }
    } catch (const std::exception& e) {
        rethrowAsEngineError(e, m_fileName);
    }
}

} // namespace engine
