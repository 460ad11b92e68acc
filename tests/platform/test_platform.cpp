/*
 * Checks the platform layer: the registry that lets programs find and raise each other's windows,
 * the end of a session by signal, mail and web addresses, settings files, the logon name, the
 * screen resolution and memory figures. The registry tests need a second process, so they start
 * registry_helper and compare the lines it prints while this process keeps its own event loop
 * running. Overrides, hooks and environment variables are shared by the whole process, so init()
 * and cleanup() reset the common ones around each test, and a test that changes others puts them
 * back itself.
 */
#include "platform/LogonName.h"
#include "platform/MemoryStatus.h"
#include "platform/ScreenDpi.h"
#include "platform/SessionEnd.h"
#include "platform/SettingsFiles.h"
#include "platform/ShellOpen.h"
#include "platform/WindowRegistry.h"
#include <support/ProgramFolder.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QOperatingSystemVersion>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QWidget>

#include <csignal>
#include <signal.h>
#include <stdexcept>

namespace {

QString helperPath()
{
    return testsupport::programPath(QStringLiteral("registry_helper"));
}

// A registry_helper process; killed (SIGKILL) when it goes out of scope.
class Helper
{
public:
    // Only starts the process. A test has to read the helper's first line or call finish() before
    // it relies on anything the helper did.
    explicit Helper(const QStringList& args)
    {
        // The helper's stderr goes straight to the test output, so nextLine() sees nothing but the
        // lines printed on stdout.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(helperPath(), args);
    }
    // An announcing helper runs until it is killed, so without this it would outlive a test that
    // returned early at a failed check.
    ~Helper()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // Waits for the next line the helper prints, running this process's event
    // loop meanwhile so the helper can talk to servers announced here.
    QString nextLine(int timeoutMs = 10000)
    {
        // The loop ends at a full line, at the timeout or when the helper exits. With nothing to
        // read the result is an empty string, so the caller's comparison fails instead of the test
        // hanging.
        QDeadlineTimer deadline(timeoutMs);
        while (!m_process.canReadLine() && !deadline.hasExpired() &&
               m_process.state() != QProcess::NotRunning)
            QTest::qWait(20);
        // Picks up output that arrived together with the helper's exit, which ends the loop above
        // before the line has been seen. With a timeout of 0 it does not block.
        m_process.waitForReadyRead(0);
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    // Gives true only for a helper that ended by itself within 10 seconds; the exit code means
    // nothing otherwise. It polls with qWait() rather than blocking in waitForFinished(), because
    // a helper in raise mode waits for an answer that this process's event loop has to give.
    bool finish(int* exitCode)
    {
        QDeadlineTimer deadline(10000);
        while (m_process.state() != QProcess::NotRunning && !deadline.hasExpired())
            QTest::qWait(20);
        *exitCode = m_process.exitCode();
        return m_process.state() == QProcess::NotRunning &&
               m_process.exitStatus() == QProcess::NormalExit;
    }
    void killHard()
    {
        m_process.kill(); // SIGKILL: no chance to withdraw
        // The process must really be gone before the caller checks what it left behind.
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
};

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data
// supplies the rows for the slot of the same name, and init() and cleanup() run around each row,
// not just once for each function.
class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // window registry
    void registryAcrossProcesses();
    void registryServerAnswersOtherProcesses();
    void registryWithdrawAndDestructor();
    void registrySilentSocketIsNotAWindow();
    void registryNameTakenInSharedTempIsIgnored();
    void registryFolderIsPrivate_data();
    void registryFolderIsPrivate();
    void registryServerNameIsSafe_data();
    void registryServerNameIsSafe();
    void registryIsPerDesktopSession_data();
    void registryIsPerDesktopSession();
    void raiseAndActivateRestoresMinimized();

    // end of session
    void sessionEndOnSignal_data();
    void sessionEndOnSignal();
    void sessionEndRestoresPreviousHandler();

    // shell open
    void mailtoEncodesAddress_data();
    void mailtoEncodesAddress();
    void webUrlOnlyHttp_data();
    void webUrlOnlyHttp();
    void shellOpenUsesHook();

    // settings files
    void settingsFileInConfigFolder();
    void settingsFileRejectsPaths_data();
    void settingsFileRejectsPaths();

    // the rest
    void logonNamePrecedence();
    void dpiThreshold_data();
    void dpiThreshold();
    void meminfoParsing_data();
    void meminfoParsing();
    void memoryStatusIsPlausible();
};

// A logon name set in the environment the tests were started from would otherwise reach the
// registry names and the precedence test.
void TestPlatform::init()
{
    platform::setLogonNameOverride(std::nullopt);
    qunsetenv("WHEREBOARD_LOGON_NAME");
}

// Runs after a failed check too, so what a test had set when it returned early does not reach the
// next one.
void TestPlatform::cleanup()
{
    platform::setLogonNameOverride(std::nullopt);
    platform::setScreenDpiOverride(std::nullopt);
    platform::setShellOpenHookForTests({});
    qunsetenv("WHEREBOARD_LOGON_NAME");
}

void TestPlatform::registryAcrossProcesses()
{
    // The helper inherits the user through the environment, as a program
    // started by another test would.
    qputenv("WHEREBOARD_LOGON_NAME", "pat smith");
    const QString cls = QStringLiteral("TfrmRegistryTest");

    // The helper prints "ready" only after its announcement succeeded, so reading that line first
    // keeps the checks below from racing its start.
    Helper owner({QStringLiteral("announce"), cls});
    QCOMPARE(owner.nextLine(), QStringLiteral("ready"));
    QVERIFY(platform::isWindowOpen(cls));
    QVERIFY(!platform::isWindowOpen(QStringLiteral("TfrmSomethingElse")));

    // A live owner is never taken over.
    platform::WindowAnnouncement mine(cls);
    // The refused object stays usable: the same one announces again below, once the owner is dead.
    QVERIFY(!mine.announce());

    QVERIFY(platform::bringToFront(cls));
    QCOMPARE(owner.nextLine(), QStringLiteral("raised"));

    // Killed this way the helper runs no destructor, so its name is not withdrawn. What follows
    // checks that the registry judges by a live answer and not by the socket file being there.
    owner.killHard();
    if (QOperatingSystemVersion::currentType() != QOperatingSystemVersion::Windows)
        QVERIFY2(QFile::exists(platform::windowServerAddress(platform::windowServerName(cls))),
                 "the killed owner should leave its socket behind");
    QVERIFY(!platform::isWindowOpen(cls));
    QVERIFY(!platform::bringToFront(cls));

    // Announcing has to replace the dead owner's socket; a plain listen on an address whose file
    // still exists would fail.
    QVERIFY(mine.announce());
    QVERIFY(platform::isWindowOpen(cls));

    // The taken-over name is live for other processes too.
    Helper late({QStringLiteral("announce"), cls});
    // The late helper asks this process whether the name is in use, and gets its answer while
    // nextLine() runs the event loop.
    QCOMPARE(late.nextLine(), QStringLiteral("taken"));
}

// The reverse of the test before: the window is held here and the helpers do the asking.
void TestPlatform::registryServerAnswersOtherProcesses()
{
    const QString cls = QStringLiteral("TfrmLogForm");
    platform::WindowAnnouncement mine(cls);
    QVERIFY(mine.announce());
    QSignalSpy raised(&mine, &platform::WindowAnnouncement::raiseRequested);

    Helper check({QStringLiteral("isopen"), cls});
    QCOMPARE(check.nextLine(), QStringLiteral("open"));

    Helper raiser({QStringLiteral("raise"), cls});
    int exitCode = -1;
    // Exit code 0 means the request was acknowledged, so by now the signal must have come exactly
    // once.
    QVERIFY(raiser.finish(&exitCode));
    QCOMPARE(exitCode, 0);
    QCOMPARE(raised.count(), 1);

    // In-process requests come through the same signal.
    QVERIFY(platform::bringToFront(cls));
    // wait() succeeds only for a signal that arrives after it was called. The request must
    // therefore come through the event loop later, not from inside bringToFront().
    QVERIFY(raised.wait(2000));
    QCOMPARE(raised.count(), 2);
}

void TestPlatform::registryWithdrawAndDestructor()
{
    const QString cls = QStringLiteral("TfrmMainMenu");
    {
        platform::WindowAnnouncement first(cls);
        QVERIFY(first.announce());
        // Announcing twice from the same object must not take its own live server for a foreign
        // owner.
        QVERIFY(first.announce()); // again: still ours

        // Ownership belongs to the object, not to the process: a second announcement is refused
        // even here, until the first withdraws.
        platform::WindowAnnouncement second(cls);
        QVERIFY(!second.announce());

        first.withdraw();
        QVERIFY(!platform::isWindowOpen(cls));
        Helper check({QStringLiteral("isopen"), cls});
        QCOMPARE(check.nextLine(), QStringLiteral("closed"));

        QVERIFY(second.announce());
        QVERIFY(platform::isWindowOpen(cls));
    }
    // The second object held the name and never called withdraw(), so its destructor alone must
    // have given it up. The helper then confirms that for other processes.
    QVERIFY(!platform::isWindowOpen(cls));
    Helper check({QStringLiteral("isopen"), cls});
    QCOMPARE(check.nextLine(), QStringLiteral("closed"));
}

void TestPlatform::registrySilentSocketIsNotAWindow()
{
    // Something listens on the name but does not answer the handshake (the
    // socket of an unrelated or hung program): neither open nor worth keeping.
    const QString cls = QStringLiteral("TfrmSilent");
    QLocalServer silent;
    const QString address = platform::windowServerAddress(platform::windowServerName(cls));
    // A socket file left by an earlier run would make listen() fail.
    QLocalServer::removeServer(address);
    QVERIFY(silent.listen(address));

    Helper check({QStringLiteral("isopen"), cls});
    // The connection itself succeeds, so only the missing answer can tell the helper that no
    // window is there. It must also give up waiting within the 10 seconds of nextLine().
    QCOMPARE(check.nextLine(), QStringLiteral("closed"));

    platform::WindowAnnouncement mine(cls);
    // The name is taken over although something still listens on it, unlike a name whose owner
    // answers.
    QVERIFY(mine.announce());
    Helper again({QStringLiteral("isopen"), cls});
    QCOMPARE(again.nextLine(), QStringLiteral("open"));
}

void TestPlatform::registryNameTakenInSharedTempIsIgnored()
{
    // Another local user could listen on the name in the shared temporary
    // folder before the program starts; that must not keep it from announcing.
    const QString cls = QStringLiteral("TfrmSquatted");
    // This is the bare server name in the temporary folder, not the result of
    // windowServerAddress(), which chooses the folder itself.
    const QString shared = QDir::temp().filePath(platform::windowServerName(cls));
    QLocalServer squatter;
    QLocalServer::removeServer(shared);
    QVERIFY(squatter.listen(shared));

    platform::WindowAnnouncement mine(cls);
    QVERIFY(mine.announce());
    Helper check({QStringLiteral("isopen"), cls});
    QCOMPARE(check.nextLine(), QStringLiteral("open"));
    // The other listener was up the whole time, so the "open" above was reached beside it and not
    // after it had gone.
    QVERIFY(squatter.isListening());
}

void TestPlatform::registryFolderIsPrivate_data()
{
    QTest::addColumn<QString>("runtimeDir"); // "private", "shared" or "unset"
    // False means that the address must lie in some other folder, which has to pass the same
    // checks for owner and permissions.
    QTest::addColumn<bool>("usesRuntimeDir");
    QTest::newRow("runtime folder of the user") << "private" << true;
    QTest::newRow("runtime folder others can write") << "shared" << false;
    QTest::newRow("no runtime folder") << "unset" << false;
}

void TestPlatform::registryFolderIsPrivate()
{
    QFETCH(QString, runtimeDir);
    QFETCH(bool, usesRuntimeDir);
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    // Kept apart from the value so that a variable that was not set is removed again afterwards
    // rather than left empty.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    QTemporaryDir dir;
    // In octal, "private" gives 0700 and the other rows 0707, where everyone outside the group can
    // read, write and enter. In the "unset" row the folder serves only to compare the path and the
    // owner.
    const auto mode = runtimeDir == QLatin1String("private")
                          ? QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                          : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                QFileDevice::WriteOther | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(dir.path(), mode));
    if (runtimeDir == QLatin1String("unset"))
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));

    // Worked out while the variable is changed. The variable is put back before the first check on
    // the result, because a failed check returns from the function at once.
    const QString address = platform::windowServerAddress(QStringLiteral("whereboard-x"));
    const QFileInfo folder(QFileInfo(address).absolutePath());
    if (wasSet)
        qputenv("XDG_RUNTIME_DIR", saved);
    else
        qunsetenv("XDG_RUNTIME_DIR");

    QCOMPARE(folder.absoluteFilePath() == QFileInfo(dir.path()).absoluteFilePath(), usesRuntimeDir);
    // A folder of its own inside the temporary folder would do, but not the shared folder itself.
    QVERIFY2(folder.absoluteFilePath() != QFileInfo(QDir::tempPath()).absoluteFilePath(),
             qPrintable(address));
    // A symbolic link is refused even when it leads to a folder, since its target could be
    // anywhere.
    QVERIFY(folder.isDir() && !folder.isSymLink());
    // This process has just created the temporary folder, so its owner is the user running the
    // test.
    QCOMPARE(folder.ownerId(), QFileInfo(dir.path()).ownerId());
    // Keeps just the group and other bits, which must all be clear: 0700 leaves 0, while 0707
    // would leave 07 and fail.
    QCOMPARE(folder.permissions() &
                 (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                  QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
             QFileDevice::Permissions());
}

