#include "PresenceLock.h"

#include <windows.h>

namespace platform {

PresenceLock::~PresenceLock()
{
    release();
}

bool PresenceLock::acquire(const QString& path)
{
    release();
    HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(path.utf16()), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        m_error = QStringLiteral("cannot open the presence file");
        return false;
    }
    OVERLAPPED at{};
    if (!LockFileEx(h, 0, 0, 1, 0, &at)) {
        CloseHandle(h);
        m_error = QStringLiteral("cannot lock the presence file");
        return false;
    }
    m_handle = reinterpret_cast<long long>(h);
    m_path = path;
    return true;
}

void PresenceLock::release()
{
    if (m_handle < 0)
        return;
    HANDLE h = reinterpret_cast<HANDLE>(m_handle);
    OVERLAPPED at{};
    UnlockFileEx(h, 0, 1, 0, &at);
    if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        FILE_DISPOSITION_INFO remove{TRUE};
        SetFileInformationByHandle(h, FileDispositionInfo, &remove, sizeof remove);
        UnlockFileEx(h, 0, 1, 0, &at);
    }
    CloseHandle(h);
    m_handle = -1;
    m_path.clear();
}

bool PresenceLock::isHeldByAnyone(const QString& path)
{
    HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(path.utf16()), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    OVERLAPPED at{};
    const bool free =
        LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
    if (free)
        UnlockFileEx(h, 0, 1, 0, &at);
    CloseHandle(h);
    return !free;
}

} // namespace platform
