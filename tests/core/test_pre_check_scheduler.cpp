/*
 * Tests how a stored plan becomes a status change once its departure moment has come: the plan is
 * removed, the person's board row is rewritten and the history gets an entry. A Planner holds a
 * folder with two people and the scheduler's tables; the tests add plans through a separate
 * connection, scan at a moment they choose and read the stored rows back. Later cases cover plans
 * that another program changes, locks or scans at the same time. The moment of the scan is passed
 * in, so the results do not depend on the real time.
 */
#include <core/Clock.h>
#include <core/PreCheckScheduler.h>
#include <core/Schema.h>
#include <core/StatusChange.h>
#include <engine/Database.h>
#include <engine/Table.h>
#include <support/DataFolderFixture.h>
#include <support/ProgramFolder.h>
#include <support/TableRows.h>
#include <support/UserDialogScript.h>

#include <QProcess>
#include <QtTest>

#include <array>
#include <functional>
#include <memory>

using core::PlanOutcome;
using core::PreCheckScheduler;
using engine::Table;
using testsupport::DataFolderFixture;

namespace {

// The relative dates in the cases are counted from this fixed day, so they do not shift with the
// day the tests run.
const QDate kToday(2026, 12, 14);

// Local time with the seconds at zero, so stored moments can be compared exactly.
QDateTime at(const QDate& day, int hour, int minute)
{
    return QDateTime(day, QTime(hour, minute));
}

// The defaults make a plan for Ann that falls due today at 14:00, and a test names only the fields
// it is about. Return date, back time and comment start out null, meaning not given. Designated
// initialisers have to follow the order of these fields.
struct Plan
{
    QString name = QStringLiteral("Ann Smith");
    QString status = QStringLiteral("Vacation");
    QDate departDate = kToday;
    QTime departTime = QTime(14, 0);
    QDate returnDate;
    QTime backAt;
    QString comment;
    QString dept = QStringLiteral("Travel");
};

// A folder with two people on the board and the cursors the scan works on.
struct Planner
{
    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse, so the folder is there before the database, and the tables and the dialog exist
    // before the scheduler that is given them.
    DataFolderFixture folder;
    engine::Database db;
    Table preCheck{db, core::TableName::PreCheck, core::Files::PreCheckIdx};
    Table inOut{db, core::TableName::InOut, core::Files::NamesIdx};
    Table eventLog{db, core::TableName::EventLog, core::Files::LogonIdx};
    // Records what the user would have been told, which lets a test require that nothing was said.
    testsupport::UserDialogScript dialog;
    PreCheckScheduler scheduler{preCheck, inOut, eventLog, dialog};

    // Ann starts at Lunch in Sales. Her back time and notes are filled in so that the field cases
    // can tell a value that was kept from one that was cleared or replaced.
    Planner()
    {
        folder.addPeople(
            {{QStringLiteral("Ann Smith"), QStringLiteral("Lunch"), QStringLiteral("Sales")},
             {QStringLiteral("Bob Jones")}});
        // What the board showed before the plan came true.
        setPerson(QStringLiteral("Ann Smith"), core::Field::Back_At, QStringLiteral("04:00 PM"));
        setPerson(QStringLiteral("Ann Smith"), core::Field::Job_Site, QStringLiteral("Old notes"));
    }

    // Writes through its own connection, so the change reaches the scheduler's tables by way of
    // the folder, as one from another program would.
    void setPerson(const QString& name, const QString& field, const QVariant& value)
    {
        engine::Database own(folder.path());
        Table t(own, core::TableName::InOut);
        t.open();
        // edit works on the row the cursor stands on, so the person has to be found first. A
        // failed check returns from this function only, but the running test is still marked as
        // failed.
        QVERIFY(t.locate(core::Field::EmpName, name));
        t.edit();
        t.setValue(field, value);
        t.post();
    }

