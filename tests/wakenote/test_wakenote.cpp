/*
 * Exercises a log-on reminder that looks the user up in the InOut table and asks anyone who is not
 * In whether to check back in. Most tests fill a Board, start a Program in this process with a
 * MessageBoxScript answering and recording the message boxes, press a button, and then look at the
 * rows, the exit code and the presence files. Where nothing may be written, a fingerprint taken
 * after the set-up is compared with one taken at the end. The clock and the log-on name are shared
 * by the whole process, so they are set before each test and put back after it. The last tests
 * start the program as a separate process, which is steered through its environment and working
 * directory instead.
 */
#include <core/Clock.h>
#include <engine/Database.h>
#include <engine/Table.h>
#include <platform/LogonName.h>
#include <support/AccessibilityTree.h>
#include <support/DataFolderFixture.h>
#include <support/TableRows.h>
#include <ui/ApplicationTitle.h>
#include <ui/MessageBox.h>
#include <ui/WindowPlacement.h>
#include <wakenote/DataModule.h>
#include <wakenote/Program.h>
#include <wakenote/ReminderDialog.h>

#include <SQLiteCpp/Database.h>

#include <QAccessible>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <optional>

using testsupport::DataFolderFixture;
using ui::MessageBox;
using ui::MessageBoxScript;
using wakenote::Program;

namespace {

// The present time for code in this process. A test that moves the clock on by 30 seconds expects
// 9:00:30 in the stored rows.
const QDateTime kMonday9am(QDate(2026, 12, 14), QTime(9, 0));
// Stored as the sign-out time of every added person. It lies before the fixed present, so a
// check-in that failed to stamp the row would be noticed.
const QDateTime kFridayEvening(QDate(2026, 12, 11), QTime(17, 30));

// The message texts are compared whole, including the doubled blanks, the blank before "!" and the
// \r line breaks. A change to the wording in the program has to be made here too.
const QString kCannotFind = QStringLiteral(
    "The \"Reminder\" cannot find this individual's name !\r\rPlease make sure this employee has "
    "been added to the receptionist's program !");
const QString kRepairRunning = QStringLiteral(
    "It appears a repair / update procedure is currently running !.\r\rPlease manually check "
    "your current in/out status !");
// Shown first when EventLog.dat is missing, followed by the text of missingFileHint() as a second
// message.
const QString kCannotAccess = QStringLiteral(
    "The \"Reminder\"  is apparently not able to access all of Whereboard's program files "
    "!\r\rThis is usually caused by ...");
// Expected for a missing InOut.dat and for a damaged one alike.
const QString kOpenError = QStringLiteral(
    "Error opening  InOut.dat  database table\r\r1. Make sure the \"Wakenote.exe\" file is in the "
    "Whereboard folder\r2. Make sure users have full network permissions to all of the Whereboard "
    "files");
const QString kCommentsQuestion =
    QStringLiteral("Would you like to have your  \"Comments\"  cleared ?");

// Builds the second message for a missing table. The file name goes between the quotes, so
// "EventLog.dat" gives: 2. The "EventLog.dat"  file is missing from the program's folder.
QString missingFileHint(const QString& file)
{
    return QStringLiteral("1. Either the user does not have FULL network permissions to ALL of the "
                          "program's files.\r\r                OR\r\r2. The \"") +
           file +
           QStringLiteral("\"  file is missing from the program's folder.\r\rPlease make sure "
                          "everyone has FULL network permissions to ALL of the files in the "
                          "Whereboard folder !");
}

// A data folder with two people: Anna, who is In, and Ben, who went to lunch
// on Friday and left a note.
struct Board
{
    // As a member it is constructed before the constructor body runs, which already writes to
    // InOut through databases that are given no path.
    DataFolderFixture folder;

    Board()
    {
        // Log-on names are stored in upper case because the lookup raises the user's name to upper
        // case first: "blarsen" finds "BLARSEN".
        addPerson(QStringLiteral("Anna Smith"), QStringLiteral("ASMITH"), QStringLiteral("In"));
        addPerson(QStringLiteral("Ben Larsen"), QStringLiteral("BLARSEN"), QStringLiteral("Lunch"),
                  QStringLiteral("call my cell"));
    }

