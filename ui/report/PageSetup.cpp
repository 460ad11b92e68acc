/*
 * Turns a paper id, an orientation and margins into sizes in points; contentRect() builds on
 * pageSize(), so a landscape sheet is turned before its margins come off.
 */
#include "ui/report/PageSetup.h"

#include <QLocale>

namespace ui::report {

QPageSize::PageSizeId PageSetup::defaultPaper()
{
    return QLocale().measurementSystem() == QLocale::MetricSystem ? QPageSize::A4
                                                                  : QPageSize::Letter;
}

PageSetup PageSetup::letter(QPageLayout::Orientation orientation, const QMarginsF& margins)
{
    PageSetup setup;
    setup.paper = QPageSize::Letter;
    setup.orientation = orientation;
    setup.margins = margins;
    return setup;
}

QSizeF PageSetup::pageSize() const
{
    const QSizeF size = QPageSize(paper).size(QPageSize::Point);
    return orientation == QPageLayout::Landscape ? size.transposed() : size;
}

QRectF PageSetup::contentRect() const
{
    // Portrait Letter is 612 by 792 points, so margins of 36 leave 540 by 720 starting at (36,
    // 36).
    return QRectF(QPointF(0, 0), pageSize()).marginsRemoved(margins);
}

QPageLayout PageSetup::pageLayout() const
{
    return QPageLayout(QPageSize(paper), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

} // namespace ui::report
