// The live board: changes written by other processes reach the board within a
// second, without disturbing what the receptionist is doing; and the lobby
// display, which only ever reads.
#include "BoardFixture.h"
#include <support/ChildByName.h>

#include <core/Clock.h>
#include <core/Schema.h>
#include <deskboard/DisplayWindow.h>
#include <engine/Database.h>
#include <engine/Store.h>
#include <engine/Table.h>
#include <engine/TableChangeWatcher.h>
#include <engine/TableSnapshot.h>
#include <support/DataFolderFixture.h>
#include <ui/LiveGridRefresh.h>
#include <ui/MessageBox.h>

#include <QCryptographicHash>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <set>

using testsupport::DataFolderFixture;
using testsupport::programPath;

namespace {

// A change made by another process, as from another computer: the helper
// writes the person's row and ends, so the change is committed when it returns.
void changeElsewhere(const QString& logon, const QString& field, const QString& value)
{
    QProcess other;
    other.setWorkingDirectory(QDir::currentPath());
    other.start(programPath(QStringLiteral("selfboard_helper")), {"set", logon, field, value});
    QVERIFY(other.waitForFinished(10000));
    QCOMPARE(other.exitCode(), 0);
}

// One of a window's timers by its objectName, run now as its interval
// running out would.
void tick(const QWidget& window, const char* timer)
{
    QMetaObject::invokeMethod(childNamed<QTimer>(window, timer), "timeout", Qt::DirectConnection);
}

// Every file of the folder with a digest of its bytes; the programs placed in
// it (links to the built ones) aside.
QMap<QString, QByteArray> folderContents(const QString& path)
{
    QMap<QString, QByteArray> contents;
    const QDir dir(path);
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (info.isSymLink() || info.isExecutable())
            continue;
        const QString name = info.fileName();
        QFile f(dir.filePath(name));
        QByteArray digest;
        if (f.open(QIODevice::ReadOnly))
            digest = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
        contents.insert(name, digest);
    }
    return contents;
}

// The files of the folder this process holds open (Linux; empty elsewhere).
QStringList openFilesIn(const QString& path)
{
    QStringList open;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    const QString folder = QFileInfo(path).canonicalFilePath();
    for (const QFileInfo& fd : fds.entryInfoList(QDir::NoDotAndDotDot | QDir::System))
        if (fd.symLinkTarget().startsWith(folder + QLatin1Char('/')))
            open << fd.symLinkTarget();
    return open;
}

void setSituation(const QString& name, const QString& situation)
{
    engine::Database db;
    engine::Table t(db, core::TableName::InOut);
    t.open();
    QVERIFY(t.locate(core::Field::EmpName, name));
    t.edit();
    t.setValue(core::Field::Situation, situation);
    t.post();
}