    // Adds one row to InOut. The default notes are a null value, which the program treats as
    // having no comments.
    void addPerson(const QString& name, const QString& logon, const QVariant& status,
                   const QVariant& notes = {})
    {
        // Database and table are locals with no explicit close, here and in the helpers below.
        // They end with the function, so the helper itself holds nothing open when a test counts
        // presence files.
        engine::Database db;
        engine::Table t(db, QStringLiteral("InOut"));
        t.open();
        t.append();
        t.setValue(QStringLiteral("EmpName"), name);
        t.setValue(QStringLiteral("Logon"), logon);
        t.setValue(QStringLiteral("Situation"), status);
        t.setValue(QStringLiteral("AM_PM"), QStringLiteral("Sales"));
        t.setValue(QStringLiteral("Job_Site"), notes);
        // Only the exact text "In" leaves the return fields empty. A null status reads as an empty
        // string and so gets a return time and date like any other absence.
        if (status.toString() != QLatin1String("In")) {
            t.setValue(QStringLiteral("Back_At"), QStringLiteral("1:30 PM"));
            t.setValue(QStringLiteral("Return_Date"), kFridayEvening.date());
        }
        t.setValue(QStringLiteral("SignOut"), kFridayEvening);
        t.post();
    }

    // Changes one field and leaves the others as they were. The log-on name must be given as it is
    // stored.
    void setField(const QString& logon, const QString& field, const QVariant& value)
    {
        engine::Database db;
        engine::Table t(db, QStringLiteral("InOut"));
        t.open();
        // A failed check leaves this function before edit(), so a wrong log-on name marks the test
        // as failed and changes no row.
        QVERIFY(t.locate(QStringLiteral("Logon"), logon));
        t.edit();
        t.setValue(field, value);
        t.post();
    }

    // Reads all fields of a person's row into a map keyed by field name. Without a matching row
    // the map is empty and each lookup in it gives a null value, so tests also compare a field
    // with a known text, not just with null.
    QVariantMap person(const QString& logon)
    {
        engine::Database db;
        engine::Table t(db, QStringLiteral("InOut"));
        t.open();
        QVariantMap row;
        if (t.locate(QStringLiteral("Logon"), logon))
            for (const auto& f : t.fields())
                row.insert(f.name, t.value(f.name));
        return row;
    }

    // Reads the table anew on each call, so it can also be used from a callback while the program
    // is in the middle of its work.
    QList<QVariantMap> history() { return testsupport::tableRows(QStringLiteral("EventLog")); }

    // The bytes of both tables: any write, even one that changes nothing
    // visible, shows here. On the server every row with the number of the
    // write that made it, which any write changes too.
    QByteArray fingerprint() const
    {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // On the server there are no table files to read, so the content is queried instead.
        if (folder.onServer()) {
            for (const char* name : {"InOut", "EventLog"}) {
                const QString table = QString::fromLatin1(name);
                // A test may have removed a table beforehand, and selecting from a table that does
                // not exist would fail.
                if (!folder.hasFile(table + QStringLiteral(".dat")))
                    continue;
                // xmin is PostgreSQL's number of the transaction that wrote the row version, so an
                // update to identical values still alters the hash. Sorting by the row's text
                // keeps the order in which the server happens to return rows out of the result.
                for (const QVariantList& row :
                     folder
                         .onTheServer(QStringLiteral("SELECT CAST(xmin AS text), CAST(t AS text) "
                                                     "FROM \"%1\" AS t ORDER BY 2")
                                          .arg(table))
                         .rows)
                    hash.addData(row.value(0).toString().toUtf8() + ' ' +
                                 row.value(1).toString().toUtf8() + '\n');
            }
            return hash.result();
        }
        for (const char* name : {"InOut.dat", "EventLog.dat"}) {
            QFile f(folder.filePath(QString::fromLatin1(name)));
            // A file that cannot be opened adds nothing, which lets the missing-table cases be
            // compared as well. A table file created empty would add nothing either, so
            // startUpFailures() checks for that separately.
            if (f.open(QIODevice::ReadOnly))
                hash.addData(f.readAll());
        }
        return hash.result();
    }

    // A table left open would leave its presence file behind.
    QStringList presenceFiles() const { return folder.netFiles(); }

