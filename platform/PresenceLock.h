#pragma once

#include <QString>

namespace platform {

// A shared lock on a marker file that says "this process has the table open".
// Many processes hold it shared at once; a holder that can take it exclusively
// is the last one and removes the file. The lock dies with the process, so a
// file left behind by a crash is held by nobody and simply taken over.
//
// The file sits in a folder other users write to, so it is never opened
// through a link and must be a plain file; and since anyone can hold it
// exclusively, the lock is waited for only until a deadline.
class PresenceLock
{
public:
    enum class Failure
    {
        None,
        Busy,     // someone held the file exclusively until the deadline
        NotAFile, // a link, a folder or anything else that is not a plain file
        System    // the file cannot be created or opened
    };

    PresenceLock() = default;
    ~PresenceLock();
    PresenceLock(const PresenceLock&) = delete;
    PresenceLock& operator=(const PresenceLock&) = delete;

    // Creates the file if needed and holds a shared lock on it, waiting at
    // most timeoutMs for an exclusive holder to let go. Returns false (with
    // failure() and errorText()) when the file cannot be made or locked.
    bool acquire(const QString& path, int timeoutMs);
    // Drops the lock; removes the file when no other process holds it.
    void release();
    bool isHeld() const { return m_handle >= 0; }
    Failure failure() const { return m_failure; }
    QString errorText() const { return m_error; }

    // True when some process holds a lock on the file (for tests and tools).
    static bool isHeldByAnyone(const QString& path);
    // Removes the file when it is a plain file that nobody holds: one left by
    // a process that ended without closing. Returns true when it was removed.
    static bool removeIfStale(const QString& path);

private:
    long long m_handle = -1;
    QString m_path;
    QString m_error;
    Failure m_failure = Failure::None;
};

} // namespace platform
