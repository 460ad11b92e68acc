// Another process for the window registry tests.
//   registry_helper announce CLASS  announces CLASS, prints "ready" (or "taken"
//                                   and exits 2 when a live owner has it), then
//                                   prints "raised" for every raise request
//                                   until it is killed
//   registry_helper isopen CLASS    prints "open" or "closed"
//   registry_helper raise CLASS     asks the owner to raise; exit 0 when it
//                                   acknowledged, 1 otherwise
#include "platform/WindowRegistry.h"

#include <QCoreApplication>

#include <cstdio>

namespace {
void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        say("usage: registry_helper announce|isopen|raise CLASS");
        return 64;
    }
    const QString& mode = args.at(1);
    const QString& className = args.at(2);
    if (mode == QLatin1String("isopen")) {
        say(platform::isWindowOpen(className) ? "open" : "closed");
        return 0;
    }
    if (mode == QLatin1String("raise"))
        return platform::bringToFront(className) ? 0 : 1;

    platform::WindowAnnouncement announcement(className);
    if (!announcement.announce()) {
        say("taken");
        return 2;
    }
    QObject::connect(&announcement, &platform::WindowAnnouncement::raiseRequested,
                     [] { say("raised"); });
    say("ready");
    return app.exec();
}