    void touch(const QString& name) const
    {
        // Opening for writing creates an empty file and would empty an existing one, so this is
        // meant for marker files and not for the tables.
        QFile f(folder.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
};

// "Ok" clicked, found by its object name as a person's screen reader finds it.
void clickOk(QWidget* form)
{
    // click() runs the connected slots before it returns, the comments question included, so
    // callers can look at the stored rows on the next line. An answer to that question must
    // therefore be scripted beforehand.
    form->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
}

// The two-minute limit falls: its timer fires as it would when the time is up.
void timeLimitFalls(QWidget* form)
{
    auto* limit = form->findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(limit);
    // timeout is a private signal of QTimer that other classes cannot emit directly, so it is
    // invoked by name through the meta-object. Nobody has to wait the two minutes.
    QVERIFY(QMetaObject::invokeMethod(limit, "timeout"));
}

// Starts the real reminder in the folder for a log-on name and waits for it
// to end by itself; one that is still running after a minute is waiting for a
// person and is stopped. True when it ended by itself.
bool runReminder(QProcess& p, const QString& folder, const QString& logonName, bool unattended)
{
    // Starts from this process's own environment so that the child keeps its search paths. The
    // log-on override set in init() lives in this process's memory and does not reach the child,
    // hence the variable.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WHEREBOARD_LOGON_NAME"), logonName);
    if (unattended)
        env.insert(QStringLiteral("WHEREBOARD_UNATTENDED"), QStringLiteral("1"));
    // The offscreen platform lets the program create its windows on a machine without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    // The data folder is handed over as the working directory; the program gets no arguments.
    p.setWorkingDirectory(folder);
    p.start(testsupport::programPath(QStringLiteral("Wakenote")), {});
    // The result is also false when the program could not be started at all.
    if (!p.waitForStarted())
        return false;
    // 60000 ms is half of the reminder's own limit of 120000 ms. A program that was waiting at its
    // question is therefore still running here and cannot pass as having ended by itself.
    const bool ended = p.waitForFinished(60000);
    if (!ended) {
        p.kill();
        // Waits for the killed process to be gone, so that the QProcess is not destroyed while its
        // program still runs.
        p.waitForFinished();
    }
    return ended;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the test of
// the same name, which then runs once per row, with init() and cleanup() around each of those
// runs.
class TestWakenote : public QObject
{
    Q_OBJECT

private slots:
    // The usual user is Ben, who is out and has a note. A test that needs somebody else sets the
    // name again after this.
    void init()
    {
        core::Clock::setFixed(kMonday9am);
        platform::setLogonNameOverride(QStringLiteral("blarsen"));
    }

    void cleanup()
    {
        platform::setLogonNameOverride(std::nullopt);
        core::Clock::reset();
        // failedStatusWriteEndsThroughErrorHandler() lowers this to 100 ms. It is put back here
        // and not in that test, because a failed check leaves a test function early while
        // cleanup() still runs.
        engine::Database::setDefaultBusyTimeoutMs(5000);
    }

    // A screen reader finds a name and a role on every control of the reminder.
    void everyControlHasANameAndARole()
    {
        // No screen reader is attached during a test run, so accessibility is switched on by hand.
        QAccessible::setActive(true);
        Board b;
        MessageBoxScript script;
        Program program;
        QVERIFY(program.start());
        QVERIFY(QTest::qWaitForWindowExposed(program.mainWindow()));
        testsupport::expectAllNamed(program.mainWindow());
    }

    // Whoever is In hears nothing; the lookup comes before the file tests, so
    // a repair under way does not change that.
    void silentEndForPersonWhoIsIn_data()
    {
        // status is written into Ben's row. marker names an empty file to create, or is empty for
        // no repair under way.
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("marker");
        QTest::newRow("In") << "In"
                            << "";
        QTest::newRow("IN") << "IN"
                            << "";
        QTest::newRow("mixed case") << "iN"
                                    << "";
        QTest::newRow("repair marker EventLog1.dat") << "In"
                                                     << "EventLog1.dat";
        QTest::newRow("repair marker InOut1.dat") << "in"
                                                  << "InOut1.dat";
    }

    void silentEndForPersonWhoIsIn()
    {
        QFETCH(QString, status);
        QFETCH(QString, marker);
        Board b;
        // Only the status changes. Ben's row keeps its return time of 1:30 PM and its return date,
        // so the silent end must depend on the status alone.
        b.setField(QStringLiteral("BLARSEN"), QStringLiteral("Situation"), status);
        if (!marker.isEmpty())
            b.touch(marker);
        // Taken after the set-up has written, so that only the program's own writes could make a
        // difference.
        const QByteArray before = b.fingerprint();

        MessageBoxScript script;
        Program program;
        // start() returns false both for a silent end and for a failure. The exit code tells them
        // apart: 0 here, 1 in startUpFailures().
        QVERIFY(!program.start());
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(script.shown().isEmpty());
        QVERIFY(!program.mainWindow()->isVisible());
        QCOMPARE(b.fingerprint(), before);
        QCOMPARE(b.presenceFiles(), QStringList());
    }

    // Each start-up failure shows its messages, in order, ends the program
    // with nothing written and never shows the window.
    void startUpFailures_data()
    {
        // touchFile is created and removeFile is taken away before the start. A suffix after a
        // colon, as in "InOut.dat:garbage", asks for damage instead of removal.
        QTest::addColumn<QString>("logonName");
        QTest::addColumn<QString>("touchFile");
        QTest::addColumn<QString>("removeFile");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("unknown name") << "nobody"
                                      << ""
                                      << "" << QStringList{kCannotFind};
        // The last letter differs from "blarsen", so a lookup that accepted a near or partial
        // match would fail here.
        QTest::newRow("stored name differs in a letter") << "blarsem"
                                                         << ""
                                                         << "" << QStringList{kCannotFind};
        QTest::newRow("no name at all") << ""
                                        << ""
                                        << "" << QStringList{kCannotFind};
        // The same marker file leaves a person who is In undisturbed in
        // silentEndForPersonWhoIsIn(). Ben is out, so his start gets as far as the file tests.
        QTest::newRow("repair under way, EventLog1.dat") << "blarsen"
                                                         << "EventLog1.dat"
                                                         << "" << QStringList{kRepairRunning};
        QTest::newRow("repair under way, InOut1.dat") << "blarsen"
                                                      << "InOut1.dat"
                                                      << "" << QStringList{kRepairRunning};
        QTest::newRow("EventLog.dat missing")
            << "blarsen"
            << ""
            << "EventLog.dat"
            << QStringList{kCannotAccess, missingFileHint(QStringLiteral("EventLog.dat"))};
        QTest::newRow("InOut.dat missing") << "blarsen"
                                           << ""
                                           << "InOut.dat" << QStringList{kOpenError};
        QTest::newRow("InOut.dat damaged") << "blarsen"
                                           << ""
                                           << "InOut.dat:garbage" << QStringList{kOpenError};
    }

    void startUpFailures()
    {
        QFETCH(QString, logonName);
        QFETCH(QString, touchFile);
        QFETCH(QString, removeFile);
        QFETCH(QStringList, messages);
        Board b;
        platform::setLogonNameOverride(logonName);
        if (!touchFile.isEmpty())
            b.touch(touchFile);
        if (!removeFile.isEmpty()) {
            // "InOut.dat:garbage" splits into two parts. damageTable() is given the bare table
            // name, so the last four characters are cut off and "InOut.dat" becomes "InOut";
            // removeFile() is given the whole file name.
            const QStringList parts = removeFile.split(QLatin1Char(':'));
            if (parts.size() > 1)
                QVERIFY(b.folder.damageTable(parts.first().chopped(4)));
            else
                QVERIFY(b.folder.removeFile(parts.first()));
        }
        // Taken after the damage or removal, which therefore does not count as a change made by
        // the program.
        const QByteArray before = b.fingerprint();

        MessageBoxScript script;
        Program program;
        QVERIFY(!program.start());
        QCOMPARE(program.exitCode(), 1);
        // Compares number, order and wording together, so an extra message fails the test as well.
        QCOMPARE(script.texts(), messages);
        for (const auto& shown : script.shown()) {
            QCOMPARE(shown.kind, MessageBox::Kind::Information);
            QCOMPARE(shown.caption, QStringLiteral("Whereboard  \"Reminder\""));
        }
        // Some failures may come before a window exists, so a null window is accepted as well as a
        // hidden one.
        QVERIFY(!program.mainWindow() || !program.mainWindow()->isVisible());
        QCOMPARE(b.fingerprint(), before);
        QCOMPARE(b.presenceFiles(), QStringList());
        // A missing table is never made by the reminder.
        if (removeFile == QLatin1String("InOut.dat"))
            QVERIFY(!b.folder.hasFile(QStringLiteral("InOut.dat")));
    }

    // Anyone not In is asked, an empty status included; the log-on name is
    // matched in upper case, without surrounding blanks, up to 24 characters.
    void lookupBeforeAsking_data()
    {
        // shownStatus is compared only when asked is true. The rows that end with a message leave
        // it empty.
        QTest::addColumn<QString>("logonName");
        QTest::addColumn<QString>("storedLogon");
        QTest::addColumn<QVariant>("status");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("shownStatus");
        // Exactly 24 characters, the longest name that is still looked up. One more letter makes
        // the name that is too long.
        const QString name24 = QStringLiteral("averyveryverylongname024");
        const QString name25 = name24 + QLatin1Char('x');
        QTest::newRow("lower-case name") << "blarsen"
                                         << "BLARSEN" << QVariant("Lunch") << true << "LUNCH";
        QTest::newRow("surrounding blanks") << "  carl "
                                            << "CARL" << QVariant("Vacation") << true << "VACATION";
        // An empty status and a null one must behave alike: the person is asked, and the label
        // stays empty.
        QTest::newRow("empty status") << "carl"
                                      << "CARL" << QVariant(QString()) << true << "";
        QTest::newRow("null status") << "carl"
                                     << "CARL" << QVariant() << true << "";
        // Only the user's name is raised to upper case. "CARL" is then compared with the stored
        // "carl" and does not match.
        QTest::newRow("stored in lower case") << "carl"
                                              << "carl" << QVariant("Lunch") << false << "";
        QTest::newRow("24 characters")
            << name24 << name24.toUpper() << QVariant("Lunch") << true << "LUNCH";
        // The full name of 25 characters is stored, so the row would be found if the length were
        // not limited.
        QTest::newRow("25 characters is too long")
            << name25 << name25.toUpper() << QVariant("Lunch") << false << "";
        // A name that is too long counts as no name, and no name must not match a person whose
        // log-on field is empty. Otherwise the user would be checked in as somebody else.
        QTest::newRow("no name read, a row without a log-on name")
            << name25 << "" << QVariant("Lunch") << false << "";
    }

    void lookupBeforeAsking()
    {
        QFETCH(QString, logonName);
        QFETCH(QString, storedLogon);
        QFETCH(QVariant, status);
        QFETCH(bool, asked);
        QFETCH(QString, shownStatus);
        Board b;
        b.addPerson(QStringLiteral("Carl Nobody"), storedLogon, status);
        platform::setLogonNameOverride(logonName);

        MessageBoxScript script;
        Program program;
        QCOMPARE(program.start(), asked);
        if (!asked) {
            QCOMPARE(script.texts(), QStringList{kCannotFind});
            return;
        }
        QVERIFY(script.shown().isEmpty());
        auto* form = program.mainWindow();
        // The label shows the stored status in upper case: "Lunch" becomes "LUNCH".
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("Label2"))->text(), shownStatus);
        auto* timer = form->findChild<QTimer*>(QStringLiteral("Timer1"));
        QVERIFY(timer->isActive());
        // The limit of two minutes in milliseconds, running as soon as start() has returned.
        QCOMPARE(timer->interval(), 120000);
        // In the first data row two people share the log-on name BLARSEN, both at lunch. The
        // checks hold whichever of them is found, so the display name only has to be filled.
        QVERIFY(!program.dataModule()->displayName.isEmpty());
    }

    // "Ok": one history row "In" under the display name, then one write of
    // the row; the comments question only when there are comments.
    void okChecksTheUserIn_data()
    {
        QTest::addColumn<QVariant>("notes");
        QTest::addColumn<int>("answer"); // -1 no question, 0 No, 1 Yes
        QTest::addColumn<QVariant>("notesAfter");
        QTest::newRow("comments kept") << QVariant("call my cell") << 0 << QVariant("call my cell");
        QTest::newRow("comments cleared") << QVariant("call my cell") << 1 << QVariant();
        QTest::newRow("no comments, no question") << QVariant() << -1 << QVariant();
        // Empty comments raise no question, yet the field must read back as null afterwards and
        // not as an empty string.
        QTest::newRow("empty comments count as none") << QVariant("") << -1 << QVariant();
    }

    void okChecksTheUserIn()
    {
        QFETCH(QVariant, notes);
        QFETCH(int, answer);
        QFETCH(QVariant, notesAfter);
        Board b;
        b.setField(QStringLiteral("BLARSEN"), QStringLiteral("Job_Site"), notes);

        MessageBoxScript script;
        // The answer is queued before the click because the question is put and answered inside
        // it. With -1 nothing is queued.
        if (answer == 1)
            script.expectYes();
        else if (answer == 0)
            script.expectNo();
        // The question is put before anything is stored.
        int historyWhenAsked = -1;
        // Runs while the question is on show and counts the history rows at that moment. The
        // starting value of -1 would remain if the question never came, so it cannot be mistaken
        // for an empty history.
        script.setOnShown(
            [&](const MessageBoxScript::Shown&) { historyWhenAsked = b.history().size(); });
        Program program;
        QVERIFY(program.start());
        // Moves the time between start and click, so the stored times prove that they were taken
        // at the click and not at the start.
        core::Clock::advance(30);
        clickOk(program.mainWindow());

        // Catches an answer that was queued for a question that never came.
        QVERIFY(script.allAnswersUsed());
        QCOMPARE(script.texts(), answer < 0 ? QStringList() : QStringList{kCommentsQuestion});
        if (answer >= 0)
            QCOMPARE(historyWhenAsked, 0);
        const QDateTime now = kMonday9am.addSecs(30);
        const QVariantMap row = b.person(QStringLiteral("BLARSEN"));
        QCOMPARE(row["Situation"].toString(), QStringLiteral("In"));
        QVERIFY(row["Back_At"].isNull());
        QVERIFY(row["Return_Date"].isNull());
        QCOMPARE(row["SignOut"].toDateTime(), now);
        // A null value also reads as an empty text, so comparing the text alone could not tell
        // cleared comments from empty ones.
        QCOMPARE(row["Job_Site"].isNull(), notesAfter.isNull());
        QCOMPARE(row["Job_Site"].toString(), notesAfter.toString());
        QCOMPARE(row["EmpName"].toString(), QStringLiteral("Ben Larsen"));

        const auto history = b.history();
        QCOMPARE(history.size(), 1);
        // The history's Logon field holds the display name, not the log-on name "BLARSEN".
        QCOMPARE(history[0]["Logon"].toString(), QStringLiteral("Ben Larsen"));
        QCOMPARE(history[0]["Situation"].toString(), QStringLiteral("In"));
        QCOMPARE(history[0]["Time_Out"].toDateTime(), now);
        // Taken over from the person's row, where addPerson() put "Sales".
        QCOMPARE(history[0]["AM_PM"].toString(), QStringLiteral("Sales"));
        // The fields that a check-in leaves unset. The field's name is passed along as the failure
        // text, since all three share one check.
        for (const char* unset : {"Time_In", "Job_Site", "Duration"})
            QVERIFY2(history[0][QString::fromLatin1(unset)].isNull(), unset);

        QVERIFY(program.dataModule()->end.isRequested());
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(!program.mainWindow()->isVisible());
        QCOMPARE(b.presenceFiles(), QStringList());
    }

    // A person without a display name gets no history row (the guard), but is
    // still checked In.
    void namelessHistoryRowIsDropped()
    {
        Board b;
        b.setField(QStringLiteral("BLARSEN"), QStringLiteral("EmpName"), QString());
        // Without comments no question comes up, so the script needs no answer.
        b.setField(QStringLiteral("BLARSEN"), QStringLiteral("Job_Site"), QVariant());
        MessageBoxScript script;
        Program program;
        QVERIFY(program.start());
        clickOk(program.mainWindow());
        QVERIFY(script.shown().isEmpty());
        QVERIFY(b.history().isEmpty());
        QCOMPARE(b.person(QStringLiteral("BLARSEN"))["Situation"].toString(), QStringLiteral("In"));
    }

    // Every way of leaving the question except "Ok" leaves the tables as they
    // were and ends the program.
    void leavingWithoutOkWritesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("time limit") << "Timer1";
        QTest::newRow("end of session") << "session";
        QTest::newRow("window closed") << "close";
    }

