/*
 * Quotes identifiers for SQL: inner quotes are doubled first, then the whole wrapped.
 */
#include "SqlWords.h"

namespace engine::sql {

QString name(const QString& identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

} // namespace engine::sql
