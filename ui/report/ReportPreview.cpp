#include "ui/report/ReportPreview.h"

#include "ui/FileDialog.h"
#include "ui/MessageBox.h"
#include "ui/report/ReportPainter.h"

#include <QAction>
#include <QDir>
#include <QToolBar>

namespace ui::report {

QPrinter* ReportPreview::makePrinter(const PageModel& model)
{
    auto* printer = new QPrinter(QPrinter::HighResolution);
    printer->setFullPage(true);
    printer->setDocName(model.title);
    ReportPainter::prepare(*printer, model.setup);
    return printer;
}

ReportPreview::ReportPreview(const PageModel& model, QWidget* parent)
    : QPrintPreviewDialog(makePrinter(model), parent), m_model(model)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(model.title);
    // The dialog does not own the printer it was given, and uses it until
    // its own destructor has run.
    connect(this, &QObject::destroyed, [p = printer()] { delete p; });
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) {
        ReportPainter::print(*p, m_model.setup, ReportPainter::feedOf(m_model));
    });
    m_saveAsPdf = new QAction(tr("Save as PDF…"), this);
    m_saveAsPdf->setObjectName(QStringLiteral("actSaveAsPdf"));
    connect(m_saveAsPdf, &QAction::triggered, this, [this] { saveAsPdf(); });
    if (auto* toolbar = findChild<QToolBar*>()) {
        toolbar->addSeparator();
        toolbar->addAction(m_saveAsPdf);
    }
}

bool ReportPreview::saveAsPdf()
{
    const QString suggested = QDir::home().filePath(m_model.title + QStringLiteral(".pdf"));
    const std::optional<QString> path =
        FileDialog::saveFileName(tr("Save as PDF"), suggested, tr("PDF files (*.pdf)"));
    if (!path)
        return false;
    if (!ReportPainter::writePdf(*path, m_model.title, m_model.setup,
                                 ReportPainter::feedOf(m_model))) {
        MessageBox::error(tr("The report could not be written to \"%1\".").arg(*path));
        return false;
    }
    return true;
}

} // namespace ui::report
