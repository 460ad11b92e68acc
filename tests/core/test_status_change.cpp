#include <core/Clock.h>
#include <core/Schema.h>
#include <core/StatusChange.h>
#include <engine/Database.h>
#include <engine/Table.h>
#include <support/DataFolderFixture.h>
#include <support/TableRows.h>
#include <support/UserDialogScript.h>

#include <QFile>
#include <QtTest>

using core::StatusChange;
using core::StatusVariant;
using engine::Table;
using testsupport::DataFolderFixture;

namespace {

const QDateTime kFriday4pm(QDate(2026, 12, 11), QTime(16, 0));

struct Board
{
    DataFolderFixture folder;
    engine::Database db;
    Table inOut{db, QStringLiteral("InOut"), core::Files::NamesIdx};
    Table eventLog{db, QStringLiteral("EventLog"), core::Files::LogonIdx};
    testsupport::UserDialogScript dialog;

    Board()
    {
        inOut.open();
        addPerson(QStringLiteral("Ann Smith"), QStringLiteral("ASMITH"), QStringLiteral("Sales"));
        inOut.first();
    }

    void addPerson(const QString& name, const QString& logon, const QString& dept,
                   const QString& status = QStringLiteral("In"), const QVariant& notes = {})
    {
        inOut.append();
        inOut.setValue(QStringLiteral("EmpName"), name);
        inOut.setValue(QStringLiteral("Logon"), logon);
        inOut.setValue(QStringLiteral("AM_PM"), dept);
        inOut.setValue(QStringLiteral("Situation"), status);
        inOut.setValue(QStringLiteral("Job_Site"), notes);
        inOut.post();
    }

    void setField(const QString& field, const QVariant& value)
    {
        inOut.edit();
        inOut.setValue(field, value);
        inOut.post();
    }

    QList<QVariantMap> history() { return testsupport::tableRows(QStringLiteral("EventLog")); }
};

} // namespace

class TestStatusChange : public QObject
{
    Q_OBJECT

private slots:
    void init() { core::Clock::setFixed(kFriday4pm); }
    void cleanup() { core::Clock::reset(); }

