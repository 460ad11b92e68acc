#include <core/Clock.h>
#include <core/Schema.h>
#include <core/SingleWriteReturn.h>
#include <core/StatusChange.h>
#include <engine/Database.h>
#include <engine/Table.h>
#include <support/DataFolderFixture.h>
#include <support/TableRows.h>
#include <support/UserDialogScript.h>

#include <QFile>
#include <QtTest>

using core::StatusChange;
using core::StatusRules;
using engine::Table;
using testsupport::DataFolderFixture;

namespace {

const QDateTime kFriday4pm(QDate(2026, 12, 11), QTime(16, 0));

struct Board
{
    DataFolderFixture folder;
    engine::Database db;
    Table inOut{db, core::TableName::InOut, core::Files::NamesIdx};
    Table eventLog{db, core::TableName::EventLog, core::Files::LogonIdx};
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
        inOut.setValue(core::Field::EmpName, name);
        inOut.setValue(core::Field::Logon, logon);
        inOut.setValue(core::Field::AM_PM, dept);
        inOut.setValue(core::Field::Situation, status);
        inOut.setValue(core::Field::Job_Site, notes);
        inOut.post();
    }

    void setField(const QString& field, const QVariant& value)
    {
        inOut.edit();
        inOut.setValue(field, value);
        inOut.post();
    }

    QList<QVariantMap> history() { return testsupport::tableRows(core::TableName::EventLog); }
};

} // namespace