    // Stores the plan as another program would, with the name in capitals as the log-on name. Null
    // dates and times are passed on as they are, which is how the cases without a date or a time
    // are made.
    void add(const Plan& p)
    {
        engine::Database own(folder.path());
        Table t(own, core::TableName::PreCheck);
        t.open();
        t.append();
        t.setValue(core::Field::EmpName, p.name);
        t.setValue(core::Field::Logon, p.name.toUpper());
        t.setValue(core::Field::Situation, p.status);
        t.setValue(core::Field::DepartDate, p.departDate);
        t.setValue(core::Field::DepartTime, p.departTime);
        t.setValue(core::Field::Return_Date, p.returnDate);
        t.setValue(core::Field::Back_At, p.backAt);
        t.setValue(core::Field::Comment, p.comment);
        t.setValue(core::Field::AM_PM, p.dept);
        t.post();
    }

    // Reads Ann's board row only; Bob's is read through the folder directly.
    QVariant stored(const QString& field) const
    {
        return folder.storedValue(QStringLiteral("Ann Smith"), field);
    }
    // duePlansApplyInDepartureOrder takes the order of these rows as the order in which the plans
    // were applied.
    QList<QVariantMap> history() const { return testsupport::tableRows(core::TableName::EventLog); }
    int plansLeft() const { return testsupport::tableRows(core::TableName::PreCheck).size(); }
};

} // namespace

