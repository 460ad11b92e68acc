#pragma once

#include "ui/report/PageModel.h"

#include <QList>
#include <QString>

#include <functional>

namespace ui {

namespace report {
class ReportLayout;
class RowSource;
} // namespace report

// Shows every report of every program: the preview window, modal, from
// which the user prints or saves a PDF. While a ReportViewerScript is alive
// nothing is shown: the script records the laid-out pages (and writes them
// to a PDF when asked). Unattended (WHEREBOARD_UNATTENDED) the report is
// written to a PDF file in WHEREBOARD_REPORT_DIR (or the temporary folder)
// and its path reported on the error stream. The normal cursor is restored
// before the preview shows, so a waiting report never looks hung.
class ReportViewer
{
public:
    // Returns when the preview is closed.
    static void show(const report::Report& report, report::RowSource& rows);
    // The same for a layout the caller already made (and may have counted:
    // the count is not taken again).
    static void show(const report::Report& report, report::ReportLayout& layout);
    // A file name for the report's title: letters, digits, blanks and dashes.
    static QString pdfFileName(const QString& title);
};

class ReportViewerScript
{
public:
    struct Shown
    {
        report::PageModel model;
        QString pdfPath; // set when the script writes PDFs
    };

    ReportViewerScript();
    ~ReportViewerScript();
    ReportViewerScript(const ReportViewerScript&) = delete;
    ReportViewerScript& operator=(const ReportViewerScript&) = delete;

    // Each report shown is also written to a PDF in this folder, named from its title.
    void writePdfsTo(const QString& folder) { m_pdfFolder = folder; }
    QList<Shown> shown() const { return m_shown; }
    QStringList titles() const;
    void clear() { m_shown.clear(); }
    // Runs while the report would be on screen: lets a test look at the
    // program's state then (its timers, its cursor).
    void setOnShown(std::function<void(const Shown&)> onShown) { m_onShown = std::move(onShown); }

private:
    friend class ReportViewer;
    void record(Shown shown);

    QList<Shown> m_shown;
    QString m_pdfFolder;
    std::function<void(const Shown&)> m_onShown;
    ReportViewerScript* m_previous = nullptr;
};

} // namespace ui