void TestPlatform::registryServerNameIsSafe_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("user");
    QTest::newRow("plain") << "TfrmSummary"
                           << "pat";
    QTest::newRow("path in class") << "../../etc/x"
                                   << "pat";
    QTest::newRow("path in user") << "TfrmSummary"
                                  << "..\\DOMAIN\\pat";
    QTest::newRow("non-ascii") << QString::fromUtf8("Tfrm\u00c4rger")
                               << QString::fromUtf8("J\u00fcrgen M");
    QTest::newRow("very long user") << "TfrmSummary" << QString(300, QLatin1Char('x'));
}

void TestPlatform::registryServerNameIsSafe()
{
    QFETCH(QString, className);
    QFETCH(QString, user);
    platform::setLogonNameOverride(user);
    const QString name = platform::windowServerName(className);
    // Without dots, slashes and backslashes the name cannot lead out of its folder, and the limit
    // of 64 keeps the socket path short.
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    QVERIFY2(safe.match(name).hasMatch(), qPrintable(name));

    // Another user, class or test scope never shares the name.
    platform::setLogonNameOverride(user + QLatin1Char('_'));
    // Shortening alone would not pass: in the "very long user" row the users have 300 and 301
    // characters and agree in the first 300, yet the names must differ within 64 characters.
    QVERIFY(platform::windowServerName(className) != name);
    platform::setLogonNameOverride(user);
    // A dot may not appear in a name, so one that merely dropped it would equal the name of the
    // class without it.
    QVERIFY(platform::windowServerName(className + QLatin1Char('.')) != name);
    const QByteArray scope = qgetenv("WHEREBOARD_TEST_SCOPE");
    qputenv("WHEREBOARD_TEST_SCOPE", scope + "_other");
    const QString otherScope = platform::windowServerName(className);
    qputenv("WHEREBOARD_TEST_SCOPE", scope);
    QVERIFY(otherScope != name);
}

