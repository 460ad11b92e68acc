#include "SqliteCondition.h"

#include "SqlWords.h"

namespace engine {

namespace {

using Node = Condition::Node;

class Printer
{
public:
    Printer(const QList<FieldDef>& fields, const ConditionDialect& dialect, QVariantList& params)
        : m_fields(fields), m_dialect(dialect), m_params(params)
    {
    }

    QString print(const Node& node)
    {
        switch (node.kind) {
        case Node::Kind::And:
            return joined(node, QStringLiteral(" AND "));
        case Node::Kind::Or:
            return joined(node, QStringLiteral(" OR "));
        case Node::Kind::Not:
            return QStringLiteral("(NOT %1)").arg(print(node.operands.front()));
        case Node::Kind::Compare:
            break;
        }
        const FieldDef& field = m_fields.at(node.column);
        switch (field.type) {
        case FieldType::Integer:
        case FieldType::AutoInc:
            m_params << node.constant;
            return QStringLiteral("(%1 %2 ?)").arg(sql::name(field.name), node.op);
        case FieldType::Text:
        case FieldType::Memo:
            return text(field, node);
        case FieldType::Date:
        case FieldType::Time:
        case FieldType::DateTime:
            break;
        }
        return typed(field, node);
    }

private:
    // One level of parentheses around the whole chain, whatever its length:
    // SQLite's parser refuses a deep pile of them.
    QString joined(const Node& node, const QString& keyword)
    {
        QStringList parts;
        for (const Node& operand : node.operands)
            parts << print(operand);
        return QLatin1Char('(') + parts.join(keyword) + QLatin1Char(')');
    }

    // Equal to a non-empty text: the plain column, so an index can find the
    // rows, and the same test without case as well, which the exact match
    // implies but which lets an index that ignores case (the history by
    // person) find them too.
    QString equalToText(const FieldDef& field, const QString& constant)
    {
        m_params << constant << constant;
        return QStringLiteral("(%1 = ? AND %2)")
            .arg(m_dialect.comparable(field), m_dialect.caseFreeEqual(field, QStringLiteral("?")));
    }

    QString text(const FieldDef& field, const Node& node)
    {
        const QString constant = node.constant.toString();
        if (node.op == QLatin1String("=") && !constant.isEmpty())
            return equalToText(field, constant);
        m_params << constant;
        return QStringLiteral("(%1(%2,'') %3 ?)")
            .arg(m_dialect.ifNull(), sql::name(field.name), node.op);
    }

    // Besides the equality, which is a text field's, every form here is true
    // or false for an empty field, never unknown, so a NOT around it takes
    // exactly the other rows, as IFNULL does for text.
    QString typed(const FieldDef& field, const Node& node)
    {
        const QString column = m_dialect.comparable(field);
        const QString constant = node.constant.toString();
        const QString& op = node.op;
        if (constant.isEmpty()) {
            // Where the stored value is never '', "col op ''" depends on
            // nothing but whether the field is empty.
            if (op == QLatin1String("=") || op == QLatin1String("<="))
                return QStringLiteral("(%1 IS NULL)").arg(column);
            if (op == QLatin1String("<>") || op == QLatin1String(">"))
                return QStringLiteral("(%1 IS NOT NULL)").arg(column);
            return op == QLatin1String(">=") ? QStringLiteral("(1 = 1)")
                                             : QStringLiteral("(1 = 0)");
        }
        if (op == QLatin1String("=") && m_dialect.typedEqualityIsText())
            return equalToText(field, constant);
        m_params << constant;
        // An empty field sorts as '' before every non-empty constant.
        if (op == QLatin1String("<>") || op == QLatin1String("<") || op == QLatin1String("<="))
            return QStringLiteral("(%1 IS NULL OR %1 %2 ?)").arg(column, op);
        return QStringLiteral("(%1 IS NOT NULL AND %1 %2 ?)").arg(column, op);
    }

    const QList<FieldDef>& m_fields;
    const ConditionDialect& m_dialect;
    QVariantList& m_params;
};

// The table files keep dates and times as their ISO text, so a date is
// compared as the text it is; the case-blind collation is SQLite's own.
class SqliteDialect final : public ConditionDialect
{
public:
    QString ifNull() const override { return QStringLiteral("IFNULL"); }
    QString comparable(const FieldDef& field) const override { return sql::name(field.name); }
    QString caseFreeEqual(const FieldDef& field, const QString& operand) const override
    {
        return QStringLiteral("%1 COLLATE NOCASE = %2").arg(sql::name(field.name), operand);
    }
    bool typedEqualityIsText() const override { return true; }
};

} // namespace

PrintedCondition printCondition(const Condition& condition, const QList<FieldDef>& fields,
                                const ConditionDialect& dialect)
{
    PrintedCondition printed;
    if (!condition.isEmpty())
        printed.sql = Printer(fields, dialect, printed.params).print(condition.root());
    return printed;
}

PrintedCondition printForSqlite(const Condition& condition, const QList<FieldDef>& fields)
{
    static const SqliteDialect dialect;
    return printCondition(condition, fields, dialect);
}

CompiledFilter compileFilter(const QString& text, const QList<FieldDef>& fields,
                             const QString& fileName)
{
    PrintedCondition printed = printForSqlite(Condition::parse(text, fields, fileName), fields);
    return {std::move(printed.sql), std::move(printed.params)};
}

} // namespace engine
