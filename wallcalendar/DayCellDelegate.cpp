/*
 * Paints the calendar's cells straight from its properties and from the DayCell items, without the
 * style's own item drawing. paint() sends the rows above FirstWeekRow to paintFixed and the rest
 * to paintDay; both may finish with drawEdge, which must come last to lie on top of the
 * background. Nothing is stored between calls, so a changed property needs only a viewport update
 * to show.
 */
#include "DayCellDelegate.h"

#include "DayCell.h"
#include "WallCalendar.h"

#include <QPainter>

namespace wallcalendar {

namespace {

constexpr int Margin = 3;

// Right is tested before centre, and whatever is neither, such as justified, falls back to left.
int horizontalFlag(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return Qt::AlignRight;
    if (a & Qt::AlignHCenter)
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

} // namespace

DayCellDelegate::DayCellDelegate(WallCalendar* calendar)
    : QStyledItemDelegate(calendar), m_calendar(calendar)
{
}

void DayCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    // save and restore keep the clip, font and pen of one cell from reaching the next.
    painter->save();
    painter->setClipRect(option.rect);
    if (index.row() < WallCalendar::FirstWeekRow)
        paintFixed(painter, option.rect, index.row(), index.column());
    else
        paintDay(painter, option.rect, index.row(), index.column());
    painter->restore();
}

void DayCellDelegate::paintFixed(QPainter* painter, const QRect& rect, int row, int column) const
{
    const WallCalendar& c = *m_calendar;
    painter->fillRect(rect, c.fixedColor());
    QString text;
    QPixmap glyph;
    if (row == WallCalendar::WeekdayRow) {
        painter->setFont(c.dayOfWeekFont());
        text = c.weekdayNames().value(column);
    } else {
        painter->setFont(c.navigationFont());
        const bool month = c.showMonthButtons();
        const bool year = c.showYearButtons();
        // These column numbers must match those in WallCalendar::navigate, or a press would act on
        // a different button from the one drawn.
        if (column == 1 && month) {
            text = c.decreaseCalendarCaption();
            glyph = c.decreaseCalendarGlyph();
        } else if (column == 5 && month) {
            text = c.increaseCalendarCaption();
            glyph = c.increaseCalendarGlyph();
        } else if (column == 0 && year) {
            text = c.decreaseYearCaption();
            glyph = c.decreaseYearGlyph();
        } else if (column == 6 && year) {
            text = c.increaseYearCaption();
            glyph = c.increaseYearGlyph();
        }
    }
    // A glyph wins over the caption. It is drawn unscaled, with its middle moved onto the middle
    // of the cell.
    if (!glyph.isNull()) {
        const QRect at(QPoint(), glyph.size());
        painter->drawPixmap(at.translated(rect.center() - at.center()), glyph);
    } else if (!text.isEmpty()) {
        painter->setPen(Qt::black);
        painter->drawText(rect.adjusted(2, 2, 0, 0),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    drawEdge(painter, rect, false);
}

void DayCellDelegate::paintDay(QPainter* painter, const QRect& rect, int row, int column) const
{
    const WallCalendar& c = *m_calendar;
    const DayCell* cell = c.dayCell(column, row - WallCalendar::FirstWeekRow);
    if (!cell)
        return;
    if (c.showMonthImages() && !c.m_imageBuffer.isNull()) {
        // The buffer covers the day area; each cell shows its own part of it.
        const QPoint origin = c.cellRect(0, WallCalendar::FirstWeekRow).topLeft();
        // With the day area starting at (0, 52), a cell at (78, 117) takes the part of the buffer
        // at (78, 65). Source and target have the same size, so nothing is scaled.
        painter->drawPixmap(rect, c.m_imageBuffer, rect.translated(-origin));
    } else {
        painter->fillRect(rect, cell->background().color());
    }
    painter->setFont(c.cellTextFont());
    const QString text = cell->text();
    if (!text.trimmed().isEmpty()) {
        // Only the cell's own text turns to the extra-day colour; the extra lines below keep the
        // cell's foreground.
        const bool grey = cell->isExtraDay() && c.showExtraDays();
        painter->setPen(grey ? c.extraDayColor() : cell->foreground().color());
        painter->drawText(rect.adjusted(Margin, 0, -Margin, 0),
                          horizontalFlag(c.dayNumberAlignment()) | Qt::AlignTop, text);
    }
    const QString extra = cell->extraLines().join(QLatin1Char('\n'));
    if (!extra.trimmed().isEmpty()) {
        painter->setPen(cell->foreground().color());
        int flags = horizontalFlag(c.cellTextAlignment()) | Qt::AlignTop;
        if (c.cellWordWrap())
            flags |= Qt::TextWordWrap;
        // The leading line break leaves the first line free for the day number, so the extra lines
        // start on the second.
        painter->drawText(rect.adjusted(Margin, 0, -Margin, 0), flags, QLatin1Char('\n') + extra);
    }
    if (c.showDayHighlight() && c.currentRow() == row && c.currentColumn() == column)
        drawEdge(painter, rect, true);
}

void DayCellDelegate::drawEdge(QPainter* painter, const QRect& rect, bool bump) const
{
    // One pixel less at the right and bottom keeps the whole frame inside the clip rectangle.
    const QRect r = rect.adjusted(0, 0, -1, -1);
    const QColor light = Qt::white;
    const QColor dark = QColor(0x80, 0x80, 0x80);
    auto frame = [&](const QRect& f, const QColor& topLeft, const QColor& bottomRight) {
        painter->setPen(topLeft);
        painter->drawLine(f.topLeft(), f.topRight());
        painter->drawLine(f.topLeft(), f.bottomLeft());
        painter->setPen(bottomRight);
        painter->drawLine(f.bottomLeft(), f.bottomRight());
        painter->drawLine(f.topRight(), f.bottomRight());
    };
    if (bump) {
        // Raised outside, sunken inside: a ridge round the selected day.
        frame(r, light, dark);
        frame(r.adjusted(1, 1, -1, -1), dark, light);
    } else {
        frame(r, light, dark);
    }
}

} // namespace wallcalendar
