#pragma once

#include <QString>

namespace platform {

// A shared lock on a marker file that says "this process has the table open".
// Many processes hold it shared at once; a holder that can take it exclusively
// is the last one and removes the file. The lock dies with the process, so a
// file left behind by a crash is held by nobody and simply taken over.
class PresenceLock
{
public:
    PresenceLock() = default;
    ~PresenceLock();
    PresenceLock(const PresenceLock&) = delete;
    PresenceLock& operator=(const PresenceLock&) = delete;

    // Creates the file if needed and holds a shared lock on it. Returns false
    // (with errorText()) when the file cannot be created or locked.
    bool acquire(const QString& path);
    // Drops the lock; removes the file when no other process holds it.
    void release();
    bool isHeld() const { return m_handle >= 0; }
    QString errorText() const { return m_error; }

    // True when some process holds a lock on the file (for tests and tools).
    static bool isHeldByAnyone(const QString& path);

private:
    long long m_handle = -1;
    QString m_path;
    QString m_error;
};

} // namespace platform