    void leavingWithoutOkWritesNothing()
    {
        QFETCH(QString, how);
        Board b;
        const QByteArray before = b.fingerprint();
        MessageBoxScript script;
        Program program;
        QVERIFY(program.start());
        auto* form = program.mainWindow();
        // The window is put on the screen first, so that finding it hidden at the end means
        // something.
        ui::showCentred(form);
        if (how == QLatin1String("Cancel"))
            form->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        else if (how == QLatin1String("Timer1"))
            timeLimitFalls(form);
        else if (how == QLatin1String("session"))
            form->sessionEnding();
        else
            form->close();

        QVERIFY(program.dataModule()->end.isRequested());
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(!form->isVisible());
        QVERIFY(script.shown().isEmpty());
        QCOMPARE(b.fingerprint(), before);
        QCOMPARE(b.presenceFiles(), QStringList());
    }

    // The limit falls while the comments question is open: the question is
    // withdrawn, which reads as unanswered; "Ok" said back In, so the return
    // completes with the comments kept, history row and status row together.
    void timeLimitWithdrawsTheCommentsQuestion()
    {
        Board b;
        MessageBoxScript script;
        Program program;
        QVERIFY(program.start());
        auto* form = program.mainWindow();
        // The limit falls inside the click on "Ok", while the question is still open. No answer is
        // queued, so the withdrawal is what ends the question.
        script.setOnShown([&](const MessageBoxScript::Shown&) { timeLimitFalls(form); });
        clickOk(form);

        QCOMPARE(script.shown().size(), 1);
        QVERIFY(script.shown().first().withdrawn);
        const QVariantMap row = b.person(QStringLiteral("BLARSEN"));
        QCOMPARE(row["Situation"].toString(), QStringLiteral("In"));
        QVERIFY(row["Back_At"].isNull());
        // An unanswered question must not count as a Yes, which would have cleared the note.
        QCOMPARE(row["Job_Site"].toString(), QStringLiteral("call my cell"));
        QCOMPARE(b.history().size(), 1);
        QCOMPARE(b.history().last()["Situation"].toString(), QStringLiteral("In"));
        QVERIFY(program.dataModule()->end.isRequested());
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(b.presenceFiles(), QStringList());
    }

