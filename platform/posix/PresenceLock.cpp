#include "PresenceLock.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
int lockRetryingOnSignal(int fd, int operation)
{
    int rc;
    do {
        rc = ::flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

bool sameFile(int fd, const QByteArray& path)
{
    struct stat byHandle
    {
    }, byName{};
    if (::fstat(fd, &byHandle) != 0 || ::stat(path.constData(), &byName) != 0)
        return false;
    return byHandle.st_dev == byName.st_dev && byHandle.st_ino == byName.st_ino;
}
} // namespace

PresenceLock::~PresenceLock()
{
    release();
}

bool PresenceLock::acquire(const QString& path)
{
    release();
    const QByteArray native = QFile::encodeName(path);
    // The last closer may remove the file between our open and our lock; then
    // we hold a lock on a name nobody sees, so open again until the file we
    // locked is the one in the folder.
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        if (lockRetryingOnSignal(fd, LOCK_SH) != 0) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            return false;
        }
        if (sameFile(fd, native)) {
            m_handle = fd;
            m_path = path;
            m_error.clear();
            return true;
        }
        ::close(fd);
    }
    m_error = QStringLiteral("the presence file keeps disappearing");
    return false;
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
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return !free;
}

} // namespace platform
