/*
 * Builds the functions that give cells their text, and the helpers that fill and test bands. A
 * factory only captures its argument; the text is worked out when the layout makes a band, from
 * the context of that moment.
 */
#include "ui/report/Report.h"

#include <QLocale>

namespace ui::report {

CellText literal(const QString& text)
{
    return [text](const BandContext&) { return text; };
}

CellText field(int index)
{
    // Gives an empty text when there is no row, as in the summary, or the row is too short; index
    // must not be negative.
    return [index](const BandContext& ctx) {
        return ctx.row && index < ctx.row->size() ? ctx.row->at(index) : QString();
    };
}

CellText pageNumberText(const QString& format)
{
    return [format](const BandContext& ctx) { return format.arg(ctx.pageNumber); };
}

CellText pageOfText(const QString& format)
{
    // The first arg() fills the lowest marker and the second the next, so 3 and 12 give "Page 3 of
    // 12".
    return
        [format](const BandContext& ctx) { return format.arg(ctx.pageNumber).arg(ctx.pageCount); };
}

CellText dateText(const QString& format)
{
    return [format](const BandContext& ctx) {
        const QDate date = ctx.printedAt.date();
        return format.isEmpty() ? QLocale().toString(date, QLocale::LongFormat)
                                : QLocale().toString(date, format);
    };
}

QFont FontSpec::toFont() const
{
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    // The same letters at every resolution, so what was measured is what is drawn.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

Band& Band::addCell(const QRectF& rect, CellText text, Qt::Alignment alignment,
                    const FontSpec& font, bool wrap)
{
    cells.append({rect, std::move(text), alignment, font, wrap});
    return *this;
}

Band& Band::addRule(const Rule& rule)
{
    rules.append(rule);
    return *this;
}

// A band with nothing but a height is not empty: it still takes up room.
bool Band::isEmpty() const
{
    return height <= 0 && cells.isEmpty() && rules.isEmpty() && boxes.isEmpty() &&
           drawings.isEmpty() && !document;
}

} // namespace ui::report
