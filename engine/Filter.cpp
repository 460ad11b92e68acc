/*
 * Reads a filter text into a tree of conditions in a single pass. The lexer hands out one token at
 * a time, and the parser holds just the current one, choosing its next step by it; OR calls AND,
 * AND calls the NOT and parenthesis level, and that calls the single comparison. Field names are
 * resolved to column numbers during parsing, so an unknown field fails here and not when rows are
 * tested. An error in the text is thrown as an EngineError that quotes the whole filter.
 */
#include "Filter.h"

#include "EngineError.h"

namespace engine {

namespace {

// Nesting is parsed by recursion, so a filter nested deeper than any person
// writes one is refused before it can exhaust the stack.
constexpr int deepestNesting = 100;

// For a string the text is the content without its quotes, and for a bracketed name the part
// between the brackets; the kind alone tells 'OR' in quotes from the keyword.
struct Token
{
    enum Kind
    {
        Name,
        String,
        Number,
        Op,
        LParen,
        RParen,
        End
    } kind = End;
    QString text;
};

class Lexer
{
public:
    Lexer(const QString& text, const QString& fileName) : m_text(text), m_fileName(fileName) {}

    // Returns End again on every call once the text is used up, so the parser may look at the end
    // without harm.
    Token next()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
        if (m_pos >= m_text.size())
            return {Token::End, {}};
        const QChar c = m_text.at(m_pos);
        if (c == QLatin1Char('(')) {
            ++m_pos;
            return {Token::LParen, QStringLiteral("(")};
        }
        if (c == QLatin1Char(')')) {
            ++m_pos;
            return {Token::RParen, QStringLiteral(")")};
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            return {Token::String, quotedText(c)};
        // Brackets let a field name hold spaces and other characters that would end a plain name.
        if (c == QLatin1Char('[')) {
            const int close = m_text.indexOf(QLatin1Char(']'), m_pos);
            if (close < 0)
                fail(QStringLiteral("unclosed ["));
            const QString name = m_text.mid(m_pos + 1, close - m_pos - 1);
            m_pos = close + 1;
            return {Token::Name, name};
        }
        if (QStringLiteral("=<>!").contains(c)) {
            QString op(c);
            ++m_pos;
            // Only <, > and ! take a second character. "==" becomes two tokens and is refused
            // later because a constant was expected; pairs such as ">>" are joined here and
            // refused by the list in comparison().
            if (m_pos < m_text.size() && QStringLiteral("=>").contains(m_text.at(m_pos)) &&
                (op != QLatin1String("=")))
                op += m_text.at(m_pos++);
            // Both spellings of unequal leave here as "<>", so the tree knows just one.
            if (op == QLatin1String("!="))
                op = QStringLiteral("<>");
            return {Token::Op, op};
        }
        if (c.isDigit() || c == QLatin1Char('-')) {
            const int start = m_pos++;
            while (m_pos < m_text.size() &&
                   (m_text.at(m_pos).isDigit() || m_text.at(m_pos) == QLatin1Char('.')))
                ++m_pos;
            return {Token::Number, m_text.mid(start, m_pos - start)};
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            const int start = m_pos;
            // The dot belongs to the name, so a field with its table in front arrives as one
            // token.
            while (m_pos < m_text.size() &&
                   (m_text.at(m_pos).isLetterOrNumber() || m_text.at(m_pos) == QLatin1Char('_') ||
                    m_text.at(m_pos) == QLatin1Char('.')))
                ++m_pos;
            return {Token::Name, m_text.mid(start, m_pos - start)};
        }
        fail(QStringLiteral("unexpected character '%1'").arg(c));
    }

    [[noreturn]] void fail(const QString& why) const
    {
        // Both parts are filled in by one arg() call, so a percent sign in the reason or in the
        // filter is not taken for a placeholder.
        throw EngineError(ErrorKind::Other, m_fileName,
                          QStringLiteral("bad filter (%1): %2").arg(why, m_text));
    }

private:
    // Starts on the opening quote and ends just past the closing one: 'it''s' gives it's. The
    // other kind of quote is plain text inside, so "it's" gives the same.
    QString quotedText(QChar quote)
    {
        QString value;
        ++m_pos;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos++);
            if (c == quote) {
                if (m_pos < m_text.size() && m_text.at(m_pos) == quote) {
                    value += quote; // a doubled quote stands for one
                    ++m_pos;
                    continue;
                }
                return value;
            }
            value += c;
        }
        fail(QStringLiteral("unclosed quote"));
    }

    QString m_text;
    QString m_fileName;
    int m_pos = 0;
};

class Parser
{
public:
    using Node = Condition::Node;

    Parser(const QString& text, const QList<FieldDef>& fields, const QString& fileName)
        : m_lexer(text, fileName), m_fields(fields)
    {
        // Loads the first token, as each parsing method expects the current token to be the first
        // one it has not used. A bad first character therefore throws from the constructor.
        advance();
    }

    Node parse()
    {
        Node root = orExpr();
        // A complete condition must use up the text: after "A = 1 B = 2" has been read as far as
        // the 1, the B left over is an error.
        if (m_token.kind != Token::End)
            m_lexer.fail(QStringLiteral("unexpected '%1'").arg(m_token.text));
        return root;
    }

private:
    void advance() { m_token = m_lexer.next(); }