Q_DECLARE_METATYPE(core::StatusRules)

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
        QTest::addColumn<StatusRules>("rules");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QDate>("expected");
        const QDate friday = kFriday4pm.date();
        const QDate monday = friday.addDays(3);
        QTest::newRow("Deskboard exact")
            << StatusRules::deskboard() << "Gone For The Day" << monday;
        QTest::newRow("Deskboard small letters")
            << StatusRules::deskboard() << "gone for the day" << friday;
        QTest::newRow("Selfboard small letters")
            << StatusRules::selfboard() << "gone for the day" << monday;
        QTest::newRow("other status") << StatusRules::selfboard() << "Lunch" << friday;
    }

    void goneForTheDayLetterCase()
    {
        QFETCH(StatusRules, rules);
        QFETCH(QString, status);
        QFETCH(QDate, expected);
        Board b;
        StatusChange change(rules, b.inOut, b.eventLog, b.dialog);
        change.setLogonName(QStringLiteral("ASMITH"));
        const core::CheckOutOutcome outcome = change.Check_OUT(status);
        QCOMPARE(b.inOut.asDate(core::Field::Return_Date), expected);
        // what the status window shows as the return date
        QCOMPARE(outcome.returnDate.value_or(QDate()), expected);
        QVERIFY(!outcome.inOutWriteFailed);
    }

    void checkOutWritesHistoryRowThenPersonRow()
    {
        Board b;
        const QString notes = QString(60, QLatin1Char('a')) + QString(40, QLatin1Char('b'));
        b.setField(core::Field::Job_Site, notes);
        StatusChange change(StatusRules::deskboard(), b.inOut, b.eventLog, b.dialog);
        change.Check_OUT(QStringLiteral("Lunch"));

        const auto rows = b.history();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][core::Field::Logon].toString(), QStringLiteral("Ann Smith"));
        QCOMPARE(rows[0][core::Field::Time_Out].toDateTime(), kFriday4pm);
        QCOMPARE(rows[0][core::Field::Situation].toString(), QStringLiteral("Lunch"));
        QCOMPARE(rows[0][core::Field::AM_PM].toString(), QStringLiteral("Sales"));
        QCOMPARE(rows[0][core::Field::Job_Site].toString(), notes.left(35));
        QVERIFY(rows[0][core::Field::Time_In].isNull());
        QVERIFY(rows[0][core::Field::Duration].isNull());

        QCOMPARE(b.inOut.asString(core::Field::Situation), QStringLiteral("Lunch"));
        QCOMPARE(b.inOut.asDateTime(core::Field::SignOut), kFriday4pm);
        QCOMPARE(b.inOut.asString(core::Field::Back_At), QStringLiteral("?"));
        QCOMPARE(b.inOut.asDate(core::Field::Return_Date), kFriday4pm.date());
        QCOMPARE(b.inOut.asString(core::Field::Job_Site), notes); // notes stay whole
        QVERIFY(b.dialog.shown.isEmpty());
        QVERIFY(!b.eventLog.isActive()); // the history cursor is closed again
    }

    void everyoneChangeKeepsReturnTimeAndAsksNothing()
    {
        Board b;
        b.setField(core::Field::Back_At, QStringLiteral("2:00 PM"));
        b.setField(core::Field::Job_Site, QStringLiteral("at the dentist"));
        StatusChange change(StatusRules::deskboard(), b.inOut, b.eventLog, b.dialog);
        change.setEveryoneChange(true);
        change.Check_OUT(QStringLiteral("Gone For The Day"));
        QCOMPARE(b.inOut.asString(core::Field::Back_At), QStringLiteral("2:00 PM"));
        change.Check_IN(); // no question even though there are notes
        QCOMPARE(b.dialog.questions, 0);
        QCOMPARE(b.inOut.asString(core::Field::Job_Site), QStringLiteral("at the dentist"));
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
        b.setField(core::Field::Job_Site, QStringLiteral("back at 3"));
        StatusChange change(StatusRules::deskboard(), b.inOut, b.eventLog, b.dialog);
        change.setEventOneTitle(QStringLiteral("In"));
        change.Check_OUT(QStringLiteral("Lunch"));
        b.dialog.answers << answer;
        change.Check_IN();
        QCOMPARE(b.dialog.questions, 1);
        QCOMPARE(b.inOut.asString(core::Field::Job_Site), notesAfter);
        QCOMPARE(b.inOut.asString(core::Field::Situation), QStringLiteral("In"));
        QVERIFY(b.inOut.isNull(core::Field::Back_At));
        QVERIFY(b.inOut.isNull(core::Field::Return_Date));
        const auto rows = b.history();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1][core::Field::Situation].toString(), QStringLiteral("In"));
        QVERIFY(rows[1][core::Field::Job_Site].toString().isEmpty());
    }

    void returnWhileInWritesAnotherRowWithEventOneTitle()
    {
        Board b;
        StatusChange change(StatusRules::deskboard(), b.inOut, b.eventLog, b.dialog);
        change.setEventOneTitle(QStringLiteral("Here"));
        change.Check_IN();
        change.Check_IN();
        QCOMPARE(b.history().size(), 2);
        QCOMPARE(b.history().at(1)[core::Field::Situation].toString(), QStringLiteral("Here"));
        QCOMPARE(b.inOut.asString(core::Field::Situation), QStringLiteral("Here"));
    }

    void preCheckOutTakesPlannedMomentAndLeavesPersonAlone()
    {
        Board b;
        Table pre(b.db, core::TableName::PreCheck, core::Files::PreCheckIdx);
        pre.open();
        pre.append();
        pre.setValue(core::Field::EmpName, QStringLiteral("Ann Smith"));
        pre.setValue(core::Field::Situation, QStringLiteral("Vacation"));
        pre.setValue(core::Field::DepartDate, QDate(2026, 12, 10));
        pre.setValue(core::Field::DepartTime, QTime(14, 0));
        pre.setValue(core::Field::Comment, QString(50, QLatin1Char('c')));
        pre.setValue(core::Field::AM_PM, QStringLiteral("Travel"));
        pre.post();
        StatusChange change(StatusRules::deskboard(), b.inOut, b.eventLog, b.dialog);
        change.setPreCheckOut(&pre);
        change.Check_OUT(QStringLiteral("Vacation"));
        const auto rows = b.history();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][core::Field::Time_Out].toDateTime(),
                 QDateTime(QDate(2026, 12, 10), QTime(14, 0)));
        QCOMPARE(rows[0][core::Field::AM_PM].toString(), QStringLiteral("Travel"));
        QCOMPARE(rows[0][core::Field::Job_Site].toString(), QString(35, QLatin1Char('c')));
        QCOMPARE(b.inOut.asString(core::Field::Situation), QStringLiteral("In"));
        QVERIFY(b.inOut.isNull(core::Field::SignOut));
    }

    void failedHistoryAppendIsToldAndPersonStillChanges_data()
    {
        QTest::addColumn<StatusRules>("rules");
        QTest::addColumn<bool>("returning");
        QTest::addColumn<QString>("firstMessageStart");
        QTest::newRow("Deskboard check-out")
            << StatusRules::deskboard() << false
            << "An error occurred in the \"Receptionist\" module posting to the \"EventLog\"";
        QTest::newRow("Deskboard return")
            << StatusRules::deskboard() << true
            << "An error occurred in the \"Receptionist\" module in the Check_IN routine";
        QTest::newRow("Selfboard check-out")
            << StatusRules::selfboard() << false
            << "An error occurred in the \"Receptionist\" module posting to the \"EventLog\"";
    }

    void failedHistoryAppendIsToldAndPersonStillChanges()
    {
        QFETCH(StatusRules, rules);
        QFETCH(bool, returning);
        QFETCH(QString, firstMessageStart);
        Board b;
        QVERIFY(QFile::setPermissions(b.folder.filePath(QStringLiteral("EventLog.dat")),
                                      QFileDevice::ReadOwner));
        StatusChange change(rules, b.inOut, b.eventLog, b.dialog);
        change.setLogonName(QStringLiteral("ASMITH"));
        if (returning) {
            b.setField(core::Field::Situation, QStringLiteral("Lunch"));
            change.Check_IN();
        } else {
            change.Check_OUT(QStringLiteral("Lunch"));
        }
        QCOMPARE(b.dialog.shown.size(), 2);
        QVERIFY2(b.dialog.shown.at(0).startsWith(firstMessageStart),
                 qPrintable(b.dialog.shown.at(0)));
        QVERIFY(b.dialog.shown.at(1).contains(QStringLiteral("Fix My Program")));
        QCOMPARE(b.inOut.asString(core::Field::Situation),
                 returning ? QStringLiteral("In") : QStringLiteral("Lunch"));
        QVERIFY(b.history().isEmpty());
    }

    void failedPersonWriteIsToldAndLeavesNoPendingEdit()
    {
        Board b;
        QVERIFY(QFile::setPermissions(b.folder.filePath(QStringLiteral("InOut.dat")),
                                      QFileDevice::ReadOwner));
        engine::Database other;
        Table inOut(other, core::TableName::InOut, core::Files::NamesIdx);
        Table log(other, core::TableName::EventLog);
        inOut.open();
        StatusChange change(StatusRules::deskboard(), inOut, log, b.dialog);
        const core::CheckOutOutcome outcome = change.Check_OUT(QStringLiteral("Lunch"));
        QCOMPARE(b.dialog.shown.size(), 1);
        QVERIFY(b.dialog.shown.at(0).contains(QStringLiteral("\"UpDate InOut Table\" routine")));
        QVERIFY(outcome.inOutWriteFailed); // the board switches its refresh back on
        QVERIFY(!outcome.returnDate);
        QVERIFY(!inOut.isEditing());
        QCOMPARE(b.history().size(), 1); // the history row stays, as the rules allow
    }

    void selfboardReturnFindsTheRowByLogonAgain()
    {
        Board b;
        b.addPerson(QStringLiteral("Bob Jones"), QStringLiteral("BJONES"), QStringLiteral("IT"),
                    QStringLiteral("Lunch"));
        QVERIFY(b.inOut.locate(core::Field::EmpName, QStringLiteral("Ann Smith")));
        StatusChange change(StatusRules::selfboard(), b.inOut, b.eventLog, b.dialog);
        change.setLogonName(QStringLiteral(" BJONES "));
        change.Check_IN();
        QVERIFY(b.inOut.locate(core::Field::EmpName, QStringLiteral("Bob Jones")));
        QCOMPARE(b.inOut.asString(core::Field::Situation), QStringLiteral("In"));

        change.setLogonName(QStringLiteral("NOBODY"));
        b.setField(core::Field::Situation, QStringLiteral("Lunch"));
        change.Check_IN();
        QCOMPARE(b.inOut.asString(core::Field::Situation), QStringLiteral("Lunch"));
    }

    void wakenoteAsksOnlyWhenThereAreComments()
    {
        Board b;
        b.setField(core::Field::Situation, QStringLiteral("Lunch"));
        core::SingleWriteReturn change(b.inOut, b.eventLog, b.dialog);
        change.UpdateEventLog();
        change.UpdateTableOutin({}); // notes are null: no question
        QCOMPARE(b.dialog.questions, 0);
        QCOMPARE(b.inOut.asString(core::Field::Situation), QStringLiteral("In"));
        QVERIFY(b.inOut.isNull(core::Field::Job_Site));

        b.setField(core::Field::Job_Site, QStringLiteral("x"));
        b.setField(core::Field::Situation, QStringLiteral("Lunch"));
        b.dialog.answers << true;
        bool wanted = false;
        change.UpdateEventLog();
        change.UpdateTableOutin([&] { return wanted; }); // the time ran out while it asked
        QCOMPARE(b.inOut.asString(core::Field::Situation), QStringLiteral("Lunch"));
        QCOMPARE(b.inOut.asString(core::Field::Job_Site), QStringLiteral("x"));
        QCOMPARE(b.history().size(), 2); // history rows written before the question stay
    }

    void namelessHistoryRowIsNotStored()
    {
        Board b;
        core::installNamelessHistoryGuard(b.eventLog);
        b.setField(core::Field::EmpName, QString());
        StatusChange change(StatusRules::deskboard(), b.inOut, b.eventLog, b.dialog);
        change.Check_OUT(QStringLiteral("Lunch"));
        QVERIFY(b.history().isEmpty());
        QVERIFY(b.dialog.shown.isEmpty());
        QCOMPARE(b.inOut.asString(core::Field::Situation), QStringLiteral("Lunch"));
    }
};

QTEST_GUILESS_MAIN(TestStatusChange)
#include "test_status_change.moc"
