#include "PresenceLock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int pollIntervalMs = 10;

QString systemText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Opens the file itself, never what a link points to: a link planted by
// another user would otherwise make us create or lock a file of their
// choosing. O_NONBLOCK keeps a FIFO in its place from stalling the open.
int openPlainFile(const QByteArray& path, bool create, PresenceLock::Failure* failure,
                  QString* error)
{
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (create ? O_CREAT : 0);
    const int fd = ::open(path.constData(), flags, 0666);
    if (fd < 0) {
        const bool notAFile = errno == ELOOP || errno == EISDIR || errno == ENXIO;
        *failure = notAFile ? PresenceLock::Failure::NotAFile : PresenceLock::Failure::System;
        *error = notAFile ? QStringLiteral("not a plain file") : systemText();
        return -1;
    }
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        *failure = PresenceLock::Failure::NotAFile;
        *error = QStringLiteral("not a plain file");
        return -1;
    }
    return fd;
}

// Polls rather than blocks, so a holder that never lets go costs the caller
// the deadline and no more, and signals reach the event loop meanwhile.
// Returns 0 when locked, EWOULDBLOCK when the deadline passed, else the error.
int lockBefore(int fd, int operation, const QDeadlineTimer& deadline)
{
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0)
            return 0;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return errno;
        if (deadline.hasExpired())
            return EWOULDBLOCK;
        QThread::msleep(
            static_cast<unsigned long>(std::min<qint64>(pollIntervalMs, deadline.remainingTime())));
    }
}

bool sameFile(int fd, const QByteArray& path)
{
    struct stat byHandle
    {
    }, byName{};
    if (::fstat(fd, &byHandle) != 0 || ::lstat(path.constData(), &byName) != 0)
        return false;
    return byHandle.st_dev == byName.st_dev && byHandle.st_ino == byName.st_ino;
}

} // namespace

PresenceLock::~PresenceLock()
{
    release();
}

bool PresenceLock::acquire(const QString& path, int timeoutMs)
{
    release();
    const QByteArray native = QFile::encodeName(path);
    const QDeadlineTimer deadline(std::max(timeoutMs, 0));
    // The last closer may remove the file between our open and our lock; then
    // we hold a lock on a name nobody sees, so open again until the file we
    // locked is the one in the folder.
    for (;;) {
        const int fd = openPlainFile(native, true, &m_failure, &m_error);
        if (fd < 0)
            return false;
        if (const int error = lockBefore(fd, LOCK_SH, deadline); error != 0) {
            const bool busy = error == EWOULDBLOCK;
            m_failure = busy ? Failure::Busy : Failure::System;
            m_error = busy ? QStringLiteral("held exclusively by another process")
                           : QString::fromLocal8Bit(std::strerror(error));
            ::close(fd);
            return false;
        }
        if (sameFile(fd, native)) {
            m_handle = fd;
            m_path = path;
            m_error.clear();
            m_failure = Failure::None;
            return true;
        }
        ::close(fd);
        if (deadline.hasExpired()) {
            m_failure = Failure::Busy;
            m_error = QStringLiteral("the presence file keeps disappearing");
            return false;
        }
    }
}

void PresenceLock::release()
{
    if (m_handle < 0)
        return;
    const int fd = static_cast<int>(m_handle);
    // Whoever gets the exclusive lock is the last holder: remove the name while
    // still holding it, so a newcomer either waits for us or sees no file.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        const QByteArray native = QFile::encodeName(m_path);
        if (sameFile(fd, native))
            ::unlink(native.constData());
    }
    ::close(fd);
    m_handle = -1;
    m_path.clear();
}

bool PresenceLock::isHeldByAnyone(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return !free;
}

bool PresenceLock::removeIfStale(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    Failure failure = Failure::None;
    QString error;
    const int fd = openPlainFile(native, false, &failure, &error);
    if (fd < 0)
        return false;
    // Held exclusively, the name can go: anyone opening it meanwhile finds
    // the file gone once they get their lock, and opens a new one.
    bool removed = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, native))
        removed = ::unlink(native.constData()) == 0;
    ::close(fd);
    return removed;
}

} // namespace platform
