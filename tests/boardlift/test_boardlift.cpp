// The upgrade of an older data folder: what it copies for each old layout,
// when it refuses to start, what it moves out of the way, and how its window
// shows the run.
#include "OldFolder.h"

#include <boardlift/OldFilesBackup.h>
#include <boardlift/UpgradeProcedure.h>
#include <boardlift/UpgradeWindow.h>
#include <core/Clock.h>
#include <core/FileChecks.h>
#include <platform/PresenceLock.h>
#include <platform/ProgramFile.h>
#include <platform/ScreenDpi.h>
#include <setup/UpgradePreparation.h>
#include <support/AccessibilityTree.h>
#include <support/TableRows.h>
#include <ui/MessageBox.h>
#include <ui/WindowPlacement.h>

#include <QAccessible>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using boardlift::UpgradeProcedure;
using Outcome = UpgradeProcedure::Outcome;
using ui::MessageBoxScript;

namespace {

// Compared as a whole text, so a run that also showed a warning does not pass for one that had
// nothing else to say.
const QString kSuccess = QStringLiteral("The repair / update process completed successfully!");

QString inUseWarning(const QString& file)
{
    // The argument is the presence file with its extension, such as "InOut.net", not the table's
    // name. The lines are parted by \r, and the comparison is exact, double blanks included.
    return QStringLiteral("The file  \"%1\"  exists in your in/out folder.  This indicates someone "
                          "still has the Whereboard program running (possibly minimized).\r\rThe "
                          "upgrade cannot update any files if they are in use!  Please make sure "
                          "everyone has closed their in/out program!")
        .arg(file);
}

// On a server, where the store names the programs that hold a table: the
// table held by the test's helper on this computer.
QString heldWarning(const QString& table)
{
    // Both places are filled in one arg() call, so a percent sign in the computer's name cannot be
    // taken for a second placeholder.
    return QStringLiteral("The table  \"%1\"  is open in:  %2\r\rThe upgrade cannot update any "
                          "files if they are in use!  Please make sure everyone has closed "
                          "their in/out program!")
        .arg(table, QStringLiteral("engine_helper@") + QSysInfo::machineHostName());
}

QString copyError(const QString& file)
{
    // Takes the name of the table being written, not of the old file being read: a damaged
    // "InOut1.dat" is reported as an error with "InOut.dat".
    return QStringLiteral("An error occured while copying records to the \"%1\" table!\r\rPlease "
                          "report this error to support@example.com")
        .arg(file);
}

// Runs the whole upgrade on the folder without a window. Its messages go to the MessageBoxScript
// that the caller has set up beforehand, which is how the tests read them.
Outcome runUpgrade(const OldFolder& folder)
{
    UpgradeProcedure procedure(QDir(folder.path()));
    return procedure.run();
}

// A real program of the system with a table open, in another process.
class Holder
{
public:
    // Starts the helper with the data folder as its working directory and waits until it reports
    // that it is ready. The outcome is kept for ok(), because a QVERIFY in here would leave the
    // constructor but not the test that needs the table held.
    Holder(const QString& folder, const QString& table)
    {
        m_ok = testsupport::startAndWaitReady(
            m_process, testsupport::programPath(QStringLiteral("engine_helper")),
            {QStringLiteral("hold"), table}, folder);
    }
    ~Holder() { kill(); }
    bool ok() const { return m_ok; }
    // Ends the helper without giving it a chance to tidy up, which is what leaves a presence file
    // behind as a crash would. May be called twice: a test can kill the helper itself, and the
    // destructor then finds it not running and returns.
    void kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        // Waits for the process to be gone, so that the caller does not look at the folder while
        // the helper still counts as a live holder.
        m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
    bool m_ok = false;
};

} // namespace

