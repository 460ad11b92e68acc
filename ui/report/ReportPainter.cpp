/*
 * Draws laid-out pages, with lengths in points, on the screen, a printer or a PDF. For the last
 * two, a feed passes pages one by one to paintAll(), which keeps to the page range and calls
 * paintPage() for each. The factor k is the device's dots per point: it multiplies the
 * coordinates, while fonts take their size from the device's resolution. The page layout is set
 * before the painter begins, so the first sheet already has the right size.
 */
#include "ui/report/ReportPainter.h"

#include "ui/report/TextMeasure.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextDocument>

namespace ui::report {

void ReportPainter::prepare(QPagedPaintDevice& device, const PageSetup& setup)
{
    device.setPageLayout(setup.pageLayout());
}

// Scaling the painter by k instead would enlarge the letters twice. At 96 dpi k is 4/3, so a
// rectangle 72 points wide becomes 96 dots.
void ReportPainter::paintPage(QPainter& painter, const Page& page, qreal k)
{
    const auto scaled = [k](const QRectF& r) {
        return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k);
    };
    for (const PlacedBand& band : page.bands) {
        // The clip gets a point of slack on each side, so a thin rule on the band's edge keeps its
        // full width.
        painter.save();
        // A band split over two pages, or cut, shows only its own part.
        painter.setClipRect(scaled(band.rect).adjusted(-k, -k, k, k));
        for (const Box& box : band.boxes) {
            // A pen of width 0 would still draw a line one pixel wide, so a box without a border
            // needs NoPen.
            painter.setPen(box.width > 0 ? QPen(Qt::black, box.width * k) : QPen(Qt::NoPen));
            painter.setBrush(box.fill.isValid() ? QBrush(box.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(scaled(box.rect));
        }
        for (const LineItem& line : band.lines) {
            painter.setPen(QPen(line.color, line.width * k, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QLineF(line.line.p1() * k, line.line.p2() * k));
        }
        QFont current;
        FontSpec currentSpec;
        bool haveFont = false;
        for (const TextItem& text : band.texts) {
            // The font is rebuilt only when the spec changes. The flag is needed because the first
            // text may equal the default spec, and the font would then not be set.
            if (!haveFont || !(text.font == currentSpec)) {
                currentSpec = text.font;
                current = QFont(text.font.toFont(), painter.device());
                painter.setFont(current);
                haveFont = true;
            }
            painter.setPen(text.font.color);
            const QRectF r = scaled(text.rect);
            if (text.clipped) {
                painter.save();
                painter.setClipRect(r, Qt::IntersectClip);
                painter.drawText(r, text.alignment.toInt() | Qt::TextSingleLine, text.text);
                painter.restore();
            } else {
                painter.drawText(r, text.alignment.toInt() | Qt::TextSingleLine | Qt::TextDontClip,
                                 text.text);
            }
        }
        for (const DrawingItem& d : band.drawings) {
            if (!d.draw)
                continue;
            painter.save();
            // The function is given its rectangle in points, so here the painter itself is scaled.
            painter.scale(k, k);
            d.draw(painter, d.rect);
            painter.restore();
        }
        for (const DocumentItem& d : band.documents) {
            painter.save();
            painter.translate(d.rect.topLeft() * k);
            // The document was laid out in dotsPerPoint units to the point; dividing by that first
            // makes a point of it k dots on the device.
            const qreal s = k / TextMeasure::dotsPerPoint;
            painter.scale(s, s);
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = QRectF(0, 0, d.rect.width() * TextMeasure::dotsPerPoint,
                                  d.rect.height() * TextMeasure::dotsPerPoint);
            painter.setClipRect(context.clip, Qt::IntersectClip);
            d.document->documentLayout()->draw(&painter, context);
            painter.restore();
        }
        painter.restore();
    }
}

ReportPainter::PageFeed ReportPainter::feedOf(const PageModel& model)
{
    // The feed keeps a reference, so the model must outlive it.
    return [&model](const std::function<bool(const Page&)>& sink) {
        for (const Page& page : model.pages)
            if (!sink(page))
                return;
    };
}

namespace {

bool paintAll(QPagedPaintDevice& device, int fromPage, int toPage,
              const ReportPainter::PageFeed& feed)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal k = device.logicalDpiX() / 72.0;
    bool first = true;
    feed([&](const Page& page) {
        // A bound of 0 is open. For pages 3 to 5 the first two are passed over, and page 6 stops
        // the feed, which relies on pages coming in order.
        if (fromPage > 0 && page.number < fromPage)
            return true;
        if (toPage > 0 && page.number > toPage)
            return false;
        // Called between painted pages only, so no blank sheet comes before the first or after the
        // last.
        if (!first)
            device.newPage();
        first = false;
        ReportPainter::paintPage(painter, page, k);
        return true;
    });
    return painter.end();
}

} // namespace

bool ReportPainter::print(QPrinter& printer, const PageSetup& setup, const PageFeed& feed)
{
    // Page coordinates already include the margins, so the origin must be the corner of the sheet,
    // not of the printable area.
    printer.setFullPage(true);
    prepare(printer, setup);
    const bool ranged = printer.printRange() == QPrinter::PageRange;
    return paintAll(printer, ranged ? printer.fromPage() : 0, ranged ? printer.toPage() : 0, feed);
}

bool ReportPainter::writePdf(const QString& path, const QString& title, const PageSetup& setup,
                             const PageFeed& feed)
{
    QPdfWriter writer(path);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Whereboard"));
    // Set before paintAll() reads the resolution: k becomes 1200 / 72, about 16.7 dots to the
    // point.
    writer.setResolution(1200);
    prepare(writer, setup);
    return paintAll(writer, 0, 0, feed);
}

} // namespace ui::report
