// The sign-out choices editor driven through real keys: the twelve events
// stay twelve, in their order, and a new title reaches the board's menus as
// soon as the editor closes.

#include "BoardFixture.h"
#include <support/ChildByName.h>
#include <support/DataFolderFixture.h>
#include <support/TableRows.h>

#include <deskboard/EventTitlesDialog.h>
#include <platform/ScreenDpi.h>
#include <platform/SettingsFiles.h>
#include <ui/Application.h>
#include <ui/MessageBox.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTimer>

using deskboard::BoardWindow;
using deskboard::EventTitlesDialog;
using testsupport::DataFolderFixture;

namespace {

const QString openingWarning = QStringLiteral(
    "Please do not modify or change events No.1 or No.12.\r\r- Event No.1 must remain as \"In\".  "
    "This sets the display colors!\r- Event No.12 ( \"Other\" ) is a catch all event!");
const QString onlyTwelve = QStringLiteral("Please note only 12 events are allowed !");
const QString emptyTitle = QStringLiteral(
    "An event title cannot be left empty !\r\rThe previous title has been put back.");

// Each row becomes one string of number, space and title, such as "5 Training", in the order
// tableRows gives them. Comparing two such lists therefore catches a changed title, a moved number
// and a lost or added row at once.
QStringList storedTitles()
{
    QStringList titles;
    for (const QVariantMap& row : testsupport::tableRows(QStringLiteral("Choices")))
        titles << QString::number(row.value(QStringLiteral("EventNumber")).toInt()) +
                      QLatin1Char(' ') + row.value(QStringLiteral("EventName")).toString();
    return titles;
}

// A key as the receptionist presses it: to whatever has the focus.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The focus is looked up afresh for each key because a key may move it. A failed QVERIFY here
    // leaves only this helper, so the calling test carries on with its next line.
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key, modifiers);
}

// Ctrl+A selects the old title, so the first typed character replaces it. An empty text has no
// character to do that, hence the Backspace.
void typeOver(const QString& text)
{
    press(Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        press(Qt::Key_Backspace);
    else
        QTest::keyClicks(QApplication::focusWidget(), text);
}

// Must come before the first press(): until the window is active, there may be no focus widget to
// take the key.
void waitUntilActive(EventTitlesDialog& w)
{
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(childNamed<QLineEdit>(w, "edtTitle")->hasFocus());
}

// Chooses "E&xit" on the editor's menu bar with the mouse.
void clickExit(EventTitlesDialog& w)
{
    auto* menuBar = childNamed<QMenuBar>(w, "MainMenu1");
    QAction* exit = menuBar->findChild<QAction*>(QStringLiteral("Exit1"));
    QVERIFY(exit);
    QTest::mouseClick(menuBar, Qt::LeftButton, {}, menuBar->actionGeometry(exit).center());
}

// The editor a menu command opened, driven while it is open.
void whileEditorOpen(QWidget* owner, std::function<void(EventTitlesDialog&)> drive)
{
    // Call this before triggering the menu command. The zero timer fires once the editor's event
    // loop runs, and by the time trigger() returns the editor has closed. drive is captured by
    // value because this function has returned by then.
    QTimer::singleShot(0, owner, [owner, drive] {
        auto* w = owner->findChild<EventTitlesDialog*>();
        if (!w) {
            // Another modal window would keep the menu command from returning, so it is closed to
            // let the test fail instead of hang.
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            QFAIL("the events editor is not open");
            return;
        }
        drive(*w);
        // A failed check inside drive returns early with the editor still open; closing it here
        // lets the menu command return.
        if (w->isVisible())
            w->close();
    });
}

} // namespace

