#include "platform/SessionEnd.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// The signal handler may only do async-signal-safe things: it writes one byte
// into a socket pair, and a QSocketNotifier on the other end brings the news
// into the event loop.
int pipeFds[2] = {-1, -1}; // [0] written by the handler, [1] read by the notifier

void onSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(pipeFds[0], &byte, 1);
    errno = savedErrno;
}

bool makePipe()
{
    if (pipeFds[0] >= 0)
        return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pipeFds) != 0) {
        pipeFds[0] = pipeFds[1] = -1;
        return false;
    }
    for (int fd : pipeFds) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        // A burst of signals must never block the handler or the reader.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    return true;
}

// Shared by all watchers; lives while at least one watcher does.
class SignalHub : public QObject
{
    Q_OBJECT
public:
    SignalHub()
    {
        if (!makePipe())
            return;
        m_notifier = new QSocketNotifier(pipeFds[1], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &SignalHub::drain);
        struct sigaction action
        {
        };
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        m_installed = ::sigaction(SIGTERM, &action, &m_oldTerm) == 0 &&
                      ::sigaction(SIGHUP, &action, &m_oldHup) == 0;
    }
    ~SignalHub() override
    {
        if (m_installed) {
            ::sigaction(SIGTERM, &m_oldTerm, nullptr);
            ::sigaction(SIGHUP, &m_oldHup, nullptr);
        }
        drainBytes(); // nothing stale for the next hub
    }

    static int users;
    static SignalHub* instance;

signals:
    void signalled();

private:
    static bool drainBytes()
    {
        char buffer[64];
        bool any = false;
        ssize_t n;
        while ((n = ::read(pipeFds[1], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
            any = any || n > 0;
        return any;
    }
    void drain()
    {
        if (drainBytes())
            emit signalled();
    }

    QSocketNotifier* m_notifier = nullptr;
    bool m_installed = false;
    struct sigaction m_oldTerm
    {
    };
    struct sigaction m_oldHup
    {
    };
};

int SignalHub::users = 0;
SignalHub* SignalHub::instance = nullptr;

} // namespace

SessionEndWatcher::SessionEndWatcher(QObject* parent) : QObject(parent)
{
    if (SignalHub::users++ == 0)
        SignalHub::instance = new SignalHub;
    connect(SignalHub::instance, &SignalHub::signalled, this, &SessionEndWatcher::sessionEnding);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager&) { emit sessionEnding(); });
}

SessionEndWatcher::~SessionEndWatcher()
{
    if (--SignalHub::users == 0) {
        delete SignalHub::instance;
        SignalHub::instance = nullptr;
    }
}

void SessionEndWatcher::simulateForTests()
{
    emit sessionEnding();
}

} // namespace platform

#include "SessionEnd.moc"