    // The row went away while the window waited: "Ok" writes nothing at all.
    void okAfterRowDeletedWritesNothing()
    {
        Board b;
        MessageBoxScript script;
        Program program;
        QVERIFY(program.start());
        {
            // Plays the part of another program with its own database and table. The block ends
            // them before the fingerprint is taken and before "Ok" is clicked.
            engine::Database receptionist;
            engine::Table t(receptionist, QStringLiteral("InOut"));
            t.open();
            QVERIFY(t.locate(QStringLiteral("Logon"), QStringLiteral("BLARSEN")));
            t.remove();
        }
        const QByteArray before = b.fingerprint();
        clickOk(program.mainWindow());
        QVERIFY(script.shown().isEmpty());
        QCOMPARE(b.fingerprint(), before);
        QVERIFY(b.history().isEmpty());
        // A vanished row is an ordinary end and not a failure, so the exit code stays 0 and no
        // message appears.
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(b.presenceFiles(), QStringList());
    }

    // The status row cannot be written (another program holds InOut): the
    // error handler shows the engine's text and ends; no history row either.
    void failedStatusWriteEndsThroughErrorHandler()
    {
        Board b;
        b.setField(QStringLiteral("BLARSEN"), QStringLiteral("Job_Site"), QVariant());
        // Lets the blocked write give up after a tenth of a second instead of five seconds. It is
        // set before the program is started.
        engine::Database::setDefaultBusyTimeoutMs(100);
        MessageBoxScript script;
        Program program;
        // The start has to succeed before the table is held, so that the write made by "Ok" is
        // what fails.
        QVERIFY(program.start());
        {
            // Another program writing: on the server, its write's hold.
            std::optional<testsupport::ServerTableLock> writing;
            std::optional<SQLite::Database> other;
            if (b.folder.onServer()) {
                writing.emplace(b.folder.server(), QStringLiteral("InOut"),
                                testsupport::ServerTableLock::Mode::Writing);
            } else {
                other.emplace(b.folder.filePath(QStringLiteral("InOut.dat")).toStdString(),
                              SQLite::OPEN_READWRITE);
                // BEGIN IMMEDIATE takes SQLite's write lock at once without changing anything, so
                // the program's write finds the table busy.
                other->exec("BEGIN IMMEDIATE");
            }
            clickOk(program.mainWindow());
            // The hold is given up before the rows are read back. On the server it goes when the
            // lock object leaves the block.
            if (other)
                other->exec("ROLLBACK");
        }

        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown().first().kind, MessageBox::Kind::Error);
        QVERIFY2(script.shown().first().text.contains(QLatin1String("InOut.dat")),
                 qPrintable(script.shown().first().text));
        QCOMPARE(program.exitCode(), 1);
        // The status and the history have to agree: a failed status write must not leave a history
        // row that claims a return.
        QCOMPARE(b.person(QStringLiteral("BLARSEN"))["Situation"].toString(),
                 QStringLiteral("Lunch"));
        QVERIFY(b.history().isEmpty());
        QCOMPARE(b.presenceFiles(), QStringList());
    }