void TestPlatform::registryIsPerDesktopSession_data()
{
    // The display variables of the process that holds the window, then of
    // the one that looks for it.
    QTest::addColumn<QStringList>("owner");  // DISPLAY, WAYLAND_DISPLAY
    QTest::addColumn<QStringList>("looker"); // DISPLAY, WAYLAND_DISPLAY
    QTest::addColumn<bool>("seen");
    QTest::newRow("another X display (Xvfb beside the desk)")
        << QStringList{":0", ""} << QStringList{":99", ""} << false;
    QTest::newRow("another Wayland session")
        << QStringList{"", "wayland-0"} << QStringList{"", "wayland-1"} << false;
    // ":0.0" is screen 0 of display ":0", so both name the same X server and must lead to the same
    // window.
    QTest::newRow("same display, screen named")
        << QStringList{":0", ""} << QStringList{":0.0", ""} << true;
    QTest::newRow("same Wayland session with its X server")
        << QStringList{":1", "wayland-0"} << QStringList{":1", "wayland-0"} << true;
}

void TestPlatform::registryIsPerDesktopSession()
{
    QFETCH(QStringList, owner);
    QFETCH(QStringList, looker);
    QFETCH(bool, seen);
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    const auto setDisplay = [](const QStringList& names) {
        qputenv("DISPLAY", names.at(0).toUtf8());
        qputenv("WAYLAND_DISPLAY", names.at(1).toUtf8());
    };
    const QString cls = QStringLiteral("TfrmSessionTest");

    setDisplay(owner); // the helper inherits them
    Helper other({QStringLiteral("announce"), cls});
    QCOMPARE(other.nextLine(), QStringLiteral("ready"));
    // Changes this process only; the running helper keeps the environment it was started with.
    setDisplay(looker);
    // Both results are collected before the variables are restored and compared only afterwards,
    // so a failed comparison cannot leave the wrong display set for later tests.
    const bool open = platform::isWindowOpen(cls);
    platform::WindowAnnouncement mine(cls);
    const bool announced = mine.announce();
    qputenv("DISPLAY", display);
    qputenv("WAYLAND_DISPLAY", wayland);

    QCOMPARE(open, seen);
    // The two go together: where the window is seen its name is taken and announcing fails, and
    // where it is not seen the name is free.
    QCOMPARE(announced, !seen);
}

