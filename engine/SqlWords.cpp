#include "SqlWords.h"

#include "SqliteWords.h"

namespace engine::sql {

QString name(const QString& identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString rowId()
{
    return SqliteWords::instance().rowId();
}

QString caseFreeKey(const QString& field)
{
    return SqliteWords::instance().caseFreeKey(field);
}

QString caseFreeCompare(const QString& field, Comparison comparison, const QString& operand)
{
    return SqliteWords::instance().caseFreeCompare(field, comparison, operand);
}

} // namespace engine::sql
