#pragma once

#include <ui/report/Report.h>

#include <QDateTime>
#include <QString>

class QWidget;

namespace ui {
class TableModel;
}

namespace deskboard {

// The printed history: every row the logs window lists (its order, its
// filter), one line each, a small gap after each person's rows, the title
// and the date on the first page only.
class HistoryReport
{
public:
    // Lays out every row the model lists, shows the report through
    // ui::ReportViewer, then the page-count note when it runs long.
    static void run(const ui::TableModel& rows, QWidget* parent);

    // The history fields the report's rows carry, in column order.
    static QStringList fields();
    static ui::report::Report report(const QDateTime& printedAt);
    // The note shown after a long report; empty when the pages are few
    // enough to print without a second thought.
    static QString pageCountNote(int pageCount);
    static constexpr int PagesBeforeNote = 20;
    // Past this many pages the report goes to a PDF file or the printer
    // instead of the preview, as the user chooses.
    static QString largeReportQuestion(int pageCount);
    static constexpr int PagesInPreview = 500;
};

} // namespace deskboard
