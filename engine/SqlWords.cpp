#include "SqlWords.h"

#include "TableFile.h"

namespace engine::sql {

namespace {
// The collation of a case-blind index: the same one on both sides of a
// comparison and in an ORDER BY, or SQLite would sort instead of searching.
const QString& caseFreeCollation()
{
    static const QString collation = QStringLiteral(" COLLATE NOCASE");
    return collation;
}

QString operatorOf(Comparison comparison)
{
    switch (comparison) {
    case Comparison::Equal:
        return QStringLiteral("=");
    case Comparison::Less:
        return QStringLiteral("<");
    case Comparison::Greater:
        break;
    }
    return QStringLiteral(">");
}
} // namespace

QString name(const QString& identifier)
{
    return TableFile::quoted(identifier);
}

QString rowId()
{
    return QStringLiteral("rowid");
}

QString caseFreeKey(const QString& field)
{
    return name(field) + caseFreeCollation();
}

QString caseFreeCompare(const QString& field, Comparison comparison, const QString& operand)
{
    // The collation goes on the operand: SQLite then compares without case
    // and still takes the bare field for a search of its index.
    return name(field) + QLatin1Char(' ') + operatorOf(comparison) + QLatin1Char(' ') + operand +
           caseFreeCollation();
}

} // namespace engine::sql
