#pragma once

#include "ui/report/PageModel.h"

#include <QDialog>

class QAction;
class QLabel;
class QPrinter;
class QSpinBox;

namespace ui::report {

class PageView;
class ReportLayout;

// The preview window of a report: its pages to scroll and zoom through, with
// Print… (the print dialog, "Print to File (PDF)" included) and "Save as PDF…".
//
// Given a layout rather than a finished model, it counts the pages, shows
// itself and lays the pages out while it is on screen, so the first page of
// a long report shows at once; printing and saving wait until the last page
// is ready. Closing it stops the layout.
class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    explicit ReportPreview(PageModel model, QWidget* parent = nullptr);
    ReportPreview(const QString& title, const PageSetup& setup, ReportLayout& layout,
                  QWidget* parent = nullptr);
    ~ReportPreview() override;

    const PageModel& model() const { return m_model; }
    int pageCount() const { return m_pageCount; }
    bool isComplete() const { return m_model.pages.size() >= m_pageCount && !m_layingOut; }
    PageView* pageView() const { return m_view; }
    QAction* printAction() const { return m_print; }
    QAction* saveAsPdfAction() const { return m_saveAsPdf; }

    // Asks for a file name (ui::FileDialog) and writes the report there;
    // false when cancelled or the file could not be written (then said so).
    bool saveAsPdf();
    // Prints every page, or the range the printer was given.
    bool printTo(QPrinter& printer);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void build();
    void layOutRest();
    void updateState();
    void print();

    PageModel m_model;
    ReportLayout* m_layout = nullptr;
    int m_pageCount = 0;
    bool m_layingOut = false;
    bool m_closing = false;

    PageView* m_view = nullptr;
    QSpinBox* m_pageNumber = nullptr;
    QLabel* m_pageOf = nullptr;
    QAction* m_print = nullptr;
    QAction* m_saveAsPdf = nullptr;
};

} // namespace ui::report
