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
    // The programs' own reports are laid out on US Letter in points, so
    // their cells fit whatever the locale would choose.
    static PageSetup letter(QPageLayout::Orientation orientation,
                            const QMarginsF& margins = QMarginsF(36, 36, 36, 36));

    QSizeF pageSize() const;        // the whole sheet as it lies
    QRectF contentRect() const;     // inside the margins
    QPageLayout pageLayout() const; // the sheet with no margins: reports place everything
};

} // namespace ui::report
