#include "SqliteWords.h"

namespace engine {

namespace {
// The collation of a case-blind index: the same one on both sides of a
// comparison and in an ORDER BY, or SQLite would sort instead of searching.
const QString& caseFreeCollation()
{
    static const QString collation = QStringLiteral(" COLLATE NOCASE");
    return collation;
}

QString operatorOf(sql::Comparison comparison)
{
    switch (comparison) {
    case sql::Comparison::Equal:
        return QStringLiteral("=");
    case sql::Comparison::Less:
        return QStringLiteral("<");
    case sql::Comparison::Greater:
        break;
    }
    return QStringLiteral(">");
}
} // namespace

const SqliteWords& SqliteWords::instance()
{
    static const SqliteWords words;
    return words;
}

QString SqliteWords::rowId() const
{
    return QStringLiteral("rowid");
}

QString SqliteWords::caseFreeKey(const QString& field) const
{
    return name(field) + caseFreeCollation();
}

QString SqliteWords::caseFreeCompare(const QString& field, sql::Comparison comparison,
                                     const QString& operand) const
{
    // The collation goes on the operand: SQLite then compares without case
    // and still takes the bare field for a search of its index.
    return name(field) + QLatin1Char(' ') + operatorOf(comparison) + QLatin1Char(' ') + operand +
           caseFreeCollation();
}

} // namespace engine
