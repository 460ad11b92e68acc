#pragma once

#include "ui/report/PageModel.h"

#include <QAbstractScrollArea>

namespace ui::report {

// The sheets of a report one under another, as a reader scrolls through
// them. It paints only the pages in sight, straight from the laid-out model,
// so a report of thousands of pages shows its first page as soon as that page
// is laid out; pages still being laid out show as blank sheets.
class PageView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);

    // The model may grow while it is shown (call pagesAdded()); pageCount is
    // how many pages it will have.
    void setModel(const PageModel* model, int pageCount);
    void pagesAdded();
    int pageCount() const { return m_pageCount; }

    // The page nearest the top of the view, 1-based.
    int currentPage() const;
    void goToPage(int number);

    // Points to screen pixels; fitting follows the window as it is resized.
    qreal scale() const { return m_scale; }
    void zoomBy(qreal factor);
    void fitWidth();
    void fitPage();

signals:
    void currentPageChanged(int number);
    // A laid-out page was drawn on screen.
    void pagePainted(int number);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Fit
    {
        None,
        Width,
        Page
    };
    QSizeF sheetPixels() const;
    qreal pageStride() const;
    void applyFit();
    void updateScrollBars();
    void noteCurrentPage();

    const PageModel* m_model = nullptr;
    int m_pageCount = 0;
    qreal m_scale = 1.0;
    Fit m_fit = Fit::Width;
    int m_lastCurrent = 0;
};

} // namespace ui::report