void TestPlatform::raiseAndActivateRestoresMinimized()
{
    QWidget window;
    window.showMinimized();
    // Makes sure that the window really starts minimized; otherwise the check after the call would
    // prove nothing.
    QVERIFY(window.isMinimized());
    platform::raiseAndActivate(&window);
    QVERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());

    // A widget that was never shown must become visible as well.
    QWidget hidden;
    platform::raiseAndActivate(&hidden);
    QVERIFY(hidden.isVisible());
    // A null pointer has to be accepted; returning without a crash is all that is checked.
    platform::raiseAndActivate(nullptr);
}

void TestPlatform::sessionEndOnSignal_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestPlatform::sessionEndOnSignal()
{
    QFETCH(int, signalNumber);
    // Two watchers, because one signal has to reach every watcher in the process. They must exist
    // before the signal is raised, since SIGTERM and SIGHUP end a process by default.
    platform::SessionEndWatcher first;
    platform::SessionEndWatcher second;
    QSignalSpy firstSpy(&first, &platform::SessionEndWatcher::sessionEnding);
    QSignalSpy secondSpy(&second, &platform::SessionEndWatcher::sessionEnding);

    // std::raise() returns only after the handler has run, so the count of 0 below really shows
    // that the handler did not emit the signal itself.
    QCOMPARE(std::raise(signalNumber), 0);
    // Nothing happens inside the signal handler itself.
    QCOMPARE(firstSpy.count(), 0);
    QVERIFY(firstSpy.wait(5000));
    QCOMPARE(firstSpy.count(), 1);
    // The second watcher may be told in a later turn of the event loop than the first, hence the
    // retry.
    QTRY_COMPARE(secondSpy.count(), 1);
}

