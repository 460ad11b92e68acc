// Selfboard's windows follow changes other processes write, within a second.
#include "SelfboardSession.h"

#include <selfboard/CommandRadioButton.h>
#include <selfboard/DataModule.h>
#include <selfboard/EveryoneWindow.h>
#include <selfboard/Program.h>
#include <selfboard/StatusWindow.h>

#include <core/Clock.h>
#include <core/Schema.h>
#include <engine/Database.h>
#include <platform/LogonName.h>
#include <support/DataFolderFixture.h>
#include <ui/MessageBox.h>
#include <ui/TableModel.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>
#include <QtTest>

using selfboard::EveryoneWindow;
using selfboard::Program;
using selfboard::StatusWindow;
using selfboardtest::fire;
using testsupport::DataFolderFixture;
using testsupport::programPath;

namespace {

// Another process writes the person's row and ends: the change is committed.
void changeElsewhere(const QStringList& fieldsAndValues)
{
    QProcess other;
    other.setWorkingDirectory(QDir::currentPath());
    other.start(programPath(QStringLiteral("selfboard_helper")),
                QStringList{"set", "BLARSEN"} + fieldsAndValues);
    QVERIFY(other.waitForFinished(10000));
    QCOMPARE(other.exitCode(), 0);
}

// Selfboard started inside the test as Ben Larsen.
struct Session : selfboardtest::Session
{
    Session() : selfboardtest::Session(QStringLiteral("blarsen")) { startOrFail(); }
};

} // namespace

class TestLive : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        engine::Database::setDefaultBusyTimeoutMs(300);
    }
    void cleanup() { platform::setLogonNameOverride(std::nullopt); }

    // The receptionist signs the person back In: the window's buttons, time
    // and message follow within a second, whether its tables were open or
    // had been let go after the idle minute - and then stay let go.
    void ownWindowFollowsTheStoredRow_data()
    {
        QTest::addColumn<bool>("idle");
        QTest::newRow("tables open") << false;
        QTest::newRow("idle, tables closed") << true;
    }
    void ownWindowFollowsTheStoredRow()
    {
        QFETCH(bool, idle);
        Session s;
        QVERIFY(!s.inButton()->isChecked());
        if (idle)
            fire(s.idleTimer());

        changeElsewhere({"Situation", "In", "Back_At", "", "Job_Site", "Called in sick"});
        QTRY_VERIFY_WITH_TIMEOUT(s.inButton()->isChecked(), 1000);
        QCOMPARE(s.messageField()->text(), QStringLiteral("Called in sick"));
        QVERIFY(!s.returnTimeGroup()->isEnabled());
        QCOMPARE(s.dm().inOutTable.isActive(), !idle);
        if (idle)
            QVERIFY(s.folder.netFiles().isEmpty());
        QVERIFY(s.script.texts().isEmpty());
    }

    // A return time being typed is not overwritten by a change from
    // elsewhere; the stored row is shown once the typed time is saved.
    void typedReturnTimeIsNotOverwritten()
    {
        Session s;
        const QString notesBefore = s.messageField()->text();
        s.returnTimeBox()->setFocus();
        s.returnTimeBox()->selectAll();
        QTest::keyClicks(s.returnTimeBox(), "2:30");
        QVERIFY(s.typedTimeTimer()->isActive());

        changeElsewhere({"Job_Site", "From the desk"});
        s.rowWatcher()->check();
        QCOMPARE(s.returnTimeBox()->text(), QStringLiteral("2:30"));
        QCOMPARE(s.messageField()->text(), notesBefore);

        fire(s.typedTimeTimer());
        QTRY_COMPARE_WITH_TIMEOUT(s.messageField()->text(), QStringLiteral("From the desk"), 1000);
        QCOMPARE(s.returnTimeBox()->text(), QStringLiteral("2:30"));
    }

    // The Everyone window re-reads within a second instead of at its 20-second tick.
    void everyoneWindowFollowsAChange()
    {
        Session s;
        bool checked = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* everyone = qobject_cast<EveryoneWindow*>(QApplication::activeModalWidget());
            if (!everyone)
                return;
            poll.stop();
            const ui::TableModel& m = *selfboardtest::child<ui::TableModel>(
                everyone, QStringLiteral("dssummaryTblInOut1"));
            const auto statusOf = [&m](const QString& name) {
                for (int row = 0; row < m.rowCount(); ++row)
                    if (m.displayText(row, 0) == name)
                        return m.displayText(row, 1);
                return QString();
            };
            QCOMPARE(statusOf("Ben Larsen"), QStringLiteral("Lunch"));
            changeElsewhere({"Situation", "Vacation"});
            QTRY_COMPARE_WITH_TIMEOUT(statusOf("Ben Larsen"), QStringLiteral("Vacation"), 1000);
            checked = true;
            everyone->close();
        });
        poll.start(10);
        s.everyoneEntry()->trigger();
        QVERIFY(checked);
    }
};

QTEST_MAIN(TestLive)
#include "test_live.moc"
