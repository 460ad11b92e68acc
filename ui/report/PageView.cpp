/*
 * Shows report sheets in one scrolled column, drawn straight from a page model it points to. The
 * scroll bars hold the position in screen pixels; the current page is worked out from the vertical
 * one, and painting starts at the first sheet that position leaves in sight. Changes of zoom or
 * fit follow one order: read the page, set the scale, renew the bar ranges, scroll back to the
 * page. A page's offset depends on the scale, so another order would lose the reader's place.
 */
#include "ui/report/PageView.h"

#include "ui/report/ReportPainter.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace ui::report {

namespace {
constexpr int margin = 16; // around the sheets, and between two of them
constexpr qreal leastScale = 0.1;
constexpr qreal mostScale = 8.0;
} // namespace

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("pageView"));
    setAccessibleName(tr("Report pages"));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
}

// The model is kept by pointer and not owned, so it must outlive its use here. Clearing
// m_lastCurrent lets a new report announce its page even when the number is the same as before.
void PageView::setModel(const PageModel* model, int pageCount)
{
    m_model = model;
    m_pageCount = pageCount;
    m_lastCurrent = 0;
    applyFit();
    updateScrollBars();
    viewport()->update();
    noteCurrentPage();
}

void PageView::pagesAdded()
{
    viewport()->update();
}

QSizeF PageView::sheetPixels() const
{
    if (!m_model)
        return {};
    return m_model->setup.pageSize() * m_scale;
}

qreal PageView::pageStride() const
{
    return sheetPixels().height() + margin;
}

int PageView::currentPage() const
{
    if (m_pageCount == 0)
        return 0;
    // At the very end the last page is the one being read, even when it
    // cannot scroll up to the top of the view.
    const QScrollBar* bar = verticalScrollBar();
    if (bar->maximum() > 0 && bar->value() >= bar->maximum())
        return m_pageCount;
    // Otherwise the page that fills the top of the view: the one whose upper
    // half is in sight.
    const qreal y = bar->value() + pageStride() / 2 - margin;
    return qBound(1, int(std::floor(y / pageStride())) + 1, m_pageCount);
}

void PageView::goToPage(int number)
{
    if (m_pageCount == 0)
        return;
    number = qBound(1, number, m_pageCount);
    // The bar clamps the value, so a late page may stop short of the top. If the value does not
    // change no scroll follows, hence the direct call to noteCurrentPage().
    verticalScrollBar()->setValue(int(std::round((number - 1) * pageStride())));
    noteCurrentPage();
}

void PageView::zoomBy(qreal factor)
{
    // Read before the scale changes, because currentPage() divides the bar's value by the stride
    // of the old scale.
    const int page = currentPage();
    m_fit = Fit::None;
    m_scale = qBound(leastScale, m_scale * factor, mostScale);
    updateScrollBars();
    goToPage(page);
    viewport()->update();
}

void PageView::fitWidth()
{
    const int page = currentPage();
    m_fit = Fit::Width;
    applyFit();
    updateScrollBars();
    goToPage(page);
    viewport()->update();
}

void PageView::fitPage()
{
    const int page = currentPage();
    m_fit = Fit::Page;
    applyFit();
    updateScrollBars();
    goToPage(page);
    viewport()->update();
}

void PageView::applyFit()
{
    if (!m_model || m_fit == Fit::None)
        return;
    const QSizeF sheet = m_model->setup.pageSize();
    if (sheet.isEmpty())
        return;
    // A Letter sheet in a viewport of 644 by 428 gives 612 / 612 = 1.0 by width and 396 / 792 =
    // 0.5 by height; Fit::Page takes the smaller.
    const qreal byWidth = (viewport()->width() - 2.0 * margin) / sheet.width();
    const qreal byHeight = (viewport()->height() - 2.0 * margin) / sheet.height();
    const qreal s = m_fit == Fit::Width ? byWidth : qMin(byWidth, byHeight);
    m_scale = qBound(leastScale, s, mostScale);
}

void PageView::updateScrollBars()
{
    const QSizeF sheet = sheetPixels();
    // Each stride covers a sheet and the gap below it; the extra margin is the one above the first
    // sheet.
    const qreal total = m_pageCount > 0 ? m_pageCount * pageStride() + margin : 0;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, qMax(0, int(std::ceil(total)) - viewport()->height()));
    const int width = int(std::ceil(sheet.width())) + 2 * margin;
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, qMax(0, width - viewport()->width()));
}

void PageView::noteCurrentPage()
{
    const int page = currentPage();
    if (page != m_lastCurrent) {
        m_lastCurrent = page;
        emit currentPageChanged(page);
    }
}

void PageView::resizeEvent(QResizeEvent* event)
{
    // m_lastCurrent is still 0 before a model with pages is set, hence the floor of 1.
    const int page = qMax(m_lastCurrent, 1);
    QAbstractScrollArea::resizeEvent(event);
    if (m_fit != Fit::None) {
        applyFit();
        updateScrollBars();
        goToPage(page);
    } else {
        // At a fixed scale the page offsets stay as they are, so only the ranges need renewing.
        updateScrollBars();
    }
}

void PageView::scrollContentsBy(int, int)
{
    viewport()->update();
    noteCurrentPage();
}

void PageView::keyPressEvent(QKeyEvent* event)
{
    // goToPage() clamps, so a step past either end stays on the first or last page.
    switch (event->key()) {
    case Qt::Key_PageDown:
        goToPage(currentPage() + 1);
        return;
    case Qt::Key_PageUp:
        goToPage(currentPage() - 1);
        return;
    case Qt::Key_Home:
        goToPage(1);
        return;
    case Qt::Key_End:
        goToPage(m_pageCount);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void PageView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
    if (!m_model || m_pageCount == 0)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF sheet = sheetPixels();
    const qreal stride = pageStride();
    const int top = verticalScrollBar()->value();
    // A sheet with room to spare is centred: 1000 pixels around a sheet of 600 leave 368 extra, so
    // left is 16 + 184 = 200.
    const qreal extraWidth = viewport()->width() - sheet.width() - 2.0 * margin;
    const qreal left =
        extraWidth > 0 ? margin + extraWidth / 2 : margin - horizontalScrollBar()->value();
    // Within the top margin the division goes below zero, so the index is held at 0.
    const int first = qMax(0, int(std::floor((top - margin) / stride)));
    for (int index = first; index < m_pageCount; ++index) {
        const qreal y = margin + index * stride - top;
        if (y > viewport()->height())
            break;
        const QRectF sheetRect(QPointF(left, y), sheet);
        painter.fillRect(sheetRect.translated(3, 3), palette().color(QPalette::Shadow));
        painter.fillRect(sheetRect, Qt::white);
        if (index >= m_model->pages.size())
            continue; // still being laid out
        painter.save();
        painter.translate(sheetRect.topLeft());
        // Fonts follow the screen's resolution, so the page is drawn at that
        // resolution and the zoom is a scale on top.
        const qreal k = viewport()->logicalDpiX() / 72.0;
        // At 96 dpi k is 4/3; for a scale of 2 the painter scales by 1.5, so 72 points become 96
        // and then 144 pixels.
        painter.scale(m_scale / k, m_scale / k);
        ReportPainter::paintPage(painter, m_model->pages.at(index), k);
        painter.restore();
        emit pagePainted(index + 1);
    }
}

} // namespace ui::report
