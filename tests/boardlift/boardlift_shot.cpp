// Takes a picture of Boardlift's window halfway through copying the names of
// an older folder, for the documentation:
//   boardlift_shot OUTPUT.png
// Runs with the offscreen platform; the folder is made and removed here.
#include "OldFolder.h"

#include <boardlift/UpgradeWindow.h>
#include <ui/MessageBox.h>
#include <ui/WindowPlacement.h>

#include <QApplication>
#include <QTest>
#include <QToolButton>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (app.arguments().size() < 2)
        return 2;
    const QString output = QFileInfo(app.arguments().at(1)).absoluteFilePath();
    OldFolder folder;
    QList<OldFolder::OldPerson> people;
    for (int i = 0; i < 3000; ++i)
        people << OldFolder::OldPerson{
            QStringLiteral("Person %1").arg(i), QStringLiteral("In"), {}, {}};
    folder.makeInOut1(10, people);
    folder.makeEventLog1();
    folder.makeChoices1(12, 3);

    engine::Database db;
    boardlift::UpgradeWindow w(db);
    ui::showCentred(&w);
    bool saved = false;
    QObject::connect(&w, &boardlift::UpgradeWindow::nameProgress, [&](int done, int rows) {
        if (saved || done < rows * 3 / 5)
            return;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        saved = w.grab().save(output);
    });
    ui::MessageBoxScript quiet;
    QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("SpeedButton1")), Qt::LeftButton);
    return saved ? 0 : 1;
}
