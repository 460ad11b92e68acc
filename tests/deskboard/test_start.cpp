// Deskboard's start: single-instance test, start-up file checks, faults of the
// table files, and the real program ending on a session end.

#include <support/DataFolderFixture.h>

#include <deskboard/BoardWindow.h>
#include <deskboard/DataModule.h>
#include <deskboard/Program.h>
#include <engine/Database.h>
#include <platform/ProgramFile.h>
#include <platform/WindowRegistry.h>
#include <ui/Application.h>
#include <ui/MessageBox.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <optional>

using deskboard::Program;
using testsupport::DataFolderFixture;
using testsupport::programPath;

namespace {

// Copies this process's environment and overrides two entries. The child gets its own
// configuration folder because the QStandardPaths test mode set in main applies to this process
// only and would not reach a started program. The offscreen platform lets the child open its
// windows without a display.
QProcessEnvironment childEnvironment(const QString& configHome)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

} // namespace

// Most cases build a Program inside this process and let a MessageBoxScript record its boxes. The
// last two start the real executable and watch it from outside, through its files, its announced
// window and its exit. A slot whose name has a _data partner runs once per row, with a new data
// folder each time.
class TestStart : public QObject
{
    Q_OBJECT

private slots:
    void startupChecks_data()
    {
        // Files in "add" are created empty and files in "remove" are deleted before the start. An
        // empty "messages" list has a second meaning: the start must then succeed.
        QTest::addColumn<QStringList>("add");
        QTest::addColumn<QStringList>("remove");
        QTest::addColumn<QStringList>("messages");
        const QString program = platform::programFileName(QStringLiteral("Deskboard"));
        QTest::newRow("all present") << QStringList() << QStringList() << QStringList();
        QTest::newRow("repair under way (InOut1.dat)")
            << QStringList{"InOut1.dat"} << QStringList() << Program::repairUnderWayMessages();
        // Three conditions hold at once here, yet only the repair message may come, which pins the
        // repair test as the first one.
        QTest::newRow("repair under way (EventLog1.dat), before any other check")
            << QStringList{"EventLog1.dat"} << QStringList{"InOut.dat", "Namesidx.ind"}
            << Program::repairUnderWayMessages();
        // Together with the next row and the last one this separates three cases: both files gone
        // gives the general message, the program alone gives none, and InOut.dat alone gives its
        // own message.
        QTest::newRow("neither InOut.dat nor the program")
            << QStringList() << QStringList{"InOut.dat", program}
            << Program::filesNotReachableMessages();
        QTest::newRow("program missing alone is no fault")
            << QStringList() << QStringList{program} << QStringList();
        QTest::newRow("Namesidx.ind missing")
            << QStringList() << QStringList{"Namesidx.ind"} << Program::namesIndexMissingMessages();
        QTest::newRow("EventLog.dat missing") << QStringList() << QStringList{"EventLog.dat"}
                                              << QStringList{Program::eventLogMissingMessage()};
        QTest::newRow("InOut.dat missing") << QStringList() << QStringList{"InOut.dat"}
                                           << QStringList{Program::inOutMissingMessage()};
    }
    void startupChecks()
    {
        QFETCH(QStringList, add);
        QFETCH(QStringList, remove);
        QFETCH(QStringList, messages);
        DataFolderFixture folder({.demo = true});
        // The files stay empty, so the start has to react to their presence and not to their
        // content. Each one is closed at the end of its loop pass, when the QFile is destroyed.
        for (const QString& name : add) {
            QFile f(folder.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        for (const QString& name : remove)
            QVERIFY(folder.removeFile(name));
        // Made before the Program, so it is in place for the first box and, being destroyed in
        // reverse order, outlives the Program.
        ui::MessageBoxScript script;
        Program start;
        const bool runs = start.start();
        QCOMPARE(script.texts(), messages);
        // One comparison covers both directions: a start that reported something must not run, and
        // a silent one must.
        QCOMPARE(runs, messages.isEmpty());
        if (runs) {
            QVERIFY(start.mainWindow());
            QCOMPARE(start.mainWindow()->windowTitle(), QStringLiteral("   Test Co"));
            QVERIFY(folder.isHeld(QStringLiteral("InOut")));
        } else {
            // No table was touched: nothing opened, nothing made.
            QVERIFY(!start.dataModule());
            QCOMPARE(folder.netFiles(), QStringList());
            // A removed InOut.dat must still be missing afterwards, since a refused start may not
            // create a new table in its place. In the other refused rows the file must still be
            // there.
            QCOMPARE(folder.hasFile(QStringLiteral("InOut.dat")), !remove.contains("InOut.dat"));
        }
        // Shown is an alias declared at the end of the class. Member function bodies may use it
        // earlier because they are compiled as if the class were complete.
        for (const Shown& s : script.shown()) {
            QCOMPARE(s.kind, ui::MessageBox::Kind::Information);
            QCOMPARE(s.caption, QStringLiteral(" Whereboard "));
        }
        // The title captions the boxes only: a display name would be appended
        // to every window's caption on Linux desktops.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    }

    void singleInstance_data()
    {
        // "running" lists the window class names to announce before the start. "raised" tells
        // whether the announced TfrmSummary window must be asked to come to the front.
        QTest::addColumn<QStringList>("running");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("raised");
        QTest::newRow("history window open")
            << QStringList{"TfrmLogForm"} << QStringList{Program::logsOpenMessage()} << false;
        QTest::newRow("board or Everyone window open")
            << QStringList{"TfrmSummary"} << Program::summaryOpenMessages() << true;
        // The history window wins over the board: its message comes alone, and the board is not
        // raised although it is announced too.
        QTest::newRow("both: only the logs message")
            << QStringList{"TfrmSummary", "TfrmLogForm"} << QStringList{Program::logsOpenMessage()}
            << false;
    }
    void singleInstance()
    {
        QFETCH(QStringList, running);
        QFETCH(QStringList, messages);
        QFETCH(bool, raised);
        DataFolderFixture folder({.demo = true});
        // The announcements must live until the end of the test, as they stand for the running
        // program. The spy is declared after them and so is destroyed before the object it
        // watches.
        std::vector<std::unique_ptr<platform::WindowAnnouncement>> windows;
        std::unique_ptr<QSignalSpy> raiseSpy;
        for (const QString& className : running) {
            windows.push_back(std::make_unique<platform::WindowAnnouncement>(className));
            QVERIFY(windows.back()->announce());
            if (className == QLatin1String("TfrmSummary"))
                raiseSpy = std::make_unique<QSignalSpy>(
                    windows.back().get(), &platform::WindowAnnouncement::raiseRequested);
        }
        ui::MessageBoxScript script;
        Program start;
        QVERIFY(!start.start());
        QCOMPARE(script.texts(), messages);
        QVERIFY(!start.dataModule());
        QCOMPARE(folder.netFiles(), QStringList());
        // The row with only the history window makes no spy and skips this block.
        if (raiseSpy) {
            // The request may arrive through the event loop after start() has returned, so this
            // check keeps processing events until the count is 1 or the time runs out.
            if (raised)
                QTRY_COMPARE(raiseSpy->count(), 1);
            else
                QCOMPARE(raiseSpy->count(), 0);
        }
    }

    void tableFaults_data()
    {
        // The text selects the branch in the test; "read-only" has no comparison of its own and is
        // the final else.
        QTest::addColumn<QString>("fault");
        QTest::newRow("locked by another program") << "locked";
        QTest::newRow("damaged") << "damaged";
        QTest::newRow("read-only") << "read-only";
    }
    void tableFaults()
    {
        QFETCH(QString, fault);
        DataFolderFixture folder({.demo = true});
        const QString inOut = folder.filePath("InOut.dat");
        // Only one of these two holds the lock in the "locked" row: a helper process for table
        // files, or a lock object in this process for a server.
        QProcess locker;
        std::optional<testsupport::ServerTableLock> serverLock;
        if (fault == QLatin1String("locked")) {
            if (folder.onServer()) {
                serverLock.emplace(folder.server(), QStringLiteral("InOut"));
            } else {
                locker.start(programPath(QStringLiteral("lock_helper")), {inOut});
                // The helper prints "locked" once it is ready. Starting without waiting for that
                // line would let the Program open the table first.
                QVERIFY(locker.waitForReadyRead(10000));
                QCOMPARE(locker.readLine().trimmed(), QByteArray("locked"));
            }
        } else if (fault == QLatin1String("damaged")) {
            QVERIFY(folder.damageTable(QStringLiteral("InOut")));
        } else {
            // A server has no read-only mark to find when a table is opened:
            // a table it refuses to change is told at the first write
            // (test_status_change, failed writes).
            if (folder.onServer())
                QSKIP("a read-only table file at the start is a table file's matter; the server "
                      "run refuses the change itself, at the first write");
            QVERIFY(QFile::setPermissions(inOut, QFile::ReadOwner | QFile::ReadGroup));
        }
        // The timeout is a default shared by all databases of the process. It is cut to 300 ms so
        // that the locked row gives up quickly, and put back right after the start, before a
        // failing check can leave the function.
        const int oldTimeout = engine::Database::defaultBusyTimeoutMs();
        engine::Database::setDefaultBusyTimeoutMs(300);
        ui::MessageBoxScript script;
        Program start;
        QElapsedTimer clock;
        clock.start();
        const bool runs = start.start();
        engine::Database::setDefaultBusyTimeoutMs(oldTimeout);
        // Closing its input lets the helper finish. In rows where it was never started the wait
        // returns at once, and its result is not used. Both kinds of lock are gone before the
        // checks begin.
        locker.closeWriteChannel();
        locker.waitForFinished(10000);
        serverLock.reset();

        QVERIFY(!runs);
        // The clock has also run through the helper's end, so the 20 seconds cover the start and
        // that wait together.
        QVERIFY2(clock.elapsed() < 20000, "the start must not hang on a locked table");
        // The order is fixed: the general advice, the pointer to the repair file, then the error
        // itself, which has to name the table.
        QCOMPARE(script.shown().size(), 3);
        QCOMPARE(script.shown().at(0).text,
                 QStringLiteral("In the \"receptionist\" program an error occurred opening the "
                                "database tables !\r\rPlease make sure your computer person has "
                                "given you full network rights to ALL of the files in the "
                                "Whereboard folder !"));
        QVERIFY(script.shown().at(1).text.startsWith(QStringLiteral(
            "If error persists please have your computer person download our "
            "unique repair / update file \rby visiting:\r\r                          http")));
        QCOMPARE(script.shown().at(2).kind, ui::MessageBox::Kind::Error);
        QVERIFY2(script.shown().at(2).text.contains(QStringLiteral("InOut")),
                 qPrintable(script.shown().at(2).text));
        // Unlike a failed file check, a table fault appears after the data module is made. The
        // module therefore exists, but it must carry an end request and have its connection closed
        // again.
        QVERIFY(start.dataModule()->end.isRequested());
        QVERIFY(!start.mainWindow());
        QVERIFY(start.exitCode() != 0);
        QVERIFY(!start.dataModule()->mainConnection.isConnected());
        QCOMPARE(folder.netFiles(), QStringList());
        QFile::setPermissions(inOut, QFile::ReadOwner | QFile::WriteOwner);
    }

    void realProgramEndsOnSessionEnd()
    {
        DataFolderFixture folder({.demo = true});
        QTemporaryDir config;
        QProcess deskboard;
        deskboard.setWorkingDirectory(folder.path());
        deskboard.setProcessEnvironment(childEnvironment(config.path()));
        deskboard.start(programPath(QStringLiteral("Deskboard")), {});
        QVERIFY(deskboard.waitForStarted(10000));
        // waitForStarted only tells that the process exists. The held InOut table shows that the
        // program has got as far as opening its data, which the next checks rely on.
        QTRY_VERIFY_WITH_TIMEOUT(folder.isHeld(QStringLiteral("InOut")), 20000);
        QVERIFY(platform::isWindowOpen(QStringLiteral("TfrmSummary")));

        // A second start on this computer is refused while the first runs.
        {
            // This second Program lives in the test process while the first is a separate one, so
            // the refusal has to work across processes. The block ends both objects before the
            // first program is told to stop.
            ui::MessageBoxScript script;
            Program second;
            QVERIFY(!second.start());
            QCOMPARE(script.texts(), Program::summaryOpenMessages());
        }

        deskboard.terminate(); // SIGTERM, as at log-off
        QVERIFY(deskboard.waitForFinished(20000));
        // A process killed by an unhandled SIGTERM would be reported as a crash exit. NormalExit
        // therefore shows that the program took the signal and closed down itself.
        QCOMPARE(deskboard.exitStatus(), QProcess::NormalExit);
        QCOMPARE(folder.netFiles(), QStringList());
        QVERIFY(!platform::isWindowOpen(QStringLiteral("TfrmSummary")));
        // The grid wrote its layout into this computer's settings, not the data folder.
        QVERIFY(QFile::exists(config.filePath("Whereboard/Deskboard/Column_Settings.ini")));
        QVERIFY(!QFile::exists(folder.filePath("Column_Settings.ini")));
    }

    void screenshotOption()
    {
        DataFolderFixture folder({.demo = true});
        QTemporaryDir config;
        const QString picture = config.filePath("board.png");
        QProcess deskboard;
        deskboard.setWorkingDirectory(folder.path());
        deskboard.setProcessEnvironment(childEnvironment(config.path()));
        deskboard.start(programPath(QStringLiteral("Deskboard")), {"--screenshot", picture});
        // Nothing asks the program to stop here: with this option it has to end on its own within
        // 30 seconds.
        QVERIFY(deskboard.waitForFinished(30000));
        QCOMPARE(deskboard.exitCode(), 0);
        const QImage image(picture);
        // QImage stays null when the file is missing or cannot be decoded, so this checks both the
        // writing and the format.
        QVERIFY(!image.isNull());
        QVERIFY(image.width() >= 1122);
        QCOMPARE(folder.netFiles(), QStringList());
    }

private:
    using Shown = ui::MessageBoxScript::Shown;
};

int main(int argc, char** argv)
{
    // The application object comes first, since widgets need it. The names and the test mode are
    // set before any test runs, so settings paths asked for in this process lead to test
    // locations.
    ui::Application app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("WhereboardTests"));
    QCoreApplication::setApplicationName(QStringLiteral("test_deskboard_start"));
    QStandardPaths::setTestModeEnabled(true);
    TestStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_start.moc"
