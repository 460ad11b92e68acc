// Deskboard, the receptionist's in/out board. Started with the data folder as
// its current directory.
//
//   Deskboard [--screenshot FILE]
//
// --screenshot shows the board, saves a picture of the window to FILE and ends
// (used to make the picture in docs/).
#include "deskboard/BoardWindow.h"
#include "deskboard/Program.h"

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

    deskboard::Program program;
    if (!program.start())
        return program.exitCode();
    if (!screenshot.isEmpty()) {
        deskboard::BoardWindow* window = program.mainWindow();
        QTimer::singleShot(500, window, [window, screenshot] {
            const bool saved = window->grab().save(screenshot);
            window->close();
            QCoreApplication::exit(saved ? 0 : 1);
        });
    }
    return program.exec();
}