void TestPlatform::sessionEndRestoresPreviousHandler()
{
    // SIGTERM ignored beforehand must be ignored again once the last watcher
    // is gone; a handler left behind would swallow the signal for good.
    const auto currentHandler = [] {
        // The word struct is needed because a function has the same name. A null new action makes
        // the call below only read the current handler.
        struct sigaction now
        {
        };
        ::sigaction(SIGTERM, nullptr, &now);
        return now.sa_handler;
    };
    struct sigaction ignore
    {
    };
    ignore.sa_handler = SIG_IGN;
    struct sigaction before
    {
    };
    ::sigaction(SIGTERM, &ignore, &before);
    // Puts back the handler from before the test even when a check below fails and returns.
    auto restore = qScopeGuard([&] { ::sigaction(SIGTERM, &before, nullptr); });
    {
        platform::SessionEndWatcher first;
        {
            // Destroyed at once: the end of one of two watchers must not remove the handler the
            // other still needs.
            platform::SessionEndWatcher second;
        }
        // Still in place for the first watcher.
        QVERIFY(currentHandler() != SIG_IGN);
        // If the signal were ignored again already, nothing would arrive and wait() would time
        // out.
        QSignalSpy spy(&first, &platform::SessionEndWatcher::sessionEnding);
        std::raise(SIGTERM);
        QVERIFY(spy.wait(5000));
    }
    QVERIFY(currentHandler() == SIG_IGN);
}

