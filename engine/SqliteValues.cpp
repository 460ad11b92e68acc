/*
 * Turns SQLite column values into QVariants and caught exceptions into EngineErrors, so that
 * callers need not handle the library's own types.
 */
#include "SqliteValues.h"

#include "EngineError.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <QByteArray>

namespace engine {

QVariant valueOfColumn(const SQLite::Column& column)
{
    // The type is that of this stored value, not of the column's declaration, so one column may
    // give different types from row to row.
    switch (column.getType()) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qint64>(column.getInt64()));
    case SQLITE_FLOAT:
        return QVariant(column.getDouble());
    case SQLITE_TEXT:
        return QString::fromUtf8(column.getText(), column.getBytes());
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(column.getBlob()), column.getBytes());
    default:
        return {};
    }
}

void rethrowAsEngineError(const std::exception& caught, const QString& fileName)
{
    if (const auto* sqlite = dynamic_cast<const SQLite::Exception*>(&caught))
        throwSqliteError(sqlite->getExtendedErrorCode(), fileName,
                         QString::fromUtf8(sqlite->what()));
    // The bare throw passes on the exception now being handled with its full type; outside a catch
    // block it would end the program.
    if (dynamic_cast<const EngineError*>(&caught))
        throw;
    throw EngineError(ErrorKind::Other, fileName, QString::fromUtf8(caught.what()));
}

} // namespace engine
