#include "LocalSockets.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::os {

namespace {

// A folder we may put sockets in: a real folder (not a link), ours, and
// closed to everybody else, so nobody can take a name before us.
bool isPrivateFolder(const QString& path)
{
    struct stat info
    {
    };
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// Makes the folder with mode 0700, or accepts it when it already is private.
QString privateFolderAt(const QString& path)
{
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
        return {};
    return isPrivateFolder(path) ? path : QString();
}

} // namespace

QString privateSocketFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isPrivateFolder(runtime))
        return runtime;
    // Without a runtime folder: one of our own in the temporary folder, or in
    // the home folder when someone else already took that name.
    const QString uid = QString::number(::geteuid());
    for (const QString& candidate : {QDir::temp().filePath(QStringLiteral("whereboard-") + uid),
                                     QDir::home().filePath(QStringLiteral(".whereboard-") + uid)})
        if (QString folder = privateFolderAt(candidate); !folder.isEmpty())
            return folder;
    return {};
}

QString desktopSessionName()
{
    // A program shows its windows on the display these name; a second log-on
    // of the same user, or a program started under another X server (Xvfb),
    // has another. Both are kept: an X program inside a Wayland session sees
    // the two, and a program on another display differs in at least one.
    // ":0" and ":0.0" are one display.
    QString display = qEnvironmentVariable("DISPLAY");
    const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
    const qsizetype dot = display.lastIndexOf(QLatin1Char('.'));
    if (colon >= 0 && dot > colon)
        display.truncate(dot);
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty() && wayland.isEmpty())
        return {};
    return wayland + QLatin1Char('+') + display;
}

bool peerIsSameUser(qintptr socketDescriptor)
{
#if defined(SO_PEERCRED)
    struct ucred peer
    {
    };
    socklen_t size = sizeof peer;
    if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) !=
        0)
        return false;
    return peer.uid == ::geteuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(static_cast<int>(socketDescriptor), &uid, &gid) != 0)
        return false;
    return uid == ::geteuid();
#endif
}

} // namespace platform::os
