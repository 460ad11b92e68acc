// Takes a picture of the pre-check-out manager for the documentation:
//   precheck_manager_shot OUTPUT.png
// Makes a demo data folder of its own (with its planned absences) and opens
// an entry for a new plan, with the offscreen platform.
#include <deskboard/DataModule.h>
#include <deskboard/PreCheckListModel.h>
#include <deskboard/PreCheckManager.h>
#include <setup/DataFolderSetup.h>
#include <ui/MessageBox.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return 2;
    const QString output = QFileInfo(args.at(1)).absoluteFilePath();
    QTemporaryDir dir;
    setup::SetupOptions options;
    options.demo = true;
    if (!setup::makeDataFolder(dir.path(), options).ok)
        return 1;
    QDir::setCurrent(dir.path());
    ui::MessageBoxScript quiet;
    deskboard::DataModule dm;
    deskboard::PreCheckManager window(dm);
    window.resize(971, 596);
    window.show();
    QTest::qWait(100);
    window.menuAction(QStringLiteral("AddNew1"))->trigger();
    QTest::qWait(200);
    return window.grab().save(output) ? 0 : 1;
}