    void windowAsDesigned()
    {
        Board b;
        MessageBoxScript script;
        Program program;
        QVERIFY(program.start());
        auto* form = program.mainWindow();
        QCOMPARE(ui::ApplicationTitle::get(), QStringLiteral("Whereboard  \"Reminder\""));
        QCOMPARE(form->windowTitle(), QStringLiteral(" Confirm"));
        const Qt::WindowFlags flags = form->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
        QCOMPARE(form->size(), QSize(316, 167));
        // Fetches a label's text by object name. Each name must exist on the form, since the
        // result is used without a check.
        const auto text = [&](const char* name) {
            return form->findChild<QLabel*>(QString::fromLatin1(name))->text();
        };
        QCOMPARE(text("Label1"), QStringLiteral("You are currently signed out as :"));
        QCOMPARE(text("Label2"), QStringLiteral("LUNCH"));
        QCOMPARE(text("Label3"),
                 QStringLiteral("- Click  \"OK\"  to have the Reminder check you back  \"In\""));
        QCOMPARE(text("Label4"), QStringLiteral("- Click  \"Cancel\"  to remain checked out"));
        auto* ok = form->findChild<QPushButton*>(QStringLiteral("BitBtn2"));
        auto* cancel = form->findChild<QPushButton*>(QStringLiteral("BitBtn1"));
        QCOMPARE(ok->text(), QStringLiteral("Ok"));
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        QVERIFY(ok->isDefault());
        // Tab from "Ok" must lead straight to "Cancel".
        QCOMPARE(ok->nextInFocusChain(), cancel);

        ui::showCentred(form);
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QVERIFY(!form->findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull());
        // Each hint stays on one line, whatever the screen's font.
        for (const char* name : {"Label3", "Label4"}) {
            auto* hint = form->findChild<QLabel*>(QString::fromLatin1(name));
            // Checks that the text fits the label's width, while the height below two line
            // spacings rules out a label that has grown for a second line.
            QVERIFY2(hint->fontMetrics().horizontalAdvance(hint->text()) <=
                         hint->contentsRect().width(),
                     name);
            QVERIFY2(hint->height() < 2 * hint->fontMetrics().lineSpacing(), name);
        }
        // Escape is not "Cancel": the question stays.
        QTest::keyClick(form, Qt::Key_Escape);
        QVERIFY(form->isVisible());
        QVERIFY(!program.dataModule()->end.isRequested());
        // Enter is "Ok" (Ben has comments, so he is asked about them).
        script.expectNo();
        QTest::keyClick(form, Qt::Key_Return);
        QCOMPARE(script.texts(), QStringList{kCommentsQuestion});
        QCOMPARE(b.person(QStringLiteral("BLARSEN"))["Situation"].toString(), QStringLiteral("In"));
        QVERIFY(program.dataModule()->end.isRequested());
    }

