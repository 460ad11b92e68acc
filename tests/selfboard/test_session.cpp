// Selfboard's session with the tables, driven without a window: finding the
// person's row, letting go of the tables when idle and taking them again,
// and a table another program holds.
#include "SelfboardSession.h"

#include <selfboard/DataModule.h>
#include <selfboard/SelfSession.h>

#include <core/Schema.h>
#include <engine/Database.h>
#include <engine/Table.h>
#include <platform/LogonName.h>
#include <support/DataFolderFixture.h>
#include <support/ProgramFolder.h>
#include <ui/MessageBox.h>

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

using selfboard::PersonRow;
using selfboard::SelfSession;
using selfboardtest::child;
using selfboardtest::fire;
using testsupport::DataFolderFixture;
using testsupport::programPath;

Q_DECLARE_METATYPE(PersonRow)

namespace {

void setPersonField(const QString& logon, const QString& field, const QVariant& value)
{
    engine::Database db;
    engine::Table t(db, core::TableName::InOut, core::Files::NamesIdx);
    t.open();
    QVERIFY(t.locate(core::Field::Logon, logon));
    t.edit();
    t.setValue(field, value);
    t.post();
}

QString storedField(const QString& logon, const QString& field)
{
    engine::Database db;
    engine::Table t(db, core::TableName::InOut, core::Files::NamesIdx);
    t.open();
    return t.locate(core::Field::Logon, logon) ? t.asString(field) : QStringLiteral("<no row>");
}

// A session of its own, with no window anywhere: what it says to show is
// caught by the spies.
struct Bench
{
    DataFolderFixture folder{selfboardtest::threePeople()};
    ui::MessageBoxScript script;
    selfboard::DataModule dm;
    SelfSession session;
    QSignalSpy rows{&session, &SelfSession::rowRead};
    QSignalSpy titles{&session, &SelfSession::eventTitlesRead};
    QSignalSpy busy{&session, &SelfSession::busyShown};
    QSignalSpy ended{&session, &SelfSession::ended};

    // The log-on name is read when the session starts.
    explicit Bench(const QString& logon, const QStringList& args = {}) : session(dm, args)
    {
        platform::setLogonNameOverride(logon);
    }

    PersonRow lastRow() const { return rows.last().first().value<PersonRow>(); }
    QTimer* timer(const char* name) { return child<QTimer>(&session, QLatin1String(name)); }
};

} // namespace

class TestSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qRegisterMetaType<PersonRow>();
        engine::Database::setDefaultBusyTimeoutMs(300);
    }
    void cleanup() { platform::setLogonNameOverride(std::nullopt); }

    void find_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("logon");
        QTest::addColumn<QString>("answer"); // "" no input box expected
        QTest::addColumn<QString>("found");  // "" the program ends
        QTest::newRow("log-on name in any case") << QStringList() << "bLaRsEn"
                                                 << ""
                                                 << "BLARSEN";
        QTest::newRow("argument before the log-on name") << QStringList{"cobrien"} << "blarsen"
                                                         << ""
                                                         << "COBRIEN";
        QTest::newRow("typed into the input box") << QStringList{"nobody"} << "jdoe"
                                                  << "asmith"
                                                  << "ASMITH";
        QTest::newRow("nobody by that name") << QStringList() << "jdoe"
                                             << "someone"
                                             << "";
    }

    // The person's own row is found and shown, and only that row: the cursor
    // passing over another person's row shows nothing.
    void find()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, logon);
        QFETCH(QString, answer);
        QFETCH(QString, found);
        Bench b(logon, args);
        if (!answer.isEmpty())
            b.script.expectInput(answer);

        const bool started = b.session.start();

        QVERIFY(b.script.allAnswersUsed());
        if (found.isEmpty()) {
            QVERIFY(!started);
            QCOMPARE(b.ended.size(), 1);
            QVERIFY(b.dm.end.isRequested());
            QVERIFY(b.rows.isEmpty());
            return;
        }
        QVERIFY(started);
        QCOMPARE(b.session.logon(), found);
        QVERIFY(!b.rows.isEmpty());
        QCOMPARE(b.lastRow().situation, storedField(found, core::Field::Situation));
        QCOMPARE(b.titles.size(), 1);
        QCOMPARE(b.session.inTitle(), QStringLiteral("In"));

        const qsizetype shown = b.rows.size();
        const QString other = found == QLatin1String("ASMITH") ? "BLARSEN" : "ASMITH";
        QVERIFY(b.dm.inOutTable.locate(core::Field::Logon, other));
        QCOMPARE(b.rows.size(), shown);
    }

    // Idle, the session lets go of every table and the connection; the next
    // command takes them again and reads what changed meanwhile, the event
    // titles too.
    void idleReleaseAndReconnect()
    {
        Bench b(QStringLiteral("blarsen"));
        QVERIFY(b.session.start());
        b.session.startIdleCountdown();
        QSignalSpy released(&b.session, &SelfSession::tablesReleased);

        fire(b.timer("TimerMain"));

        QCOMPARE(released.size(), 1);
        const auto last = released.first().first().value<std::optional<PersonRow>>();
        QVERIFY(last);
        QCOMPARE(last->backAt, storedField("BLARSEN", core::Field::Back_At));
        QVERIFY(!b.dm.inOutTable.isActive());
        QVERIFY(!b.dm.choicesTable.isActive());
        QVERIFY(!b.dm.mainConnection.isConnected());
        QVERIFY(b.folder.netFiles().isEmpty());

        setPersonField("BLARSEN", core::Field::Back_At, "4:15 PM");
        {
            engine::Database db;
            engine::Table choices(db, core::TableName::Choices);
            choices.open();
            choices.first();
            choices.next();
            choices.edit();
            choices.setValue(core::Field::EventName, "Out To Lunch");
            choices.post();
        }

        QCOMPARE(b.session.reconnect(), SelfSession::Reconnect::Done);

        QCOMPARE(b.lastRow().backAt, QStringLiteral("4:15 PM"));
        QCOMPARE(b.titles.last().at(1).toStringList().at(1), QStringLiteral("Out To Lunch"));
        QVERIFY(b.dm.inOutTable.isActive());
        QCOMPARE(b.busy.last().first().toBool(), false);
        QVERIFY(b.script.texts().isEmpty());
    }

    // A change written elsewhere while the tables are let go is read and the
    // tables let go of again; while the window says the person is busy with
    // something it waits.
    void changeElsewhereWhileReleased()
    {
        Bench b(QStringLiteral("blarsen"));
        QVERIFY(b.session.start());
        b.session.releaseTables();
        bool mayShow = false;
        b.session.setChangeMayShow([&mayShow] { return mayShow; });
        setPersonField("BLARSEN", core::Field::Job_Site, "From the desk");
        const qsizetype before = b.rows.size();

        b.session.storedRowChanged();
        QCOMPARE(b.rows.size(), before);

        mayShow = true;
        b.session.storedRowChanged();
        QCOMPARE(b.lastRow().notes, QStringLiteral("From the desk"));
        QVERIFY(!b.dm.inOutTable.isActive());
        QVERIFY(!b.dm.mainConnection.isConnected());
    }

    // Another program holds InOut: the session says busy, asks nothing and
    // does not end; it tries again until the lock is gone, then reads the row.
    void busyTableIsTriedAgain()
    {
        Bench b(QStringLiteral("asmith"));
        QVERIFY(b.session.start());
        b.session.releaseTables();
        QProcess locker;
        QVERIFY(testsupport::startAndWaitReady(locker, programPath(QStringLiteral("engine_helper")),
                                               {"lock", "InOut"}, b.folder.path()));

        QCOMPARE(b.session.reconnect(), SelfSession::Reconnect::Busy);
        QCOMPARE(b.busy.last().first().toBool(), true);
        b.session.retryLater();
        fire(b.timer("BusyRetry"));
        QVERIFY(b.timer("BusyRetry")->isActive()); // still held: another try is due
        QVERIFY(!b.dm.end.isRequested());
        QVERIFY(b.ended.isEmpty());
        QVERIFY(b.script.texts().isEmpty());

        locker.kill();
        QVERIFY(locker.waitForFinished(5000));
        QSignalSpy readAgain(&b.session, &SelfSession::readAgain);
        fire(b.timer("BusyRetry"));

        QCOMPARE(readAgain.size(), 1);
        QCOMPARE(b.busy.last().first().toBool(), false);
        QVERIFY(b.timer("TimerMain")->isActive());
        QCOMPARE(b.lastRow().name, QStringLiteral("Anna Smith"));
    }

    // A typed return time meeting a held table is kept for the next try and
    // written once the table is free; "?" is never written.
    void typedReturnTimeWaitsForALock()
    {
        Bench b(QStringLiteral("blarsen"));
        QVERIFY(b.session.start());
        const QString before = storedField("BLARSEN", core::Field::Back_At);
        QProcess locker;
        QVERIFY(testsupport::startAndWaitReady(locker, programPath(QStringLiteral("engine_helper")),
                                               {"lock", "InOut"}, b.folder.path()));

        QCOMPARE(b.session.saveTypedReturnTime("3 PM"), SelfSession::Save::Busy);
        QCOMPARE(b.busy.last().first().toBool(), true);
        locker.kill();
        QVERIFY(locker.waitForFinished(5000));
        QCOMPARE(storedField("BLARSEN", core::Field::Back_At), before);

        QCOMPARE(b.session.saveTypedReturnTime("3 PM"), SelfSession::Save::Saved);
        QCOMPARE(storedField("BLARSEN", core::Field::Back_At), QStringLiteral("3 PM"));
        QCOMPARE(b.session.saveTypedReturnTime("?"), SelfSession::Save::Saved);
        QCOMPARE(storedField("BLARSEN", core::Field::Back_At), QStringLiteral("3 PM"));
    }
};

QTEST_MAIN(TestSession)
#include "test_session.moc"