class TestPreCheckScheduler : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and data row, also after a failed one, so a
    // clock fixed by one case does not reach the next.
    void cleanup() { core::Clock::reset(); }

    // When a plan comes true, and which moments the board and the history get.
    void dueCases_data()
    {
        QTest::addColumn<QDate>("departDate");
        QTest::addColumn<QTime>("departTime");
        QTest::addColumn<QDateTime>("scannedAt");
        QTest::addColumn<bool>("applied");
        // signOut is the moment the board gets and timeOut the one the history gets; they differ
        // when a plan has no time. Rows that are not applied leave both null, because the test
        // returns before it reads them.
        QTest::addColumn<QDateTime>("signOut");
        QTest::addColumn<QDateTime>("timeOut");

        const QDateTime noon = at(kToday, 12, 0);
        // A plan is due once its departure is not later than the scan: 13:59 is too early, and
        // 14:00 exactly is enough.
        QTest::newRow("today 14:00 at 13:59")
            << kToday << QTime(14, 0) << at(kToday, 13, 59) << false << QDateTime() << QDateTime();
        QTest::newRow("today 14:00 at 14:00") << kToday << QTime(14, 0) << at(kToday, 14, 0) << true
                                              << at(kToday, 14, 0) << at(kToday, 14, 0);
        // A late scan still records the planned 14:00, not the 17:45 at which the plan was found.
        QTest::newRow("today 14:00 at 17:45") << kToday << QTime(14, 0) << at(kToday, 17, 45)
                                              << true << at(kToday, 14, 0) << at(kToday, 14, 0);
        // Date and time have to be compared together. By the clock alone 23:30 is later than
        // 00:05, yet its day is over.
        QTest::newRow("yesterday 23:30, found after midnight")
            << kToday.addDays(-1) << QTime(23, 30) << at(kToday, 0, 5) << true
            << at(kToday.addDays(-1), 23, 30) << at(kToday.addDays(-1), 23, 30);
        // The reverse of the row above: 00:00 is earlier than 23:59 by the clock, but it belongs
        // to the next day.
        QTest::newRow("tomorrow 00:00") << kToday.addDays(1) << QTime(0, 0) << at(kToday, 23, 59)
                                        << false << QDateTime() << QDateTime();
        // No time is the start of its day; the board shows when it came true.
        QTest::newRow("today without time") << kToday << QTime() << at(kToday, 0, 0) << true
                                            << at(kToday, 0, 0) << at(kToday, 0, 0);
        // Here the two moments part: the board gets noon, when the scan ran, and the history gets
        // 00:00, the start of the day.
        QTest::newRow("today without time, at noon")
            << kToday << QTime() << noon << true << noon << at(kToday, 0, 0);
        // Without a date there is no planned moment, so the plan is due at once and its 09:00 is
        // not used; board and history both get noon.
        QTest::newRow("without date") << QDate() << QTime(9, 0) << noon << true << noon << noon;
        // A date far ahead of the short-date century window.
        QTest::newRow("a date past 2049 is not due")
            << QDate(2060, 1, 1) << QTime(8, 0) << noon << false << QDateTime() << QDateTime();
    }
    void dueCases()
    {
        QFETCH(QDate, departDate);
        QFETCH(QTime, departTime);
        QFETCH(QDateTime, scannedAt);
        QFETCH(bool, applied);
        QFETCH(QDateTime, signOut);
        QFETCH(QDateTime, timeOut);

        Planner p;
        p.add({.departDate = departDate, .departTime = departTime});
        // The clock is fixed to the moment that is also passed to the scan, so code that asks the
        // clock gets the same answer.
        core::Clock::setFixed(scannedAt);
        const auto result = p.scheduler.scan(core::Clock::now());

        QCOMPARE(result.applied, applied ? 1 : 0);
        QVERIFY(p.dialog.shown.isEmpty());
        QCOMPARE(p.plansLeft(), applied ? 0 : 1);
        const auto history = p.history();
        // A plan that is not due leaves no trace: no history entry, Ann still at Lunch, and the
        // plan still stored.
        if (!applied) {
            QVERIFY(history.isEmpty());
            QCOMPARE(p.stored(core::Field::Situation).toString(), QStringLiteral("Lunch"));
            return;
        }
        QCOMPARE(p.stored(core::Field::Situation).toString(), QStringLiteral("Vacation"));
        QCOMPARE(p.stored(core::Field::AM_PM).toString(), QStringLiteral("Travel"));
        QCOMPARE(p.stored(core::Field::SignOut).toDateTime(), signOut);
        QCOMPARE(history.size(), 1);
        // The log-on column of the history holds the name as the board spells it, not the capitals
        // that the plan carries.
        QCOMPARE(history[0][core::Field::Logon].toString(), QStringLiteral("Ann Smith"));
        QCOMPARE(history[0][core::Field::Situation].toString(), QStringLiteral("Vacation"));
        QCOMPARE(history[0][core::Field::AM_PM].toString(), QStringLiteral("Travel"));
        QCOMPARE(history[0][core::Field::Time_Out].toDateTime(), timeOut);
    }

    // What a plan writes into the person's row beside the status.
    void fieldCases_data()
    {
        QTest::addColumn<QTime>("backAt");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QDate>("returnDate");
        QTest::addColumn<QString>("shownBackAt");
        // Variants, because the row with an empty comment expects a null value and not a text.
        QTest::addColumn<QVariant>("notes");
        QTest::addColumn<QVariant>("historyNotes");
        QTest::addColumn<QDate>("shownReturnDate");

        const QDate before(2026, 3, 2); // the return date Ann had
        const QDate planned(2026, 12, 18);
        const QString note = QStringLiteral("Back after lunch");
        // The board keeps the back time as text on a twelve-hour clock, so 13:30 becomes 01:30 PM.
        QTest::newRow("13:30") << QTime(13, 30) << note << planned << "01:30 PM" << QVariant(note)
                               << QVariant(note) << planned;
        // The hour after midnight is written as 12 and not 00; the next row checks that noon is
        // PM.
        QTest::newRow("00:05") << QTime(0, 5) << note << planned << "12:05 AM" << QVariant(note)
                               << QVariant(note) << planned;
        QTest::newRow("12:00") << QTime(12, 0) << note << planned << "12:00 PM" << QVariant(note)
                               << QVariant(note) << planned;
        QTest::newRow("23:59") << QTime(23, 59) << note << planned << "11:59 PM" << QVariant(note)
                               << QVariant(note) << planned;
        // A missing back time is not written, so the 04:00 PM set by Planner stays.
        QTest::newRow("no return time keeps the old one")
            << QTime() << note << planned << "04:00 PM" << QVariant(note) << QVariant(note)
            << planned;
        // Unlike a missing time or date, an empty comment does overwrite: "Old notes" gives way to
        // null.
        QTest::newRow("empty comment clears the notes")
            << QTime(9, 0) << QString() << planned << "09:00 AM" << QVariant() << QVariant()
            << planned;
        // 56 characters, the most a plan holds; the history keeps 35.
        const QString full =
            QStringLiteral("Annual review at head office, then on to the airport 5pm");
        // The board takes all 56 characters. The cut at 35 falls just after "then ", so the
        // expected history text ends in a space.
        QTest::newRow("56-character comment")
            << QTime(9, 0) << full << planned << "09:00 AM" << QVariant(full)
            << QVariant(full.left(35)) << planned;
        QTest::newRow("no return date keeps the old one")
            << QTime(9, 0) << note << QDate() << "09:00 AM" << QVariant(note) << QVariant(note)
            << before;
    }
    void fieldCases()
    {
        QFETCH(QTime, backAt);
        QFETCH(QString, comment);
        QFETCH(QDate, returnDate);
        QFETCH(QString, shownBackAt);
        QFETCH(QVariant, notes);
        QFETCH(QVariant, historyNotes);
        QFETCH(QDate, shownReturnDate);

        Planner p;
        // Leaving at 08:00 with a scan at 09:00 makes the plan due in each row, so only the
        // written values vary.
        p.add({.departTime = QTime(8, 0),
               .returnDate = returnDate,
               .backAt = backAt,
               .comment = comment});
        QCOMPARE(p.scheduler.scan(at(kToday, 9, 0)).applied, 1);

        QCOMPARE(p.stored(core::Field::Back_At).toString(), shownBackAt);
        QCOMPARE(p.stored(core::Field::Back_At).toString().size(), 8);
        QCOMPARE(p.stored(core::Field::Job_Site), notes);
        QCOMPARE(p.stored(core::Field::Return_Date).toDate(), shownReturnDate);
        const auto history = p.history();
        QCOMPARE(history.size(), 1);
        QCOMPARE(history[0][core::Field::Job_Site], historyNotes);
    }

    // A plan for a name the board does not have (letter case counts) is
    // dropped without a trace, and the board works on as before.
    void unknownNameIsDropped()
    {
        Planner p;
        p.add({.name = QStringLiteral("ann smith"), .departTime = QTime(8, 0)});
        p.add({.name = QStringLiteral("Zed Gone"), .departTime = QTime(8, 0)});
        const auto result = p.scheduler.scan(at(kToday, 9, 0));
        // Such plans are counted apart from the applied ones and are still removed, without a word
        // to the user, so the next scan does not meet them again.
        QCOMPARE(result.notOnBoard, 2);
        QCOMPARE(result.applied, 0);
        QVERIFY(p.dialog.shown.isEmpty());
        QCOMPARE(p.plansLeft(), 0);
        QVERIFY(p.history().isEmpty());
        QCOMPARE(p.stored(core::Field::Situation).toString(), QStringLiteral("Lunch"));

        // The scan left no edit or write behind that an ordinary check-out
        // would trip over.
        core::Clock::setFixed(at(kToday, 9, 5));
        // Built on the same table objects the scan used and not on fresh ones, since an edit left
        // open would be found only there.
        core::StatusChange change(core::StatusRules::deskboard(), p.inOut, p.eventLog, p.dialog);
        QVERIFY(p.inOut.locate(core::Field::EmpName, QStringLiteral("Bob Jones")));
        const auto outcome = change.checkOut(QStringLiteral("In Meeting"));
        QVERIFY(!outcome.inOutWriteFailed);
        QVERIFY(p.dialog.shown.isEmpty());
        QCOMPARE(
            p.folder.storedValue(QStringLiteral("Bob Jones"), core::Field::Situation).toString(),
            QStringLiteral("In Meeting"));
        // The one entry is Bob's check-out; the dropped plans added none.
        QCOMPARE(p.history().size(), 1);
    }

    // Two due plans of one person come true in departure order, whatever
    // order they were made in, so the later one is what the board shows;
    // plans not yet due stay.
    void duePlansApplyInDepartureOrder()
    {
        // Ann's plans are made in the order 11:00, 15:00, 09:30. At noon two of them are due and
        // 15:00 stays. Bob's, at 14:00 two days earlier, is the oldest, so three are applied and
        // his comes first.
        Planner p;
        p.add({.status = QStringLiteral("Lunch"), .departTime = QTime(11, 0)});
        p.add({.status = QStringLiteral("Training"), .departTime = QTime(15, 0)});
        p.add({.status = QStringLiteral("In Meeting"), .departTime = QTime(9, 30)});
        p.add({.name = QStringLiteral("Bob Jones"),
               .status = QStringLiteral("At Job Site"),
               .departDate = kToday.addDays(-2)});
        QCOMPARE(p.scheduler.scan(at(kToday, 12, 0)).applied, 3);

        QStringList order;
        for (const QVariantMap& row : p.history())
            order << row[core::Field::Situation].toString();
        QCOMPARE(order, (QStringList{"At Job Site", "In Meeting", "Lunch"}));
        // Ann also started at Lunch, so it is the order checked above that shows her plans were
        // applied.
        QCOMPARE(p.stored(core::Field::Situation).toString(), QStringLiteral("Lunch"));
        QCOMPARE(p.plansLeft(), 1);
    }

    // The scan reads the plans afresh: one made by another program since
    // the last scan is seen.
    void seesPlansAddedSinceTheLastScan()
    {
        // The first scan makes the scheduler read the plans before the new one exists. The second
        // has to look at the folder again and not rely on what it read then.
        Planner p;
        QCOMPARE(p.scheduler.scan(at(kToday, 9, 0)).applied, 0);
        p.add({.departTime = QTime(8, 0)});
        QCOMPARE(p.scheduler.scan(at(kToday, 9, 0)).applied, 1);
    }

    // A plan another program removed or changed after this one read it is
    // not applied: the claim fails and nothing is written.
    void planChangedAfterReadingIsNotApplied_data()
    {
        QTest::addColumn<bool>("removed");
        QTest::newRow("removed elsewhere") << true;
        QTest::newRow("moved to later elsewhere") << false;
    }
    void planChangedAfterReadingIsNotApplied()
    {
        QFETCH(bool, removed);
        Planner p;
        p.add({.departTime = QTime(8, 0)});
        // Puts the scheduler's cursor on the plan by hand, the state a scan is in between reading
        // a plan and applying it.
        p.preCheck.open();
        p.preCheck.first();
        QVERIFY(!p.preCheck.eof());
        {
            // The block closes the other connection before the plan is applied, so the stored row
            // is what differs and no lock is in play.
            engine::Database other(p.folder.path());
            Table t(other, core::TableName::PreCheck);
            t.open();
            t.first();
            if (removed) {
                t.remove();
            } else {
                t.edit();
                // The row read earlier said 08:00, which is due at 09:00. Only a look at the
                // stored row shows that the plan now waits for 18:00.
                t.setValue(core::Field::DepartTime, QTime(18, 0));
                t.post();
            }
        }
        // applyCurrent works on the row under the cursor and does not search for due plans as scan
        // does. Removal and change give the same outcome.
        QCOMPARE(p.scheduler.applyCurrent(at(kToday, 9, 0)), PlanOutcome::TakenByOther);
        QVERIFY(p.dialog.shown.isEmpty());
        QVERIFY(p.history().isEmpty());
        QCOMPARE(p.stored(core::Field::Situation).toString(), QStringLiteral("Lunch"));
        // The moved plan has to stay, because its new time is still to come.
        QCOMPARE(p.plansLeft(), removed ? 0 : 1);
    }

    // A plan that fails for good (the board's index file is gone, which no
    // wait cures) is given up. When another program holds the plans so
    // that even the removal fails, the outcome says the plan was kept, and
    // it is still there for the next scan.
    void failedPlanIsDroppedOrKept_data()
    {
        QTest::addColumn<bool>("removalFails");
        QTest::newRow("removed") << false;
        QTest::newRow("removal fails too") << true;
    }
    void failedPlanIsDroppedOrKept()
    {
        QFETCH(bool, removalFails);
        // The default timeout is shared by the whole process, so it is remembered here and put
        // back at the end. With 100 ms, a removal that meets the lock gives up quickly.
        const int deadline = engine::Database::defaultBusyTimeoutMs();
        engine::Database::setDefaultBusyTimeoutMs(100);
        {
            Planner p;
            p.add({.departTime = QTime(8, 0)});
            // Only the index of the board goes. The plans are still readable, so the scan gets as
            // far as claiming the plan before it fails.
            QVERIFY(p.folder.removeFile(core::Files::NamesIdx));
            // The plans are taken by another program while the failure is
            // being told, after the claim was rolled back.
            QProcess writer;
            // Records the text as its base does and then calls onTold, which lets the test act
            // between the failure and the removal of the plan.
            struct TellingDialog : testsupport::UserDialogScript
            {
                std::function<void()> onTold;
                void information(const QString& text) override
                {
                    UserDialogScript::information(text);
                    // Calling an empty std::function throws, and the row where the removal
                    // succeeds leaves it unset.
                    if (onTold)
                        onTold();
                }
            } dialog;
            if (removalFails)
                dialog.onTold = [&] {
                    // The helper has to be ready before this returns, or the scheduler could
                    // remove the plan before the table is locked.
                    QVERIFY(testsupport::startAndWaitReady(
                        writer, testsupport::programPath(QStringLiteral("engine_helper")),
                        {QStringLiteral("lock"), core::TableName::PreCheck}, p.folder.path()));
                };
            // A scheduler of its own on the same tables, because the one in Planner was built with
            // the plain dialog.
            PreCheckScheduler scheduler{p.preCheck, p.inOut, p.eventLog, dialog};
            const auto result = scheduler.scan(at(kToday, 9, 0));
            // Ends the helper, and its lock with it, before the checks read the plans. Where it
            // was never started, there is nothing to stop.
            writer.kill();
            writer.waitForFinished(5000);

            // The user is told once in both rows: a removal that fails adds no second message.
            QCOMPARE(dialog.shown,
                     QStringList{QStringLiteral(
                         "An error is occuring in the receptionist \"DoPreCheckOuts\" routine!")});
            QCOMPARE(result.dropped, removalFails ? 0 : 1);
            QCOMPARE(result.kept, removalFails ? 1 : 0);
            QCOMPARE(p.plansLeft(), removalFails ? 1 : 0);
            QVERIFY(p.history().isEmpty());
        }
        engine::Database::setDefaultBusyTimeoutMs(deadline);
    }

    // Two programs scan the same due plan at the same moment: it comes true
    // once.
    void twoProcessesApplyAPlanOnce()
    {
        Planner p;
        p.add({.departTime = QTime(8, 0)});
        std::array<QProcess, 2> scans;
        // Both helpers are brought to the point just before their scan and report ready. Without
        // this the first could be done before the second had started, and the two would never
        // compete.
        for (QProcess& scan : scans) {
            // The moment is handed over as text, so the plan is due for both processes whatever
            // the real time is.
            scan.start(testsupport::programPath(QStringLiteral("precheck_scan_helper")),
                       {p.folder.path(), at(kToday, 9, 0).toString(Qt::ISODate)});
            QVERIFY(scan.waitForReadyRead(20000));
            QCOMPARE(scan.readLine().trimmed(), QByteArray("ready"));
        }
        // A loop of its own, so that no waiting comes between the two signals.
        for (QProcess& scan : scans)
            scan.write("go\n");
        int applied = 0;
        for (QProcess& scan : scans) {
            QVERIFY(scan.waitForFinished(30000));
            QCOMPARE(scan.exitCode(), 0);
            // The ready line has been read already, so what is left is the number of plans this
            // process applied.
            applied += scan.readAllStandardOutput().trimmed().toInt();
        }
        // Either process may win, so only the sum is fixed: 2 would mean the plan came true twice,
        // 0 that both gave way.
        QCOMPARE(applied, 1);
        QCOMPARE(p.history().size(), 1);
        QCOMPARE(p.plansLeft(), 0);
        QCOMPARE(p.stored(core::Field::Situation).toString(), QStringLiteral("Vacation"));
    }
};

// Runs the tests with a core application and no window system. The moc output is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestPreCheckScheduler)
#include "test_pre_check_scheduler.moc"