    void nextWorkingDay_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("expected");
        const QDate monday(2026, 12, 7);
        QTest::newRow("Monday") << monday << monday.addDays(1);
        QTest::newRow("Wednesday") << monday.addDays(2) << monday.addDays(3);
        QTest::newRow("Thursday") << monday.addDays(3) << monday.addDays(4);
        QTest::newRow("Friday") << monday.addDays(4) << monday.addDays(7);
        QTest::newRow("Saturday") << monday.addDays(5) << monday.addDays(7);
        QTest::newRow("Sunday") << monday.addDays(6) << monday.addDays(7);
    }

    void nextWorkingDay()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, expected);
        QCOMPARE(core::nextWorkingDay(today), expected);
    }

    void goneForTheDayLetterCase_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("variant");
        QTest::addColumn<QDate>("expected");
        const QDate friday = kFriday4pm.date();
        const QDate monday = friday.addDays(3);
        QTest::newRow("Deskboard exact")
            << "Gone For The Day" << int(StatusVariant::Deskboard) << monday;
        QTest::newRow("Deskboard small letters")
            << "gone for the day" << int(StatusVariant::Deskboard) << friday;
        QTest::newRow("Selfboard small letters")
            << "gone for the day" << int(StatusVariant::Selfboard) << monday;
        QTest::newRow("other status") << "Lunch" << int(StatusVariant::Selfboard) << friday;
    }

    void goneForTheDayLetterCase()
    {
        QFETCH(QString, status);
        QFETCH(int, variant);
        QFETCH(QDate, expected);
        Board b;
        StatusChange rules(StatusVariant(variant), b.inOut, b.eventLog, b.dialog);
        rules.logonName = QStringLiteral("ASMITH");
        rules.Check_OUT(status);
        QCOMPARE(b.inOut.asDate(QStringLiteral("Return_Date")), expected);
    }

    void checkOutWritesHistoryRowThenPersonRow()
    {
        Board b;
        const QString notes = QString(60, QLatin1Char('a')) + QString(40, QLatin1Char('b'));
        b.setField(QStringLiteral("Job_Site"), notes);
        StatusChange rules(StatusVariant::Deskboard, b.inOut, b.eventLog, b.dialog);
        rules.Check_OUT(QStringLiteral("Lunch"));

        const auto rows = b.history();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0]["Logon"].toString(), QStringLiteral("Ann Smith"));
        QCOMPARE(rows[0]["Time_Out"].toDateTime(), kFriday4pm);
        QCOMPARE(rows[0]["Situation"].toString(), QStringLiteral("Lunch"));
        QCOMPARE(rows[0]["AM_PM"].toString(), QStringLiteral("Sales"));
        QCOMPARE(rows[0]["Job_Site"].toString(), notes.left(35));
        QVERIFY(rows[0]["Time_In"].isNull());
        QVERIFY(rows[0]["Duration"].isNull());

        QCOMPARE(b.inOut.asString(QStringLiteral("Situation")), QStringLiteral("Lunch"));
        QCOMPARE(b.inOut.asDateTime(QStringLiteral("SignOut")), kFriday4pm);
        QCOMPARE(b.inOut.asString(QStringLiteral("Back_At")), QStringLiteral("?"));
        QCOMPARE(b.inOut.asDate(QStringLiteral("Return_Date")), kFriday4pm.date());
        QCOMPARE(b.inOut.asString(QStringLiteral("Job_Site")), notes); // notes stay whole
        QVERIFY(b.dialog.shown.isEmpty());
        QVERIFY(!b.eventLog.isActive()); // the history cursor is closed again
    }

    void everyoneChangeKeepsReturnTimeAndAsksNothing()
    {
        Board b;
        b.setField(QStringLiteral("Back_At"), QStringLiteral("2:00 PM"));
        b.setField(QStringLiteral("Job_Site"), QStringLiteral("at the dentist"));
        StatusChange rules(StatusVariant::Deskboard, b.inOut, b.eventLog, b.dialog);
        rules.setEveryoneChange(true);
        rules.Check_OUT(QStringLiteral("Gone For The Day"));
        QCOMPARE(b.inOut.asString(QStringLiteral("Back_At")), QStringLiteral("2:00 PM"));
        rules.Check_IN(); // no question even though there are notes
        QCOMPARE(b.dialog.questions, 0);
        QCOMPARE(b.inOut.asString(QStringLiteral("Job_Site")), QStringLiteral("at the dentist"));
    }

    void returnToInAsksAboutNotes_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("notesAfter");
        QTest::newRow("No keeps them") << false << "back at 3";
        QTest::newRow("Yes clears them") << true << "";
    }

    void returnToInAsksAboutNotes()
    {
        QFETCH(bool, answer);
        QFETCH(QString, notesAfter);
        Board b;
        b.setField(QStringLiteral("Job_Site"), QStringLiteral("back at 3"));
        StatusChange rules(StatusVariant::Deskboard, b.inOut, b.eventLog, b.dialog);
        rules.eventOneTitle = [] { return QStringLiteral("In"); };
        rules.Check_OUT(QStringLiteral("Lunch"));
        b.dialog.answers << answer;
        rules.Check_IN();
        QCOMPARE(b.dialog.questions, 1);
        QCOMPARE(b.inOut.asString(QStringLiteral("Job_Site")), notesAfter);
        QCOMPARE(b.inOut.asString(QStringLiteral("Situation")), QStringLiteral("In"));
        QVERIFY(b.inOut.isNull(QStringLiteral("Back_At")));
        QVERIFY(b.inOut.isNull(QStringLiteral("Return_Date")));
        const auto rows = b.history();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1]["Situation"].toString(), QStringLiteral("In"));
        QVERIFY(rows[1]["Job_Site"].toString().isEmpty());
    }

    void returnWhileInWritesAnotherRowWithEventOneTitle()
    {
        Board b;
        StatusChange rules(StatusVariant::Deskboard, b.inOut, b.eventLog, b.dialog);
        rules.eventOneTitle = [] { return QStringLiteral("Here"); };
        rules.Check_IN();
        rules.Check_IN();
        QCOMPARE(b.history().size(), 2);
        QCOMPARE(b.history().at(1)["Situation"].toString(), QStringLiteral("Here"));
        QCOMPARE(b.inOut.asString(QStringLiteral("Situation")), QStringLiteral("Here"));
    }

    void preCheckOutTakesPlannedMomentAndLeavesPersonAlone()
    {
        Board b;
        Table pre(b.db, QStringLiteral("PreCheck"), core::Files::PreCheckIdx);
        pre.open();
        pre.append();
        pre.setValue(QStringLiteral("EmpName"), QStringLiteral("Ann Smith"));
        pre.setValue(QStringLiteral("Situation"), QStringLiteral("Vacation"));
        pre.setValue(QStringLiteral("DepartDate"), QDate(2026, 12, 10));
        pre.setValue(QStringLiteral("DepartTime"), QTime(14, 0));
        pre.setValue(QStringLiteral("Comment"), QString(50, QLatin1Char('c')));
        pre.setValue(QStringLiteral("AM_PM"), QStringLiteral("Travel"));
        pre.post();
        StatusChange rules(StatusVariant::Deskboard, b.inOut, b.eventLog, b.dialog);
        rules.setPreCheckOut(&pre);
        rules.Check_OUT(QStringLiteral("Vacation"));
        const auto rows = b.history();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0]["Time_Out"].toDateTime(), QDateTime(QDate(2026, 12, 10), QTime(14, 0)));
        QCOMPARE(rows[0]["AM_PM"].toString(), QStringLiteral("Travel"));
        QCOMPARE(rows[0]["Job_Site"].toString(), QString(35, QLatin1Char('c')));
        QCOMPARE(b.inOut.asString(QStringLiteral("Situation")), QStringLiteral("In"));
        QVERIFY(b.inOut.isNull(QStringLiteral("SignOut")));
    }

    void failedHistoryAppendIsToldAndPersonStillChanges_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<bool>("returning");
        QTest::addColumn<QString>("firstMessageStart");
        QTest::newRow("Deskboard check-out")
            << int(StatusVariant::Deskboard) << false
            << "An error occurred in the \"Receptionist\" module posting to the \"EventLog\"";
        QTest::newRow("Deskboard return")
            << int(StatusVariant::Deskboard) << true
            << "An error occurred in the \"Receptionist\" module in the Check_IN routine";
        QTest::newRow("Selfboard check-out")
            << int(StatusVariant::Selfboard) << false
            << "An error occurred in the \"Receptionist\" module posting to the \"EventLog\"";
    }

    void failedHistoryAppendIsToldAndPersonStillChanges()
    {
        QFETCH(int, variant);
        QFETCH(bool, returning);
        QFETCH(QString, firstMessageStart);
        Board b;
        QVERIFY(QFile::setPermissions(b.folder.filePath(QStringLiteral("EventLog.dat")),
                                      QFileDevice::ReadOwner));
        StatusChange rules(StatusVariant(variant), b.inOut, b.eventLog, b.dialog);
        rules.logonName = QStringLiteral("ASMITH");
        if (returning) {
            b.setField(QStringLiteral("Situation"), QStringLiteral("Lunch"));
            rules.Check_IN();
        } else {
            rules.Check_OUT(QStringLiteral("Lunch"));
        }
        QCOMPARE(b.dialog.shown.size(), 2);
        QVERIFY2(b.dialog.shown.at(0).startsWith(firstMessageStart),
                 qPrintable(b.dialog.shown.at(0)));
        QVERIFY(b.dialog.shown.at(1).contains(QStringLiteral("Fix My Program")));
        QCOMPARE(b.inOut.asString(QStringLiteral("Situation")),
                 returning ? QStringLiteral("In") : QStringLiteral("Lunch"));
        QVERIFY(b.history().isEmpty());
    }

    void failedPersonWriteIsToldAndLeavesNoPendingEdit()
    {
        Board b;
        QVERIFY(QFile::setPermissions(b.folder.filePath(QStringLiteral("InOut.dat")),
                                      QFileDevice::ReadOwner));
        engine::Database other;
        Table inOut(other, QStringLiteral("InOut"), core::Files::NamesIdx);
        Table log(other, QStringLiteral("EventLog"));
        inOut.open();
        bool refreshBackOn = false;
        StatusChange rules(StatusVariant::Deskboard, inOut, log, b.dialog);
        rules.afterInOutWriteFailure = [&] { refreshBackOn = true; };
        rules.Check_OUT(QStringLiteral("Lunch"));
        QCOMPARE(b.dialog.shown.size(), 1);
        QVERIFY(b.dialog.shown.at(0).contains(QStringLiteral("\"UpDate InOut Table\" routine")));
        QVERIFY(refreshBackOn);
        QVERIFY(!inOut.isEditing());
        QCOMPARE(b.history().size(), 1); // the history row stays, as the rules allow
    }

    void selfboardReturnFindsTheRowByLogonAgain()
    {
        Board b;
        b.addPerson(QStringLiteral("Bob Jones"), QStringLiteral("BJONES"), QStringLiteral("IT"),
                    QStringLiteral("Lunch"));
        QVERIFY(b.inOut.locate(QStringLiteral("EmpName"), QStringLiteral("Ann Smith")));
        StatusChange rules(StatusVariant::Selfboard, b.inOut, b.eventLog, b.dialog);
        rules.logonName = QStringLiteral(" BJONES ");
        rules.Check_IN();
        QVERIFY(b.inOut.locate(QStringLiteral("EmpName"), QStringLiteral("Bob Jones")));
        QCOMPARE(b.inOut.asString(QStringLiteral("Situation")), QStringLiteral("In"));

        rules.logonName = QStringLiteral("NOBODY");
        b.setField(QStringLiteral("Situation"), QStringLiteral("Lunch"));
        rules.Check_IN();
        QCOMPARE(b.inOut.asString(QStringLiteral("Situation")), QStringLiteral("Lunch"));
    }

    void wakenoteAsksOnlyWhenThereAreComments()
    {
        Board b;
        b.setField(QStringLiteral("Situation"), QStringLiteral("Lunch"));
        StatusChange rules(StatusVariant::Wakenote, b.inOut, b.eventLog, b.dialog);
        rules.Check_IN(); // notes are null: no question
        QCOMPARE(b.dialog.questions, 0);
        QCOMPARE(b.inOut.asString(QStringLiteral("Situation")), QStringLiteral("In"));
        QVERIFY(b.inOut.isNull(QStringLiteral("Job_Site")));

        b.setField(QStringLiteral("Job_Site"), QStringLiteral("x"));
        b.setField(QStringLiteral("Situation"), QStringLiteral("Lunch"));
        b.dialog.answers << true;
        bool wanted = false;
        rules.stillWanted = [&] { return wanted; };
        rules.Check_IN(); // the time ran out while the question was open
        QCOMPARE(b.inOut.asString(QStringLiteral("Situation")), QStringLiteral("Lunch"));
        QCOMPARE(b.inOut.asString(QStringLiteral("Job_Site")), QStringLiteral("x"));
        QCOMPARE(b.history().size(), 2); // history rows written before the question stay
    }

    void namelessHistoryRowIsNotStored()
    {
        Board b;
        core::installNamelessHistoryGuard(b.eventLog);
        b.setField(QStringLiteral("EmpName"), QString());
        StatusChange rules(StatusVariant::Deskboard, b.inOut, b.eventLog, b.dialog);
        rules.Check_OUT(QStringLiteral("Lunch"));
        QVERIFY(b.history().isEmpty());
        QVERIFY(b.dialog.shown.isEmpty());
        QCOMPARE(b.inOut.asString(QStringLiteral("Situation")), QStringLiteral("Lunch"));
    }
};

QTEST_GUILESS_MAIN(TestStatusChange)
#include "test_status_change.moc"