    bool isKeyword(const char* word) const
    {
        return m_token.kind == Token::Name &&
               m_token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    // AND binds tighter than OR because it is the operand here: A = 1 OR B = 2 AND C = 3 becomes
    // Or(A = 1, And(B = 2, C = 3)).
    Node orExpr() { return chain("OR", Node::Kind::Or, &Parser::andExpr); }
    Node andExpr() { return chain("AND", Node::Kind::And, &Parser::unary); }

    // Operands joined by one keyword, read in a loop and kept in one node:
    // however long the chain, it adds one level to the tree.
    Node chain(const char* keyword, Node::Kind kind, Node (Parser::*operand)())
    {
        Node first = (this->*operand)();
        // A lone operand is passed up unchanged, so a joined node has at least two operands.
        if (!isKeyword(keyword))
            return first;
        Node joined;
        joined.kind = kind;
        joined.operands.push_back(std::move(first));
        while (isKeyword(keyword)) {
            advance();
            joined.operands.push_back((this->*operand)());
        }
        return joined;
    }

    Node unary()
    {
        if (isKeyword("NOT")) {
            advance();
            const Nested nested(*this);
            Node negated;
            negated.kind = Node::Kind::Not;
            // NOT takes just the next operand: NOT A = 1 AND B = 2 means (NOT A = 1) AND B = 2.
            negated.operands.push_back(unary());
            return negated;
        }
        if (m_token.kind == Token::LParen) {
            advance();
            const Nested nested(*this);
            // Parentheses start again at the loosest level and leave no node of their own; they
            // show only in the shape of the tree.
            Node inner = orExpr();
            if (m_token.kind != Token::RParen)
                m_lexer.fail(QStringLiteral("missing )"));
            advance();
            return inner;
        }
        return comparison();
    }

    // Counts the levels open at this moment, not all those in the text: the destructor gives a
    // level back when its operand is done, so "(..) AND (..)" is one deep. Level 100 passes and
    // level 101 is refused.
    struct Nested
    {
        explicit Nested(Parser& p) : parser(p)
        {
            if (++parser.m_depth > deepestNesting)
                parser.m_lexer.fail(
                    QStringLiteral("nested more than %1 levels deep").arg(deepestNesting));
        }
        ~Nested() { --parser.m_depth; }
        Parser& parser;
    };

    Node comparison()
    {
        if (m_token.kind != Token::Name)
            m_lexer.fail(QStringLiteral("field name expected"));
        QString name = m_token.text;
        // Only the part after the last dot is looked up; the table name before it is not compared
        // with anything.
        if (const int dot = name.lastIndexOf(QLatin1Char('.')); dot >= 0)
            name = name.mid(dot + 1); // "InOut.AM_PM"
        int column = -1;
        for (int i = 0; i < m_fields.size(); ++i)
            if (m_fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                column = i;
        if (column < 0)
            m_lexer.fail(QStringLiteral("unknown field %1").arg(name));
        advance();
        if (m_token.kind != Token::Op)
            m_lexer.fail(QStringLiteral("comparison expected"));
        const QString op = m_token.text;
        static const QStringList allowed{QStringLiteral("="),  QStringLiteral("<>"),
                                         QStringLiteral("<"),  QStringLiteral(">"),
                                         QStringLiteral("<="), QStringLiteral(">=")};
        if (!allowed.contains(op))
            m_lexer.fail(QStringLiteral("unknown comparison %1").arg(op));
        advance();
        if (m_token.kind != Token::String && m_token.kind != Token::Number)
            m_lexer.fail(QStringLiteral("constant expected"));
        const FieldType type = m_fields.at(column).type;
        const bool numeric = type == FieldType::Integer || type == FieldType::AutoInc;
        Node compare;
        // The position in the field list is stored, so the condition must be used with rows whose
        // columns are in that same order.
        compare.column = column;
        compare.op = op;
        // The field's type decides, not the quotes: '42' against an Integer field becomes the
        // number 42, and 42 against a text field becomes the text "42".
        compare.constant = numeric ? QVariant(m_token.text.toLongLong()) : QVariant(m_token.text);
        advance();
        return compare;
    }

    Lexer m_lexer;
    // Held by reference: the list must outlive the parser, which Condition::parse ensures by using
    // the parser within one statement.
    const QList<FieldDef>& m_fields;
    Token m_token;
    int m_depth = 0;
};

} // namespace

// Blank text is not an error: it gives a condition without a root, which a caller must tell apart
// before calling root().
Condition Condition::parse(const QString& text, const QList<FieldDef>& fields,
                           const QString& fileName)
{
    Condition condition;
    if (!text.trimmed().isEmpty())
        condition.m_root = Parser(text, fields, fileName).parse();
    return condition;
}

const Condition::Node& Condition::root() const
{
    // The assertion is gone in release builds, where reading an absent root is undefined
    // behaviour.
    Q_ASSERT(m_root.has_value());
    return *m_root;
}

// The counterpart of the lexer's quotedText: it's becomes 'it''s' and is read back as it's. Values
// put into a filter text need this, or a quote in them would end the constant early.
QString filterConstant(const QString& value)
{
    QString doubled = value;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

} // namespace engine
