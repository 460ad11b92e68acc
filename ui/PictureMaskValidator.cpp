/*
 * Parses a picture mask once into a tree of nodes, then tests text by walking that tree with
 * backtracking. The constructor has MaskParser build the tree; a MaskMatcher made for each check
 * walks it from position 0 and writes the rewritten characters into a copy of the text. Each
 * character taken is replaced by exactly one, so positions in text and copy agree. validate()
 * first asks apply() for a full match and, failing that, repeats the walk in partial mode, where
 * running out of text counts as success.
 */
#include "ui/PictureMaskValidator.h"

#include <functional>
#include <vector>

namespace ui {

// One element of the parsed mask. Optional and Repeat hold exactly one child, which the matcher
// takes with front(); Sequence and Alternatives hold a list, and Char uses character and literal
// instead.
struct PictureMaskValidator::Node
{
    enum class Kind
    {
        Char,        // one character: a class (# ? & ~ @ !) or a literal
        Sequence,    // the items one after the other
        Optional,    // [sequence]
        Repeat,      // *item or *N item
        Alternatives // {sequence,sequence,...}
    };
    Kind kind = Kind::Sequence;
    QChar character;
    bool literal = false;
    int count = -1; // Repeat: -1 for any number
    std::vector<std::shared_ptr<Node>> children;
};

namespace {

using Node = PictureMaskValidator::Node;
using NodePtr = std::shared_ptr<Node>;

NodePtr makeNode(Node::Kind kind)
{
    auto n = std::make_shared<Node>();
    n->kind = kind;
    return n;
}

NodePtr makeChar(QChar c, bool literal)
{
    NodePtr n = makeNode(Node::Kind::Char);
    n->character = c;
    n->literal = literal;
    return n;
}

class MaskParser
{
public:
    explicit MaskParser(const QString& mask) : m_mask(mask) {}

    NodePtr parse()
    {
        NodePtr root = makeNode(Node::Kind::Sequence);
        while (m_at < m_mask.size()) {
            NodePtr part = sequence(false);
            // The parts are spliced into one flat root, so "a]b" becomes the three literals a, ]
            // and b.
            root->children.insert(root->children.end(), part->children.begin(),
                                  part->children.end());
            // A closing bracket with no opening one stands for itself.
            if (m_at < m_mask.size())
                root->children.push_back(makeChar(m_mask.at(m_at++), true));
        }
        return root;
    }

private:
    bool atEnd() const { return m_at >= m_mask.size(); }
    QChar peek() const { return m_mask.at(m_at); }

    // Stops at a closing bracket without taking it, since the caller decides whether it closes a
    // group. A comma ends the sequence directly inside braces; within [ ] nested there it is an
    // ordinary character.
    NodePtr sequence(bool inBraces)
    {
        NodePtr seq = makeNode(Node::Kind::Sequence);
        while (!atEnd()) {
            const QChar c = peek();
            if (c == QLatin1Char(']') || c == QLatin1Char('}') ||
                (inBraces && c == QLatin1Char(',')))
                break;
            seq->children.push_back(item());
        }
        return seq;
    }

    NodePtr item()
    {
        const QChar c = m_mask.at(m_at++);
        switch (c.unicode()) {
        case ';':
            return makeChar(atEnd() ? c : m_mask.at(m_at++), true);
        case '*': {
            NodePtr rep = makeNode(Node::Kind::Repeat);
            int digits = 0;
            int count = 0;
            while (!atEnd() && peek().isDigit()) {
                count = count * 10 + peek().digitValue();
                ++digits;
                ++m_at;
            }
            // "*3#" gives count 3 and "*#" gives -1; digits are counted so that "*0#" means zero
            // rounds and not any number.
            rep->count = digits > 0 ? count : -1;
            if (atEnd())
                return makeChar(c, true);
            rep->children.push_back(item());
            return rep;
        }
        case '[': {
            NodePtr opt = makeNode(Node::Kind::Optional);
            opt->children.push_back(sequence(false));
            if (!atEnd() && peek() == QLatin1Char(']'))
                ++m_at;
            return opt;
        }
        case '{': {
            NodePtr alt = makeNode(Node::Kind::Alternatives);
            for (;;) {
                alt->children.push_back(sequence(true));
                if (!atEnd() && peek() == QLatin1Char(',')) {
                    ++m_at;
                    continue;
                }
                if (!atEnd() && peek() == QLatin1Char('}'))
                    ++m_at;
                break;
            }
            return alt;
        }
        case '#':
        case '?':
        case '&':
        case '~':
        case '@':
        case '!':
            return makeChar(c, false);
        default:
            return makeChar(c, true);
        }
    }

    const QString& m_mask;
    int m_at = 0;
};

// Walks the mask over the text depth first, trying the first way before the
// next one; the characters of the way that succeeds are written to `out`.
class MaskMatcher
{
public:
    using Next = std::function<bool(int)>;

