#pragma once

#include <QString>

#include <functional>

namespace engine {

namespace sql {

// A table or field name as every statement writes it: in double quotes, any
// quote inside doubled. Standard SQL, read alike by every server, and the
// only quoting rule of the system.
QString name(const QString& identifier);

enum class Comparison
{
    Equal,
    Less,
    Greater
};

} // namespace sql

// The few words of a store's SQL that a fixed statement needs and that one
// SQL server spells differently from another. Each kind of store has its own
// (Store::words()); a statement asks them when it is run, so one text serves
// every store. The rest of a statement is SQL that every server reads alike.
// Two more things are said outside the text: a result read in one run is
// Query::Reading::Whole, and a write that takes the write lock at its start
// is an engine::Transaction.
class SqlWords
{
public:
    virtual ~SqlWords() = default;

    QString name(const QString& identifier) const { return sql::name(identifier); }
    // The column that tells one row of a table from every other, the identity
    // the cursors keep (Table::rowId()).
    virtual QString rowId() const = 0;
    // A text field as an ORDER BY key without case, in the order a case-blind
    // index keeps it, so that index gives the order without a sort.
    virtual QString caseFreeKey(const QString& field) const = 0;
    // A text field compared without case with an operand: a placeholder
    // ("?"), a constant or a column of the statement. It follows the rules
    // of caseFreeKey(), so a case-blind index on the field answers it.
    virtual QString caseFreeCompare(const QString& field, sql::Comparison comparison,
                                    const QString& operand) const = 0;
};

// One of the system's fixed statements: a name that says what it does, and
// its text in a store's words. Values are always bound ("?"), never written
// into the text.
struct NamedStatement
{
    const char* name;
    std::function<QString(const SqlWords&)> text;
};

} // namespace engine
