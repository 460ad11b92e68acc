/*
 * Builds PostgreSQL's case-blind SQL as plain text, with no state behind the shared instance. A
 * comparison puts the column and the operand through lower() alike, since folding one side alone
 * would miss matches.
 */
#include "PgWords.h"

namespace engine {

const PgWords& PgWords::instance()
{
    static const PgWords words;
    return words;
}

QString PgWords::rowId() const
{
    return QStringLiteral("rowid");
}

QString PgWords::caseFreeKey(const QString& field) const
{
    return QStringLiteral("lower(%1)").arg(name(field));
}

QString PgWords::foldedOperand(const QString& operand)
{
    // The cast gives a bare ? the text type that COLLATE needs.
    return QStringLiteral("lower(CAST(%1 AS text) COLLATE \"C\")").arg(operand);
}

QString PgWords::caseFreeCompare(const QString& field, sql::Comparison comparison,
                                 const QString& operand) const
{
    const char* op = comparison == sql::Comparison::Equal  ? "="
                     : comparison == sql::Comparison::Less ? "<"
                                                           : ">";
    return caseFreeKey(field) + QLatin1Char(' ') + QLatin1String(op) + QLatin1Char(' ') +
           foldedOperand(operand);
}

} // namespace engine
