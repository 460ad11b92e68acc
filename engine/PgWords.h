#pragma once

#include "SqlWords.h"

namespace engine {

// PostgreSQL's spelling. A table without a key of its own has a hidden
// "rowid" column the server numbers. Text columns are kept in the "C"
// collation, where lower() folds only the ASCII letters, so lower() of a
// column sorts and compares exactly as the table files' NOCASE does; the
// operand is put in that collation too, or a bound "Émile" would be folded
// by other rules and find nothing.
class PgWords final : public SqlWords
{
public:
    static const PgWords& instance();

    QString rowId() const override;
    QString caseFreeKey(const QString& field) const override;
    QString caseFreeCompare(const QString& field, sql::Comparison comparison,
                            const QString& operand) const override;

    // A text operand folded for a case-blind comparison.
    static QString foldedOperand(const QString& operand);
};

} // namespace engine
