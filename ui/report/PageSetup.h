#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>

namespace ui::report {

// Paper, orientation and margins of a report, in points (1/72 inch).
struct PageSetup
{
    QPageSize::PageSizeId paper = defaultPaper();
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{36, 36, 36, 36};

    // Letter where the locale measures in inches (the US), A4 elsewhere.
    static QPageSize::PageSizeId defaultPaper();

    QSizeF pageSize() const;        // the whole sheet as it lies
    QRectF contentRect() const;     // inside the margins
    QPageLayout pageLayout() const; // the sheet with no margins: reports place everything
};

} // namespace ui::report
