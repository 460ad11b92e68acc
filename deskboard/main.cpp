// Deskboard, the receptionist's in/out board. Started with the data folder as
// its current directory.
//
//   Deskboard [--display] [--screenshot FILE]
//
// --display shows the lobby display instead of the board: read-only and
// full-screen, with none of the board's start-up checks, questions or
// single-instance test, since it changes nothing.
// --screenshot shows the board (or the display, at 1920 x 1080), saves a
// picture of the window to FILE and ends (used to make the pictures in docs/).
#include "deskboard/BoardWindow.h"
#include "deskboard/DisplayWindow.h"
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

    if (args.contains(QStringLiteral("--display"))) {
        deskboard::DisplayWindow display(QDir::current());
        if (screenshot.isEmpty()) {
            display.showFullScreen();
        } else {
            display.resize(1920, 1080);
            display.show();
            QTimer::singleShot(500, &display, [&display, screenshot] {
                QCoreApplication::exit(display.grab().save(screenshot) ? 0 : 1);
            });
        }
        return app.exec();
    }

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
