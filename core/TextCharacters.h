#pragma once

#include <QString>

#include <optional>

namespace core {

// The characters a short text on the board (a name, a log-on name, a
// department, a phone, an e-mail address) may not hold, and how to say which
// one it was.
//
// Control characters (a tab, a bell, the escape that starts a terminal
// sequence, DEL and the C1 range) show as nothing or as garbage in a grid
// cell, and act on a terminal that prints them. The Unicode non-characters
// (U+FDD0 to U+FDEF and the last two code points of every plane, U+FFFE and
// U+FFFF among them) are not text at all, and some of them are not allowed in
// XML, so a workbook holding one is damaged. A half of a surrogate pair on its
// own is no character either.
struct UnstorableCharacter
{
    char32_t code = 0;
    qsizetype position = 0; // 1-based, in characters

    // "a control character (U+0007)", "the non-character U+FFFF", ...
    QString description() const;

    // The first such character of the text; none when the text may be stored.
    static std::optional<UnstorableCharacter> firstIn(const QString& text);
    static bool isUnstorable(char32_t code);
};

} // namespace core
