/*
 * Upgrades a data folder from its old tables, or reports what an upgrade would do. run() checks
 * that nobody holds the folder and that the old files are there, copies events, names and planned
 * absences, moves the old files away, clears old sign-out times and then tells what was altered; a
 * step that fails ends the run with its own outcome. The copies add to m_altered and the move sets
 * m_backupFolderName, so the final report depends on both having gone before. dryRun() passes the
 * rows through the same RowCarrier but inserts none.
 */
#include "UpgradeProcedure.h"

#include "OldFilesBackup.h"
#include "OldTable.h"
#include "RowCarrier.h"
#include "UpgradeProgress.h"

#include <core/Clock.h>
#include <core/FixedTexts.h>
#include <core/Schema.h>
#include <core/Statements.h>
#include <engine/Database.h>
#include <engine/EngineError.h>
#include <engine/FolderFile.h>
#include <engine/Query.h>
#include <engine/Store.h>
#include <engine/Transaction.h>
#include <engine/Values.h>
#include <ui/BusyCursor.h>
#include <ui/MessageBox.h>

#include <QFileInfo>
#include <QSaveFile>

#include <functional>
#include <vector>

namespace boardlift {

namespace {

namespace Field = core::Field;

const QString kChoicesOld = QStringLiteral("Choices1.dat");
const QString kPreCheckOld = QStringLiteral("PreCheck1.dat");

// The fields each copy always reads, and those it carries when present.
const QStringList kChoicesAlways{Field::EventName, Field::EventNumber};
// The copy and the dry run also pass this field as the first-row-only one, so the rows after the
// first get null for it.
const QStringList kChoicesWhenPresent{Field::CompanyName};
// RowCarrier throws when the old table lacks one of these, which makes the whole copy fail.
const QStringList kInOutAlways{Field::EmpName,  Field::Logon, Field::Situation,  Field::Back_At,
                               Field::Job_Site, Field::AM_PM, Field::Return_Date};
// A field the old table lacks is left out of the columns given to insert(), and the copy goes on
// without it.
const QStringList kInOutWhenPresent{Field::Cell_Phone, Field::SignOut, Field::EmailAddress};
const QStringList kPreCheckAlways{Field::EmpName,   Field::Logon,       Field::Situation,
                                  Field::Back_At,   Field::Return_Date, Field::DepartDate,
                                  Field::DepartTime};
const QStringList kPreCheckWhenPresent{Field::Comment, Field::AM_PM};

// Replaces every row of the destination with the old rows, in their order, as
// one write; tells `altered` what did not fit.
void copyRows(engine::Database& db, const QString& destTable, OldTable& old,
              const QStringList& always, const QStringList& whenPresent, int limit,
              const std::function<void(int)>& copied, QList<AlteredValue>& altered,
              const QString& firstRowOnly = {})
{
    const std::shared_ptr<engine::TableStore> dest = db.table(destTable);
    // Made before the transaction starts, so an old table with a missing field throws while the
    // destination still has its rows.
    RowCarrier carrier(old, {dest->tableName(), dest->fields()}, always, whenPresent, firstRowOnly);
    // Runs parallel to carrier.copies(): value k of a carried row goes into column k of this list,
    // whatever order the destination has its fields in.
    QVector<int> columns;
    for (const RowCarrier::FieldCopy& c : carrier.copies())
        columns << dest->fieldIndex(c.to.name);
    // Each way out below must give the user back once. The transaction lives inside the try block,
    // so it has ended before removeUser() is called, after a commit as well as after an exception.
    dest->addUser();
    try {
        // The write lock from the start: the copy never waits half-way.
        engine::Transaction write(db, {destTable});
        // Removed in the same transaction as the inserts, so an emptied table is not committed by
        // itself.
        dest->removeAll();
        int done = 0;
        old.forEachRow(
            [&](const QVector<QVariant>& row) {
                const QVariantList values = carrier.carry(row);
                dest->insert(columns, engine::Row(values.begin(), values.end()));
                ++done;
                // Copies without a progress display pass an empty function, and calling one would
                // throw.
                if (copied)
                    copied(done);
            },
            limit);
        write.commit();
    } catch (...) {
        dest->removeUser();
        throw;
    }
    dest->removeUser();
    // Reached only after the commit, so a copy that failed adds no altered values to the final
    // message.
    altered << carrier.altered();
}

QString signOutCutoff()
{
    // The cutoff is the midnight that begins the day kSignOutDays before today; a sign-out during
    // that day is not before it.
    const QDate day = core::Clock::today().addDays(-UpgradeProcedure::kSignOutDays);
    return day.toString(QLatin1String(engine::kDateFormat)) + QStringLiteral(" 00:00:00");
}

} // namespace

// The progress display may be null; each use of it in this class is tested first.
UpgradeProcedure::UpgradeProcedure(engine::Database& db, UpgradeProgress* progress)
    : m_db(db), m_progress(progress)
{
}

// The owned database has to be initialised before m_db, which is made from it.
UpgradeProcedure::UpgradeProcedure(const QDir& folder, UpgradeProgress* progress)
    : m_ownDb(std::make_unique<engine::Database>(folder.absolutePath())), m_db(*m_ownDb),
      m_progress(progress)
{
}

UpgradeProcedure::~UpgradeProcedure()
{
    // This runs for a database the caller passed in too, not just for one made from a folder.
    m_db.closeQuietly();
}

QDir UpgradeProcedure::folder() const
{
    return m_db.folder();
}

QStringList UpgradeProcedure::presenceFileNames()
{
    return {QStringLiteral("InOut.net"), QStringLiteral("BackAt.net"),
            QStringLiteral("EventLog.net"), QStringLiteral("Choices.net"),
            QStringLiteral("PreCheck.net")};
}

UpgradeProcedure::Outcome UpgradeProcedure::run()
{
    // runSteps() returns from many places, and closing here covers each of them. An exception
    // passes by the next line and leaves the closing to the destructor.
    const Outcome outcome = runSteps();
    // At any stop both tables are closed and the database let go.
    m_db.closeQuietly();
    return outcome;
}

UpgradeProcedure::Outcome UpgradeProcedure::runSteps()
{
    // Both checks come before the first copy, so a stop here leaves the rows of the new tables as
    // they were.
    if (warnOfHeldPresenceFiles())
        return Outcome::InUse;
    if (!oldFilesPresent())
        return Outcome::OldFileMissing;
    // A failed copy returns before the old files are moved, so the next run finds them again.
    // Since a copy replaces every row, a table already copied by the failed run is not doubled.
    if (!copyChoices() || !copyNames())
        return Outcome::CopyFailed;
    // The old planned absences are optional: without the file the copy is skipped and the current
    // table keeps its rows.
    if (QFileInfo::exists(folder().filePath(kPreCheckOld)) && !copyPlans())
        return Outcome::CopyFailed;
    {
        ui::BusyCursor hourglass;
        showProgramFilesProgress();
        m_db.disconnect();
        // The old table readers are locals of the copy steps and are gone by now. That matters on
        // Windows, where a file that is still open can often not be renamed.
        if (!moveOldFilesAway())
            return Outcome::OldFilesLeft;
    }
    // The names are copied and the old files moved by now, so a failure here gets an outcome of
    // its own instead of CopyFailed.
    if (!clearStaleSignOutTimes())
        return Outcome::TimeStampsFailed;
    reportAlteredValues();
    ui::MessageBox::information(
        QStringLiteral("The repair / update process completed successfully!"));
    return Outcome::Completed;
}

bool UpgradeProcedure::warnOfHeldPresenceFiles()
{
    bool inUse = false;
    // The loop does not stop at the first held file, so each one gets its own warning. Presence is
    // asked for by table name: chopped(4) turns "InOut.net" into "InOut".
    for (const QString& name : presenceFileNames()) {
        const QString path = folder().filePath(name);
        const QFileInfo info(path);
        // A link whose target is gone fails exists(), so isSymLink() is asked too and such an
        // entry is still handled.
        if (!info.exists() && !info.isSymLink())
            continue;
        // A file nobody holds was left by a program that crashed; only one a
        // running program holds means the folder is in use.
        if (m_db.presence().clearIfStale(name.chopped(4)))
            continue;
        inUse = true;
        ui::MessageBox::warning(
            QStringLiteral(
                "The file  \"%1\"  exists in your in/out folder.  This indicates someone "
                "still has the Whereboard program running (possibly minimized).\r\rThe "
                "upgrade cannot update any files if they are in use!  Please make sure "
                "everyone has closed their in/out program!")
                .arg(name));
    }
    // Where the store can name the programs that hold a table (a server
    // does), the warning says who to ask.
    for (const engine::TableDef& table : core::Schema::tables()) {
        // No names means there is nobody to tell of, and the table does not count as in use here.
        const QStringList holders = m_db.presence().holders(table.name);
        if (holders.isEmpty())
            continue;
        inUse = true;
        ui::MessageBox::warning(
            QStringLiteral("The table  \"%1\"  is open in:  %2\r\rThe upgrade cannot update any "
                           "files if they are in use!  Please make sure everyone has closed "
                           "their in/out program!")
                .arg(table.name, holders.join(QStringLiteral(", "))));
    }
    return inUse;
}

bool UpgradeProcedure::oldFilesPresent()
{
    // The old event log is demanded although no copy step reads it. PreCheck1.dat is not in the
    // list, because runSteps() can do without it. The first missing file ends the check, so the
    // user sees one message.
    for (const QString& name : {core::Files::InOutOld, core::Files::EventLogOld, kChoicesOld}) {
        if (QFileInfo::exists(folder().filePath(name)))
            continue;
        ui::MessageBox::warning(
            QStringLiteral("Cannot locate your \"%1\" file!\r\rPlease make sure your repair "
                           "program is run from within your Whereboard program folder!")
                .arg(name));
        return false;
    }
    return true;
}

void UpgradeProcedure::copyErrorMessage(const QString& destinationFile)
{
    ui::MessageBox::information(
        QStringLiteral("An error occured while copying records to the \"%1\" table!\r\rPlease "
                       "report this error to ")
            .arg(destinationFile) +
        core::FixedTexts::SupportEmail);
}

bool UpgradeProcedure::copyChoices()
{
    try {
        OldTable old(folder(), kChoicesOld);
        // An old file of nine events ends here: nothing is copied, the new table keeps its own
        // titles, and the result is true because this is no failure. With exactly kChoicesKept
        // rows or more, the first kChoicesKept replace the new ones.
        if (old.rowCount() < kChoicesKept) {
            ui::MessageBox::information(QStringLiteral(
                "The \"Enterprise\" version will replace your previous 9 status titles (Vacation, "
                "Lunch, etc.) with 12 new standard default titles or \"events\"!\r\rIf you had "
                "customized or modified your previous in/out events, be sure to click  TOOLS  and  "
                "EVENT TITLES in the \"receptionist\" program to customize the new ones!"));
            // Told after the message call has returned, and only on this path.
            if (m_progress)
                m_progress->messageAnswered();
            return true;
        }
        // More rows than the twelve events would give the board events it
        // cannot show.
        copyRows(m_db, core::TableName::Choices, old, kChoicesAlways, kChoicesWhenPresent,
                 kChoicesKept, {}, m_altered, Field::CompanyName);
        return true;
    } catch (const std::exception&) {
        copyErrorMessage(core::Files::Choices);
        return false;
    }
}

bool UpgradeProcedure::copyNames()
{
    try {
        // Whatever throws from here on, in opening, reading or writing, ends in the message below
        // and false, which stops the run.
        OldTable old(folder(), core::Files::InOutOld);
        // The total goes first, so that the counts sent by nameCopied(), starting at 1, have
        // something to be measured against.
        if (m_progress)
            m_progress->namesStarted(old.rowCount());
        copyRows(
            m_db, core::TableName::InOut, old, kInOutAlways, kInOutWhenPresent, -1,
            [this](int done) {
                if (m_progress)
                    m_progress->nameCopied(done);
            },
            m_altered);
        // Comes after copyRows() has committed, so the display does not say done for a copy that
        // was not kept.
        if (m_progress)
            m_progress->namesDone();
        return true;
    } catch (const std::exception&) {
        copyErrorMessage(core::Files::InOut);
        return false;
    }
}

bool UpgradeProcedure::copyPlans()
{
    try {
        OldTable old(folder(), kPreCheckOld);
        // The limit of -1 takes every row, and the empty function means no count is reported for
        // this table.
        copyRows(m_db, core::TableName::PreCheck, old, kPreCheckAlways, kPreCheckWhenPresent, -1,
                 {}, m_altered);
        return true;
    } catch (const std::exception&) {
        copyErrorMessage(core::Files::PreCheck);
        return false;
    }
}

void UpgradeProcedure::showProgramFilesProgress()
{
    // A display only: the programs are the ones placed in the folder.
    for (int step = 1; step <= kProgramFilesSteps; ++step)
        if (m_progress)
            m_progress->programFilesStep(step);
    if (m_progress)
        m_progress->programFilesDone();
}

bool UpgradeProcedure::moveOldFilesAway()
{
    OldFilesBackup backup(folder());
    // Asked before the move. Afterwards present() no longer finds the moved files, nothing
    // clashes, and the plain dated name would come back even if the files had gone into the "-2"
    // folder.
    m_backupFolderName = backup.backupFolderName(core::Clock::today());
    // The names it returns are not used: only a marker still at the top level stops the run, not
    // some other old file that stayed.
    backup.moveAll(core::Clock::today());
    const QStringList left = backup.markersLeft();
    if (!left.isEmpty()) {
        // Said instead of success: while the marker is there, every other
        // program keeps refusing to start.
        ui::MessageBox::warning(
            QStringLiteral("The old file  \"%1\"  could not be moved out of your in/out "
                           "folder!\r\rThe other Whereboard programs will not start while it is "
                           "there.  Please move it out of the folder by hand, or report this "
                           "error to ")
                .arg(left.first()) +
            core::FixedTexts::SupportEmail);
        return false;
    }
    if (m_progress)
        m_progress->oldFilesDone();
    return true;
}

// Said at the end, once the copy is kept: what did not fit, for whom, so it
// can be put right by hand. The message shows the first lines; the backup
// folder keeps every one.
void UpgradeProcedure::reportAlteredValues()
{
    if (m_altered.isEmpty())
        return;
    QStringList lines;
    for (int i = 0; i < m_altered.size() && i < kAlteredShown; ++i)
        lines << m_altered.at(i).line();
    // With five values more than kAlteredShown the message ends in "... and 5 more."
    if (m_altered.size() > kAlteredShown)
        lines << QStringLiteral("... and %1 more.").arg(m_altered.size() - kAlteredShown);
    QString text = QStringLiteral("Some values of the old tables did not fit the new tables and "
                                  "were changed while copying:\r\r") +
                   lines.join(QLatin1Char('\r'));
    // An empty name means the list could not be written, and the message then leaves this sentence
    // out instead of pointing to a file that is not there.
    if (const QString list = writeAlteredList(); !list.isEmpty())
        text += QStringLiteral("\r\rThe full list is in \"%1\".").arg(list);
    ui::MessageBox::warning(text);
}

// The full list, beside the old files it came from; the name relative to
// the data folder, or empty when it could not be written.
QString UpgradeProcedure::writeAlteredList() const
{
    // moveOldFilesAway() sets the name, so it is empty until that step has run.
    if (m_backupFolderName.isEmpty())
        return {};
    const QDir backup(folder().filePath(m_backupFolderName));
    try {
        // An EngineError about either the folder or the file name gives up the list, not the
        // report: the message is still shown.
        engine::FolderFile::refuseLink(folder(), m_backupFolderName);
        engine::FolderFile::refuseLink(backup, kAlteredListFile);
    } catch (const engine::EngineError&) {
        return {};
    }
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a half-written
    // list does not appear under this name.
    QSaveFile file(backup.filePath(kAlteredListFile));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return {};
    for (const AlteredValue& value : m_altered)
        file.write((value.line() + QLatin1Char('\n')).toUtf8());
    // The writes above are not tested one by one because commit() also returns false when an
    // earlier write failed.
    if (!file.commit())
        return {};
    return m_backupFolderName + QLatin1Char('/') + kAlteredListFile;
}

bool UpgradeProcedure::clearStaleSignOutTimes()
{
    ui::BusyCursor hourglass;
    try {
        engine::Query clear(m_db);
        clear.setStatement(core::statement::clearSignOutsBefore);
        clear.addParam(signOutCutoff());
        clear.execSql();
        // Inside the try block, so an error while letting go of the database is told as a failed
        // clearing too.
        m_db.disconnect();
        return true;
    } catch (const std::exception&) {
        // Closed before the message, so the database is not held while the message waits for an
        // answer.
        m_db.closeQuietly();
        ui::MessageBox::information(
            QStringLiteral("An error occured while clearing old sign-out times in the "
                           "\"InOut.dat\" table!\r\rThe names and status were copied.  Please "
                           "report this error to ") +
            core::FixedTexts::SupportEmail);
        return false;
    }
}

QStringList UpgradeProcedure::dryRun()
{
    QStringList report;
    // Collects every reason to stop before returning, where the real run ends its file check at
    // the first missing file.
    bool stops = false;
    for (const QString& name : presenceFileNames()) {
        const QString path = folder().filePath(name);
        if (!QFileInfo::exists(path))
            continue;
        // The real run calls clearIfStale() at this point, which removes a stale file; a dry run
        // has to ask only.
        if (m_db.presence().isHeldByAnyone(name.chopped(4))) {
            report << QStringLiteral("%1 is held by a running program: the upgrade would stop.")
                          .arg(name);
            stops = true;
        } else {
            report << QStringLiteral("%1 was left by a program that ended: it would be removed.")
                          .arg(name);
        }
    }
    for (const QString& name : {core::Files::InOutOld, core::Files::EventLogOld, kChoicesOld})
        if (!QFileInfo::exists(folder().filePath(name))) {
            report << QStringLiteral("%1 is missing: the upgrade would stop.").arg(name);
            stops = true;
        }
    // With a stopper found, the real run would copy and move nothing, so there is nothing more to
    // foretell.
    if (stops)
        return report;

    // What each copy would alter, found by carrying the rows without storing them.
    QList<AlteredValue> altered;
    // Added up over all the tables carried below.
    int logonsMended = 0;
    // Takes the destination's layout from the schema, so the new tables need not be opened. The
    // values carry() returns are dropped; what counts is the list of altered values and the number
    // of mended log-ons, both read after the pass.
    const auto carryAll = [&](OldTable& old, const engine::TableDef& dest,
                              const QStringList& always, const QStringList& whenPresent, int limit,
                              const QString& firstRowOnly = {}) {
        RowCarrier carrier(old, dest, always, whenPresent, firstRowOnly);
        old.forEachRow([&](const QVector<QVariant>& row) { carrier.carry(row); }, limit);
        altered << carrier.altered();
        logonsMended += carrier.logonsMended();
    };
    // A file that cannot be read gives one line in the report, and the files after it are still
    // described.
    const auto describe = [&](const QString& oldFile, const QString& newFile,
                              const std::function<QString(OldTable&)>& what) {
        try {
            OldTable old(folder(), oldFile);
            report << what(old);
        } catch (const std::exception& e) {
            report << QStringLiteral("%1 cannot be read (%2): the copy to %3 would fail and "
                                     "nothing would be moved.")
                          .arg(oldFile, QString::fromUtf8(e.what()), newFile);
        }
    };
    describe(kChoicesOld, core::Files::Choices, [&](OldTable& old) {
        const int rows = old.rowCount();
        // The same threshold as in copyChoices(), so fewer events carry nothing and add no altered
        // values to the report.
        if (rows >= kChoicesKept)
            carryAll(old, core::Schema::choices(), kChoicesAlways, kChoicesWhenPresent,
                     kChoicesKept, Field::CompanyName);
        if (rows < kChoicesKept)
            return QStringLiteral("%1: %2 events: %3 would keep its twelve standard events.")
                .arg(kChoicesOld)
                .arg(rows)
                .arg(core::Files::Choices);
        return QStringLiteral("%1: the first %2 of %3 events would replace those of %4%5.")
            .arg(kChoicesOld)
            .arg(kChoicesKept)
            .arg(rows)
            .arg(core::Files::Choices, old.hasField(Field::CompanyName)
                                           ? QStringLiteral(", with the company name")
                                           : QString());
    });
    // Stays 0 when the old table has no sign-out field or cannot be read.
    int cleared = 0;
    describe(core::Files::InOutOld, core::Files::InOut, [&](OldTable& old) {
        carryAll(old, core::Schema::inOut(), kInOutAlways, kInOutWhenPresent, -1);
        if (const int at = old.fieldIndex(Field::SignOut); at >= 0) {
            // The old value is converted through a date-and-time field, as carry() does for a
            // field of that type, because the old table may store it under another type.
            const engine::FieldDef signOut{Field::SignOut, engine::FieldType::DateTime, 0};
            const QString cutoff = signOutCutoff();
            old.forEachRow([&](const QVector<QVariant>& row) {
                const QVariant stored =
                    engine::toStored(signOut, engine::fromStored(old.fields().at(at), row.at(at)));
                // Compared as texts, which needs both to have the same layout with the largest
                // unit first. The isValid() test leaves out rows without a sign-out, whose empty
                // text would sort before the cutoff and be counted.
                if (stored.isValid() && stored.toString() < cutoff)
                    ++cleared;
            });
        }
        return QStringLiteral("%1: %2 people would replace those of %3.")
            .arg(core::Files::InOutOld)
            .arg(old.rowCount())
            .arg(core::Files::InOut);
    });
    // The same condition as in runSteps(), so the report speaks of this copy only when a run would
    // make it.
    if (QFileInfo::exists(folder().filePath(kPreCheckOld)))
        describe(kPreCheckOld, core::Files::PreCheck, [&](OldTable& old) {
            carryAll(old, core::Schema::preCheck(), kPreCheckAlways, kPreCheckWhenPresent, -1);
            return QStringLiteral("%1: %2 planned absences would replace those of %3.")
                .arg(kPreCheckOld)
                .arg(old.rowCount())
                .arg(core::Files::PreCheck);
        });
    else
        report << QStringLiteral("No %1: %2 would be left as it is.")
                      .arg(kPreCheckOld, core::Files::PreCheck);
    OldFilesBackup backup(folder());
    // Only works out the folder name and lists the files; neither call makes the folder.
    report << QStringLiteral("Would move to %1: %2.")
                  .arg(backup.backupFolderName(core::Clock::today()),
                       backup.present().join(QStringLiteral(", ")));
    report << QStringLiteral("Sign-out times before %1 that would be cleared: %2.")
                  .arg(signOutCutoff().left(10))
                  .arg(cleared);
    // Given a line of its own because carry() does not put a mended log-on among the altered
    // values.
    if (logonsMended > 0)
        report << QStringLiteral("Log-on names that would be put in upper case, without blanks "
                                 "around them: %1.")
                      .arg(logonsMended);
    if (!altered.isEmpty()) {
        report << QStringLiteral("Values that would not fit the new tables and would be "
                                 "changed: %1.")
                      .arg(altered.size());
        // Lists every value, without the kAlteredShown limit of the message after a real run.
        for (const AlteredValue& value : std::as_const(altered))
            report << QStringLiteral("  ") + value.line();
    }
    return report;
}

} // namespace boardlift
