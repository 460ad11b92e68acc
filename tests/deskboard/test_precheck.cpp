// Deskboard's pre-check-out scan: when it runs, what the board shows after
// it, and how it carries on when the board's table is busy.
#include "BoardFixture.h"
#include "TableLock.h"

#include <core/Clock.h>
#include <core/Schema.h>
#include <deskboard/PreCheckCommands.h>
#include <engine/Database.h>
#include <support/DataFolderFixture.h>
#include <support/TableRows.h>
#include <ui/MessageBox.h>

#include <QtTest>

using testsupport::DataFolderFixture;

namespace {

const QDateTime kMonday8am(QDate(2026, 12, 14), QTime(8, 0));

void addPlan(const QString& name, const QString& status, const QDateTime& depart)
{
    engine::Database db;
    engine::Table t(db, core::TableName::PreCheck);
    t.open();
    t.append();
    t.setValue(core::Field::EmpName, name);
    t.setValue(core::Field::Logon, name.toUpper());
    t.setValue(core::Field::Situation, status);
    t.setValue(core::Field::DepartDate, depart.date());
    t.setValue(core::Field::DepartTime, depart.time());
    t.setValue(core::Field::Back_At, QTime(13, 30));
    t.setValue(core::Field::AM_PM, QStringLiteral("Sales"));
    t.post();
}

int plansLeft()
{
    return testsupport::tableRows(core::TableName::PreCheck).size();
}

QString shownStatus(const Board& b, const QString& name)
{
    return b.model()->displayText(b.rowOf(name), b.model()->columnOf(core::Field::Situation));
}

} // namespace

class TestPreCheck : public QObject
{
    Q_OBJECT

private slots:
    void init() { core::Clock::setFixed(kMonday8am); }
    void cleanup() { core::Clock::reset(); }

    // A plan whose moment passed while no Deskboard ran comes true at the
    // first Timer2 tick, which then starts the three-minute scans; a plan
    // made elsewhere later comes true at the next scan.
    void firstTickAndLaterScans()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}, {"Bob"}});
        addPlan(QStringLiteral("Bob"), QStringLiteral("Vacation"),
                kMonday8am.addDays(-3).addSecs(8 * 3600 + 1800)); // Friday 16:30
        ui::MessageBoxScript script;
        Board b;
        QVERIFY(!b.timer("timerPreCheck")->isActive());
        QCOMPARE(shownStatus(b, "Bob"), QStringLiteral("In"));

        b.tick("Timer2");
        QCOMPARE(shownStatus(b, "Bob"), QStringLiteral("Vacation"));
        QCOMPARE(folder.storedValue("Bob", core::Field::Back_At).toString(),
                 QStringLiteral("01:30 PM"));
        QCOMPARE(plansLeft(), 0);
        QVERIFY(b.timer("timerPreCheck")->isActive());
        QCOMPARE(b.timer("timerPreCheck")->interval(), 180000);
        QVERIFY(b.timer("Timer1")->isActive());
        QVERIFY(!b.dm->preCheckBusy);
        const auto history = testsupport::tableRows(core::TableName::EventLog);
        QCOMPARE(history.size(), 1);
        QCOMPARE(history[0][core::Field::Time_Out].toDateTime(),
                 kMonday8am.addDays(-3).addSecs(8 * 3600 + 1800));

        addPlan(QStringLiteral("Ann"), QStringLiteral("Training"), kMonday8am.addSecs(120));
        b.tick("timerPreCheck");
        QCOMPARE(shownStatus(b, "Ann"), QStringLiteral("In"));
        core::Clock::advance(180);
        b.tick("timerPreCheck");
        QCOMPARE(shownStatus(b, "Ann"), QStringLiteral("Training"));
        QVERIFY(b.timer("timerPreCheck")->isActive());
        QVERIFY(script.texts().isEmpty());
    }

    // The board's table held by another computer past the wait: one
    // message, the plan waits for the next scan, the timers run again and
    // the program goes on; once the table is free the plan comes true.
    void busyBoardKeepsThePlan()
    {
        const int oldTimeout = engine::Database::defaultBusyTimeoutMs();
        engine::Database::setDefaultBusyTimeoutMs(200);
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}, {"Bob"}});
        addPlan(QStringLiteral("Ann"), QStringLiteral("Lunch"), kMonday8am.addSecs(-60));
        ui::MessageBoxScript script;
        {
            Board b;
            b.timer("Timer2")->stop();
            {
                TableLock lock(folder.filePath("InOut.dat"));
                QVERIFY(lock.ok());
                b.tick("timerPreCheck");
                QCOMPARE(script.texts(),
                         QStringList{QStringLiteral(
                             "An error is occuring in the receptionist \"DoPreCheckOuts\" "
                             "routine!")});
                QCOMPARE(script.shown().at(0).kind, ui::MessageBox::Kind::Information);
                QCOMPARE(plansLeft(), 1);
                QVERIFY(b.timer("Timer1")->isActive());
                QVERIFY(b.timer("timerPreCheck")->isActive());
                QVERIFY(!b.dm->end.isRequested());
                QVERIFY(!b.dm->preCheckBusy);
            }
            b.tick("timerPreCheck");
            QCOMPARE(script.texts().size(), 1);
            QCOMPARE(plansLeft(), 0);
            QCOMPARE(shownStatus(b, "Ann"), QStringLiteral("Lunch"));
            QCOMPARE(testsupport::tableRows(core::TableName::EventLog).size(), 1);
        }
        engine::Database::setDefaultBusyTimeoutMs(oldTimeout);
    }
};

QTEST_MAIN(TestPreCheck)
#include "test_precheck.moc"
