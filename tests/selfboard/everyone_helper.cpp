// Selfboard with its Everyone window open, as an employee leaves it on the
// desktop. Runs in the data folder given as its working directory:
//   everyone_helper [LOGON]
// Prints "ready" once the window is open, then runs until the program ends
// the way Selfboard ends; its exit code is the program's.
#include <selfboard/EveryoneWindow.h>
#include <selfboard/Program.h>
#include <selfboard/StatusWindow.h>
#include <ui/Application.h>

#include <QAction>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    ui::Application app(argc, argv);
    const QStringList args = app.arguments();
    selfboard::Program program(args.mid(1));
    if (!program.start())
        return program.exitCode();
    QTimer ready;
    QObject::connect(&ready, &QTimer::timeout, [&ready] {
        if (qobject_cast<selfboard::EveryoneWindow*>(QApplication::activeModalWidget())) {
            ready.stop();
            std::printf("ready\n");
            std::fflush(stdout);
        }
    });
    ready.start(20);
    // The person chooses "Everyone" from the menu.
    QTimer::singleShot(0, program.mainWindow(), [&program] {
        program.mainWindow()->findChild<QAction*>(QStringLiteral("Summary1"))->trigger();
    });
    return app.exec();
}
