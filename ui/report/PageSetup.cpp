#include "ui/report/PageSetup.h"

#include <QLocale>

namespace ui::report {

QPageSize::PageSizeId PageSetup::defaultPaper()
{
    return QLocale().measurementSystem() == QLocale::MetricSystem ? QPageSize::A4
                                                                  : QPageSize::Letter;
}

QSizeF PageSetup::pageSize() const
{
    const QSizeF size = QPageSize(paper).size(QPageSize::Point);
    return orientation == QPageLayout::Landscape ? size.transposed() : size;
}

QRectF PageSetup::contentRect() const
{
    return QRectF(QPointF(0, 0), pageSize()).marginsRemoved(margins);
}

QPageLayout PageSetup::pageLayout() const
{
    return QPageLayout(QPageSize(paper), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

} // namespace ui::report
