/*
 * Sends a report one of three ways: to the newest ReportViewerScript alive, to a PDF file when
 * nobody is in front of the program, or to a modal preview. A script takes precedence, so tests
 * record reports in unattended runs too. Scripts nest by each remembering the one active before
 * it.
 */
#include "ui/ReportViewer.h"

#include "ui/BusyCursor.h"
#include "ui/MessageBox.h"
#include "ui/report/ReportLayout.h"
#include "ui/report/ReportPainter.h"
#include "ui/report/ReportPreview.h"
#include "ui/report/RowSource.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

namespace ui {

namespace {
ReportViewerScript* activeScript = nullptr;
}

ReportViewerScript::ReportViewerScript() : m_previous(activeScript)
{
    activeScript = this;
}

ReportViewerScript::~ReportViewerScript()
{
    if (activeScript == this)
        activeScript = m_previous;
}

QStringList ReportViewerScript::titles() const
{
    QStringList out;
    for (const Shown& s : m_shown)
        out << s.model.title;
    return out;
}

void ReportViewerScript::record(Shown shown)
{
    if (!m_pdfFolder.isEmpty()) {
        // The PDF is written before the entry is stored, so the recorded entry and the callback
        // both carry its path.
        shown.pdfPath = QDir(m_pdfFolder).filePath(ReportViewer::pdfFileName(shown.model.title));
        if (!report::ReportPainter::writePdf(shown.pdfPath, shown.model.title, shown.model.setup,
                                             report::ReportPainter::feedOf(shown.model)))
            qFatal("ReportViewerScript: could not write %s", qPrintable(shown.pdfPath));
    }
    m_shown.append(std::move(shown));
    if (m_onShown) {
        // The callback gets a copy because it may lead to another report being recorded, which can
        // move the list's entries.
        const Shown copy = m_shown.last();
        m_onShown(copy);
    }
}

QString ReportViewer::pdfFileName(const QString& title)
{
    QString name;
    for (const QChar c : title.simplified())
        if (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-'))
            name += c;
    name = name.simplified();
    if (name.isEmpty())
        name = QStringLiteral("report");
    return name + QStringLiteral(".pdf");
}

void ReportViewer::show(const report::Report& rep, report::RowSource& rows)
{
    report::ReportLayout layout(rep, rows);
    show(rep, layout);
}

void ReportViewer::show(const report::Report& rep, report::ReportLayout& layout)
{
    if (!activeScript && MessageBox::isUnattended()) {
        QString folder = qEnvironmentVariable("WHEREBOARD_REPORT_DIR");
        if (folder.isEmpty())
            folder = QDir::tempPath();
        const QString path = QDir(folder).filePath(pdfFileName(rep.title));
        // Each page goes to the writer as it is laid out, and the sink's answer is passed back to
        // the layout. A failed write is reported on the error stream only, as show() returns
        // nothing.
        const bool written = report::ReportPainter::writePdf(
            path, rep.title, rep.page,
            [&layout](const std::function<bool(const report::Page&)>& sink) {
                layout.layOut([&sink](report::Page& page) { return sink(page); });
            });
        std::fprintf(stderr, "report: %s: %s%s\n", qPrintable(rep.title), qPrintable(path),
                     written ? "" : " (not written)");
        std::fflush(stderr);
        return;
    }
    if (activeScript) {
        report::PageModel model = layout.layOutAll();
        restoreNormalCursor();
        activeScript->record({std::move(model), {}});
        return;
    }
    // An open modal dialog is preferred as parent, so the preview belongs to it; with no active
    // window either, the preview has no parent.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    // The preview lays the pages out while it is on screen.
    report::ReportPreview preview(rep.title, rep.page, layout, parent);
    restoreNormalCursor();
    preview.exec();
}

} // namespace ui
