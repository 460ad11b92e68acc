#pragma once

#include <QString>

namespace engine::sql {

// The few words of the store's SQL that the fixed statements written outside
// the engine need and that one SQL server spells differently from another.
// Such a statement names its tables and fields through name(), compares and
// orders text without case through caseFreeKey() and caseFreeCompare(), and
// reaches one row through rowId(); the rest of it is SQL that every server
// reads alike. Two more things are said outside the text: a result read in
// one run is Query::Reading::Whole, and a write that takes the write lock at
// its start is an engine::Transaction.

// A table or field name as a statement writes it: in double quotes, any
// quote inside doubled.
QString name(const QString& identifier);

// The column that tells one row of a table from every other, the identity
// the cursors keep (Table::rowId()).
QString rowId();

// A text field as an ORDER BY key without case, in the order a case-blind
// index keeps it, so that index gives the order without a sort.
QString caseFreeKey(const QString& field);

enum class Comparison
{
    Equal,
    Less,
    Greater
};

// A text field compared without case with an operand: a placeholder ("?"),
// a constant or a column of the statement. It follows the rules of
// caseFreeKey(), so a case-blind index on the field answers it.
QString caseFreeCompare(const QString& field, Comparison comparison, const QString& operand);

} // namespace engine::sql
