// Takes a picture of the calendar window for the documentation:
//   calendar_shot OUTPUT.png
// Makes a demo data folder of its own (with its planned absences) and shows
// the current month, with the offscreen platform.
#include <calendar/CalendarWindow.h>
#include <engine/Database.h>
#include <setup/DataFolderSetup.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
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
    engine::Database db(dir.path());
    calendar::CalendarWindow window(db, calendar::CalendarSettings::deskboard());
    window.show();
    QTest::qWait(100);
    QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("Panel9")), Qt::LeftButton);
    QTest::qWait(200);
    return window.grab().save(output) ? 0 : 1;
}
