#pragma once

#include "Store.h"

#include <QDir>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <optional>
#include <vector>

namespace engine {

// Tells, a fraction of a second after it happens, that another program (on
// this computer or on any other) has committed a change to one of the table
// files a window shows, so the window can read it again at once instead of
// at its next timed refresh.
//
// It reads the change counter that SQLite keeps in every database file's
// header (bytes 24..27, incremented by every transaction that changes the file
// in rollback-journal mode) with a plain file read: no SQLite connection, no
// lock, no presence file, so a watching program never holds up a writer and is
// not counted as a user of the table. Each poll opens the file, reads those
// four bytes and closes it again: the cost does not depend on rows or people.
//
// Why not file-system notifications: inotify, FSEvents and the Windows change
// notifications report changes made through the local kernel. A change that
// another computer writes to a share over SMB or NFS never passes through this
// computer's kernel, so no notification arrives (the SMB change-notify request
// is not forwarded by every server, and NFS has none). Reading the header does
// arrive: opening the file anew is what makes the NFS client check the file
// against the server (close-to-open consistency), and an SMB client either
// asks the server or holds a lease that the server breaks when another
// computer writes. SQLite trusts the same counter to tell a connection that
// its cache went stale.
//
// This is the SQLite store's change source (Store::watch()).
class TableChangeWatcher : public ChangeSource
{
    Q_OBJECT
public:
    // tableNames: tables ("InOut") of the data folder.
    TableChangeWatcher(const QDir& folder, const QStringList& tableNames,
                       QObject* parent = nullptr);

    // Reads the counters as they are now and polls from then on; changes made
    // before start() are not reported.
    void start(int intervalMs = DefaultIntervalMs) override;
    void stop() override;
    bool isActive() const override { return timerWatch.isActive(); }
    void check() override { timerWatchTimer(); }
    // Reports changed() again at the next poll without a new change: for a
    // window that saw the change at a moment it could not re-read (an editor
    // open) and applies it as soon as it can.
    void remindAtNextCheck() override { m_remind = true; }

    // The poll; tests call it directly rather than waiting for the timer.
    void timerWatchTimer();

    // Header reads so far, over all files (for the idle-cost figures).
    qint64 reads() const { return m_reads; }

    // The counter of one database file; empty when the file cannot be read
    // or is too short to be one.
    static std::optional<quint32> readChangeCounter(const QString& path);

    QTimer timerWatch;

private:
    struct Watched
    {
        QString path;
        std::optional<quint32> counter;
    };
    void takeBaseline();

    std::vector<Watched> m_files;
    bool m_needBaseline = false;
    qint64 m_reads = 0;
    bool m_remind = false;
};

} // namespace engine