void TestPlatform::mailtoEncodesAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("subject");
    QTest::newRow("plain") << "support@example.com"
                           << "Re: ";
    // Left raw, the question mark would start the query too early and "cc=x" would become a header
    // of its own.
    QTest::newRow("query in address") << "a b?cc=x&y@ex.com"
                                      << "Re: ";
    QTest::newRow("fragment in address") << "x#y@ex.com"
                                         << "Re: ";
    // The percent sign is part of the address and must itself be encoded, giving "%253F". Decoded
    // once that is "%3F" again; left as it was, it would turn into a question mark.
    QTest::newRow("percent in address") << "x%3Fcc=y@ex.com"
                                        << "Re: ";
    // A raw line break could start a new mail header, here a Bcc.
    QTest::newRow("line break in address") << "x@ex.com\r\nBcc: z@ex.com"
                                           << "Re: ";
    QTest::newRow("delimiters in subject") << "support@example.com"
                                           << "a&cc=b#c d";
}

void TestPlatform::mailtoEncodesAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, subject);
    const QUrl url = platform::mailtoUrl(address, subject);
    QVERIFY(url.isValid());
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    QCOMPARE(url.path(QUrl::FullyDecoded), address);
    QVERIFY(!url.hasFragment());

    // Read back from the encoded form, as the mail program gets it.
    const QUrl received = QUrl::fromEncoded(url.toEncoded(), QUrl::StrictMode);
    const auto items = QUrlQuery(received).queryItems(QUrl::FullyDecoded);
    // One item means that no "cc" or "Bcc" from the address or the subject has become a field of
    // its own.
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first().first, QStringLiteral("subject"));
    QCOMPARE(items.first().second, subject);
    QCOMPARE(received.path(QUrl::FullyDecoded), address);
    // The one question mark left is the one that separates the address from the subject.
    QCOMPARE(url.toEncoded().count('?'), 1);
    // No delimiter of any kind stays raw in the address, for mail programs that
    // split the address part more loosely than QUrl does.
    static const QRegularExpression encoded(QStringLiteral("^[A-Za-z0-9._~@%-]*$"));
    QVERIFY2(encoded.match(url.path(QUrl::FullyEncoded)).hasMatch(), url.toEncoded().constData());
}

