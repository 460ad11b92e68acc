#pragma once

#include "ui/report/PageModel.h"

#include <functional>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace ui::report {

// Draws laid-out pages on any paged device (a printer, the preview's
// printer, a PDF writer). The device is given the report's sheet with no
// margins, and the model's points are scaled to its resolution.
class ReportPainter
{
public:
    // Sets the device to the report's sheet, orientation and no margins.
    static void prepare(QPagedPaintDevice& device, const PageSetup& setup);
    static void paintPage(QPainter& painter, const Page& page, qreal dotsPerPoint);

    // Paints the pages the sink is handed in turn, each on a new sheet, and
    // honours a page range the printer was given (the print dialog's
    // "Pages from ... to"). Ends the painter.
    using PageFeed = std::function<void(const std::function<bool(const Page&)>&)>;
    static bool print(QPrinter& printer, const PageSetup& setup, const PageFeed& feed);
    static bool writePdf(const QString& path, const QString& title, const PageSetup& setup,
                         const PageFeed& feed);
    // A model already laid out, as a feed.
    static PageFeed feedOf(const PageModel& model);
};

} // namespace ui::report
