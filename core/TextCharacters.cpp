/*
 * Decides which code points a short board text may not hold and words the reason for a message. A
 * text is walked from its start, surrogate pairs are joined, and the first refused code point is
 * returned with its place.
 */
#include "TextCharacters.h"

namespace core {

namespace {

bool isControl(char32_t code)
{
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

bool isNonCharacter(char32_t code)
{
    // Masking the lowest bit catches both last code points of a plane: 0x1FFFE and 0x1FFFF each
    // give 0xFFFE.
    return (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE;
}

bool isSurrogate(char32_t code)
{
    return code >= 0xD800 && code <= 0xDFFF;
}

QString codePoint(char32_t code)
{
    // Padding never cuts: 0x7 gives U+0007, 0x1FFFF gives U+1FFFF.
    return QStringLiteral("U+") +
           QString::number(uint(code), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

} // namespace

bool UnstorableCharacter::isUnstorable(char32_t code)
{
    return isControl(code) || isNonCharacter(code) || isSurrogate(code);
}

QString UnstorableCharacter::description() const
{
    if (isControl(code))
        return QStringLiteral("a control character (%1)").arg(codePoint(code));
    if (isSurrogate(code))
        return QStringLiteral("half of a character (%1)").arg(codePoint(code));
    return QStringLiteral("the non-character %1").arg(codePoint(code));
}

std::optional<UnstorableCharacter> UnstorableCharacter::firstIn(const QString& text)
{
    // Counts a joined pair once, so it can lag behind the index i.
    qsizetype position = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        ++position;
        char32_t code = text.at(i).unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (isUnstorable(code))
            return UnstorableCharacter{code, position};
    }
    return std::nullopt;
}

} // namespace core
