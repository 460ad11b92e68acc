#include "platform/WindowRegistry.h"

#include "platform/LocalSockets.h"
#include "platform/LogonName.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace platform {

namespace {

// One line each way. The answer proves a live owner: a socket file left by a
// crashed process may still accept nothing, or belong to something else.
const QByteArray pingRequest = "WHEREBOARD PING\n";
const QByteArray raiseRequest = "WHEREBOARD RAISE\n";
const QByteArray okAnswer = "WHEREBOARD OK\n";
constexpr int answerTimeoutMs = 500;
constexpr int idleClientMs = 2000;
// Unix socket paths are limited to about 100 bytes including the temp folder.
constexpr qsizetype longestName = 64;

// Keeps [A-Za-z0-9-] and spells every other character (including '_') as
// "_" plus four hex digits, so two different inputs never share a name and
// nothing in it can act as a path.
QString sanitized(const QString& text)
{
    QString out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool plain =
            (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-';
        if (plain)
            out += c;
        else
            out += QStringLiteral("_%1").arg(int(u), 4, 16, QLatin1Char('0'));
    }
    return out;
}

// Windows announced in this process. A blocking ping to our own server could
// not be answered (its event loop is the one waiting), so these are answered
// directly.
QHash<QString, QPointer<WindowAnnouncement>>& ownAnnouncements()
{
    static QHash<QString, QPointer<WindowAnnouncement>> announced;
    return announced;
}

WindowAnnouncement* ownOwner(const QString& serverName)
{
    const auto it = ownAnnouncements().constFind(serverName);
    if (it == ownAnnouncements().constEnd() || !*it || !(*it)->isAnnounced())
        return nullptr;
    return *it;
}

bool ask(const QString& serverName, const QByteArray& request)
{
    QLocalSocket socket;
    socket.connectToServer(windowServerAddress(serverName));
    if (!socket.waitForConnected(answerTimeoutMs))
        return false;
    // An answer from another user's process proves nothing about our windows.
    if (!os::peerIsSameUser(socket.socketDescriptor())) {
        socket.abort();
        return false;
    }
    socket.write(request);
    QDeadlineTimer deadline(answerTimeoutMs);
    while (!socket.canReadLine() && !deadline.hasExpired()) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            break;
    }
    const bool answered = socket.canReadLine() && socket.readLine(64) == okAnswer;
    socket.abort();
    return answered;
}

} // namespace

QString windowServerName(const QString& className)
{
    QString user = logonName();
    if (user.isEmpty())
        user = QStringLiteral("unknown");
    QString name =
        QStringLiteral("whereboard-") + sanitized(className) + QLatin1Char('-') + sanitized(user);
    // A window is found in its own desktop session only, as a desktop's own
    // window list would find it: the same user's board on another display
    // does not keep this one from starting.
    const QString session = os::desktopSessionName();
    if (!session.isEmpty())
        name += QLatin1Char('-') + sanitized(session);
    const QString scope = qEnvironmentVariable("WHEREBOARD_TEST_SCOPE");
    if (!scope.isEmpty())
        name += QLatin1Char('-') + sanitized(scope);
    if (name.size() > longestName)
        name = QStringLiteral("whereboard-") +
               QString::fromLatin1(
                   QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex());
    return name;
}

QString windowServerAddress(const QString& serverName)
{
    // In the shared temporary folder any local user could take the name first
    // and keep the program from announcing its window.
    const QString folder = os::privateSocketFolder();
    return folder.isEmpty() ? serverName : QDir(folder).filePath(serverName);
}

WindowAnnouncement::WindowAnnouncement(const QString& className, QObject* parent)
    : QObject(parent), m_className(className), m_serverName(windowServerName(className))
{
}

WindowAnnouncement::~WindowAnnouncement()
{
    withdraw();
}

bool WindowAnnouncement::isAnnounced() const
{
    return m_server && m_server->isListening();
}

bool WindowAnnouncement::announce()
{
    if (isAnnounced())
        return true;
    if (WindowAnnouncement* other = ownOwner(m_serverName); other && other != this)
        return false;

    // Asked first: on some systems a second server may listen on a name that
    // is in use instead of failing.
    if (ask(m_serverName, pingRequest))
        return false;

    auto server = std::make_unique<QLocalServer>(this);
    // Only the same user may talk to the window.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString address = windowServerAddress(m_serverName);
    if (!server->listen(address)) {
        if (server->serverError() != QAbstractSocket::AddressInUseError)
            return false;
        // Nobody answered above: left behind by a process that ended without
        // withdrawing.
        QLocalServer::removeServer(address);
        if (!server->listen(address))
            return false;
    }
    m_server = server.release();
    connect(m_server, &QLocalServer::newConnection, this, &WindowAnnouncement::acceptConnections);
    ownAnnouncements().insert(m_serverName, this);
    return true;
}

void WindowAnnouncement::withdraw()
{
    if (!m_server)
        return;
    if (ownOwner(m_serverName) == this)
        ownAnnouncements().remove(m_serverName);
    m_server->close(); // also removes the socket file
    delete m_server;
    m_server = nullptr;
}

void WindowAnnouncement::acceptConnections()
{
    while (QLocalSocket* client = m_server->nextPendingConnection()) {
        if (!os::peerIsSameUser(client->socketDescriptor())) {
            client->abort();
            client->deleteLater();
            continue;
        }
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        // A client that connects and says nothing is dropped.
        QTimer::singleShot(idleClientMs, client, [client] {
            client->abort();
            client->deleteLater();
        });
        connect(client, &QLocalSocket::readyRead, this, [this, client] {
            if (!client->canReadLine()) {
                if (client->bytesAvailable() > 64)
                    client->abort();
                return;
            }
            const QByteArray request = client->readLine(64);
            const bool raise = request == raiseRequest;
            if (request == pingRequest || raise)
                client->write(okAnswer);
            client->disconnectFromServer();
            if (raise)
                emit raiseRequested();
        });
    }
}

bool isWindowOpen(const QString& className)
{
    const QString serverName = windowServerName(className);
    if (ownOwner(serverName))
        return true;
    return ask(serverName, pingRequest);
}

bool bringToFront(const QString& className)
{
    const QString serverName = windowServerName(className);
    if (WindowAnnouncement* owner = ownOwner(serverName)) {
        // Queued, as it would be from another process.
        QMetaObject::invokeMethod(owner, &WindowAnnouncement::raiseRequested, Qt::QueuedConnection);
        return true;
    }
    return ask(serverName, raiseRequest);
}

void raiseAndActivate(QWidget* window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    else if (!window->isVisible())
        window->show();
    window->raise();
    window->activateWindow();
}

} // namespace platform
