#pragma once

#include <QStyledItemDelegate>

namespace wallcalendar {

class WallCalendar;

// Draws every cell of the wall calendar itself: the navigation buttons and
// weekday names as raised fixed cells, the day cells with their picture or
// colour, the day text and the extra lines, and the edge round the selected
// day.
class DayCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DayCellDelegate(WallCalendar* calendar);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    void paintFixed(QPainter* painter, const QRect& rect, int row, int column) const;
    void paintDay(QPainter* painter, const QRect& rect, int row, int column) const;
    void drawEdge(QPainter* painter, const QRect& rect, bool bump) const;

    WallCalendar* m_calendar;
};

} // namespace wallcalendar
