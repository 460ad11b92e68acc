/*
 * Turns a report and its rows into finished pages in two passes of run(): the first only counts
 * pages, the second hands each page to a sink with the total known. For each band make() works out
 * texts and height from the current context, and place() puts the result at y, breaking or
 * splitting when the room runs out. The passes agree only if the row source yields the same rows
 * after a rewind and wrapped texts keep their heights. The lambdas in run() share the page, the
 * context and y, so the order of their calls matters.
 */
#include "ui/report/ReportLayout.h"

#include "ui/report/RowSource.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

namespace ui::report {

namespace {
constexpr qreal cellPadding = 2;
// Less room than this on an empty page means no row could ever be placed.
constexpr qreal leastRoom = 1;

struct StopLayout
{
};
} // namespace

// Its items are measured from the band's own top left corner; addFragment() shifts them to their
// place on the page.
struct ReportLayout::Block
{
    BandKind kind;
    qreal height = 0;
    QList<TextItem> texts;
    QList<LineItem> lines;
    QList<Box> boxes;
    QList<DrawingItem> drawings;
    QList<DocumentItem> documents;
};

// The report and the rows are held by reference and must outlive this object. The moment is fixed
// here, so both passes print the same one.
ReportLayout::ReportLayout(const Report& report, RowSource& rows)
    : m_report(report), m_rows(rows),
      m_printedAt(report.printedAt.isValid() ? report.printedAt : QDateTime::currentDateTime())
{
}

ReportLayout::Block ReportLayout::make(const Band& band, BandKind kind, const BandContext& ctx,
                                       qreal width)
{
    Block block;
    block.kind = kind;
    block.height = band.height;
    for (const Cell& cell : band.cells) {
        // Counting pages needs only heights, which a one-line cell has fixed.
        if (m_counting && !cell.wrap) {
            // The text function of such a cell is not called while counting. A wrapped cell's is,
            // with a pageCount of 0, so its text should take the same number of lines in both
            // passes.
            block.height = qMax(block.height, cell.rect.bottom());
            continue;
        }
        const QString text = cell.text ? cell.text(ctx) : QString();
        const QRectF inner = cell.rect.adjusted(cellPadding, 0, -cellPadding, 0);
        if (cell.wrap) {
            const QStringList lines = m_measure.wrap(cell.font, text, inner.width());
            const qreal lh = m_measure.lineHeight(cell.font);
            const Qt::Alignment horizontal = cell.alignment & Qt::AlignHorizontal_Mask;
            // A single line sits in the cell as a plain one would.
            if (lines.size() == 1 && lh <= cell.rect.height()) {
                block.texts.append({inner, lines.first(), cell.alignment, cell.font, false});
            } else {
                // Three lines of 12 points in a cell at the top of the band start at 2 and end at
                // 38, so the band becomes at least 40 high.
                qreal y = cell.rect.top() + cellPadding;
                for (const QString& line : lines) {
                    block.texts.append({QRectF(inner.left(), y, inner.width(), lh), line,
                                        horizontal | Qt::AlignTop, cell.font, false});
                    y += lh;
                }
                block.height = qMax(block.height, y + cellPadding);
            }
        } else {
            // Only a text wider than its cell is marked, so the painter sets up a clip just for
            // those.
            const bool clipped = m_measure.width(cell.font, text) > inner.width();
            block.texts.append({inner, text, cell.alignment, cell.font, clipped});
        }
        block.height = qMax(block.height, cell.rect.bottom());
    }
    if (band.document) {
        QTextDocument& doc = *band.document;
        // The text is laid out in dots of the measuring surface and its height brought back to
        // points. This changes the shared document itself, and the painter relies on that layout
        // when it draws.
        doc.documentLayout()->setPaintDevice(TextMeasure::surface());
        doc.setTextWidth(width * TextMeasure::dotsPerPoint);
        const qreal height = doc.size().height() / TextMeasure::dotsPerPoint;
        block.documents.append({QRectF(0, 0, width, height), band.document, false});
        block.height = qMax(block.height, height);
    }
    // Rules come after the cells and the document because those settle the height that FullHeight
    // and Bottom rules follow.
    for (const Rule& rule : band.rules) {
        QLineF line(rule.p1, rule.p2);
        if (rule.span == Rule::Span::FullHeight)
            line = QLineF(rule.p1.x(), 0, rule.p1.x(), block.height);
        else if (rule.span == Rule::Span::Bottom)
            line = QLineF(rule.p1.x(), block.height, rule.p2.x(), block.height);
        block.lines.append({line, rule.width, rule.color});
    }
    block.boxes = band.boxes;
    for (const Drawing& d : band.drawings)
        block.drawings.append({d.rect, d.draw});
    return block;
}

int ReportLayout::countPages()
{
    // A negative count means not counted yet; later calls return the stored number without reading
    // the rows again.
    if (m_pageCount < 0) {
        int pages = 0;
        m_counting = true;
        run(
            [&pages](Page&) {
                ++pages;
                return true;
            },
            0);
        m_counting = false;
        m_pageCount = pages;
    }
    return m_pageCount;
}

void ReportLayout::layOut(const std::function<bool(Page&)>& sink)
{
    // The total has to be known before the first page is handed on, since its texts may show it.
    run(sink, countPages());
}

PageModel ReportLayout::layOutAll()
{
    PageModel model;
    model.title = m_report.title;
    model.setup = m_report.page;
    layOut([&model](Page& page) {
        // The page can be moved away because startPage() assigns a fresh one before it is used
        // again.
        model.pages.append(std::move(page));
        return true;
    });
    return model;
}

namespace {

// A rule along a cut belongs to the part above it only when that part ends the band.
QLineF clipLine(const QLineF& line, qreal from, qreal to, bool lastPart, bool& visible)
{
    const qreal top = qMin(line.y1(), line.y2());
    const qreal bottom = qMax(line.y1(), line.y2());
    // With a cut at 100, a horizontal rule at 100 is left out of the part from 0 to 100 and shown
    // at the top of the next part.
    visible = bottom >= from && top <= to && !(top == bottom && top == to && !lastPart);
    if (!visible)
        return {};
    if (line.y1() == line.y2())
        return line;
    // Only vertical rules cross a cut in practice; slanted ones are cut by
    // the band's clip when painted.
    if (line.x1() == line.x2())
        return QLineF(line.x1(), qMax(top, from), line.x2(), qMin(bottom, to));
    return line;
}

} // namespace

void ReportLayout::run(const std::function<bool(Page&)>& sink, int pageCount)
{
    const PageSetup& setup = m_report.page;
    const QRectF content = setup.contentRect();
    const qreal width = content.width();

    BandContext ctx;
    ctx.printedAt = m_printedAt;
    ctx.pageCount = pageCount;
    ctx.tallies = QList<qint64>(m_report.tallies.size(), 0);

    Page page;
    qreal y = 0;
    qreal bodyTop = 0;
    qreal bottom = 0;

    // Adds the part of a block between from and to at y, and moves y on by its height. It checks
    // no room; its callers do.
    const auto addFragment = [&](const Block& block, qreal from, qreal to) {
        if (block.height <= 0 && block.texts.isEmpty() && block.lines.isEmpty() &&
            block.boxes.isEmpty() && block.drawings.isEmpty() && block.documents.isEmpty())
            return;
        PlacedBand placed;
        placed.kind = block.kind;
        placed.rect = QRectF(content.left(), y, width, to - from);
        placed.continued = from > 0;
        // With from at 500 and y at 60, an item at 520 in the band lands at 80 on the page.
        const QPointF shift(content.left(), y - from);
        for (const TextItem& t : block.texts) {
            if (t.rect.bottom() <= from || t.rect.top() >= to)
                continue;
            TextItem moved = t;
            moved.rect.translate(shift);
            placed.texts.append(moved);
        }
        for (const LineItem& l : block.lines) {
            bool visible = false;
            const QLineF clipped = clipLine(l.line, from, to, to >= block.height, visible);
            if (visible)
                placed.lines.append({clipped.translated(shift), l.width, l.color});
        }
        // A box is added whole to each part it touches; the painter's clip on the band shows only
        // that part's share.
        for (const Box& b : block.boxes) {
            if (b.rect.bottom() < from || b.rect.top() > to)
                continue;
            Box moved = b;
            moved.rect.translate(shift);
            placed.boxes.append(moved);
        }
        for (const DrawingItem& d : block.drawings) {
            if (d.rect.bottom() <= from || d.rect.top() >= to)
                continue;
            DrawingItem moved = d;
            moved.rect.translate(shift);
            placed.drawings.append(moved);
        }
        for (const DocumentItem& d : block.documents) {
            DocumentItem moved = d;
            moved.rect.translate(shift);
            moved.overflows = d.rect.height() > to - from;
            moved.rect.setHeight(qMin(d.rect.height(), to - from));
            placed.documents.append(moved);
        }
        page.bands.append(std::move(placed));
        y += to - from;
    };

    // Places a band whole at y, cut to the page when it is taller than the room.
    const auto placeFixed = [&](const Block& block, qreal limit) {
        // If y is already past the limit the band gets no height, never a negative one.
        addFragment(block, 0, qMin(block.height, qMax<qreal>(limit - y, 0)));
    };

    const auto finishPage = [&] {
        if (!m_report.pageFooter.isEmpty()) {
            // Made anew at the end of the page, so its texts see the counts as they stand now;
            // startPage() has already kept its height free.
            const Block footer = make(m_report.pageFooter, BandKind::PageFooter, ctx, width);
            y = content.bottom() - footer.height;
            placeFixed(footer, content.bottom());
        }
        // Placing may be several calls deep when the sink says stop; the exception leaves them all
        // and is caught at the end of run().
        if (!sink(page))
            throw StopLayout{};
    };

    const auto startPage = [&] {
        page = Page{};
        page.number = ++ctx.pageNumber;
        y = content.top();
        // With content from 36 to 756, a footer of 20 sets bottom to 736, and headers of 50 set
        // bodyTop to 86. A y above bodyTop then means the page already holds part of the body.
        bottom = content.bottom();
        if (!m_report.pageFooter.isEmpty())
            bottom -= make(m_report.pageFooter, BandKind::PageFooter, ctx, width).height;
        if (!m_report.pageHeader.isEmpty() &&
            (page.number == 1 || !m_report.pageHeaderOnFirstPageOnly))
            placeFixed(make(m_report.pageHeader, BandKind::PageHeader, ctx, width), bottom);
        if (!m_report.columnHeader.isEmpty())
            placeFixed(make(m_report.columnHeader, BandKind::ColumnHeader, ctx, width), bottom);
        bodyTop = y;
    };

    const auto newPage = [&] {
        finishPage();
        startPage();
    };

    const auto place = [&](const Block& block) {
        if (block.height <= bottom - y)
            return addFragment(block, 0, block.height);
        // Only a page that already holds something is left behind; breaking on an untouched one
        // would give no more room and leave a blank body.
        if (y > bodyTop) {
            newPage();
            if (block.height <= bottom - y)
                return addFragment(block, 0, block.height);
        }
        // Taller than a page: split where no line of text is cut, or cut
        // the line when a single one is taller than the room.
        qreal from = 0;
        while (true) {
            qreal room = bottom - y;
            if (room < leastRoom) {
                newPage();
                room = bottom - y;
                // A page that is all headers and footers would repeat for ever.
                if (room < leastRoom)
                    throw ReportLayoutError(
                        "The report's headers and footers leave no room on the page.");
            }
            if (block.height - from <= room)
                return addFragment(block, from, block.height);
            qreal cut = from + room;
            // Moving the cut up to spare one line may make it cross a line in another cell, so the
            // search repeats until nothing moves. A cut at 700 through a line from 695 to 707
            // moves to 695; a neighbour from 690 to 702 then moves it to 690. A line that starts
            // at from is left out, so each part takes some height and the splitting ends.
            for (bool moved = true; moved;) {
                moved = false;
                for (const TextItem& t : block.texts) {
                    if (t.rect.top() < cut && t.rect.bottom() > cut && t.rect.top() > from) {
                        cut = t.rect.top();
                        moved = true;
                    }
                }
            }
            if (cut <= from)
                cut = from + room;
            addFragment(block, from, cut);
            from = cut;
            newPage();
        }
    };

    // No gap is left at the top of a page, and one that does not fit is replaced by the page
    // break.
    const auto gap = [&](qreal size) {
        if (y <= bodyTop || size <= 0)
            return;
        if (size >= bottom - y)
            newPage();
        else
            y += size;
    };

    // Each pass starts from the first row.
    m_rows.rewind();
    try {
        startPage();
        Row row;
        Row previous;
        QString groupKey;
        bool any = false;
        while (m_rows.next(row)) {
            if (m_report.group) {
                const Group& group = *m_report.group;
                const QString key = group.key ? group.key(row) : QString();
                // Only neighbouring rows are compared, so keys a, a, b, a make three groups.
                // Testing any opens a group for the first row even when its key is empty.
                if (!any || key != groupKey) {
                    if (any) {
                        // The row variable already holds the next group's first row, so the footer
                        // is given the last row of the group it closes.
                        ctx.row = &previous;
                        place(make(group.footer, BandKind::GroupFooter, ctx, width));
                    }
                    gap(group.gap);
                    ctx.row = &row;
                    const Block header = make(group.header, BandKind::GroupHeader, ctx, width);
                    // The heading stays with its first row.
                    const Block first = make(m_report.detail, BandKind::Detail, ctx, width);
                    // With 100 points left, a header of 30 and a row of 80 go to a new page
                    // together. If they would not fit on an empty page either, the break is not
                    // made, as it would gain nothing.
                    if (y > bodyTop && header.height + first.height > bottom - y &&
                        header.height + first.height <= bottom - bodyTop)
                        newPage();
                    place(header);
                    groupKey = key;
                }
            }
            any = true;
            // Counted before the band is made, so a detail cell sees its own row in rowCount and
            // tallies.
            ++ctx.rowCount;
            for (qsizetype i = 0; i < m_report.tallies.size(); ++i)
                if (m_report.tallies.at(i)(row))
                    ++ctx.tallies[i];
            ctx.row = &row;
            place(make(m_report.detail, BandKind::Detail, ctx, width));
            previous = row;
        }
        // The loop closes a group only when another begins, so the last one is closed here.
        if (any && m_report.group) {
            ctx.row = &previous;
            place(make(m_report.group->footer, BandKind::GroupFooter, ctx, width));
        }
        ctx.row = nullptr;
        if (!m_report.summary.isEmpty())
            place(make(m_report.summary, BandKind::Summary, ctx, width));
        // Without rows this still hands on a page, with its headers, summary and footer.
        finishPage();
    } catch (const StopLayout&) {
    }
}

} // namespace ui::report