    // The real program, started as the log-on would start it: a user who is
    // In sees nothing and the process is over at once, well before the
    // two-minute limit could have ended it, with nothing written.
    void realProcessEndsSilentlyForPersonWhoIsIn_data()
    {
        // Both rows use Anna, the person who is In. Her name is given once in lower and once in
        // upper case.
        QTest::addColumn<QString>("logonName");
        QTest::addColumn<QString>("marker");
        QTest::newRow("In") << "asmith"
                            << "";
        QTest::newRow("In with a repair under way") << "ASMITH"
                                                    << "EventLog1.dat";
    }

    void realProcessEndsSilentlyForPersonWhoIsIn()
    {
        QFETCH(QString, logonName);
        QFETCH(QString, marker);
        Board b;
        if (!marker.isEmpty())
            b.touch(marker);
        const QByteArray before = b.fingerprint();

        QProcess p;
        QElapsedTimer clock;
        // Started before the process, so the measured time includes loading the program.
        clock.start();
        // A window or a message would keep it waiting for a person.
        const bool ended = runReminder(p, b.folder.path(), logonName, false);
        QVERIFY2(ended, "Wakenote did not end by itself: it is waiting for somebody");
        QVERIFY(clock.elapsed() < 60000);
        // The exit code has a meaning only after a normal end, so a crash is ruled out first.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(b.fingerprint(), before);
        QCOMPARE(b.presenceFiles(), QStringList());
    }

    // Started by a tool with nobody in front of it, the reminder of a user
    // who is out prints its question, takes it as Cancel and ends at once:
    // nothing is written, no table is left open.
    void unattendedProcessAnswersCancel()
    {
        Board b;
        const QByteArray before = b.fingerprint();
        QProcess p;
        // The last argument sets WHEREBOARD_UNATTENDED for the child, which then answers its own
        // question instead of waiting.
        const bool ended = runReminder(p, b.folder.path(), QStringLiteral("blarsen"), true);
        QVERIFY2(ended, "Wakenote is waiting for somebody");
        // Read after the process has ended, so the whole output is there.
        const QString said = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        // The printed question is the text of the first label and then the status in upper case,
        // each on a line of its own.
        QVERIFY2(said.contains(QStringLiteral("You are currently signed out as :\nLUNCH\n")),
                 qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("answered: Cancel")), qPrintable(said));
        QCOMPARE(b.fingerprint(), before);
        QCOMPARE(b.presenceFiles(), QStringList());
    }
};

// Supplies main() and the application object that the widgets need. The class is declared in a
// source file, so the code moc generates for it has to be included after it.
QTEST_MAIN(TestWakenote)
#include "test_wakenote.moc"