void TestPlatform::webUrlOnlyHttp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // empty: rejected
    // Text without a scheme gets https, while the next row shows that a given http is kept and the
    // spaces around it are dropped.
    QTest::newRow("bare host") << "www.example.com"
                               << "https://www.example.com";
    QTest::newRow("http kept") << " http://www.example.com/support "
                               << "http://www.example.com/support";
    QTest::newRow("file") << "file:///etc/passwd"
                          << "";
    QTest::newRow("script") << "javascript:alert(1)"
                            << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestPlatform::webUrlOnlyHttp()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QUrl url = platform::webUrl(text);
    if (expected.isEmpty())
        QVERIFY2(!url.isValid() || url.isEmpty(), qPrintable(url.toString()));
    else
        QCOMPARE(url, QUrl(expected));
}

void TestPlatform::shellOpenUsesHook()
{
    QList<QUrl> opened;
    // The hook refers to a local list, so it must not be called once this function has returned.
    platform::setShellOpenHookForTests([&](const QUrl& url) {
        opened << url;
        return true;
    });
    const QUrl mail =
        platform::mailtoUrl(QStringLiteral("support@example.com"), QStringLiteral("Hi"));
    QVERIFY(platform::shellOpen(mail));
    QCOMPARE(opened, QList<QUrl>{mail});

    platform::setShellOpenHookForTests({});
    QVERIFY(!platform::shellOpen(QUrl())); // invalid: never handed to the desktop
    QCOMPARE(opened.size(), 1);
}

void TestPlatform::settingsFileInConfigFolder()
{
    QTemporaryDir config;
    QTemporaryDir dataFolder;
    QVERIFY(config.isValid() && dataFolder.isValid());
    // A variable that is not set reads as a null array, which the guard below tells apart from an
    // empty one.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QString oldCurrent = QDir::currentPath();
    // An empty working folder shows up a settings file written there by mistake.
    QDir::setCurrent(dataFolder.path());
    // Declared after the two temporary folders, so it runs before they are deleted and the process
    // never stands in a folder being removed.
    auto restore = qScopeGuard([&] {
        QDir::setCurrent(oldCurrent);
        if (oldConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
    });

    const QString path = platform::settingsFilePath(QStringLiteral("ScreenOptions.ini"));
    // The slash keeps a sibling folder whose name merely begins the same way from passing.
    QVERIFY2(path.startsWith(config.path() + QLatin1Char('/')), qPrintable(path));
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("ScreenOptions.ini"));
    QVERIFY(QFileInfo(path).absoluteDir().exists());

    {
        // QSettings writes its changes to disk at the latest when it is destroyed, so the block
        // has to end before the file is read.
        auto settings = platform::openSettingsFile(QStringLiteral("ScreenOptions.ini"));
        QCOMPARE(settings->format(), QSettings::IniFormat);
        settings->setValue(QStringLiteral("Summary/Top"), 120);
    }
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().contains("[Summary]"));
    QVERIFY(QDir(dataFolder.path()).isEmpty());
    // A new object reads the value, so it goes through the same lookup by bare name that a later
    // start would use.
    QCOMPARE(platform::openSettingsFile(QStringLiteral("ScreenOptions.ini"))
                 ->value(QStringLiteral("Summary/Top"))
                 .toInt(),
             120);
}

void TestPlatform::settingsFileRejectsPaths_data()
{
    QTest::addColumn<QString>("bareName");
    QTest::newRow("empty") << "";
    QTest::newRow("slash") << "sub/x.ini";
    QTest::newRow("backslash") << "sub\\x.ini";
    QTest::newRow("parent") << "..";
    // A valid file name in itself, but two leading dots are refused even without a slash.
    QTest::newRow("parent inside") << "..x.ini";
    QTest::newRow("absolute") << "/etc/x.ini";
    // Has no slash, yet on Windows it means a path on drive C, so the colon must be refused too.
    QTest::newRow("drive") << "C:x.ini";
}

void TestPlatform::settingsFileRejectsPaths()
{
    QFETCH(QString, bareName);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, platform::settingsFilePath(bareName));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, platform::openSettingsFile(bareName));
}

