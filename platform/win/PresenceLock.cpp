/*
 * Shows that a program is present by holding a shared lock on the first byte of a file. Several
 * holders can share that byte, and an exclusive lock on it succeeds only when nobody holds it.
 * That one test tells release whether it was the last holder and may delete the file,
 * isHeldByAnyone whether the file is in use, and removeIfStale whether it was left behind. They
 * agree only while they all lock the same byte.
 */
#include "PresenceLock.h"

#include <QDeadlineTimer>

#include <windows.h>

#include <algorithm>

namespace platform {

namespace {

constexpr DWORD pollIntervalMs = 10;

// Opens the file itself, never what a reparse point (link, junction) leads
// to, and refuses anything that is not a plain file.
HANDLE openPlainFile(const QString& path, DWORD disposition, PresenceLock::Failure* failure,
                     QString* error)
{
    const DWORD attributes = GetFileAttributesW(reinterpret_cast<LPCWSTR>(path.utf16()));
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
        *failure = PresenceLock::Failure::NotAFile;
        *error = QStringLiteral("not a plain file");
        return INVALID_HANDLE_VALUE;
    }
    HANDLE h =
        CreateFileW(reinterpret_cast<LPCWSTR>(path.utf16()), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposition,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        *failure = PresenceLock::Failure::System;
        *error = QStringLiteral("cannot open the presence file");
        return h;
    }
    // Checked again on the open handle, because the path may have come to name something else
    // since its attributes were read.
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
        GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        *failure = PresenceLock::Failure::NotAFile;
        *error = QStringLiteral("not a plain file");
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

} // namespace

PresenceLock::~PresenceLock()
{
    release();
}

bool PresenceLock::acquire(const QString& path, int timeoutMs)
{
    // One object holds one file at a time; an earlier lock is given up even if the new one then
    // fails.
    release();
    HANDLE h = openPlainFile(path, OPEN_ALWAYS, &m_failure, &m_error);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    // QDeadlineTimer takes -1 as forever, so a negative timeout is raised to 0, which means a
    // single attempt.
    const QDeadlineTimer deadline(std::max(timeoutMs, 0));
    OVERLAPPED at{};
    while (!LockFileEx(h, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        if (deadline.hasExpired()) {
            CloseHandle(h);
            m_failure = Failure::Busy;
            m_error = QStringLiteral("held exclusively by another process");
            return false;
        }
        // With 4 ms left this sleeps 4 ms and not 10, so the last attempt falls close to the
        // deadline.
        Sleep(std::min<DWORD>(pollIntervalMs, static_cast<DWORD>(deadline.remainingTime())));
    }
    m_handle = reinterpret_cast<long long>(h);
    m_path = path;
    m_failure = Failure::None;
    m_error.clear();
    return true;
}

void PresenceLock::release()
{
    if (m_handle < 0)
        return;
    HANDLE h = reinterpret_cast<HANDLE>(m_handle);
    OVERLAPPED at{};
    // The shared lock has to go first, since it would block the exclusive one even on this same
    // handle.
    UnlockFileEx(h, 0, 1, 0, &at);
    if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        // This only marks the file; it disappears once the last open handle to it is closed.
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
    HANDLE h =
        CreateFileW(reinterpret_cast<LPCWSTR>(path.utf16()), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    // A file that is missing or cannot be opened counts as not held.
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

// Returns true only when the file was marked for deletion; a missing file, one that is not plain
// and one still held all give false.
bool PresenceLock::removeIfStale(const QString& path)
{
    Failure failure = Failure::None;
    QString error;
    HANDLE h = openPlainFile(path, OPEN_EXISTING, &failure, &error);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    bool removed = false;
    OVERLAPPED at{};
    if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        FILE_DISPOSITION_INFO remove{TRUE};
        removed = SetFileInformationByHandle(h, FileDispositionInfo, &remove, sizeof remove);
        UnlockFileEx(h, 0, 1, 0, &at);
    }
    CloseHandle(h);
    return removed;
}

} // namespace platform