    MaskMatcher(const QString& in, QString& out, bool partial)
        : m_in(in), m_out(out), m_partial(partial)
    {
    }

    bool run(const Node& root)
    {
        return match(root, 0, [this](int pos) { return pos == m_in.size(); });
    }

private:
    // Text that ends here could still be completed.
    bool endsEarly(int pos) const { return m_partial && pos == m_in.size(); }

    // next stands for everything after n: it gets the position where n ended and says whether the
    // rest fits. A failure further on thus comes back here and another way can be tried. The
    // lambdas capture by reference, so they must not be kept beyond the call they are passed to.
    bool match(const Node& n, int pos, const Next& next)
    {
        if (endsEarly(pos))
            return true;
        switch (n.kind) {
        case Node::Kind::Char:
            return matchChar(n, pos, next);
        case Node::Kind::Sequence:
            return matchSequence(n, 0, pos, next);
        case Node::Kind::Optional:
            // "[#]#" on "5": the optional digit takes the 5, the second # finds nothing, so the
            // walk goes back, skips the option and fits.
            return match(*n.children.front(), pos, next) || next(pos);
        case Node::Kind::Alternatives:
            // An alternative is kept only if the rest fits too: for "{a,ab}c" on "abc", a fails at
            // the b and ab is tried.
            for (const NodePtr& alt : n.children) {
                if (match(*alt, pos, next))
                    return true;
            }
            return false;
        case Node::Kind::Repeat:
            if (n.count >= 0)
                return repeatExactly(*n.children.front(), n.count, pos, next);
            return repeatAny(*n.children.front(), pos, next);
        }
        return false;
    }

    bool matchSequence(const Node& seq, size_t index, int pos, const Next& next)
    {
        if (index == seq.children.size())
            return next(pos);
        return match(*seq.children.at(index), pos,
                     [&](int p) { return matchSequence(seq, index + 1, p, next); });
    }

    bool repeatAny(const Node& body, int pos, const Next& next)
    {
        if (endsEarly(pos))
            return true;
        // Each round must take a character, or an empty body would loop for ever.
        if (match(body, pos, [&](int p) { return p > pos && repeatAny(body, p, next); }))
            return true;
        // More rounds are tried before fewer: "*##" on "12" first gives both digits to the repeat,
        // then hands the 2 back to the last #.
        return next(pos);
    }

    bool repeatExactly(const Node& body, int count, int pos, const Next& next)
    {
        if (count == 0)
            return next(pos);
        return match(body, pos, [&](int p) { return repeatExactly(body, count - 1, p, next); });
    }

    bool matchChar(const Node& n, int pos, const Next& next)
    {
        if (pos >= m_in.size())
            return false;
        const QChar c = m_in.at(pos);
        QChar written = c;
        bool fits = false;
        if (n.literal) {
            // Letters fit in either case and take the mask's: mask "AB" turns "ab" into "AB".
            fits = c == n.character ||
                   (c.isLetter() && c.toCaseFolded() == n.character.toCaseFolded());
            written = n.character;
        } else {
            switch (n.character.unicode()) {
            case '#':
                fits = c.isDigit();
                break;
            case '?':
                fits = c.isLetter();
                break;
            case '&':
                fits = c.isLetter();
                written = c.toUpper();
                break;
            case '~':
                fits = c.isLetter();
                written = c.toLower();
                break;
            case '@':
                fits = true;
                break;
            case '!':
                fits = true;
                written = c.toUpper();
                break;
            }
        }
        if (!fits)
            return false;
        // A way that fails later leaves its characters here; the way that succeeds writes over
        // them.
        m_out[pos] = written;
        return next(pos + 1);
    }

    const QString& m_in;
    QString& m_out;
    bool m_partial;
};

} // namespace

// m_mask is declared before m_root, so it is already set when the parser reads it through a
// reference.
PictureMaskValidator::PictureMaskValidator(const QString& mask, QObject* parent)
    : QValidator(parent), m_mask(mask), m_root(MaskParser(m_mask).parse())
{
}

PictureMaskValidator::~PictureMaskValidator() = default;

std::optional<QString> PictureMaskValidator::apply(const QString& text) const
{
    QString out = text;
    if (MaskMatcher(text, out, false).run(*m_root))
        return out;
    return std::nullopt;
}

QValidator::State PictureMaskValidator::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos); // the mask rewrites characters in place; the cursor stays
    // The full match comes first because partial mode would also admit complete text. With mask
    // "&&-#", "ab" fails here, passes the partial walk as "AB" and is Intermediate; "a1" fails
    // both and stays unchanged.
    if (std::optional<QString> whole = apply(input)) {
        input = *whole;
        return Acceptable;
    }
    QString out = input;
    if (MaskMatcher(input, out, true).run(*m_root)) {
        input = out;
        return Intermediate;
    }
    return Invalid;
}

} // namespace ui