QString shownSituation(const Board& b, const QString& name)
{
    return b.model()->displayText(b.rowOf(name), b.model()->columnOf(core::Field::Situation));
}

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
    void cleanup() { core::Clock::reset(); }

    // ---------------------------------------------------------- the watcher

    // Only a committed change moves the counter: another process's write is
    // reported once, and readers (other boards, the display) report nothing,
    // so watching programs never set each other off.
    void watcherReportsCommitsOnly()
    {
        DataFolderFixture folder;
        folder.addNumberedPeople(3);
        // On a server the store's own change source listens for the
        // server's notices; its listener lives as long as the store.
        std::shared_ptr<engine::Store> store;
        std::unique_ptr<engine::ChangeSource> watcher;
        const QStringList watched{core::TableName::InOut, core::TableName::Choices};
        if (folder.onServer()) {
            store = engine::Store::of(QDir(folder.path()));
            watcher.reset(store->watch(watched, nullptr));
        } else {
            watcher = std::make_unique<engine::TableChangeWatcher>(QDir(folder.path()), watched);
        }
        QSignalSpy changed(watcher.get(), &engine::ChangeSource::changed);
        watcher->start();

        watcher->check();
        if (store)
            store->snapshot(core::TableName::InOut, {core::Field::EmpName}, {});
        else
            engine::TableSnapshot::read(QDir(folder.path()), core::TableName::InOut,
                                        {core::Field::EmpName});
        {
            engine::Database db;
            engine::Table t(db, core::TableName::InOut);
            t.open();
            t.refresh();
            t.last();
        }
        watcher->check();
        QCOMPARE(changed.count(), 0);

        changeElsewhere(QStringLiteral("PERSON 01"), core::Field::Situation,
                        QStringLiteral("Lunch"));
        watcher->check();
        QCOMPARE(changed.count(), 1);
        watcher->check();
        QCOMPARE(changed.count(), 1);

        if (folder.onServer())
            QSKIP("a table file that goes away is a table file's matter; the server run has "
                  "checked the commits and reads above");
        // A file that goes away (a folder lost) and comes back counts as a change each time.
        QVERIFY(QFile::rename(folder.filePath(core::Files::Choices), folder.filePath("gone")));
        watcher->check();
        QCOMPARE(changed.count(), 2);
        QVERIFY(QFile::rename(folder.filePath("gone"), folder.filePath(core::Files::Choices)));
        watcher->check();
        QCOMPARE(changed.count(), 3);
    }

    // ------------------------------------------------------------ the board

    // Within a second, by the watcher: the timed refresh would take 15.
    void boardShowsAnotherProcessChangeWithinASecond()
    {
        DataFolderFixture folder;
        folder.addNumberedPeople(5);
        Board b;
        QVERIFY(b.timer("Timer1")->interval() > 1000);
        QCOMPARE(shownSituation(b, "Person 03"), QStringLiteral("In"));

        changeElsewhere(QStringLiteral("PERSON 03"), core::Field::Situation,
                        QStringLiteral("Vacation"));
        QTRY_COMPARE_WITH_TIMEOUT(shownSituation(b, "Person 03"), QStringLiteral("Vacation"), 1000);
    }

    // The current row and the scroll position stay where the receptionist
    // left them; only the changed value moves.
    void refreshKeepsCurrentRowAndScrollPosition()
    {
        DataFolderFixture folder;
        folder.addNumberedPeople(80);
        Board b;
        b.form->resize(1000, 500);
        b.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.form.get()));
        b.tick("Timer2");
        b.select("Person 02", core::Field::Job_Site);
        QScrollBar* scroll = b.grid()->verticalScrollBar();
        QVERIFY(scroll->maximum() > 0);
        scroll->setValue(scroll->maximum() / 2);
        const int scrolled = scroll->value();

        changeElsewhere(QStringLiteral("PERSON 70"), core::Field::Situation,
                        QStringLiteral("Lunch"));
        QTRY_COMPARE_WITH_TIMEOUT(shownSituation(b, "Person 70"), QStringLiteral("Lunch"), 1000);
        QCoreApplication::processEvents(); // delayed layouts have their say
        QCOMPARE(scroll->value(), scrolled);
        QCOMPARE(b.board().asString(core::Field::EmpName), QStringLiteral("Person 02"));
        QCOMPARE(b.grid()->selectedField(), core::Field::Job_Site);
    }

    // An editor open on the board survives a change from elsewhere; the
    // change shows once the edit is saved, and the typed text is stored.
    void openEditorSurvivesAChangeFromElsewhere()
    {
        DataFolderFixture folder;
        folder.addNumberedPeople(5);
        Board b;
        b.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.form.get()));
        b.tick("Timer2");
        QTest::mouseClick(b.grid()->viewport(), Qt::LeftButton, {},
                          b.cellRect("Person 01", core::Field::Cell_Phone).center());
        QTest::keyClick(b.grid(), Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(b.grid()->gridDelegate()->openEditor());
        QVERIFY(editor);
        QTest::keyClicks(editor, "555-0101");

        changeElsewhere(QStringLiteral("PERSON 04"), core::Field::Situation,
                        QStringLiteral("Lunch"));
        QTRY_VERIFY_WITH_TIMEOUT(b.child<ui::LiveGridRefresh>("liveRefresh")->isPending(), 1000);
        QCOMPARE(b.grid()->gridDelegate()->openEditor(), editor);
        QCOMPARE(editor->text(), QStringLiteral("555-0101"));
        QCOMPARE(shownSituation(b, "Person 04"), QStringLiteral("In"));

        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(shownSituation(b, "Person 04"), QStringLiteral("Lunch"), 1000);
        QVERIFY(!b.child<ui::LiveGridRefresh>("liveRefresh")->isPending());
        QCOMPARE(folder.storedValue("Person 01", core::Field::Cell_Phone).toString(),
                 QStringLiteral("555-0101"));
    }

    // ---------------------------------------------------------- the display

    // An hour of changes made elsewhere, ten seconds apart on the clock: the
    // display shows each one and turns its pages, and its own reads leave the
    // folder exactly as the writer left it, holding nothing open.
    void displayNeverWritesAndTurnsPages()
    {
        DataFolderFixture folder;
        folder.addNumberedPeople(40);
        ui::MessageBoxScript script;
        core::Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
        deskboard::DisplayWindow display{QDir(folder.path())};
        display.resize(1920, 1080);
        QCOMPARE(display.companyName(), QStringLiteral("Test Co"));
        QVERIFY(display.pageCount() > 1);

        std::set<int> pagesShown{display.currentPage()};
        const QStringList statuses{"Lunch", "In Meeting", "Vacation", "In"};
        for (int step = 0; step < 360; ++step) {
            const QString name = QStringLiteral("Person %1").arg(step % 40, 2, 10, QChar('0'));
            const QString status = statuses.at(step % statuses.size());
            setSituation(name, status);
            const QMap<QString, QByteArray> written = folderContents(folder.path());

            core::Clock::advance(10);
            childNamed<engine::ChangeSource>(display, "watcher")->check();
            tick(display, "timerClock");
            pagesShown.insert(display.currentPage());

            QCOMPARE(folderContents(folder.path()), written);
            QVERIFY(openFilesIn(folder.path()).isEmpty());
            const auto shown = std::find_if(
                display.people().cbegin(), display.people().cend(),
                [&](const deskboard::DisplayWindow::Person& p) { return p.name == name; });
            QVERIFY(shown != display.people().cend());
            QCOMPARE(shown->status, status);
            QCOMPARE(shown->out, status != QLatin1String("In"));
        }
        QCOMPARE(int(pagesShown.size()), display.pageCount());
        QVERIFY(folder.netFiles().isEmpty());
        QVERIFY(script.texts().isEmpty());
        QVERIFY(
            display.clockText().endsWith(QLocale().toString(QTime(10, 0), QLocale::ShortFormat)));
    }

    // A folder that cannot be read: a quiet banner over the last rows read, no
    // message, and the board back as soon as the folder is.
    void displayShowsABannerWhileTheFolderIsLost()
    {
        DataFolderFixture folder;
        if (folder.onServer())
            QSKIP("a folder whose table files go away is a table file's matter; the server run "
                  "has no files to lose");
        folder.addNumberedPeople(3);
        ui::MessageBoxScript script;
        deskboard::DisplayWindow display{QDir(folder.path())};
        QVERIFY(!display.isShowingBanner());

        QVERIFY(QFile::rename(folder.filePath(core::Files::InOut), folder.filePath("away")));
        childNamed<engine::ChangeSource>(display, "watcher")->check();
        QVERIFY(display.isShowingBanner());
        QCOMPARE(display.people().size(), 3);
        tick(display, "timerRefresh"); // the timed retry finds nothing either
        QVERIFY(display.isShowingBanner());

        QVERIFY(QFile::rename(folder.filePath("away"), folder.filePath(core::Files::InOut)));
        childNamed<engine::ChangeSource>(display, "watcher")->check();
        QVERIFY(!display.isShowingBanner());
        QVERIFY(script.texts().isEmpty());
    }
};

QTEST_MAIN(TestLive)
#include "test_live.moc"
