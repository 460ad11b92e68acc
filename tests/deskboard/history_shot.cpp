// Takes a picture of the history logs window for the documentation. Runs in
// a data folder (its working directory) made with "boardsetup FOLDER --demo"
// and a company name, with the offscreen platform and WHEREBOARD_UNATTENDED=1:
//   history_shot docs/history.png
#include <deskboard/DataModule.h>
#include <deskboard/HistoryWindow.h>
#include <ui/Application.h>

#include <QComboBox>
#include <QTest>

int main(int argc, char* argv[])
{
    ui::Application app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("WhereboardShots"));
    QCoreApplication::setApplicationName(QStringLiteral("history_shot"));
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return 2;
    deskboard::DataModule dm;
    deskboard::HistoryWindow window(dm);
    window.resize(window.width(), 560);
    window.show();
    QTest::qWait(200);
    window.resize(window.width(), 560);
    QTest::qWait(200);
    const bool saved = window.grab().save(args.at(1));
    window.close();
    return saved ? 0 : 1;
}
