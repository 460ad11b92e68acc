#include "Filter.h"

#include "EngineError.h"
#include "TableFile.h"

namespace engine {

namespace {

// Nesting is parsed by recursion, so a filter nested deeper than any person
// writes one is refused before it can exhaust the stack.
constexpr int deepestNesting = 100;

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
            if (m_pos < m_text.size() && QStringLiteral("=>").contains(m_text.at(m_pos)) &&
                (op != QLatin1String("=")))
                op += m_text.at(m_pos++);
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
        throw EngineError(ErrorKind::Other, m_fileName,
                          QStringLiteral("bad filter (%1): %2").arg(why, m_text));
    }

private:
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
    Parser(const QString& text, const QList<FieldDef>& fields, const QString& fileName)
        : m_lexer(text, fileName), m_fields(fields)
    {
        advance();
    }

    CompiledFilter parse()
    {
        CompiledFilter out;
        out.whereSql = orExpr(out.params);
        if (m_token.kind != Token::End)
            m_lexer.fail(QStringLiteral("unexpected '%1'").arg(m_token.text));
        return out;
    }

private:
    void advance() { m_token = m_lexer.next(); }

    bool isKeyword(const char* word) const
    {
        return m_token.kind == Token::Name &&
               m_token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    QString orExpr(QVariantList& params)
    {
        QString sql = andExpr(params);
        while (isKeyword("OR")) {
            advance();
            sql = QStringLiteral("(%1 OR %2)").arg(sql, andExpr(params));
        }
        return sql;
    }

    QString andExpr(QVariantList& params)
    {
        QString sql = unary(params);
        while (isKeyword("AND")) {
            advance();
            sql = QStringLiteral("(%1 AND %2)").arg(sql, unary(params));
        }
        return sql;
    }

    QString unary(QVariantList& params)
    {
        if (isKeyword("NOT")) {
            advance();
            const Nested nested(*this);
            return QStringLiteral("(NOT %1)").arg(unary(params));
        }
        if (m_token.kind == Token::LParen) {
            advance();
            const Nested nested(*this);
            QString inner = orExpr(params);
            if (m_token.kind != Token::RParen)
                m_lexer.fail(QStringLiteral("missing )"));
            advance();
            return inner;
        }
        return comparison(params);
    }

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

    QString comparison(QVariantList& params)
    {
        if (m_token.kind != Token::Name)
            m_lexer.fail(QStringLiteral("field name expected"));
        QString name = m_token.text;
        if (const int dot = name.lastIndexOf(QLatin1Char('.')); dot >= 0)
            name = name.mid(dot + 1); // "InOut.AM_PM"
        const FieldDef* field = nullptr;
        for (const FieldDef& f : m_fields)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                field = &f;
        if (!field)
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
        const bool numeric = field->type == FieldType::Integer || field->type == FieldType::AutoInc;
        const QString constant = m_token.text;
        if (numeric)
            params << constant.toLongLong();
        else
            params << constant;
        advance();
        if (!numeric && op == QLatin1String("=") && !constant.isEmpty()) {
            // Equal to a non-empty text: the plain column, so an index can
            // find the rows, and the same test without case as well, which
            // the exact match implies but which lets an index that ignores
            // case (the history by person) find them too.
            params << constant;
            return QStringLiteral("(%1 = ? AND %1 COLLATE NOCASE = ?)")
                .arg(TableFile::quoted(field->name));
        }
        // An empty field compares as empty text, as a person reading the board
        // would expect ("not In" includes a row with no status at all).
        const QString column =
            numeric ? TableFile::quoted(field->name)
                    : QStringLiteral("IFNULL(%1,'')").arg(TableFile::quoted(field->name));
        return QStringLiteral("(%1 %2 ?)").arg(column, op);
    }

    Lexer m_lexer;
    const QList<FieldDef>& m_fields;
    Token m_token;
    int m_depth = 0;
};

} // namespace

CompiledFilter compileFilter(const QString& text, const QList<FieldDef>& fields,
                             const QString& fileName)
{
    if (text.trimmed().isEmpty())
        return {};
    return Parser(text, fields, fileName).parse();
}

QString filterConstant(const QString& value)
{
    QString doubled = value;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

} // namespace engine