void TestPlatform::logonNamePrecedence()
{
    // init() has cleared both the override and the variable, so this is the name the system gives.
    const QString system = platform::logonName();
    QVERIFY(!system.isEmpty());

    qputenv("WHEREBOARD_LOGON_NAME", "from environment");
    QCOMPARE(platform::logonName(), QStringLiteral("from environment"));
    platform::setLogonNameOverride(QStringLiteral("from test"));
    QCOMPARE(platform::logonName(), QStringLiteral("from test"));

    platform::setLogonNameOverride(std::nullopt);
    // An empty variable counts as not set and must not produce an empty name.
    qputenv("WHEREBOARD_LOGON_NAME", "");
    QCOMPARE(platform::logonName(), system);
}

void TestPlatform::dpiThreshold_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<bool>("moreThan96");
    // The limit itself does not count as more; 97 is the first value that does.
    QTest::newRow("96") << 96 << false;
    QTest::newRow("97") << 97 << true;
    QTest::newRow("144") << 144 << true;
    QTest::newRow("72") << 72 << false;
}

void TestPlatform::dpiThreshold()
{
    QFETCH(int, dpi);
    QFETCH(bool, moreThan96);
    platform::setScreenDpiOverride(dpi);
    QCOMPARE(platform::screenLogicalDpi(), dpi);
    QCOMPARE(platform::isMoreThan96Dpi(), moreThan96);
}

void TestPlatform::meminfoParsing_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<quint64>("total");
    QTest::addColumn<int>("load");
    // The load comes from MemAvailable: (16000000 - 4000000) / 16000000 is 75 percent. Going by
    // MemFree would give about 94.
    QTest::newRow("available") << QByteArray("MemTotal:       16000000 kB\n"
                                             "MemFree:         1000000 kB\n"
                                             "MemAvailable:    4000000 kB\n")
                               << true << quint64(16000000) * 1024 << 75;
    // Without MemAvailable the free memory stands in: (2000 - 1000) / 2000 is 50 percent.
    QTest::newRow("old kernel, free only")
        << QByteArray("MemTotal: 2000 kB\nMemFree: 1000 kB\nBuffers: 10 kB\n") << true
        << quint64(2000) * 1024 << 50;
    // The difference is negative here and would wrap round in unsigned arithmetic; the load must
    // stop at 0.
    QTest::newRow("more available than total")
        << QByteArray("MemTotal: 1000 kB\nMemAvailable: 2000 kB\n") << true << quint64(1000) * 1024
        << 0;
    QTest::newRow("no total") << QByteArray("MemAvailable: 4000 kB\n") << false << quint64(0) << 0;
    QTest::newRow("garbage") << QByteArray("MemTotal: lots\nMemAvailable: 1 kB\n") << false
                             << quint64(0) << 0;
    // The key has to match as a whole, not just by its beginning.
    QTest::newRow("similar key") << QByteArray("MemTotalX: 10 kB\nMemAvailable: 1 kB\n") << false
                                 << quint64(0) << 0;
}

void TestPlatform::meminfoParsing()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(quint64, total);
    QFETCH(int, load);
    const auto status = platform::memoryStatusFromMeminfo(text);
    QCOMPARE(status.has_value(), valid);
    // There is no value to look at in the rejected rows, and reading an empty optional is
    // undefined.
    if (!valid)
        return;
    QCOMPARE(status->totalPhysicalBytes, total);
    QCOMPARE(status->memoryLoadPercent, load);
}

void TestPlatform::memoryStatusIsPlausible()
{
    const platform::MemoryStatus status = platform::memoryStatus();
    // The limit of 16777216 bytes also catches a total left in kB: 8 GiB would then read as
    // 8388608 and fail.
    QVERIFY(status.totalPhysicalBytes > quint64(16) * 1024 * 1024);
    QVERIFY(status.memoryLoadPercent >= 0 && status.memoryLoadPercent <= 100);
}

// Unlike a guiless main this creates a QApplication, which the widgets in
// raiseAndActivateRestoresMinimized() need.
QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
