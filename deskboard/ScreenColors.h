#pragma once

#include <QColor>

namespace deskboard {

// The three colours of the board grid as this computer keeps them in
// "ScreenOptions.ini": the row background of people who are out, the row
// background of people who are In, and the text of every row.
struct ScreenColors
{
    QColor highlight{0, 255, 255};    // HighlightBrushColor: rows that are out (aqua)
    QColor background{192, 192, 192}; // HighlightBackGroundColor: rows that are In (silver)
    QColor font{0, 0, 0};             // HighlightFontColor: text of all rows (black)

    // The same three stored values (however each colour was made).
    bool sameAs(const ScreenColors& other) const;

    // The file stores a colour as one integer with red in the low byte, then
    // green, then blue (blue * 65536 + green * 256 + red).
    static qint64 toStored(const QColor& color);
    // Values that are not such an integer (not a number, negative, above
    // 16,777,215) give an invalid QColor.
    static QColor fromStored(const QString& text);

    // Reads the file. A missing file, section or key, or a value that is not
    // a colour, gives the colour of fallback. ok (when given) is false when
    // the file exists but cannot be read; the result is then fallback.
    static ScreenColors read(const ScreenColors& fallback, bool* ok = nullptr);
    // Writes all three keys together. True only when the file, read again
    // afresh, holds exactly these colours.
    bool save() const;

    // The contrast ratio of two colours as accessibility guidelines define it:
    // 1 (no contrast) to 21 (black on white).
    static double contrastRatio(const QColor& a, const QColor& b);
    // Text under this ratio is hard to read from across a room.
    static constexpr double ReadableContrast = 4.5;
};

} // namespace deskboard