// Qt Test runs each private slot as a test, once for every row that the slot of the same name
// ending in _data adds, with init() before and cleanup() after each run. Most tests build an
// OldFolder, run the upgrade in this process and compare three things: the outcome, the messages
// shown and the rows or files left behind. Where nothing may change, they compare the folder's
// fingerprint from before and after.
class TestBoardlift : public QObject
{
    Q_OBJECT

private slots:
    // Dates in the expected values rest on this day: the backup folder is named after 2026-12-14,
    // and the limit for old sign-out times, 60 days earlier, is 2026-10-15.
    void init() { core::Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(10, 0))); }
    // Runs after a failed test too, so a test that sets its own locale or clock need not restore
    // it and cannot upset the next one.
    void cleanup()
    {
        core::Clock::reset();
        QLocale::setDefault(QLocale::c());
    }

    // The old layouts are cut from one list of ten fields, so 7 ends with Return_Date, 8 adds
    // Cell_Phone, 9 SignOut and 10 EmailAddress. In the last row the file is InOut1.dat but the
    // table inside is still "InOut", since renaming a file does not rename the table it holds.
    void namesAndStatusForEachOldLayout_data()
    {
        QTest::addColumn<int>("fields");
        QTest::addColumn<QString>("inner");
        QTest::newRow("7 fields") << 7 << "InOut1";
        QTest::newRow("8 fields") << 8 << "InOut1";
        QTest::newRow("9 fields") << 9 << "InOut1";
        QTest::newRow("10 fields, prepared by renaming") << 10 << "InOut";
    }

    // Copies a board of two people from each layout and checks every field of the second. Fields
    // the old layout did not have must arrive empty, not fail the copy.
    void namesAndStatusForEachOldLayout()
    {
        QFETCH(int, fields);
        QFETCH(QString, inner);
        // A two-digit year in the short date format: dates must not pass
        // through it.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        OldFolder f;
        f.addNumberedPeople(3); // the new table's rows are replaced
        f.makeInOut1(fields,
                     {{"Anna Smith", "In", {}, {}},
                      {"Ben Chen", "Lunch", "2026-12-15", "2026-12-14 12:00:00"}},
                     inner);
        f.makeEventLog1();
        f.makeChoices1(12, 2);
        MessageBoxScript script;
        QCOMPARE(runUpgrade(f), Outcome::Completed);
        QCOMPARE(script.texts(), QStringList{kSuccess});

        const QList<QVariantMap> rows = testsupport::tableRows(core::TableName::InOut);
        // Two and not five: the three numbered people were in the new table before the run and
        // have been replaced.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).value("EmpName").toString(), QStringLiteral("Anna Smith"));
        QVERIFY(rows.at(0).value("Return_Date").isNull());
        const QVariantMap ben = rows.at(1);
        // No log-on name was given for this person, so the old table was filled with the name in
        // upper case.
        QCOMPARE(ben.value("Logon").toString(), QStringLiteral("BEN CHEN"));
        QCOMPARE(ben.value("Situation").toString(), QStringLiteral("Lunch"));
        QCOMPARE(ben.value("Back_At").toString(), QStringLiteral("9:00 AM"));
        QCOMPARE(ben.value("Job_Site").toString(), QStringLiteral("notes"));
        QCOMPARE(ben.value("AM_PM").toString(), QStringLiteral("Sales"));
        // Stored as the text "2026-12-15" and read back as a date with its century intact, though
        // the default locale writes years with two digits.
        QCOMPARE(ben.value("Return_Date").toDate(), QDate(2026, 12, 15));
        QCOMPARE(ben.value("Cell_Phone").toString(),
                 fields >= 8 ? QStringLiteral("555-0100") : QString());
        // An empty field turns into an invalid QDateTime, which equals a default-made one, so this
        // line serves both the layouts with a sign-out time and those without.
        QCOMPARE(ben.value("SignOut").toDateTime(),
                 fields >= 9 ? QDateTime(QDate(2026, 12, 14), QTime(12, 0)) : QDateTime());
        QCOMPARE(ben.value("EmailAddress").toString(),
                 fields >= 10 ? QStringLiteral("ben chen@example.com") : QString());
    }

    // Covers both sides of the limit of twelve events, 9 below it, 12 on it and 13 above it, each
    // with and without the CompanyName field.
    void signOutChoices_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("fields");
        for (int rows : {9, 12, 13})
            for (int fields : {2, 3})
                QTest::addRow("%d rows, %d fields", rows, fields) << rows << fields;
    }

    // The old events are taken over when there are at least twelve of them. With fewer, the
    // installed events stay and the user is told so.
    void signOutChoices()
    {
        QFETCH(int, rows);
        QFETCH(int, fields);
        OldFolder f;
        f.makeInOut1(7, {{"Anna Smith", "In", {}, {}}});
        f.makeEventLog1();
        f.makeChoices1(rows, fields);
        // Read before the run, as this is what the table must still hold when the old events are
        // too few.
        const QList<QVariantMap> installed = testsupport::tableRows(core::TableName::Choices);
        MessageBoxScript script;
        QCOMPARE(runUpgrade(f), Outcome::Completed);

        const QList<QVariantMap> now = testsupport::tableRows(core::TableName::Choices);
        // Of the row counts used here only 9 comes this way, which is why the expected message can
        // name that number. The notice is followed by the success message, making two.
        if (rows < 12) {
            QCOMPARE(script.shown().size(), 2);
            QCOMPARE(script.shown().first().kind, ui::MessageBox::Kind::Information);
            QVERIFY(script.texts().first().startsWith(
                "The \"Enterprise\" version will replace your previous 9 status titles"));
            QCOMPARE(now, installed);
            return;
        }
        QCOMPARE(script.texts(), QStringList{kSuccess});
        // A thirteenth old row would be an event the board cannot offer.
        QCOMPARE(now.size(), 12);
        for (int i = 0; i < 12; ++i) {
            QCOMPARE(now.at(i).value("EventNumber").toInt(), i + 1);
            QCOMPARE(now.at(i).value("EventName").toString(),
                     QStringLiteral("Old event %1").arg(i + 1));
            // The old table has a company name in all its rows, "Old Co 1" to "Old Co 12", but
            // only the one in the first row is carried over. With two fields there is none to
            // carry.
            const QString company = now.at(i).value("CompanyName").toString();
            QCOMPARE(company, fields == 3 && i == 0 ? QStringLiteral("Old Co 1") : QString());
        }
    }

    // A row count of -1 makes no old file at all, while 0 makes a file with an empty table. The
    // two must end differently.
    void plannedAbsences_data()
    {
        QTest::addColumn<int>("fields");
        QTest::addColumn<int>("rows");
        QTest::newRow("no PreCheck1.dat") << 9 << -1;
        QTest::newRow("empty") << 9 << 0;
        QTest::newRow("8 fields") << 8 << 2;
        QTest::newRow("9 fields") << 9 << 2;
    }

    // An absence is planned in the new table first. Without an old file it has to survive; with
    // one, even an empty one, the old rows take the place of what was there.
    void plannedAbsences()
    {
        QFETCH(int, fields);
        QFETCH(int, rows);
        OldFolder f;
        f.makeTypical();
        {
            // The inner block closes the table and the connection before the upgrade starts, so
            // that the test does not itself count as a program with PreCheck open.
            engine::Database db(f.path());
            engine::Table t(db, core::TableName::PreCheck);
            t.open();
            t.append();
            t.setValue(core::Field::EmpName, QStringLiteral("Already Planned"));
            t.setValue(core::Field::DepartDate, QDate(2027, 1, 4));
            t.post();
        }
        f.makePreCheck1(fields, rows);
        MessageBoxScript script;
        QCOMPARE(runUpgrade(f), Outcome::Completed);

        const QList<QVariantMap> now = testsupport::tableRows(core::TableName::PreCheck);
        if (rows < 0) {
            QCOMPARE(now.size(), 1);
            QCOMPARE(now.first().value("EmpName").toString(), QStringLiteral("Already Planned"));
            return;
        }
        // With 0 old rows this expects an empty table: the absence planned above has gone.
        QCOMPARE(now.size(), rows);
        for (int i = 0; i < rows; ++i) {
            const QVariantMap r = now.at(i);
            QCOMPARE(r.value("EmpName").toString(), QStringLiteral("Planner %1").arg(i));
            QCOMPARE(r.value("Logon").toString(), QStringLiteral("PLANNER%1").arg(i));
            QCOMPARE(r.value("Situation").toString(), QStringLiteral("Vacation"));
            // The old table holds times and dates as text, "09:00:00" for instance. These lines
            // check that they arrive as values that read back as a time or a date.
            QCOMPARE(r.value("Back_At").toTime(), QTime(9, 0));
            QCOMPARE(r.value("Return_Date").toDate(), QDate(2026, 12, 24));
            QCOMPARE(r.value("DepartDate").toDate(), QDate(2026, 12, 20));
            QCOMPARE(r.value("DepartTime").toTime(), QTime(17, 0));
            QCOMPARE(r.value("AM_PM").toString(), QStringLiteral("Sales"));
            QCOMPARE(r.value("Comment").toString(),
                     fields == 9 ? QStringLiteral("note %1").arg(i) : QString());
        }
    }

    // These three files are the ones the upgrade cannot do without. PreCheck1.dat is not among
    // them, as its absence is an ordinary case of the planned absences.
    void missingOldFileStopsBeforeAnyChange_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::newRow("InOut1") << "InOut1.dat";
        QTest::newRow("EventLog1") << "EventLog1.dat";
        QTest::newRow("Choices1") << "Choices1.dat";
    }

    // Takes one needed file out of an otherwise complete folder. The message must name that file,
    // and the fingerprint shows that the run stopped before it wrote or moved anything.
    void missingOldFileStopsBeforeAnyChange()
    {
        QFETCH(QString, missing);
        OldFolder f;
        f.makeTypical();
        QVERIFY(QFile::remove(f.filePath(missing)));
        // Taken after the removal, so that the missing file itself does not count as a change.
        const QByteArray before = f.fingerprint();
        MessageBoxScript script;
        QCOMPARE(runUpgrade(f), Outcome::OldFileMissing);
        QCOMPARE(script.texts(),
                 QStringList{QStringLiteral("Cannot locate your \"%1\" file!\r\rPlease make sure "
                                            "your repair program is run from within your "
                                            "Whereboard program folder!")
                                 .arg(missing)});
        QCOMPARE(f.fingerprint(), before);
    }

    // The last column shows the order of the copying. With Choices1 or InOut1 damaged the new
    // board is still empty, but with PreCheck1 damaged its 2 people have already arrived: events
    // first, then the board, then the planned absences.
    void unreadableOldTableIsItsCopyError_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("copiedBefore"); // InOut rows already replaced
        QTest::newRow("Choices1") << "Choices1.dat"
                                  << "Choices.dat" << 0;
        QTest::newRow("InOut1") << "InOut1.dat"
                                << "InOut.dat" << 0;
        QTest::newRow("PreCheck1") << "PreCheck1.dat"
                                   << "PreCheck.dat" << 2;
    }

    // Replaces one old file with bytes that are no SQLite database and expects the error of
    // exactly that copy step.
    void unreadableOldTableIsItsCopyError()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        QFETCH(int, copiedBefore);
        OldFolder f;
        f.makeTypical();
        // touch() empties an existing file before writing. PreCheck1.dat is not part of the
        // typical folder, so in that row it is created here.
        f.touch(file, QByteArray(4096, 'z'));
        MessageBoxScript script;
        QCOMPARE(runUpgrade(f), Outcome::CopyFailed);
        QCOMPARE(script.texts(), QStringList{copyError(message)});
        // Nothing is moved: the markers keep the other programs out.
        for (const QString& old : {"InOut1.dat", "EventLog1.dat", "Choices1.dat"})
            QVERIFY2(QFileInfo::exists(f.filePath(old)), qPrintable(old));
        // The damaged file is still listed among the old files in the folder, so it too has stayed
        // where it was.
        QVERIFY(boardlift::OldFilesBackup(QDir(f.path())).present().contains(file));
        QCOMPARE(testsupport::tableRows(core::TableName::InOut).size(), copiedBefore);
    }

    // Five fields end at Job_Site, so AM_PM and Return_Date are missing, and those belong to even
    // the smallest layout that is accepted.
    void oldTableWithoutAFieldItAlwaysReadsIsACopyError()
    {
        OldFolder f;
        f.makeTypical();
        // The file has to go first: makeInOut1 creates its table anew, which fails if the file
        // already holds one of that name.
        QFile::remove(f.filePath("InOut1.dat"));
        f.makeInOut1(5, {{"Anna Smith", "In", {}, {}}});
        // Two people in the new table against one in the old, so the count at the end tells
        // whether any replacing was begun and kept.
        f.addNumberedPeople(2);
        MessageBoxScript script;
        QCOMPARE(runUpgrade(f), Outcome::CopyFailed);
        QCOMPARE(script.texts(), QStringList{copyError("InOut.dat")});
        // A failed copy leaves its destination as it was.
        QCOMPARE(testsupport::tableRows(core::TableName::InOut).size(), 2);
    }

    // The first column names tables held by a running helper, the second those whose helper was
    // killed. A live holder stops the upgrade, a leftover mark does not, and the last row has both
    // at once.
    void presenceFiles_data()
    {
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<QStringList>("crashed");
        QTest::newRow("one held") << QStringList{"InOut"} << QStringList{};
        QTest::newRow("two held") << QStringList{"BackAt", "PreCheck"} << QStringList{};
        QTest::newRow("left by a killed program") << QStringList{} << QStringList{"InOut"};
        QTest::newRow("one held, one left") << QStringList{"Choices"} << QStringList{"InOut"};
    }

    // Runs the upgrade against marks of live and dead programs, on table files or on a server, and
    // checks the outcome, the warnings and their order.
    void presenceFiles()
    {
        QFETCH(QStringList, held);
        QFETCH(QStringList, crashed);
        OldFolder f;
        f.makeTypical();
        for (const QString& table : crashed) {
            Holder h(f.path(), table);
            QVERIFY(h.ok());
            h.kill();
            // A table file's presence file stays behind; on a server the mark
            // ends with the killed program's session.
            QCOMPARE(f.isHeld(table), !f.onServer());
        }
        // A Holder owns a QProcess, which can be neither copied nor moved, so the vector keeps
        // pointers. They live to the end of the test and keep the tables held during the run.
        std::vector<std::unique_ptr<Holder>> holders;
        for (const QString& table : held) {
            holders.push_back(std::make_unique<Holder>(f.path(), table));
            QVERIFY(holders.back()->ok());
        }
        // Taken once the helpers are up, as they add presence files to the folder themselves.
        const QByteArray before = f.fingerprint();
        MessageBoxScript script;
        const Outcome outcome = runUpgrade(f);
        // With nobody holding a table the run completes, and no presence file is left, neither the
        // dead helper's nor one of the upgrade's own.
        if (held.isEmpty()) {
            QCOMPARE(outcome, Outcome::Completed);
            QCOMPARE(script.texts(), QStringList{kSuccess});
            QCOMPARE(f.netFiles(), QStringList());
            return;
        }
        QCOMPARE(outcome, Outcome::InUse);
        QStringList expected;
        // In the order the files are looked at, whatever order they were made in;
        // on a server, in the order of the tables, naming who holds each.
        if (f.onServer()) {
            for (const engine::TableDef& table : core::Schema::tables())
                if (held.contains(table.name))
                    expected << heldWarning(table.name);
        } else {
            // Dropping the last four characters turns "BackAt.net" into the table name "BackAt".
            // Each table held gives a warning of its own, so two held tables mean two messages
            // before the run gives up.
            for (const QString& net : UpgradeProcedure::presenceFileNames())
                if (held.contains(net.chopped(4)))
                    expected << inUseWarning(net);
        }
        QCOMPARE(script.texts(), expected);
        for (const auto& shown : script.shown())
            QCOMPARE(shown.kind, ui::MessageBox::Kind::Warning);
        // Only the stale file is gone; the data and the old files are as they were.
        for (const QString& table : crashed)
            QVERIFY(!QFileInfo::exists(f.filePath(table + ".net")));
        // Where a helper was killed, its stale file has been cleared away, which alone changes the
        // fingerprint. The whole folder can be compared only without one.
        if (crashed.isEmpty())
            QCOMPARE(f.fingerprint(), before);
        QVERIFY(QFileInfo::exists(f.filePath("InOut1.dat")));
    }

    // Finds the old files by name without regard to case, moves them to the dated backup folder,
    // and leaves alone a file that merely ends in 1.
    void oldFilesLeaveTheFolderWhateverTheirCase()
    {
        OldFolder f;
        f.makeTypical();
        f.makePreCheck1(9, 1);
        // As an older installation left them, some in capitals; the old
        // programs are links without an extension, one of them dangling.
        f.touch("INOUT1.MMO");
        f.touch("Logonidx1.ind");
        f.touch("EVENTLOG1.ID");
        QVERIFY(QFile::link(f.filePath("Deskboard"), f.filePath("Deskboard1")));
        // The link points at nothing. QFileInfo::exists() follows links and says no for such a
        // one, so code that relied on it would leave this file behind.
        QVERIFY(QFile::link(f.filePath("gone-for-good"), f.filePath("WAKENOTE1.EXE")));
        f.touch("Notes1.txt"); // not the previous version's: stays
        MessageBoxScript script;
        QCOMPARE(runUpgrade(f), Outcome::Completed);
        QCOMPARE(script.texts(), QStringList{kSuccess});

        const QDir folder(f.path());
        // present() looks for old files still in the folder, so an empty list means that all of
        // them were moved.
        QCOMPARE(boardlift::OldFilesBackup(folder).present(), QStringList());
        QVERIFY(QFileInfo::exists(f.filePath("Notes1.txt")));
        const QDir backup(f.filePath("Boardlift-backup-2026-12-14"));
        for (const QString& moved : {"InOut1.dat", "EventLog1.dat", "Choices1.dat", "PreCheck1.dat",
                                     "INOUT1.MMO", "Logonidx1.ind", "EVENTLOG1.ID", "Deskboard1"})
            QVERIFY2(QFileInfo::exists(backup.filePath(moved)), qPrintable(moved));
        // Asked with isSymLink() and not with exists(), since the link still points at nothing
        // after the move.
        QVERIFY(QFileInfo(backup.filePath("WAKENOTE1.EXE")).isSymLink());
        // The old history is kept in the backup, not lost.
        QVERIFY(QFileInfo(backup.filePath("EventLog1.dat")).size() > 0);

        // Nothing stops the other programs any more.
        const struct
        {
            QList<core::FileCheck> order;
            QString program;
        } programs[] = {{core::FileCheckOrder::deskboard(), "Deskboard"},
                        {core::FileCheckOrder::selfboard(), "Selfboard"},
                        {core::FileCheckOrder::wakenote(), "Wakenote"}};
        // firstFailedCheck() gives back an empty optional when a program's checks all pass. Going
        // through all three programs matters, as each has its own order of checks.
        for (const auto& p : programs)
            QVERIFY2(!core::firstFailedCheck(folder, p.order, platform::programFileName(p.program)),
                     qPrintable(p.program));
    }

    // Selfboard gets its user as an argument, Wakenote through an environment variable, and
    // Deskboard needs none. Both names are the upper-case log-on names that the typical folder
    // gives its two people.
    void programsStartWithoutAMessageAfterTheUpgrade_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("logonName");
        QTest::newRow("Deskboard") << "Deskboard" << QStringList{} << "";
        QTest::newRow("Selfboard") << "Selfboard" << QStringList{"ANNA SMITH"} << "";
        // Signed out, so the reminder goes as far as its file tests.
        QTest::newRow("Wakenote") << "Wakenote" << QStringList{} << "BEN CHEN";
    }

    // Upgrades a folder and then starts the real program in it as a separate process. What it
    // prints to its error stream tells whether it met something to complain about.
    void programsStartWithoutAMessageAfterTheUpgrade()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(QString, logonName);
        OldFolder f;
        f.makeTypical();
        f.touch("INOUT1.MMO");
        {
            // The block ends the script that collects this process's messages before the program
            // is started; the program's own messages are read from its error stream.
            MessageBoxScript script;
            QCOMPARE(runUpgrade(f), Outcome::Completed);
        }
        QTemporaryDir config;
        // Starts from the system's environment and changes a few entries. The offscreen platform
        // needs no display, and the temporary configuration folder keeps the program away from the
        // settings of whoever runs the tests.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", config.path());
        env.insert("WHEREBOARD_UNATTENDED", "1");
        if (!logonName.isEmpty())
            env.insert("WHEREBOARD_LOGON_NAME", logonName);
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(f.path());
        p.start(testsupport::programPath(program), args);
        QVERIFY(p.waitForStarted(10000));
        // Up once it has the board open; a refusal would have ended it with a
        // message on its error stream.
        QTRY_VERIFY_WITH_TIMEOUT(
            f.isHeld(core::TableName::InOut) || p.state() == QProcess::NotRunning, 30000);
        // The result is not used on purpose. A program that is about to end gets two seconds to do
        // so and to say why; a healthy one is simply still running afterwards.
        p.waitForFinished(2000);
        const QString said = QString::fromUtf8(p.readAllStandardError());
        // Has to be read before terminate(), or a program stopped by the test would look like one
        // that gave up by itself.
        const bool running = p.state() == QProcess::Running;
        p.terminate();
        // A program that does not answer the polite request within 20 seconds is killed, so that
        // it cannot outlive the test.
        if (!p.waitForFinished(20000))
            p.kill();
        if (program == QLatin1String("Wakenote")) {
            // Past its file tests, the unattended reminder prints its
            // question, takes it as Cancel and ends; nothing else is said.
            QVERIFY2(said.count(QStringLiteral("message:")) == 1 &&
                         said.contains(QStringLiteral("message: OkCancel: You are currently "
                                                      "signed out as")),
                     qPrintable(said));
            QCOMPARE(p.exitCode(), 0);
            return;
        }
        QVERIFY2(!said.contains("message:"), qPrintable(said));
        QVERIFY2(running, qPrintable(said));
    }

    // The second backup gets "-2" after the date instead of mixing with or replacing the first, so
    // the files of both runs can still be found.
    void secondRunOnTheSameDayKeepsTheFirstBackup()
    {
        OldFolder f;
        f.makeTypical();
        {
            MessageBoxScript script;
            QCOMPARE(runUpgrade(f), Outcome::Completed);
        }
        // Works because the first run moved the old files away; making the old tables again would
        // fail if their files were still there.
        f.makeTypical();
        MessageBoxScript script;
        QCOMPARE(runUpgrade(f), Outcome::Completed);
        QVERIFY(QFileInfo::exists(f.filePath("Boardlift-backup-2026-12-14/InOut1.dat")));
        QVERIFY(QFileInfo::exists(f.filePath("Boardlift-backup-2026-12-14-2/InOut1.dat")));
    }

    // The copying itself goes well here, but an old file left in the folder keeps the other
    // programs out, so the run must not claim success.
    void markerThatCannotBeMovedIsAFailureNotASuccess()
    {
        OldFolder f;
        f.makeTypical();
        // A file where the backup folder should go: nothing can be moved.
        f.touch("Boardlift-backup-2026-12-14");
        MessageBoxScript script;
        QCOMPARE(runUpgrade(f), Outcome::OldFilesLeft);
        QCOMPARE(script.texts().size(), 1);
        QVERIFY(script.texts().first().startsWith(
            "The old file  \"InOut1.dat\"  could not be moved out of your in/out folder!"));
        QVERIFY(!script.texts().contains(kSuccess));
    }

    // The limit is the start of the day 60 days back, 2026-10-15 at 00:00. A time exactly on it is
    // kept, and 2026-10-14 at 10:00, the row of 61 days, is cleared.
    void staleSignOutTimesAreCleared_data()
    {
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<bool>("kept");
        QTest::newRow("59 days") << 59 << true;
        QTest::newRow("60 days, at midnight") << 60 << true;
        QTest::newRow("61 days") << 61 << false;
        QTest::newRow("3 years") << 3 * 365 << false;
    }

    // Puts one person with a sign-out time of the given age through a whole upgrade and reads the
    // stored time back.
    void staleSignOutTimesAreCleared()
    {
        QFETCH(int, daysAgo);
        QFETCH(bool, kept);
        OldFolder f;
        // Only the row of 60 days uses midnight, the earliest moment that is still kept; the
        // others use ten o'clock, the hour of the fixed clock.
        const QDateTime signOut(core::Clock::today().addDays(-daysAgo),
                                daysAgo == 60 ? QTime(0, 0) : QTime(10, 0));
        // Nine fields is the smallest layout that has SignOut at all. With fewer the time would be
        // lost in the old table, and the rows that expect it kept would fail.
        f.makeInOut1(
            9, {{"Anna Smith", "Vacation", "2026-12-20", signOut.toString("yyyy-MM-dd HH:mm:ss")}});
        f.makeEventLog1();
        f.makeChoices1(12, 2);
        MessageBoxScript script;
        QCOMPARE(runUpgrade(f), Outcome::Completed);
        const QVariant now = f.storedValue("Anna Smith", core::Field::SignOut);
        QCOMPARE(now.toDateTime(), kept ? signOut : QDateTime());
    }

    // Calls this one step directly, as a damaged board would stop a full run earlier. The table is
    // spoiled on the server or in its file, depending on where the folder keeps it.
    void failureWhileClearingSignOutTimesIsReported()
    {
        OldFolder f;
        if (f.onServer())
            QVERIFY(f.damageTable(core::TableName::InOut));
        else
            f.touch(core::Files::InOut, QByteArray(4096, 'z'));
        MessageBoxScript script;
        UpgradeProcedure procedure{QDir(f.path())};
        QVERIFY(!procedure.clearStaleSignOutTimes());
        QCOMPARE(script.texts().size(), 1);
        QVERIFY(script.texts().first().startsWith(
            "An error occured while clearing old sign-out times in the \"InOut.dat\" table!"));
    }

    // The dry run must report what a real one would do, without touching a file or showing a
    // message box.
    void dryRunChangesNothing()
    {
        OldFolder f;
        // Of the two sign-out times one lies before 2026-10-15 and one after it, which gives the
        // count of 1 in the last check.
        f.makeInOut1(9, {{"Anna Smith", "In", {}, "2026-01-01 08:00:00"},
                         {"Ben Chen", "In", {}, "2026-12-01 08:00:00"}});
        f.makeEventLog1();
        f.makeChoices1(13, 3);
        {
            // The helper is killed when the block ends and leaves its presence file. A real run
            // would clear that file away; the dry run may only mention it, or the fingerprints
            // would differ.
            Holder h(f.path(), "InOut");
            QVERIFY(h.ok());
        }
        const QByteArray before = f.fingerprint();
        MessageBoxScript script;
        const QStringList report = UpgradeProcedure(QDir(f.path())).dryRun();
        QCOMPARE(f.fingerprint(), before);
        QCOMPARE(script.texts(), QStringList());
        const QString all = report.join('\n');
        // A table file's presence file outlives a program that ended; a
        // server's mark does not.
        if (!f.onServer())
            QVERIFY2(all.contains("InOut.net was left by a program that ended"), qPrintable(all));
        QVERIFY2(all.contains("the first 12 of 13 events"), qPrintable(all));
        QVERIFY2(all.contains("InOut1.dat: 2 people"), qPrintable(all));
        QVERIFY2(all.contains("No PreCheck1.dat"), qPrintable(all));
        QVERIFY2(all.contains("Would move to Boardlift-backup-2026-12-14: InOut1.dat, "
                              "EventLog1.dat, Choices1.dat"),
                 qPrintable(all));
        QVERIFY2(all.contains("before 2026-10-15 that would be cleared: 1."), qPrintable(all));
    }

    // Log-on names of an old folder in small letters would leave those people
    // "not found" by the programs that look a user up by log-on name; values
    // too long for the new fields, or unreadable, are told row by row, in the
    // dry run before and at the end of the run itself.
    void oldValuesAreMendedOrToldRowByRow()
    {
        // Three people, each a different case: a log-on name in small letters, one with blanks
        // around it, and a row with three values that cannot be kept as they are.
        OldFolder f;
        // 36 characters, where the new field takes 25: what is kept is "Maximiliana
        // Featherstoneh". The old table can hold the full name because SQLite does not enforce the
        // length in VARCHAR(25).
        const QString longName = QStringLiteral("Maximiliana Featherstonehaugh-Smythe");
        f.makeInOut1(10, {{"Anna Smith", "In", {}, {}, "asmith"},
                          {"Ben Chen", "Lunch", "2026-12-15", {}, " bchen "},
                          {longName, "In", "31/31/2026", {}, "mfs", "555-0100 ext. 4417"}});
        f.makeEventLog1();
        f.makeChoices1(12, 3);
        // Rows are counted from 1, and the person is named in full as in the old table, even where
        // the name itself was cut. The lines follow the order of the fields. Log-on names that
        // were mended are not listed here; the dry run gives just their number.
        const QStringList expected{
            QStringLiteral("InOut1.dat, row 3 (%1): EmpName \"%1\" is longer than 25 "
                           "characters; kept as \"%2\"")
                .arg(longName, longName.left(25)),
            QStringLiteral("InOut1.dat, row 3 (%1): Return_Date \"31/31/2026\" is not a date; "
                           "left empty")
                .arg(longName),
            QStringLiteral("InOut1.dat, row 3 (%1): Cell_Phone \"555-0100 ext. 4417\" is longer "
                           "than 12 characters; kept as \"555-0100 ext\"")
                .arg(longName)};

        // The dry run goes first, on the same folder, so that its lines can be compared with those
        // of the real run that follows.
        const QByteArray before = f.fingerprint();
        const QStringList report = UpgradeProcedure(QDir(f.path())).dryRun();
        QCOMPARE(f.fingerprint(), before);
        const QString all = report.join('\n');
        QVERIFY2(all.contains("Log-on names that would be put in upper case, without blanks "
                              "around them: 3."),
                 qPrintable(all));
        QVERIFY2(all.contains("Values that would not fit the new tables and would be changed: 3."),
                 qPrintable(all));
        // The report holds the same lines as the warning later on, set in by two blanks.
        for (const QString& line : expected)
            QVERIFY2(report.contains("  " + line), qPrintable(all));

        MessageBoxScript script;
        QCOMPARE(runUpgrade(f), Outcome::Completed);
        // The warning comes first and the success message last: changed values do not make the run
        // a failure.
        QCOMPARE(script.texts().size(), 2);
        QCOMPARE(script.shown().first().kind, ui::MessageBox::Kind::Warning);
        const QString listFile =
            QStringLiteral("Boardlift-backup-2026-12-14/Boardlift-changed-values.txt");
        QCOMPARE(script.texts().first(),
                 QStringLiteral("Some values of the old tables did not fit the new tables and "
                                "were changed while copying:\r\r") +
                     expected.join('\r') +
                     QStringLiteral("\r\rThe full list is in \"%1\".").arg(listFile));
        QCOMPARE(script.texts().last(), kSuccess);
        QFile list(f.filePath(listFile));
        QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
        // The file has one line per value, ended by \n, where the message box parts them with \r.
        QCOMPARE(QString::fromUtf8(list.readAll()), expected.join('\n') + '\n');

        const QList<QVariantMap> rows = testsupport::tableRows(core::TableName::InOut);
        QStringList logons;
        for (const QVariantMap& row : rows)
            logons << row.value("Logon").toString();
        // " bchen " has lost its blanks as well as its small letters.
        QCOMPARE(logons, (QStringList{"ASMITH", "BCHEN", "MFS"}));
        QCOMPARE(rows.at(2).value("EmpName").toString(), longName.left(25));
        // A date that cannot be read becomes empty, not some other date, and the good date in the
        // row before is not affected.
        QVERIFY(rows.at(2).value("Return_Date").isNull());
        QCOMPARE(rows.at(1).value("Return_Date").toDate(), QDate(2026, 12, 15));
    }

    // A long list is counted in the message and kept whole beside the old files.
    void manyAlteredValuesAreCountedAndAllListed()
    {
        // Each of the 25 people has one value that does not fit, a phone number of 16 characters
        // such as "+44 20 7946 0001", so rows and changed values can be counted alike.
        OldFolder f;
        QList<OldFolder::OldPerson> people;
        for (int i = 1; i <= 25; ++i)
            people << OldFolder::OldPerson{
                QStringLiteral("Person %1").arg(i),
                "In",
                {},
                {},
                {},
                QStringLiteral("+44 20 7946 %1").arg(i, 4, 10, QLatin1Char('0'))};
        f.makeInOut1(10, people);
        f.makeEventLog1();
        f.makeChoices1(12, 3);
        MessageBoxScript script;
        QCOMPARE(runUpgrade(f), Outcome::Completed);
        const QStringList lines = script.texts().first().split('\r');
        // The last line shown in full is number 20. The first 12 characters of the number end with
        // a blank, which is kept.
        QVERIFY(lines.contains(QStringLiteral("InOut1.dat, row 20 (Person 20): Cell_Phone \"+44 "
                                              "20 7946 0020\" is longer than 12 characters; kept "
                                              "as \"+44 20 7946 \"")));
        QVERIFY(!script.texts().first().contains("row 21 "));
        // 25 changed values less the 20 shown.
        QVERIFY(lines.contains(QStringLiteral("... and 5 more.")));
        QFile list(f.filePath("Boardlift-backup-2026-12-14/Boardlift-changed-values.txt"));
        QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
        // The file ends with a newline, so without SkipEmptyParts there would be an empty 26th
        // entry.
        const QStringList listed =
            QString::fromUtf8(list.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(listed.size(), 25);
        QVERIFY(listed.last().startsWith("InOut1.dat, row 25 (Person 25): Cell_Phone"));
    }

    // A table linked from outside the folder is neither read nor written
    // through the link: the copy stops at its error and nothing is moved.
    void linkedTableIsACopyError_data()
    {
        QTest::addColumn<QString>("linked");
        QTest::newRow("old table") << "InOut1.dat";
        QTest::newRow("new table") << "InOut.dat";
    }

    // Moves a table to another folder, puts a link in its place and runs the upgrade. The file
    // behind the link has to come out byte for byte as it went in.
    void linkedTableIsACopyError()
    {
        QFETCH(QString, linked);
        OldFolder f;
        if (f.onServer() && linked == QLatin1String("InOut.dat"))
            QSKIP("a link in a new table file's place is a table file's matter; the server run "
                  "keeps the new tables on the server");
        f.makeTypical();
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath("victim.dat");
        QVERIFY(QFile::rename(f.filePath(linked), target));
        QVERIFY(QFile::link(target, f.filePath(linked)));
        // Read inside a lambda so that the file is closed again before the upgrade starts.
        const QByteArray before = [&] {
            QFile victim(target);
            return victim.open(QIODevice::ReadOnly) ? victim.readAll() : QByteArray();
        }();
        MessageBoxScript script;
        QCOMPARE(runUpgrade(f), Outcome::CopyFailed);
        QCOMPARE(script.texts(), QStringList{copyError("InOut.dat")});
        // The link itself must survive too: replacing it with a fresh file would leave the target
        // untouched and still be wrong.
        QVERIFY(QFileInfo(f.filePath(linked)).isSymLink());
        QVERIFY(QFileInfo::exists(f.filePath("InOut1.dat"))); // nothing moved
        QFile victim(target);
        QVERIFY(victim.open(QIODevice::ReadOnly));
        QCOMPARE(victim.readAll(), before);
        // Nothing new may stand beside the target either, such as a journal that SQLite would put
        // there if it wrote through the link.
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{"victim.dat"});
    }

    // The full round trip: a demo folder is prepared by setup, upgraded by Boardlift and compared
    // with what it held at the start. It runs on the real clock instead of the fixed one.
    void preparedFolderComesBackWhole()
    {
        core::Clock::reset();
        setup::SetupOptions demo;
        demo.demo = true;
        OldFolder f(demo);
        if (f.onServer())
            QSKIP("preparing an upgrade writes the old table files from the folder's own; a "
                  "folder whose tables are on a server has none to prepare");
        // Reads the four tables that have to come through unchanged. The history is among them
        // although Boardlift does not copy it, because preparing leaves it in place.
        const auto snapshot = [] {
            QList<QList<QVariantMap>> all;
            for (const QString& t : {core::TableName::InOut, core::TableName::Choices,
                                     core::TableName::PreCheck, core::TableName::EventLog})
                all << testsupport::tableRows(t);
            return all;
        };
        const auto before = snapshot();
        // Makes sure there is something to lose: two empty boards would also be equal at the end.
        // Index 0 is the board, index 2 the planned absences.
        QVERIFY(before.at(0).size() > 30 && before.at(2).size() > 0);

        const setup::SetupResult prepared = setup::prepareUpgrade(f.path());
        QVERIFY2(prepared.ok, qPrintable(prepared.message));
        // In between, the board is the fresh empty table, while the choices already hold the
        // twelve installed events.
        QCOMPARE(testsupport::tableRows(core::TableName::InOut).size(), 0);
        QCOMPARE(testsupport::tableRows(core::TableName::Choices).size(), 12);
        // Until the upgrade is done, the programs stay out.
        QCOMPARE(core::firstFailedCheck(QDir(f.path()), core::FileCheckOrder::deskboard(),
                                        platform::programFileName("Deskboard")),
                 std::optional(core::FileCheck::RepairMarkerInOut));

        MessageBoxScript script;
        QCOMPARE(runUpgrade(f), Outcome::Completed);
        // Compares all rows and fields, so a value cut short or a row out of order on the way
        // through the old files would show.
        QCOMPARE(snapshot(), before);
        QCOMPARE(boardlift::OldFilesBackup(QDir(f.path())).present(), QStringList());
    }

    // One row for each kind of refusal: a live presence mark, a file that already has an old name,
    // and a journal beside a table.
    void preparingRefusesAFolderInUse_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("a program has a table open") << "held";
        QTest::newRow("an earlier preparation") << "Choices1.dat";
        QTest::newRow("an unfinished write") << "PreCheck.dat-journal";
    }

    // A refusal must give a reason and leave the folder exactly as it was, with nothing renamed
    // halfway.
    void preparingRefusesAFolderInUse()
    {
        QFETCH(QString, obstacle);
        OldFolder f;
        if (f.onServer())
            QSKIP("preparing an upgrade writes the old table files from the folder's own; a "
                  "folder whose tables are on a server has none to prepare");
        std::unique_ptr<Holder> holder;
        if (obstacle == "held") {
            // BackAt is not among the tables that get renamed, yet holding it is enough: preparing
            // looks at the presence files of all tables.
            holder = std::make_unique<Holder>(f.path(), "BackAt");
            QVERIFY(holder->ok());
        } else {
            f.touch(obstacle);
        }
        // Taken with the obstacle in place, as the helper or the touched file has itself changed
        // the folder.
        const QByteArray before = f.fingerprint();
        const setup::SetupResult prepared = setup::prepareUpgrade(f.path());
        QVERIFY(!prepared.ok);
        QVERIFY(!prepared.message.isEmpty());
        QCOMPARE(f.fingerprint(), before);
    }

    // Starts the real program to check that the option reaches the dry run, that the report goes
    // to standard output and that the exit code is 0. The folder is passed as the working
    // directory.
    void dryRunFromTheCommandLine()
    {
        OldFolder f;
        f.makeTypical();
        const QByteArray before = f.fingerprint();
        QProcess p;
        p.setWorkingDirectory(f.path());
        p.start(testsupport::programPath("Boardlift"), {"--dry-run"});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(out.contains("InOut1.dat: 2 people would replace those of InOut.dat."),
                 qPrintable(out));
        QCOMPARE(f.fingerprint(), before);
    }

    // A screen reader finds a name and a role on every control of the window.
    void everyControlHasANameAndARole()
    {
        // Qt leaves accessibility switched off until an assistive program asks for it, so the test
        // switches it on before the window is made.
        QAccessible::setActive(true);
        OldFolder f;
        f.makeInOut1(10, {});
        f.makeEventLog1();
        f.makeChoices1(12, 3);
        engine::Database db;
        boardlift::UpgradeWindow w(db);
        ui::showCentred(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        testsupport::expectAllNamed(&w);
    }

    // Follows one run through the window: the ticks hidden before it, the first bar during it, and
    // the bars, the ticks and the exit code after it.
    void windowShowsTheRunAndCloses()
    {
        OldFolder f;
        QList<OldFolder::OldPerson> people;
        for (int i = 0; i < 500; ++i)
            people << OldFolder::OldPerson{QStringLiteral("Person %1").arg(i), "In", {}, {}};
        f.makeInOut1(10, people);
        f.makeEventLog1();
        f.makeChoices1(12, 3);
        engine::Database db;
        boardlift::UpgradeWindow w(db);
        QCOMPARE(w.windowTitle(), QStringLiteral("Whereboard  ENTERPRISE  Repair / Upgrade"));
        QCOMPARE(w.size(), QSize(646, 375));
        // Asks whether the tick would show if the window did. The window is not up yet, so
        // isVisible() would say no for a tick that was wrongly switched on as well.
        for (const char* tick : {"Image1", "Image3", "Image4"})
            QVERIFY(!w.findChild<QLabel*>(tick)->isVisibleTo(&w));
        ui::showCentred(&w);
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        auto* bar1 = w.findChild<QProgressBar*>("ProgressBar1");
        int seenMaximum = 0, halfway = -1;
        // Looks at the bar while the names are being copied, as its value at the end could also
        // come from one jump. With 500 people the middle is at 250.
        connect(&w, &boardlift::UpgradeWindow::nameProgress, this, [&](int done, int rows) {
            seenMaximum = bar1->maximum();
            if (done == rows / 2)
                halfway = bar1->value();
        });
        // Starts at -1 so that a signal that was never sent is not taken for exit code 0.
        int exitCode = -1;
        connect(&w, &boardlift::UpgradeWindow::finished, this, [&](int code) { exitCode = code; });
        MessageBoxScript script;
        // The run takes place inside the click, so everything can be checked right after it
        // without waiting.
        QTest::mouseClick(w.findChild<QToolButton*>("SpeedButton1"), Qt::LeftButton);
        QCOMPARE(script.texts(), QStringList{kSuccess});
        QCOMPARE(seenMaximum, 500);
        QCOMPARE(halfway, 250);
        QCOMPARE(bar1->value(), 500);
        QCOMPARE(w.findChild<QProgressBar*>("ProgressBar3")->value(), 8000);
        QCOMPARE(w.findChild<QProgressBar*>("ProgressBar4")->value(), 100);
        // The window has closed by now, and isVisibleTo() still tells which ticks were switched
        // on.
        for (const char* tick : {"Image1", "Image3", "Image4"})
            QVERIFY(w.findChild<QLabel*>(tick)->isVisibleTo(&w));
        QVERIFY(!w.isVisible());
        QCOMPARE(exitCode, 0);
    }

    // The larger size is a fixed pair and not a scaling: 120 is 1.25 times 96, but 646 times 1.25
    // would be about 807, not 770.
    void windowSizeFollowsTheScreen_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QSize>("size");
        QTest::newRow("96") << 96 << QSize(646, 375);
        QTest::newRow("120") << 120 << QSize(770, 475);
    }

    void windowSizeFollowsTheScreen()
    {
        QFETCH(int, dpi);
        QFETCH(QSize, size);
        // Must be set before the window is made, since the size is settled in its constructor.
        platform::setScreenDpiOverride(dpi);
        engine::Database db;
        boardlift::UpgradeWindow w(db);
        // Taken back before the comparison: a failing QCOMPARE returns at once and would leave the
        // override in force for later tests.
        platform::setScreenDpiOverride(std::nullopt);
        QCOMPARE(w.size(), size);
    }
};

// Makes the main function with a QApplication, which the window tests need. The .moc file has to
// be included after it because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(TestBoardlift)
#include "test_boardlift.moc"
