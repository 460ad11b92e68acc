/*
 * Reads chosen columns of a whole table into memory over a connection opened for this call alone.
 * The query is built from quoted names, run to its end, and the connection closes on return, so
 * the caller holds rows but no lock. A failure part-way throws and the rows read so far are
 * dropped.
 */
#include "TableSnapshot.h"

#include "EngineError.h"
#include "FolderFile.h"
#include "SqliteValues.h"
#include "TableFile.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QFileInfo>

namespace engine {

QVector<Row> TableSnapshot::read(const QDir& folder, const QString& tableName,
                                 const QStringList& fields, const QStringList& orderBy,
                                 int busyTimeoutMs)
{
    const QString fileName = TableFile::fileNameOf(tableName);
    const QString path = folder.filePath(fileName);
    FolderFile::refuseLink(folder, fileName);
    // A folder of that name is reported as missing too, since isFile() is false for it.
    if (!QFileInfo(path).isFile())
        throw EngineError(ErrorKind::Missing, fileName, QStringLiteral("table file not found"));

    QStringList columns;
    for (const QString& f : fields)
        columns << TableFile::quoted(f);
    QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM ") + TableFile::quoted(tableName);
    QStringList order;
    for (const QString& f : orderBy)
        order << TableFile::quoted(f) + QStringLiteral(" COLLATE NOCASE");
    // The row id settles ties, so equal keys come in a fixed order; with orderBy holding just
    // Name, the sort is Name without regard to ASCII case, then rowid. An empty orderBy leaves
    // rowid alone.
    order << QStringLiteral("rowid");
    sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));

    QVector<Row> rows;
    try {
        // Read-only: a hot journal left by a crash is not rolled back here
        // (SQLITE_READONLY_ROLLBACK); the next writer does that, and the
        // viewer tries again.
        SQLite::Database db(FolderFile::sqlitePath(folder, fileName),
                            SQLite::OPEN_READONLY | FolderFile::noFollowFlag(), busyTimeoutMs);
        SQLite::Statement st(db, sql.toStdString());
        while (st.executeStep()) {
            Row row;
            row.reserve(st.getColumnCount());
            for (int c = 0; c < st.getColumnCount(); ++c)
                row << valueOfColumn(st.getColumn(c));
            rows << row;
        }
    } catch (const SQLite::Exception& e) {
        throwSqliteError(e.getExtendedErrorCode(), fileName, QString::fromUtf8(e.what()));
    }
    return rows;
}

} // namespace engine
