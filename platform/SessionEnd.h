#pragma once

#include <QObject>

namespace platform {

// Tells a program that the user's session is ending so it can run its
// end-of-session step (check the user out, close its tables) before it is
// stopped. Sources: QGuiApplication::commitDataRequest and, on POSIX, SIGTERM
// and SIGHUP. The signals are caught through a self-pipe, so sessionEnding() is
// emitted from the event loop, never from inside the signal handler.
//
// Construct after the QCoreApplication/QApplication. Any number of watchers may
// exist; the signal handlers are installed once, while at least one watcher is
// alive, and the previous handlers come back when the last one is destroyed.
// While a watcher exists SIGTERM/SIGHUP no longer end the process by
// themselves: the program's end-of-session step must quit it.
class SessionEndWatcher : public QObject
{
    Q_OBJECT
public:
    explicit SessionEndWatcher(QObject* parent = nullptr);
    ~SessionEndWatcher() override;

    // Emits sessionEnding() as the operating system would.
    void simulateForTests();

signals:
    void sessionEnding();
};

} // namespace platform