// Each test creates the data folder before the board that reads it, so the board is also destroyed
// first.
class TestChoices : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Column settings left by an earlier test or run must not shape the grid.
        QFile::remove(platform::settingsFilePath(QStringLiteral("Column_Settings.ini")));
        platform::setScreenDpiOverride(96);
    }
    void cleanup() { platform::setScreenDpiOverride(std::nullopt); }

    void editorSize_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QSize>("size");
        QTest::newRow("96 dpi") << 96 << QSize(313, 450);
        // Not a plain scaling of the 96 dpi size: 313 x 1.25 would be 391.25 and 450 x 1.25 would
        // be 562.5.
        QTest::newRow("120 dpi") << 120 << QSize(394, 560);
    }
    void editorSize()
    {
        QFETCH(int, dpi);
        QFETCH(QSize, size);
        DataFolderFixture folder;
        folder.addNumberedPeople(2);
        Board b;
        // Set after the board is built and before the editor is, so the editor is the window under
        // test at this resolution.
        platform::setScreenDpiOverride(dpi);
        EventTitlesDialog w(*b.dm);
        w.show();
        QCOMPARE(w.size(), size);
        QCOMPARE(w.windowTitle(), QStringLiteral("Event List Titles"));
    }

    // Neither a key that starts a new row nor one that deletes a row changes
    // the twelve events: event 1 stays "In" and no number moves.
    void eventsStayTwelve_data()
    {
        // Counts Down presses from event 1: 3 reaches event 4, and 11 reaches event 12, where one
        // more Down would leave the last row.
        QTest::addColumn<int>("downs");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("Insert") << 0 << int(Qt::Key_Insert) << int(Qt::NoModifier)
                                << QStringList{onlyTwelve};
        QTest::newRow("Down past row 12")
            << 11 << int(Qt::Key_Down) << int(Qt::NoModifier) << QStringList{onlyTwelve};
        QTest::newRow("Ctrl+Delete on event 1")
            << 0 << int(Qt::Key_Delete) << int(Qt::ControlModifier) << QStringList();
        QTest::newRow("Ctrl+Delete on event 4")
            << 3 << int(Qt::Key_Delete) << int(Qt::ControlModifier) << QStringList();
    }
    void eventsStayTwelve()
    {
        QFETCH(int, downs);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QStringList, messages);
        DataFolderFixture folder;
        folder.addNumberedPeople(2);
        const QStringList before = storedTitles();
        // Without these two checks, an empty or wrong table would still pass the before and after
        // comparison.
        QCOMPARE(before.size(), 12);
        QVERIFY(before.first().endsWith(QStringLiteral(" In")));

        Board b;
        ui::MessageBoxScript script;
        {
            // The inner scope destroys the editor before the stored rows and the closed table are
            // checked.
            EventTitlesDialog w(*b.dm);
            w.show();
            waitUntilActive(w);
            for (int i = 0; i < downs; ++i)
                press(Qt::Key_Down);
            // Positions count from 0, so the position equals the number of Down presses and shows
            // that each one arrived.
            QCOMPARE(b.dm->choicesEditTable.position(), downs);
            press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            QCOMPARE(script.texts(), messages);
            QCOMPARE(childNamed<ui::TableModel>(w, "dsChoices")->rowCount(), 12);
            // A refused new row must not leave an insert or edit pending, which closing could
            // otherwise store.
            QVERIFY(!b.dm->choicesEditTable.isEditing());
            clickExit(w);
            QVERIFY(!w.isVisible());
        }
        QCOMPARE(storedTitles(), before);
        QVERIFY(!b.dm->choicesEditTable.isActive());
    }

    void renamedTitleReachesStatusMenus()
    {
        DataFolderFixture folder;
        folder.addNumberedPeople(2);
        Board b;
        BoardWindow& form = *b.form;
        QCOMPARE(form.eventTitle(5), QStringLiteral("With Customer"));
        // Started by hand so that the test can see it stopped while the editor is open and running
        // again afterwards.
        boardTimer(form, "Timer1")->start();

        ui::MessageBoxScript script;
        whileEditorOpen(&form, [&](EventTitlesDialog& w) {
            QVERIFY(!boardTimer(form, "Timer1")->isActive());
            waitUntilActive(w);
            for (int i = 0; i < 4; ++i)
                press(Qt::Key_Down);
            // The row is not left after typing, so closing the editor has to store the pending
            // title.
            typeOver(QStringLiteral("Training"));
            clickExit(w);
        });
        form.menuAction(QStringLiteral("EventList1"))->trigger();

        // The warning comes from the menu command; tests that build the dialog directly do not get
        // it.
        QCOMPARE(script.texts(), QStringList{openingWarning});
        QCOMPARE(form.eventTitle(5), QStringLiteral("Training"));
        // Two separate menu actions show event 5, and both must follow the new title.
        QCOMPARE(form.menuAction(QStringLiteral("WithCustomer2"))->text(),
                 QStringLiteral("Training"));
        QCOMPARE(form.menuAction(QStringLiteral("WithCustomer1"))->text(),
                 QStringLiteral("Training"));
        QCOMPARE(storedTitles().at(4), QStringLiteral("5 Training"));
        QVERIFY(boardTimer(form, "Timer1")->isActive());
    }

    // An emptied title is refused whether the receptionist leaves the row or
    // closes the window, and the old title comes back.
    void emptiedTitleRefused_data()
    {
        QTest::addColumn<bool>("byClosing");
        QTest::newRow("leaving the row") << false;
        QTest::newRow("closing the window") << true;
    }
    void emptiedTitleRefused()
    {
        QFETCH(bool, byClosing);
        DataFolderFixture folder;
        folder.addNumberedPeople(2);
        const QStringList before = storedTitles();
        Board b;
        ui::MessageBoxScript script;
        {
            EventTitlesDialog w(*b.dm);
            w.show();
            waitUntilActive(w);
            press(Qt::Key_Down);
            typeOver(QString());
            if (byClosing) {
                clickExit(w);
            } else {
                press(Qt::Key_Down);
                // Row and column count from 0: this is the title of event 2, put back on screen as
                // well as in the table.
                QCOMPARE(childNamed<ui::TableModel>(w, "dsChoices")->displayText(1, 1),
                         QStringLiteral("Lunch"));
            }
            // Exactly one message: closing must not repeat the refusal.
            QCOMPARE(script.texts(), QStringList{emptyTitle});
        }
        QCOMPARE(storedTitles(), before);
    }

    void typingStopsAtFieldSize()
    {
        DataFolderFixture folder;
        folder.addNumberedPeople(2);
        Board b;
        ui::MessageBoxScript script;
        {
            EventTitlesDialog w(*b.dm);
            w.show();
            waitUntilActive(w);
            press(Qt::Key_Down);
            press(Qt::Key_Down);
            typeOver(QStringLiteral("Working From Home Today"));
            // Of the 23 characters typed, the first 16 are kept and the rest are dropped without a
            // message.
            QCOMPARE(childNamed<QLineEdit>(w, "edtTitle")->text(),
                     QStringLiteral("Working From Hom"));
            clickExit(w);
        }
        QCOMPARE(storedTitles().at(2), QStringLiteral("3 Working From Hom"));
        QCOMPARE(script.texts(), QStringList());
    }

    void unreadableTableOpensEmpty()
    {
        DataFolderFixture folder;
        folder.addNumberedPeople(2);
        Board b;
        QVERIFY(!b.dm->shortWorkConnection.isConnected());
        // Done after the board has loaded and before the editor is built, so the failure falls on
        // the editor alone.
        if (folder.onServer())
            // The board holds the table open, so the store has read its layout
            // already and a damage would go unseen: the table it cannot read
            // is one the server no longer holds.
            QVERIFY(folder.removeFile(QStringLiteral("Choices.dat")));
        else
            QVERIFY(folder.damageTable(core::TableName::Choices));
        ui::MessageBoxScript script;
        EventTitlesDialog w(*b.dm);
        QCOMPARE(script.texts(), QStringList{QStringLiteral(
                                     "Cannot connect to the \"events\" table at thist time !")});
        QCOMPARE(childNamed<ui::TableModel>(w, "dsChoices")->rowCount(), 0);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Sent straight to the grid, so the key does not depend on where the focus is when there
        // are no rows.
        QTest::keyClick(childNamed<ui::DataGrid>(w, "theGrid"),
                        Qt::Key_Insert); // nothing to add to, and nothing said
        w.close();
        // Still only the message from opening: neither Insert nor closing added another.
        QCOMPARE(script.texts().size(), 1);
    }
};

int main(int argc, char** argv)
{
    ui::Application app(argc, argv);
    // The names and test mode are set before any test runs because standard paths depend on them;
    // test mode keeps the files away from the user's own.
    QCoreApplication::setOrganizationName(QStringLiteral("WhereboardTests"));
    QCoreApplication::setApplicationName(QStringLiteral("test_deskboard_choices"));
    QStandardPaths::setTestModeEnabled(true);
    TestChoices test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_choices.moc"
