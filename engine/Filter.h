#pragma once

#include "FieldDef.h"

#include <QVariant>

#include <optional>
#include <vector>

namespace engine {

// A filter text such as  Situation <> 'In' AND (AM_PM = 'O''Brien' OR AM_PM = "x")
// parsed once into a condition over the table's fields. Each kind of store
// prints the condition in its own SQL; the constants stay values, to be bound
// and never pasted, so nothing typed into a filter can change what a
// statement does.
class Condition
{
public:
    struct Node
    {
        enum class Kind
        {
            And,
            Or,
            Not,
            Compare
        };
        Kind kind = Kind::Compare;
        int column = -1;   // Compare: index into the table's fields
        QString op;        // Compare: = <> < > <= >=
        QVariant constant; // Compare: QString, or qint64 for an integer field
        // And/Or: two or more, in the order written (a chain of ANDs is one
        // node, so the tree is only as deep as the nesting the parser allows);
        // Not: one.
        std::vector<Node> operands;
    };

    // Throws EngineError(Other) naming the table file on a malformed filter.
    // An empty or blank text is the empty condition: every row.
    static Condition parse(const QString& text, const QList<FieldDef>& fields,
                           const QString& fileName);

    bool isEmpty() const { return !m_root.has_value(); }
    // Only for a condition that is not empty.
    const Node& root() const;

private:
    std::optional<Node> m_root;
};

// A condition printed in the SQL of the SQLite files: the WHERE clause with
// its placeholders and the values they take. Kept for the cursor until it
// holds a Condition; the printing itself is printForSqlite (SqliteCondition.h).
struct CompiledFilter
{
    QString whereSql; // e.g.  (IFNULL("Situation",'') <> ?)
    QVariantList params;
};

// Parses and prints for the SQLite files in one step; throws as
// Condition::parse does.
CompiledFilter compileFilter(const QString& text, const QList<FieldDef>& fields,
                             const QString& fileName);

// Builds the text of a filter constant: quotes it and doubles any quote inside.
QString filterConstant(const QString& value);

} // namespace engine
