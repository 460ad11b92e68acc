#pragma once

#include "SqlWords.h"

namespace engine {

// SQLite's spelling: the row id is "rowid", a case-blind key is NOCASE.
class SqliteWords final : public SqlWords
{
public:
    static const SqliteWords& instance();

    QString rowId() const override;
    QString caseFreeKey(const QString& field) const override;
    QString caseFreeCompare(const QString& field, sql::Comparison comparison,
                            const QString& operand) const override;
};

} // namespace engine
