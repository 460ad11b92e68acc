#pragma once

#include "RowCarrier.h"

#include <QDir>
#include <QStringList>

#include <memory>

namespace engine {
class Database;
}

namespace boardlift {

class OldTable;
class UpgradeProgress;

// Carries an older data folder over into the current tables, in the folder
// itself: the presence-file test, the old-file test, the three copies, the
// old files moved out of the way, the stale sign-out times cleared. Every
// message goes through the message seam; the bars are told through an
// UpgradeProgress. No window is needed to run it.
//
// Each copy is one write: a copy that fails leaves its destination as it was,
// nothing is moved, and the run can simply be repeated.
class UpgradeProcedure
{
public:
    enum class Outcome
    {
        Completed,
        InUse,          // a presence file is held: nothing changed
        OldFileMissing, // "InOut1.dat", "EventLog1.dat" or "Choices1.dat" is absent
        CopyFailed,     // a copy failed: the copies before it stay, nothing is moved
        OldFilesLeft,   // the old files could not all be moved out of the way
        TimeStampsFailed
    };

    // The old history is never read: the copy leaves "EventLog.dat" alone.
    static constexpr int kProgramFilesSteps = 8000;
    static constexpr int kChoicesKept = 12;
    static constexpr int kSignOutDays = 60;

    // Works on the connection's folder, and leaves the connection closed.
    explicit UpgradeProcedure(engine::Database& db, UpgradeProgress* progress = nullptr);
    // With a connection of its own to the folder.
    explicit UpgradeProcedure(const QDir& folder, UpgradeProgress* progress = nullptr);
    ~UpgradeProcedure();
    UpgradeProcedure(const UpgradeProcedure&) = delete;
    UpgradeProcedure& operator=(const UpgradeProcedure&) = delete;

    // The whole procedure in its order (what the window's one command runs).
    Outcome run();

    // What run() would copy, move and clear, changing nothing.
    QStringList dryRun();

    // Warns about every presence file that a running program holds; removes
    // those nobody holds (left by a crash). True when any is held.
    bool warnOfHeldPresenceFiles();
    // Each returns false after showing its error.
    bool copyChoices(); // "Choices1.dat" into "Choices.dat"
    bool copyNames();   // "InOut1.dat" into "InOut.dat": names and status
    bool copyPlans();   // "PreCheck1.dat" into "PreCheck.dat"
    // Moves the program files' bar through its steps: the programs are the
    // ones placed in the folder, so there is nothing to copy.
    void showProgramFilesProgress();
    // Returns false after saying that the folder is still blocked.
    bool moveOldFilesAway();
    bool clearStaleSignOutTimes();

    static QStringList presenceFileNames();

    // The values the copies could not take as they were, in copy order.
    const QList<AlteredValue>& alteredValues() const { return m_altered; }
    // Lines of alteredValues() shown in the closing warning; the rest are
    // counted there and listed in the file kAlteredListFile of the backup folder.
    static constexpr int kAlteredShown = 20;
    static inline const QString kAlteredListFile = QStringLiteral("Boardlift-changed-values.txt");

private:
    Outcome runSteps();
    bool oldFilesPresent();
    void copyErrorMessage(const QString& destinationFile);
    void reportAlteredValues();
    QString writeAlteredList() const;
    QDir folder() const;

    std::unique_ptr<engine::Database> m_ownDb;
    engine::Database& m_db;
    UpgradeProgress* m_progress;
    QList<AlteredValue> m_altered;
    QString m_backupFolderName; // where the old files went
};

} // namespace boardlift
