// Makes the PDFs of the documentation with the program's own reports: the
// emergency quick list of a demonstration board and the quick start guide.
//   report_pdfs OUTPUT-FOLDER [--all-pages]
// With --all-pages the other three help pages are written too, for a look.
#include <support/DataFolderFixture.h>

#include <deskboard/BoardWindow.h>
#include <deskboard/DataModule.h>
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
        auto* pages = window.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        pages->setCurrentWidget(window.findChild<QWidget*>(QStringLiteral("Emergency")));
        const auto choose = [&window](const char* name) {
            window.menuAction(QString::fromLatin1(name))->trigger();
        };
        choose("Usingtheprogram1");
        if (app.arguments().contains(QStringLiteral("--all-pages"))) {
            messages.expectYes();
            choose("Repair1");
            choose("New1");
            choose("EnabletheReminder1");
        }
    }
    for (const ui::ReportViewerScript::Shown& shown : reports.shown())
        std::printf("%s\n", qPrintable(shown.pdfPath));
    return reports.shown().size() >= 2 ? 0 : 1;
}
