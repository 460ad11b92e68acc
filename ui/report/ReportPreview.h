#pragma once

#include "ui/report/PageModel.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

class QAction;

namespace ui::report {

// The preview window of a laid-out report: Qt's print preview (zoom, pages,
// page setup, print, and the print dialog's "Print to File (PDF)") with a
// "Save as PDF…" button that writes the report straight to a file.
class ReportPreview : public QPrintPreviewDialog
{
    Q_OBJECT
public:
    explicit ReportPreview(const PageModel& model, QWidget* parent = nullptr);

    QAction* saveAsPdfAction() const { return m_saveAsPdf; }
    // Asks for a file name (ui::FileDialog) and writes the report there;
    // false when cancelled or the file could not be written (then said so).
    bool saveAsPdf();

private:
    static QPrinter* makePrinter(const PageModel& model);

    const PageModel& m_model;
    QAction* m_saveAsPdf = nullptr;
};

} // namespace ui::report
