// Deskboard, the receptionist's in/out board. Started with the data folder as
// its current directory.
//
//   Deskboard [--screenshot FILE]
//
// --screenshot shows the board, saves a picture of the window to FILE and ends
// (used to make the picture in docs/).
#include "deskboard/BoardWindow.h"
#include "deskboard/Program.h"
#include "deskboard/DataModule.h"

#include <ui/Application.h>

#include <QTimer>

int main(int argc, char* argv[])
{
    ui::Application app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Whereboard"));
    QCoreApplication::setApplicationName(QStringLiteral("Deskboard"));

    QString screenshot;
    const QStringList args = QCoreApplication::arguments();
    if (const int at = args.indexOf(QStringLiteral("--screenshot")); at > 0 && at + 1 < args.size())
        screenshot = args.at(at + 1);

    deskboard::Program start;
    if (!start.start())
        return start.exitCode();
    deskboard::BoardWindow* window = start.mainWindow();
    window->show();
    if (!screenshot.isEmpty()) {
        QTimer::singleShot(500, window, [window, screenshot] {
            const bool saved = window->grab().save(screenshot);
            window->close();
            QCoreApplication::exit(saved ? 0 : 1);
        });
    }
    const int code = app.exec();
    return start.dataModule() && start.dataModule()->isTerminated() ? start.exitCode() : code;
}
