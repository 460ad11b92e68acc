// Makes the PDFs of the documentation with the program's own reports: the
// emergency quick list of a demonstration board and the quick start guide.
//   report_pdfs OUTPUT-FOLDER [--all-pages]
// With --all-pages the other three help pages are written too, for a look.
#include <support/DataFolderFixture.h>

#include <deskboard/BoardWindow.h>
#include <deskboard/DataModule.h>
#include <deskboard/HelpCommands.h>
#include <ui/MessageBox.h>
#include <ui/ReportViewer.h>

#include <QApplication>
#include <QDir>
#include <QTabWidget>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        std::fprintf(stderr, "usage: report_pdfs OUTPUT-FOLDER\n");
        return 2;
    }
    const QString out = QDir(app.arguments().at(1)).absolutePath();
    QDir().mkpath(out);
    setup::SetupOptions options;
    options.demo = true;
    testsupport::DataFolderFixture folder(options);
    ui::MessageBoxScript messages;
    ui::ReportViewerScript reports;
    reports.writePdfsTo(out);
    {
        deskboard::DataModule dm;
        deskboard::BoardWindow window(dm);
        window.PageControl1->setCurrentWidget(window.Emergency);
        window.helpCommands->Usingtheprogram1Click();
        if (app.arguments().contains(QStringLiteral("--all-pages"))) {
            messages.expectYes();
            window.helpCommands->Repair1Click();
            window.helpCommands->New1Click();
            window.helpCommands->EnabletheReminder1Click();
        }
    }
    for (const ui::ReportViewerScript::Shown& shown : reports.shown())
        std::printf("%s\n", qPrintable(shown.pdfPath));
    return reports.shown().size() >= 2 ? 0 : 1;
}
