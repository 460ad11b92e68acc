// The main window and the board grid, driven through their widgets and the
// MessageBox seam.

#include "BoardFixture.h"
#include "TableLock.h"
#include <support/ChildByName.h>
#include <support/DataFolderFixture.h>
#include <support/KeyboardTyping.h>

#include <deskboard/BoardMenus.h>
#include <deskboard/BoardWindow.h>
#include <deskboard/CompanyNameDialog.h>
#include <deskboard/DataModule.h>
#include <engine/Database.h>
#include <engine/Table.h>
#include <platform/ScreenDpi.h>
#include <platform/SessionEnd.h>
#include <platform/SettingsFiles.h>
#include <setup/DataFolderSetup.h>
#include <ui/Application.h>
#include <ui/DataGrid.h>
#include <ui/LookupCombo.h>
#include <ui/MemoDialog.h>
#include <ui/MessageBox.h>
#include <ui/ReportViewer.h>
#include <ui/TableModel.h>

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>

using deskboard::BoardWindow;
using deskboard::DataModule;
using testsupport::DataFolderFixture;

namespace {

// The check compares the whole text, so a change to the wording, the quotes or the final mark in
// the program has to be made here as well.
const QString addNamesText =
    QStringLiteral("Please click \"Add\" on the menu bar to add employee names to the program!");
// Each \r is a line break inside the message box text. The key test expects a list holding just
// this one message.
const QString statusColumnMessage =
    QStringLiteral("Do not make entries in this column !\r\rTo change a person's status simply "
                   "click your right mouse button !");

// Expected cell colours. Silver is the background of a row whose status is the title of event one,
// aqua that of any other status, and teal with yellow text belongs to the view of people who are
// out. Navy is the text of the SignOut column.
const QColor silver(192, 192, 192);
const QColor aqua(0, 255, 255);
const QColor teal(0, 128, 128);
const QColor yellow(255, 255, 0);
const QColor navy(0, 0, 128);

// Sends the text one key at a time and asks for the open editor before each key. With no editor
// open the key goes to the grid, which may open one, and the following keys must then land in that
// editor. toLatin1() gives 0 for a character outside Latin-1, so keep the text within that range.
void typeInGrid(ui::DataGrid* grid, const QString& text)
{
    for (const QChar c : text) {
        QWidget* editor = grid->gridDelegate()->openEditor();
        QTest::keyClick(editor ? editor : grid, c.toLatin1());
    }
}

// Deletes the stored column layout, so that the next board starts with its default columns. It
// runs before a test makes its data folder. A missing file does no harm, because QFile::remove()
// then just returns false.
void removeColumnSettings()
{
    QFile::remove(platform::settingsFilePath(QStringLiteral("Column_Settings.ini")));
}

} // namespace

// Drives the main window through real widgets against a data folder made for each test. A test
// fills the folder, sets up a MessageBoxScript where messages or answers matter, and then
// constructs a Board, which reads titles, people and company name as it starts. Data and scripts
// therefore have to be ready before the Board. Timers are mostly fired by hand with tick(), and
// results are read back from the folder as well as from the board. Locals are destroyed in reverse
// order, so the Board goes before its folder.
class TestBoard : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and every data row, so no row starts with the
    // column layout or the dpi of the row before it.
    void init()
    {
        removeColumnSettings();
        // A fixed 96 dpi keeps widths independent of the screen the tests run on. windowSize()
        // sets its own value afterwards.
        platform::setScreenDpiOverride(96);
    }
    // Qt Test calls this after a failed check too, so the 120 dpi row cannot reach a later test.
    void cleanup() { platform::setScreenDpiOverride(std::nullopt); }

    // The limit lies between one person and two: a board with a single name still asks for more,
    // one with two names does not.
    void addNamesMessage_data()
    {
        QTest::addColumn<int>("people");
        QTest::addColumn<bool>("asked");
        QTest::newRow("empty board") << 0 << true;
        QTest::newRow("one person") << 1 << true;
        QTest::newRow("two people") << 2 << false;
    }
    void addNamesMessage()
    {
        QFETCH(int, people);
        QFETCH(bool, asked);
        DataFolderFixture folder;
        folder.addNumberedPeople(people);
        // The message appears while the Board is being constructed, so the script has to exist
        // first to record it.
        ui::MessageBoxScript script;
        Board b;
        QCOMPARE(script.texts().contains(addNamesText), asked);
        // contains() alone would also pass if further messages appeared during the start, so the
        // number of messages is checked too.
        QCOMPARE(script.texts().size(), asked ? 1 : 0);
        QVERIFY(b.board().isActive()); // the start goes on after the message
    }

    // 22 people is the last count that keeps the fixed height, and the 23rd makes the window use
    // the height of the screen. At 120 dpi the window and its first two columns are wider while
    // the height rule stays the same.
    void windowSize_data()
    {
        QTest::addColumn<int>("people");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("fullHeight");
        QTest::addColumn<int>("nameChars");
        QTest::addColumn<int>("statusChars");
        QTest::newRow("22 rows") << 22 << 96 << 1122 << false << 26 << 17;
        QTest::newRow("23 rows") << 23 << 96 << 1122 << true << 26 << 17;
        QTest::newRow("22 rows, large fonts") << 22 << 120 << 1190 << false << 28 << 25;
    }
    void windowSize()
    {
        QFETCH(int, people);
        QFETCH(int, dpi);
        QFETCH(int, width);
        QFETCH(bool, fullHeight);
        QFETCH(int, nameChars);
        QFETCH(int, statusChars);
        // Replaces the 96 from init() and must come before the Board, which works out its sizes
        // during the start.
        platform::setScreenDpiOverride(dpi);
        DataFolderFixture folder;
        folder.addNumberedPeople(people);
        Board b;
        b.form->show();
        // The full height of the screen is used, not the part left free by task bars. On a screen
        // 1080 high the 23-row window should be 1040 high.
        const int screenHeight = b.form->screen()->geometry().height();
        QCOMPARE(b.form->height(), fullHeight ? screenHeight - 40 : 596);
        QCOMPARE(b.form->width(), width);
        QCOMPARE(b.model()->column(0).width, nameChars);
        QCOMPARE(b.model()->column(1).width, statusChars);
        // The model keeps column widths in characters and the header keeps them in pixels. This
        // checks that the name column was converted with the grid's own font measure.
        QCOMPARE(b.grid()->horizontalHeader()->sectionSize(0),
                 b.grid()->charactersToPixels(nameChars));
        // The notes of the first row are selected when the window opens.
        QCOMPARE(b.grid()->currentIndex().row(), 0);
        QCOMPARE(b.grid()->selectedField(), QStringLiteral("Job_Site"));
    }

    // Checks what a freshly started board shows and which timers run, then fires the first Timer2
    // tick to see the periodic work being switched on.
    void captionsAndTimersAtStart()
    {
        DataFolderFixture folder;
        folder.addNumberedPeople(2);
        folder.setCompanyName(QStringLiteral("Acme & Sons"));
        Board b;
        // The caption is three spaces and then the company name. The ampersand must come through
        // unchanged, neither doubled nor dropped.
        QCOMPARE(b.form->windowTitle(), QStringLiteral("   Acme & Sons"));
        // The 15-second refresh stays off at the start. Timer2, a single shot of 5 seconds, turns
        // it on together with the 3-minute scan.
        QVERIFY(!b.timer("Timer1")->isActive());
        QCOMPARE(b.timer("Timer1")->interval(), 15000);
        QVERIFY(b.timer("Timer2")->isActive());
        QVERIFY(b.timer("Timer2")->isSingleShot());
        QCOMPARE(b.timer("Timer2")->interval(), 5000);
        QVERIFY(!b.timer("timerPreCheck")->isActive());
        QCOMPARE(b.timer("timerPreCheck")->interval(), 180000);
        QVERIFY(b.timer("timerShutDown")->isActive());
        // 21600000 ms is 6 x 60 x 60 x 1000, six hours without any activity on the board.
        QCOMPARE(b.timer("timerShutDown")->interval(), 21600000);
        // Event titles are read, the choices table and second connection let go.
        QCOMPARE(b.form->eventTitle(7), QStringLiteral("Gone For The Day"));
        QVERIFY(!b.dm->choicesTable.isActive());
        QVERIFY(!b.dm->shortWorkConnection.isConnected());

        b.tick("Timer2"); // the first tick switches the refresh and the scan on
        QVERIFY(b.timer("Timer1")->isActive());
        QVERIFY(b.timer("timerPreCheck")->isActive());
        QVERIFY(!b.form->state().firstTick);

        // Stopped by hand so that finding it active afterwards can only mean that the move on the
        // board started it again.
        b.timer("timerShutDown")->stop();
        b.grid()->setCurrentIndex(b.model()->index(1, 0)); // any move on the board
        QVERIFY(b.timer("timerShutDown")->isActive());
    }

    void emptyCompanyNameCaption()
    {
        DataFolderFixture folder;
        folder.addNumberedPeople(2);
        Board b;
        QCOMPARE(b.form->windowTitle(), QStringLiteral("   Test Co"));
        // The name is cleared after the start, because a board that starts without one opens the
        // company name dialog.
        folder.setCompanyName(QString());
        b.control().reloadEventTitles();
        // The fallback caption has one leading space, where a company name gets three.
        QCOMPARE(b.form->windowTitle(), QStringLiteral(" Whereboard"));
    }

    // Compares the complete menu tree as one string, so order, separators, captions and their odd
    // spacing are all fixed by this test.
    void mainMenu()
    {
        DataFolderFixture folder;
        folder.addNumberedPeople(2);
        Board b;
        // Caption, then entries; "-" a separator, "(off)" an entry whose
        // window is not there yet.
        std::function<QString(QMenu*, int)> listing = [&](QMenu* menu, int depth) {
            // The lambda is held in a std::function because it calls itself for submenus. Each
            // entry is written first and its submenu follows, one level deeper.
            QString out;
            for (QAction* a : menu->actions()) {
                // Two spaces for each level. Top-level captions are at depth 0 and get none, so
                // the leading spaces in front of "C&hange-A-Status" belong to the caption itself.
                out += QString(depth * 2, QLatin1Char(' '));
                out += a->isSeparator() ? QStringLiteral("-") : a->text();
                if (!a->isSeparator() && !a->isEnabled())
                    out += QStringLiteral(" (off)");
                out += QLatin1Char('\n');
                if (a->menu())
                    out += listing(a->menu(), depth + 1);
            }
            return out;
        };
        // A menu to hold the menu bar's actions, so that the same listing function can walk them.
        // QWidget::addAction() does not take ownership, and the actions stay in the window's menu
        // bar.
        QMenu all;
        for (QAction* a : b.form->menuBar()->actions())
            all.addAction(a);
        // Both status menus show the titles read from the folder.
        const QString events = QStringLiteral("  ") +
                               setup::installedEventTitles().join(QStringLiteral("\n  ")) +
                               QStringLiteral("\n");
        // The titles are put in with two leading spaces each, as the listing writes entries at
        // depth 1. No "(off)" stands anywhere in this text, so a disabled entry makes the
        // comparison fail.
        const QString expected =
            QStringLiteral("E&xit\n"
                           "    C&hange-A-Status\n") +
            events +
            QStringLiteral("    &Add / Remove  Names\n"
                           "  Add Names\n"
                           "    - Add Employee Names Manually\n    -\n"
                           "    - Import Names from CSV File\n"
                           "  -\n  Remove Name\n  -\n  Edit Current Names\n"
                           "    &Tools\n"
                           "  History Logs\n  -\n  Issues - Fix My Program !!\n  -\n"
                           "  Sign Out Choices - Modify\n  -\n"
                           "  - Change everyone  \"In\"  to  \"Gone For The Day\"\n"
                           "  - Change everyone  \"Gone For The Day\"  to  \"In\"\n  -\n"
                           "  Moving To A New Server ?\n  -\n  About ...\n"
                           "      &Views\n"
                           "  Show Out Only\n  Show IN Only\n  Show A Selected Dept Only\n"
                           "  Show All Departments !\n  Show Everyone !\n  -\n  - Change sceen "
                           "colors\n  -\n"
                           "      &Pre Checkouts\n"
                           "    &Search ( F4 )    \n"
                           "   Moving to a New Server?\n"
                           "         &Quick Start Guide\n"
                           "  -  Quick start guide !\n  -  Enable / Disable the \"Reminder\""
                           "\n  -  Put the programs in the desktop's menu\n  -\n"
                           "  -  Need to relocate the in/out program?\n"
                           "  -  Need to move to a new server?\n  -\n  About ...\n");
        QCOMPARE(listing(&all, 0), expected);
        QCOMPARE(b.form->menuAction(QStringLiteral("Search1"))->shortcut(),
                 QKeySequence(Qt::Key_F4));

        // The pop-up entries carry the titles read from the folder.
        QStringList popup;
        for (QAction* a : b.child<QMenu>("PopupMenu1")->actions())
            popup << (a->isSeparator() ? QStringLiteral("-") : a->text());
        // The pop-up holds the same titles in the same order, then a separator and the mail entry.
        const QStringList expectedPopup =
            setup::installedEventTitles() + QStringList{"-", "Send Email ..."};
        QCOMPARE(popup, expectedPopup);
    }

    // The colour follows an exact, case-sensitive comparison with the title of event one. With the
    // title "In", a status of "IN" counts as out. Once the title is "Here", "Here" is silver and
    // the former "In" turns aqua.
    void rowColours_data()
    {
        QTest::addColumn<QString>("eventOne");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("outOnlyView");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        QTest::newRow("In") << "In"
                            << "In" << false << silver << QColor(Qt::black);
        QTest::newRow("out") << "In"
                             << "Lunch" << false << aqua << QColor(Qt::black);
        QTest::newRow("IN is not event 1") << "In"
                                           << "IN" << false << aqua << QColor(Qt::black);
        QTest::newRow("retitled event 1") << "Here"
                                          << "Here" << false << silver << QColor(Qt::black);
        QTest::newRow("old title after retitling") << "Here"
                                                   << "In" << false << aqua << QColor(Qt::black);
        QTest::newRow("out-only view") << "In"
                                       << "Lunch" << true << teal << yellow;
    }
    // Ann carries the status under test. Bob is always at Lunch, which gives the out-only row
    // someone to check when the normal colours come back.
    void rowColours()
    {
        QFETCH(QString, eventOne);
        QFETCH(QString, situation);
        QFETCH(bool, outOnlyView);
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        DataFolderFixture folder;
        // Must be written before the Board is made, since the titles are read from the folder
        // during the start.
        folder.setEventOneTitle(eventOne);
        folder.addPeople(
            {{QStringLiteral("Ann"), situation}, {QStringLiteral("Bob"), QStringLiteral("Lunch")}});
        Board b;
        if (outOnlyView)
            b.choose("WhosNotIn1");
        const int row = b.rowOf(QStringLiteral("Ann"));
        // In the out-only row this also shows that Ann passed the filter. Without a valid row the
        // style checks below would mean nothing.
        QVERIFY(row >= 0);
        const ui::CellStyle name = b.model()->cellStyle(row, b.model()->columnOf("EmpName"));
        QCOMPARE(name.background, background);
        QCOMPARE(name.foreground, text);
        QVERIFY(name.font.bold());
        // The notes and SignOut columns have a style of their own only in the normal view, so they
        // are checked there. SignOut differs in text colour and size but keeps the background of
        // the row.
        if (!outOnlyView) {
            const ui::CellStyle notes = b.model()->cellStyle(row, b.model()->columnOf("Job_Site"));
            QCOMPARE(notes.font.pointSize(), 8);
            QCOMPARE(notes.foreground, QColor(Qt::black));
            const ui::CellStyle updated = b.model()->cellStyle(row, b.model()->columnOf("SignOut"));
            QCOMPARE(updated.foreground, navy);
            QCOMPARE(updated.font.pointSize(), 9);
            QCOMPARE(updated.background, background);
        } else {
            b.choose("ShowEveryone1"); // back to the normal colours
            // The row is looked up again because a change of view can move people to other rows.
            const int bob = b.rowOf(QStringLiteral("Bob"));
            QCOMPARE(b.model()->cellStyle(bob, 0).background, aqua);
            QCOMPARE(b.model()->cellStyle(bob, 0).foreground, QColor(Qt::black));
        }
    }

    // The views go by the literal spellings "In" and "IN", whereas the row colours go by the title
    // of event one. With that title set to "Here", Cid is listed among those not in, and so is
    // Eve, whose "in" is neither of the two spellings.
    void viewsTestTheLiteralIn()
    {
        DataFolderFixture folder;
        folder.setEventOneTitle(QStringLiteral("Here"));
        folder.addPeople(
            {{"Ann", "In"}, {"Bob", "IN"}, {"Cid", "Here"}, {"Dee", "Lunch"}, {"Eve", "in"}});
        ui::MessageBoxScript script;
        Board b;
        b.choose("ShowOnlyWhosIn1");
        QCOMPARE(b.shownNames(), (QStringList{"Ann", "Bob"}));
        QVERIFY(!b.views().outOnlyView());
        b.choose("WhosNotIn1");
        QCOMPARE(b.shownNames(), (QStringList{"Cid", "Dee", "Eve"}));
        QVERIFY(b.views().outOnlyView());
        // Timer1 is off after a start and Timer2 has not ticked in this test, so choosing a view
        // is what switched the refresh on.
        QVERIFY(b.timer("Timer1")->isActive());
        b.choose("ShowEveryone1");
        QCOMPARE(b.shownNames().size(), 5);
        // Nothing has been said up to here, so the list compared below holds just the messages of
        // the two department entries.
        QVERIFY(script.texts().isEmpty());

        b.choose("ShowThisDept1");
        b.choose("ShowAllDepartments1");
        QCOMPARE(script.texts(),
                 (QStringList{
                     "To see everyone in a particular department:\r\r1. Simply double click on any "
                     "department in the \"DEPT\" column !\r2. Double click in the \"DEPT\" column "
                     "again to see everyone !\r\r(hint: make sure you have assigned everyone to a "
                     "department)",
                     "Double click again in the \"Department\" column to show everyone !"}));
    }

    // The department is kept in the field AM_PM. Each row names the person whose department cell
    // is double-clicked and the people who should remain on the board.
    void departmentFilter_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QStringList>("shown");
        // A click on "sales" finds "sales", "SALES" and "Sales". "SaLes" is none of these forms,
        // so s-mixed stays hidden.
        QTest::newRow("small letters") << "s-lower" << QStringList{"s-lower", "s-upper", "s-title"};
        // Its own form and its three case forms.
        QTest::newRow("mixed case")
            << "s-mixed" << QStringList{"s-lower", "s-upper", "s-title", "s-mixed"};
        // The apostrophe has to survive being put into the filter as part of the value, in the
        // upper-case form as well.
        QTest::newRow("quote") << "quote" << QStringList{"quote", "quote-upper"};
        QTest::newRow("percent") << "percent" << QStringList{"percent"};
        // The upper-case form of "früh" is "FRÜH", which takes Unicode case rules. Changing ASCII
        // letters alone would leave the ü small and miss the second person.
        QTest::newRow("non-ASCII") << "umlaut" << QStringList{"umlaut", "umlaut-upper"};
        // An empty department is a value to filter by like any other. It shows the people without
        // a department, not everybody.
        QTest::newRow("no department") << "none" << QStringList{"none"};
    }
    void departmentFilter()
    {
        QFETCH(QString, clicked);
        QFETCH(QStringList, shown);
        DataFolderFixture folder;
        folder.addPeople({{"s-lower", "In", "sales"},
                          {"s-upper", "In", "SALES"},
                          {"s-title", "In", "Sales"},
                          {"s-mixed", "In", "SaLes"},
                          {"quote", "In", "O'Neil's"},
                          {"quote-upper", "Lunch", "O'NEIL'S"},
                          {"percent", "In", "50%"},
                          {"umlaut", "In", "früh"},
                          {"umlaut-upper", "In", "FRÜH"},
                          {"none", "In", ""}});
        Board b;
        // The double click is aimed at a position in the viewport, so the window has to be shown
        // and laid out before the cell rectangle is asked for.
        b.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.form.get()));
        const QRect cell = b.cellRect(clicked, QStringLiteral("AM_PM"));
        QTest::mouseDClick(b.grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(b.board().isFiltered());
        // The board lists names in order while the data rows do not: s-lower, s-upper, s-title has
        // to become s-lower, s-title, s-upper before the comparison.
        QStringList expected = shown;
        expected.sort();
        QCOMPARE(b.shownNames(), expected);
        // The selection should move to the leftmost column on the screen. The index holds a
        // logical column, which visualIndex() turns into the position shown.
        QCOMPARE(b.grid()->horizontalHeader()->visualIndex(b.grid()->currentIndex().column()), 0);
        QVERIFY(!b.views().outOnlyView());
        QVERIFY(b.timer("Timer1")->isActive());

        // Double-clicking the department column again shows everyone.
        const QRect again = b.grid()->visualRect(b.model()->index(0, b.model()->columnOf("AM_PM")));
        // The filter has moved the rows, so the click uses the cell found again in row 0 and not
        // the earlier rectangle.
        QTest::mouseDClick(b.grid()->viewport(), Qt::LeftButton, {}, again.center());
        QVERIFY(!b.board().isFiltered());
        QCOMPARE(b.shownNames().size(), 10);
    }

    // While any filter is on, a double click on a department removes it instead of filtering by
    // that department. From the In view the result is all three people, Bob at Lunch included, and
    // not just the sales staff.
    void departmentDoubleClickEndsAnyView()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann", "In", "sales"}, {"Bob", "Lunch", "sales"}, {"Cid", "In", "IT"}});
        Board b;
        b.choose("ShowOnlyWhosIn1");
        QCOMPARE(b.shownNames(), (QStringList{"Ann", "Cid"}));
        QTest::mouseDClick(b.grid()->viewport(), Qt::LeftButton, {},
                           b.cellRect("Ann", "AM_PM").center());
        QVERIFY(!b.board().isFiltered());
        QCOMPARE(b.shownNames(), (QStringList{"Ann", "Bob", "Cid"}));
        // Any other column leaves the view alone.
        b.choose("ShowOnlyWhosIn1");
        QTest::mouseDClick(b.grid()->viewport(), Qt::LeftButton, {},
                           b.cellRect("Ann", "Cell_Phone").center());
        QCOMPARE(b.shownNames(), (QStringList{"Ann", "Cid"}));
    }

    // Follows a typed value from the editor into the stored table. Typing stops the refresh and
    // arms Timer2, and its tick saves the row and starts the refresh again.
    void typedPhoneIsSavedByTimer2()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann", "In", "IT", "x100"}, {"Bob", "In", "IT", "x200"}});
        Board b;
        b.form->show();
        b.tick("Timer2"); // past the first tick: the refresh runs
        b.select("Bob", "Cell_Phone");
        QTest::keyClick(b.grid(), Qt::Key_F2);
        QLineEdit* editor = qobject_cast<QLineEdit*>(b.grid()->gridDelegate()->openEditor());
        QVERIFY(editor);
        // With the old text selected, the first key replaces it. Otherwise the typed characters
        // would be added to "x200".
        editor->selectAll();
        typeInGrid(b.grid(), QStringLiteral("x999"));
        QCOMPARE(editor->text(), QStringLiteral("x999"));
        // While typing the refresh is off and the delayed save is armed.
        QVERIFY(!b.timer("Timer1")->isActive());
        QVERIFY(b.timer("Timer2")->isActive());
        // Another connection still sees the old number, because the change exists only in the row
        // being edited until the tick.
        QCOMPARE(folder.storedValue("Bob", "Cell_Phone").toString(), QStringLiteral("x200"));

        // Fires the delayed save at once, without waiting five seconds for it.
        b.tick("Timer2");
        QCOMPARE(folder.storedValue("Bob", "Cell_Phone").toString(), QStringLiteral("x999"));
        QCOMPARE(folder.storedValue("Ann", "Cell_Phone").toString(), QStringLiteral("x100"));
        QVERIFY(b.timer("Timer1")->isActive());
        QVERIFY(!b.board().isEditing());
    }

    void timer2SwallowsAFailedSave()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}, {"Bob"}});
        ui::MessageBoxScript script;
        Board b;
        // The edit is started on the table itself, with no editor open, so that the later tick has
        // an unsaved row to deal with.
        b.board().edit();
        b.board().setValue(QStringLiteral("Cell_Phone"), QStringLiteral("x1"));
        // Another user deletes the row being edited: the save cannot succeed.
        {
            // A second connection to the same folder plays the other user. The block closes its
            // table and connection before the tick tries to save.
            engine::Database other(folder.path());
            engine::Table t(other, QStringLiteral("InOut"));
            t.open();
            QVERIFY(t.locate(QStringLiteral("EmpName"), b.board().asString("EmpName")));
            t.remove();
        }
        // This is also the first tick of the board. The failed save must not cut the rest of its
        // work short: both periodic timers have to be on afterwards and firstTick cleared.
        b.tick("Timer2");
        QVERIFY(script.texts().isEmpty());
        QVERIFY(b.timer("Timer1")->isActive());
        QVERIFY(b.timer("timerPreCheck")->isActive());
        QVERIFY(!b.form->state().firstTick);
    }

    // Letters, arrows and Tab are all refused in the status column, so keys that would only move
    // the selection bring up the message too. A modifier pressed alone does not.
    void statusColumnRefusesKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("letter") << int(Qt::Key_A);
        QTest::newRow("arrow") << int(Qt::Key_Down);
        QTest::newRow("tab") << int(Qt::Key_Tab);
        QTest::newRow("ctrl alone is let through") << int(Qt::Key_Control);
    }
    void statusColumnRefusesKeys()
    {
        QFETCH(int, key);
        DataFolderFixture folder;
        folder.addPeople({{"Ann", "Lunch"}, {"Bob", "In"}});
        Board b;
        b.form->show();
        b.tick("Timer2");
        b.select("Ann", "Situation");
        // An unsaved change in another column of the row shows the side effect of a refused key:
        // the whole edit is cancelled and "typed" is gone.
        b.board().edit();
        b.board().setValue(QStringLiteral("Cell_Phone"), QStringLiteral("typed"));
        // Created after the tick so that it records only what the key press causes.
        ui::MessageBoxScript script;
        QTest::keyClick(b.grid(), Qt::Key(key));
        // Ctrl alone leaves everything as it was, including the open edit, so the checks for a
        // refused key do not apply.
        if (key == Qt::Key_Control) {
            QVERIFY(script.texts().isEmpty());
            QVERIFY(b.board().isEditing());
            return;
        }
        QCOMPARE(script.texts(), QStringList{statusColumnMessage});
        QVERIFY(!b.board().isEditing());
        // The phone was never filled in for Ann. After the cancelled edit the field may read as
        // null or as an empty text, and both mean that nothing was kept.
        QVERIFY(b.board().isNull(QStringLiteral("Cell_Phone")) ||
                b.board().asString(QStringLiteral("Cell_Phone")).isEmpty());
        QCOMPARE(folder.storedValue("Ann", "Situation").toString(), QStringLiteral("Lunch"));
        QVERIFY(b.timer("Timer1")->isActive());
    }

    // The receptionist's most common action after a check-out, as Qt
    // delivers it: the list closes first, then the clicked item is applied.
    void returnTimeFromTheList()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann", "Lunch"}, {"Bob", "In"}});
        Board b;
        b.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.form.get()));
        b.tick("Timer2");
        // Four pixels from the corner selects the cell without touching the list button, which
        // would open the list straight away.
        QTest::mouseClick(b.grid()->viewport(), Qt::LeftButton, {},
                          b.cellRect("Ann", "Back_At").topLeft() + QPoint(4, 4));
        QCOMPARE(b.board().asString(QStringLiteral("EmpName")), QStringLiteral("Ann"));
        QTest::keyClick(b.grid(), Qt::Key_F2);
        ui::LookupCombo* list = b.child<ui::LookupCombo>("luBackAt");
        QCOMPARE(b.grid()->gridDelegate()->openEditor(), list);
        // Clicks close to the right edge of the combo box, where its arrow is, because a click
        // into the text part would only place the cursor.
        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->width() - 4, list->height() / 2));
        QTRY_VERIFY(list->view()->isVisible());
        // Opening the list opens the table of return times and stops the refresh. Both are undone
        // when the list closes, as checked below.
        QVERIFY(b.dm->backAtTable.isActive());
        QVERIFY(!b.timer("Timer1")->isActive());
        // The third entry, index 2, is chosen below, so the list must have at least three.
        QVERIFY(list->count() > 2);
        // The text is taken while the list is open, because its table is closed again once a
        // choice has been made.
        const QString chosen = list->itemText(2);
        // A release too soon after the opening click is taken as part of it.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        const QRect item = list->view()->visualRect(list->model()->index(2, 0));
        QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, item.center());
        QTRY_VERIFY(!b.dm->backAtTable.isActive());
        QVERIFY(b.timer("Timer1")->isActive());
        // The row receives at most the first eight characters of the entry. A time such as "10:30
        // AM" has exactly eight and is kept whole.
        QCOMPARE(b.board().asString(QStringLiteral("Back_At")), chosen.left(8));
        // The selection jumps to the fifth column of the layout.
        QCOMPARE(b.grid()->horizontalHeader()->visualIndex(b.grid()->currentIndex().column()), 4);
        b.tick("Timer1"); // the refresh saves the row
        QCOMPARE(folder.storedValue("Ann", "Back_At").toString(), chosen.left(8));
    }

    // A return time typed over the cell replaces what the cell showed: the
    // first key starts the editor and takes the place of the old text.
    void typedReturnTimeReplacesTheCell_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::newRow("over a time") << "9:30 AM";
        QTest::newRow("over ?") << "?";
        QTest::newRow("over nothing") << "";
    }
    void typedReturnTimeReplacesTheCell()
    {
        QFETCH(QString, shown);
        DataFolderFixture folder;
        folder.addPeople({{"Ann", "Lunch"}, {"Bob", "In"}});
        // The old value is stored before the Board is made, so that the cell shows it from the
        // start.
        QVERIFY(folder.setStoredValue("Ann", "Back_At", shown));
        Board b;
        b.form->show();
        // The typing helpers are given no widget to send to, so the window has to be active and
        // not merely visible.
        QVERIFY(QTest::qWaitForWindowActive(b.form.get()));
        b.tick("Timer2");
        QTest::mouseClick(b.grid()->viewport(), Qt::LeftButton, {},
                          b.cellRect("Ann", "Back_At").topLeft() + QPoint(4, 4));
        QCOMPARE(b.selectedField(), QStringLiteral("Back_At"));

        // The "2" opens the editor and the other keys go into it. If the old text were kept, the
        // box would read something like "9:30 AM2:30 PM".
        testsupport::typeLikeAKeyboard(QStringLiteral("2:30 PM"));
        QCOMPARE(b.grid()->gridDelegate()->openEditor(), b.child<ui::LookupCombo>("luBackAt"));
        QCOMPARE(b.child<ui::LookupCombo>("luBackAt")->currentText(), QStringLiteral("2:30 PM"));
        testsupport::pressKey(Qt::Key_Return);

        // The editor may close only after Return has been handled, so the check waits for it
        // before reading the row.
        QTRY_VERIFY(!b.grid()->isEditing());
        QCOMPARE(b.board().asString(QStringLiteral("Back_At")), QStringLiteral("2:30 PM"));
        b.tick("Timer1"); // the refresh saves the row
        QCOMPARE(folder.storedValue("Ann", "Back_At").toString(), QStringLiteral("2:30 PM"));
    }

    // Alt+Down on a return-time cell opens its list, as on any drop-down
    // list; the row stays.
    void altDownOpensTheReturnTimeList()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann", "Lunch"}, {"Bob", "In"}});
        Board b;
        b.form->show();
        QVERIFY(QTest::qWaitForWindowActive(b.form.get()));
        b.tick("Timer2");
        QTest::mouseClick(b.grid()->viewport(), Qt::LeftButton, {},
                          b.cellRect("Ann", "Back_At").topLeft() + QPoint(4, 4));
        QCOMPARE(b.selectedField(), QStringLiteral("Back_At"));

        // Down without Alt would move to Bob's row, which is why the current person is checked
        // again once the list is open.
        testsupport::pressKey(Qt::Key_Down, Qt::AltModifier);

        QTRY_VERIFY(b.child<ui::LookupCombo>("luBackAt")->view()->isVisible());
        QCOMPARE(b.board().asString(QStringLiteral("EmpName")), QStringLiteral("Ann"));
        QVERIFY(b.dm->backAtTable.isActive());
        QVERIFY(!b.timer("Timer1")->isActive());
        // Closes the list before the board is destroyed, so no pop-up is left open for the next
        // test.
        b.child<ui::LookupCombo>("luBackAt")->hidePopup();
    }

    // The list's button stands in every return-time cell, and one click on
    // it opens the list.
    void returnTimeButtonAlwaysShown()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann", "Lunch"}, {"Bob", "In"}});
        Board b;
        b.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.form.get()));
        // Makes Ann current, so that the button looked for below is drawn in a row that is not
        // selected.
        b.select("Ann", "EmpName");
        const QRect cell = b.cellRect("Bob", "Back_At");
        const QRect button = b.grid()->gridDelegate()->dropDownButtonRect(cell);
        const QImage shot = b.grid()->viewport()->grab().toImage();
        // The picture is measured in device pixels and the rectangles in logical ones. With a
        // ratio of 2, the point (10, 5) is found at pixel (20, 10).
        const qreal ratio = shot.devicePixelRatio();
        const auto colourAt = [&](QPoint p) {
            return shot.pixelColor((QPointF(p) * ratio).toPoint());
        };
        // Bob is In: his row is silver, except where the button is drawn.
        QCOMPARE(colourAt(cell.topLeft() + QPoint(4, cell.height() / 2)), silver);
        QVERIFY(colourAt(button.center()) != silver);

        // A single click has to do three things here: make Bob the current person, open the editor
        // in his cell and drop the list down.
        QTest::mouseClick(b.grid()->viewport(), Qt::LeftButton, {}, button.center());
        QCOMPARE(b.board().asString(QStringLiteral("EmpName")), QStringLiteral("Bob"));
        QCOMPARE(b.grid()->gridDelegate()->openEditor(), b.child<ui::LookupCombo>("luBackAt"));
        QTRY_VERIFY(b.child<ui::LookupCombo>("luBackAt")->view()->isVisible());
        b.child<ui::LookupCombo>("luBackAt")->hidePopup();
    }

    // Another program holding InOut while the receptionist moves between
    // rows, or while the board refreshes, does not end Deskboard: the board
    // keeps what it shows, says it is busy and catches up at a later tick.
    void lockedTableKeepsTheBoard()
    {
        // Shortens the wait for a locked file to 200 ms, so each blocked access below gives up
        // quickly. It is set before the Board opens its connection.
        engine::Database::setDefaultBusyTimeoutMs(200);
        DataFolderFixture folder;
        folder.addPeople({{"Ann", "Lunch"}, {"Bob", "In"}, {"Cid", "In"}});
        Board b;
        b.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.form.get()));
        b.tick("Timer2");
        // The rectangle is worked out at each click because the rows shift when Abe is added
        // further down.
        const auto click = [&](const QString& name) {
            QTest::mouseClick(b.grid()->viewport(), Qt::LeftButton, {},
                              b.cellRect(name, "EmpName").center());
        };
        click("Ann");
        QVERIFY(!b.form->isShowingBusy());
        ui::MessageBoxScript script;
        {
            // The lock lasts until the end of this block. Everything inside it runs against a
            // table that the board cannot read.
            TableLock lock(folder.filePath("InOut.dat"));
            QVERIFY(lock.ok());
            // Moving to Cid needs a read that fails. The table stays on Ann, and the selection in
            // the grid has to go back to her row so that the two still agree.
            click("Cid");
            QCoreApplication::processEvents();
            QCOMPARE(b.board().asString(QStringLiteral("EmpName")), QStringLiteral("Ann"));
            QCOMPARE(b.grid()->currentIndex().row(), b.rowOf("Ann"));
            QVERIFY(b.form->isShowingBusy());
            // The refresh meets the same lock. It must leave the rows and their texts on the
            // screen instead of emptying the board.
            b.tick("Timer1");
            QVERIFY(b.form->isShowingBusy());
            QCOMPARE(b.shownNames(), (QStringList{"Ann", "Bob", "Cid"}));
            QCOMPARE(b.model()->displayText(b.rowOf("Ann"), b.model()->columnOf("Situation")),
                     QStringLiteral("Lunch"));
        }
        QVERIFY(script.texts().isEmpty());
        QVERIFY(!b.dm->end.isRequested());
        // A new person is added once the lock is gone. Seeing Abe after the tick proves that the
        // table was read again and that the old rows were not simply kept.
        folder.addPeople({{"Abe"}});
        b.tick("Timer1");
        QVERIFY(!b.form->isShowingBusy());
        QCOMPARE(b.shownNames(), (QStringList{"Abe", "Ann", "Bob", "Cid"}));
        click("Cid");
        QCOMPARE(b.board().asString(QStringLiteral("EmpName")), QStringLiteral("Cid"));
        // The timeout is a setting for the whole process, so it is raised again for the tests that
        // follow.
        engine::Database::setDefaultBusyTimeoutMs(5000);
    }

    // The refresh does not close an editor the receptionist is using.
    void refreshWaitsForAnOpenEditor()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann", "Lunch"}, {"Bob", "In"}});
        Board b;
        b.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.form.get()));
        b.tick("Timer2");
        QTest::mouseClick(b.grid()->viewport(), Qt::LeftButton, {},
                          b.cellRect("Ann", "Return_Date").center());
        QTest::keyClick(b.grid(), Qt::Key_F2);
        auto* editor = qobject_cast<QDateEdit*>(b.grid()->gridDelegate()->openEditor());
        QVERIFY(editor);
        const QDate before = editor->date();
        // Puts the editor on the day, so that the Up key changes the date. The test needs a date
        // that differs from the stored one to tell whether the tick threw it away.
        editor->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(editor, Qt::Key_Up);
        const QDate typed = editor->date();
        QVERIFY(typed != before);
        // An open date editor does not stop the refresh timer, so it is the tick itself that has
        // to notice the editor and leave it alone.
        QVERIFY(b.timer("Timer1")->isActive());

        b.tick("Timer1");
        // Comparing the pointer shows that the same editor is still open and was not closed and
        // replaced by a new one.
        QCOMPARE(b.grid()->gridDelegate()->openEditor(), editor);
        QCOMPARE(editor->date(), typed);

        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!b.grid()->isEditing());
        b.tick("Timer1"); // now the refresh runs, and saves the row first
        QCOMPARE(folder.storedValue("Ann", "Return_Date").toDate(), typed);
    }

    // A long note shows its first line, the whole note on hovering, and
    // opens in the memo dialog on a double click.
    void longNotes()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann", "Lunch"}, {"Bob", "In"}});
        const QString note = QStringLiteral(
            "At the client in Springfield until about three\nthen the dentist on Main Street\n"
            "call the mobile for anything urgent");
        {
            // The note is stored through a separate connection that is closed before the Board
            // starts, so the board reads it like any existing entry.
            engine::Database db(folder.path());
            engine::Table t(db, QStringLiteral("InOut"));
            t.open();
            QVERIFY(t.locate(QStringLiteral("EmpName"), QStringLiteral("Ann")));
            t.edit();
            t.setValue(QStringLiteral("Job_Site"), note);
            t.post();
        }
        Board b;
        b.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.form.get()));
        b.tick("Timer2");
        const QRect cell = b.cellRect("Ann", "Job_Site");
        // Sends the tool tip event directly, without resting a real pointer on the cell. The event
        // needs the position both in the viewport and on the screen.
        QHelpEvent hover(QEvent::ToolTip, cell.center(),
                         b.grid()->viewport()->mapToGlobal(cell.center()));
        QCoreApplication::sendEvent(b.grid()->viewport(), &hover);
        QTRY_COMPARE(QToolTip::text(), note);
        QToolTip::hideText();

        QString shownInDialog;
        // Has to be queued before the double click. The memo dialog runs its own event loop and
        // the click does not return until it closes, so this function runs inside that loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<ui::MemoDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            shownInDialog = dialog->editor()->toPlainText();
            dialog->editor()->setPlainText(QStringLiteral("Back at four"));
            // Ends the dialog's loop and lets the waiting double click return with the new text.
            dialog->accept();
        });
        QTest::mouseDClick(b.grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(shownInDialog, note);
        // The double click belongs to the dialog alone and must not leave a cell editor open as
        // well. The new text waits in the row until the Timer2 tick saves it.
        QVERIFY(!b.grid()->isEditing());
        QVERIFY(b.timer("Timer2")->isActive());
        b.tick("Timer2");
        QCOMPARE(folder.storedValue("Ann", "Job_Site").toString(), QStringLiteral("Back at four"));
    }

    // Every Change-A-Status entry shows the title it acts with: in a new
    // folder the eleventh event is "Business Trip", whatever the entry was
    // called when installed.
    void changeAStatusEntriesShowTheirTitles()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}, {"Bob"}});
        ui::MessageBoxScript script;
        Board b;
        b.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.form.get()));
        b.tick("Timer2");
        QTest::mouseClick(b.grid()->viewport(), Qt::LeftButton, {},
                          b.cellRect("Bob", "EmpName").center());
        QMenuBar* bar = b.form->menuBar();
        QAction* changeAStatus = b.form->menuAction(QStringLiteral("ChangeStatus1"));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(changeAStatus).center());
        QMenu* menu = changeAStatus->menu();
        QTRY_VERIFY(menu->isVisible());
        QAction* eleventh = b.form->menuAction(QStringLiteral("No112"));
        QCOMPARE(eleventh->text(), QStringLiteral("Business Trip"));
        // Each of the twelve entries in the menu bar must carry the same text as its partner in
        // the pop-up menu, so that both offer the same status.
        for (int k = 1; k <= 12; ++k)
            QCOMPARE(b.form->menuAction(deskboard::BoardMenus::mainEventName(k))->text(),
                     b.form->menuAction(deskboard::BoardMenus::popupEventName(k))->text());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(eleventh).center());
        // The command may run after the click has returned, so the stored status is polled. Ann is
        // then checked to show that only the current person was changed.
        QTRY_COMPARE(folder.storedValue("Bob", "Situation").toString(),
                     QStringLiteral("Business Trip"));
        QCOMPARE(folder.storedValue("Ann", "Situation").toString(), QStringLiteral("In"));
    }

    // A start that never read the stored column layout leaves it alone.
    void failedStartKeepsTheColumnLayout()
    {
        DataFolderFixture folder;
        folder.addNumberedPeople(2);
        const QString file = platform::settingsFilePath(QStringLiteral("Column_Settings.ini"));
        {
            // The first board lives only in this block. It writes the layout file and is gone
            // before the file is read.
            Board b;
            QHeaderView* h = b.grid()->horizontalHeader();
            // Moving a column stores the layout at once.
            h->moveSection(h->visualIndex(b.model()->columnOf("Cell_Phone")), 0);
        }
        QFile stored(file);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const QByteArray layout = stored.readAll();
        stored.close();
        // Makes sure that a real layout was stored. Without this, two files lacking the column
        // would also compare as equal at the end.
        QVERIFY(layout.contains("Cell_Phone"));

        // Without the table of return times the next start cannot finish, and it fails before the
        // stored layout has been applied.
        QVERIFY(folder.removeFile(QStringLiteral("BackAt.dat")));
        {
            // Catches the error message of the failed start, which would otherwise wait for
            // someone to close it.
            ui::MessageBoxScript script;
            Board b;
            QVERIFY(b.dm->end.isRequested());
        }
        // Read after the failed board has been destroyed, so a layout saved during its closing
        // would show up here too. The comparison is byte for byte.
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), layout);
    }

    void returnDateChangeSelectsFifthColumn()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann", "Lunch"}, {"Bob", "In"}});
        Board b;
        // With the columns rearranged, the fifth column is whatever stands there now.
        b.grid()->horizontalHeader()->moveSection(8, 0);
        // Starts on the name, so that ending up in the fifth column can only come from the change
        // of date.
        b.select("Ann", "EmpName");
        b.board().edit();
        b.board().setValue(QStringLiteral("Return_Date"), QDate(2026, 4, 1));
        QCoreApplication::processEvents();
        // Moving column 8 to the front pushes the columns before it one place to the right.
        // Position 4 then holds the column that stood at position 3, here Return_Date. The jump
        // goes by position on the screen and not by field.
        QCOMPARE(b.grid()->horizontalHeader()->visualIndex(b.grid()->currentIndex().column()), 4);
        QCOMPARE(b.grid()->selectedField(), QStringLiteral("Return_Date"));
    }

    void titlesSortTheBoard()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann", "In", "Sales"}, {"Bob", "In", "Admin"}, {"Cid", "In", "IT"}});
        Board b;
        b.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.form.get()));
        b.select("Cid", "EmpName");
        // Clicks the middle of a title. sectionViewportPosition() allows for moved columns and
        // scrolling, so the lambda works with the logical column number.
        const auto clickTitle = [&](const QString& field) {
            QHeaderView* h = b.grid()->horizontalHeader();
            const int logical = b.model()->columnOf(field);
            const QPoint at(h->sectionViewportPosition(logical) + h->sectionSize(logical) / 2,
                            h->height() / 2);
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
        };
        // Sorted by department the order is Admin, IT, Sales, which gives Bob, Cid, Ann. Cid stays
        // the current person and is now in row 1 instead of row 2.
        clickTitle("AM_PM");
        QCOMPARE(b.shownNames(), (QStringList{"Bob", "Cid", "Ann"}));
        QCOMPARE(b.board().asString(QStringLiteral("EmpName")), QStringLiteral("Cid"));
        QCOMPARE(b.grid()->currentIndex().row(), 1);
        clickTitle("Situation"); // other titles do nothing
        QCOMPARE(b.shownNames(), (QStringList{"Bob", "Cid", "Ann"}));
        clickTitle("EmpName");
        QCOMPARE(b.shownNames(), (QStringList{"Ann", "Bob", "Cid"}));
    }

    void rightButtonOpensStatusMenu()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}, {"Bob"}, {"Cid"}});
        Board b;
        b.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.form.get()));
        // A cell near the left, so the menu fits on the screen where it was asked for.
        const QRect cell = b.cellRect("Cid", "EmpName");
        // Only a press and no release: the menu opens as the button goes down. The row under the
        // pointer becomes current first, so the status chosen applies to Cid.
        QTest::mousePress(b.grid()->viewport(), Qt::RightButton, {}, cell.center());
        QCOMPARE(b.board().asString(QStringLiteral("EmpName")), QStringLiteral("Cid"));
        QTRY_VERIFY(b.child<QMenu>("PopupMenu1")->isVisible());
        const QPoint pointer = b.grid()->viewport()->mapToGlobal(cell.center());
        // The menu opens 55 pixels to the right of the pointer and 20 below it.
        QCOMPARE(b.child<QMenu>("PopupMenu1")->pos(), pointer + QPoint(55, 20));
        b.child<QMenu>("PopupMenu1")->hide();
    }

    void refreshKeepsTheCurrentRow()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Bob"}, {"Dan"}, {"Fay"}});
        Board b;
        b.select("Dan", "Cell_Phone");
        folder.addPeople({{"Abe", "Lunch"}}); // another program adds a row before Dan
        // With Abe in front, Dan moves from row 1 to row 2. The refresh has to follow the person
        // and not the row number, and keep the selected column as well.
        b.tick("Timer1");
        QCOMPARE(b.shownNames(), (QStringList{"Abe", "Bob", "Dan", "Fay"}));
        QCOMPARE(b.board().asString(QStringLiteral("EmpName")), QStringLiteral("Dan"));
        QCOMPARE(b.grid()->currentIndex(), b.cell("Dan", "Cell_Phone"));
    }

    void movedColumnStaysMoved()
    {
        DataFolderFixture folder;
        folder.addNumberedPeople(2);
        QStringList layout;
        {
            Board b;
            QHeaderView* h = b.grid()->horizontalHeader();
            // moveSection() takes positions on the screen, so the logical column is converted
            // first. resizeSection() below takes the logical column itself.
            h->moveSection(h->visualIndex(b.model()->columnOf("Cell_Phone")), 1);
            h->resizeSection(b.model()->columnOf("EmailAddress"), 77);
            layout = b.grid()->columnLayout();
            // The layout holds one text per column in the order shown, so the phone column now
            // stands second.
            QVERIFY(layout.at(1).startsWith(QStringLiteral("Cell_Phone;;")));
        }
        // Made after the first board has gone, so the order and the width of 77 can only come from
        // the stored settings.
        Board again;
        QCOMPARE(again.grid()->columnLayout(), layout);
        QVERIFY(QFile::exists(platform::settingsFilePath(QStringLiteral("Column_Settings.ini"))));
    }

    void emergencyPageLeadsBack()
    {
        DataFolderFixture folder;
        folder.addNumberedPeople(2);
        ui::ReportViewerScript reports; // the quick list is recorded, not shown
        Board b;
        b.child<QTabWidget>("PageControl1")->setCurrentWidget(b.child<QWidget>("Emergency"));
        // The window leaves the Emergency page on its own once the report has been asked for. That
        // can happen a little later, hence the waiting check.
        QTRY_COMPARE(b.child<QTabWidget>("PageControl1")->currentWidget(),
                     b.child<QWidget>("Main"));
    }

    void companyNameDialog()
    {
        DataFolderFixture folder;
        folder.addNumberedPeople(2);
        Board b;
        // The dialog is used without its modal loop, so each click on OK returns here and the
        // state of the dialog can be checked.
        deskboard::CompanyNameDialog dialog(*b.dm, b.form.get());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Company Name"));
        QCOMPARE(dialog.size(), QSize(313, 199));
        auto* nameBox = childNamed<QLineEdit>(dialog, "Edit1");
        auto* ok = childNamed<QPushButton>(dialog, "btnOK");
        QCOMPARE(nameBox->maxLength(), 32);
        ui::MessageBoxScript script;

        // A name of blanks counts as empty. The box is cleared without asking, and the dialog
        // stays open.
        nameBox->setText(QStringLiteral("   "));
        ok->click();
        QVERIFY(nameBox->text().isEmpty());
        QVERIFY(script.texts().isEmpty());
        dialog.show();
        dialog.reject(); // cannot be closed with an empty box
        QVERIFY(dialog.isVisible());

        // The answer has to be set before the click, because the question is asked and answered
        // inside it.
        script.expectNo();
        nameBox->setText(QStringLiteral("  O'Hara \"Bros\"  "));
        ok->click();
        // The question shows the name without its outer blanks. Quotes inside the name appear as
        // typed, next to the pair that the message puts around it.
        QCOMPARE(script.texts(), QStringList{"Display \"O'Hara \"Bros\"\" as your company name?"});
        QVERIFY(nameBox->text().isEmpty());
        QVERIFY(dialog.isVisible());

        script.expectYes();
        // Typed again because answering No emptied the box.
        nameBox->setText(QStringLiteral("  O'Hara \"Bros\"  "));
        ok->click();
        QVERIFY(!dialog.isVisible());
        // The window takes the new name at once, without a restart, and the dialog lets go of the
        // table it edited.
        QCOMPARE(b.form->windowTitle(), QStringLiteral("   O'Hara \"Bros\""));
        QVERIFY(!b.dm->choicesEditTable.isActive());
        // Reads the name through a connection of its own, which shows that it reached the file
        // with its apostrophe and quotes unchanged.
        engine::Database db(folder.path());
        engine::Table choices(db, QStringLiteral("Choices"));
        choices.open();
        QCOMPARE(choices.asString(QStringLiteral("CompanyName")),
                 QStringLiteral("O'Hara \"Bros\""));
    }

    void firstStartAsksForTheCompanyName()
    {
        DataFolderFixture folder;
        folder.addNumberedPeople(2);
        folder.setCompanyName(QString());
        ui::MessageBoxScript script;
        script.expectYes();
        bool seen = false;
        // Queued before the Board is made, because the start opens the dialog and does not go on
        // until it is closed. The function runs in the event loop of the dialog.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* dialog = qobject_cast<deskboard::CompanyNameDialog*>(modal);
            if (!dialog) {
                // Another modal window would keep the start waiting for ever. Closing it lets the
                // test go on and fail at the check of seen.
                if (modal)
                    modal->close();
                return;
            }
            seen = true;
            childNamed<QLineEdit>(*dialog, "Edit1")->setText(QStringLiteral("Globex"));
            childNamed<QPushButton>(*dialog, "btnOK")->click();
        });
        Board b;
        QVERIFY(seen);
        QCOMPARE(b.form->windowTitle(), QStringLiteral("   Globex"));
        // Once named, the next start does not ask.
        Board later;
    }

    void endingLetsGoOfEveryTable_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close") << "close";
        QTest::newRow("end of session") << "session";
        QTest::newRow("six idle hours") << "shutdown";
    }
    // Whichever way the program ends, the same state is expected: window hidden, tables and
    // connections closed, refresh stopped and the last edit saved.
    void endingLetsGoOfEveryTable()
    {
        QFETCH(QString, how);
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}, {"Bob"}});
        Board b;
        b.form->show();
        // Shows that the folder has net files while the board is open, so that finding none at the
        // end means something.
        QVERIFY(!folder.netFiles().isEmpty());
        b.select("Bob", "Cell_Phone");
        // Leaves a change unsaved on purpose, so that each way of ending has to save it before it
        // closes the table.
        b.board().edit();
        b.board().setValue(QStringLiteral("Cell_Phone"), QStringLiteral("x42"));
        if (how == QLatin1String("close"))
            b.form->close();
        else if (how == QLatin1String("session")) {
            b.child<platform::SessionEndWatcher>("sessionWatcher")->simulateForTests();
            // The end of the session is handled after the call has returned, so the test waits
            // until the tables are reported closed.
            QTRY_VERIFY(!b.form->state().tablesOpen);
        } else
            b.tick("timerShutDown");
        QVERIFY(!b.form->isVisible());
        QCOMPARE(folder.netFiles(), QStringList());
        QVERIFY(!b.dm->mainConnection.isConnected());
        QVERIFY(!b.dm->shortWorkConnection.isConnected());
        // A refresh timer still running could open the tables again after the end.
        QVERIFY(!b.timer("Timer1")->isActive());
        // A change typed just before the end is kept.
        QCOMPARE(folder.storedValue("Bob", "Cell_Phone").toString(), QStringLiteral("x42"));
    }

    void errorInAMenuCommandReachesAppException()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}, {"Bob"}});
        Board b;
        b.form->show();
        QVERIFY(!folder.netFiles().isEmpty());
        QMenu* views = b.form->findChild<QMenu*>(QStringLiteral("Views1"));
        QVERIFY(views);
        // A temporary entry in one of the window's real menus, so the error takes the same way as
        // that of an ordinary command.
        QAction* failing = views->addAction(QStringLiteral("failing"));
        connect(failing, &QAction::triggered, [] { throw std::runtime_error("disk on fire"); });
        // Records the error box. Without the script it would open as a real dialog during
        // processEvents() and hold up the test.
        ui::MessageBoxScript script;
        // Queued, so it reaches the command through the event loop as a click would.
        QMetaObject::invokeMethod(failing, &QAction::trigger, Qt::QueuedConnection);
        QCoreApplication::processEvents();
        // One error box is expected, carrying the text of the exception unchanged. After that the
        // tables are closed, the connection is dropped and the end of the program is requested.
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown().first().kind, ui::MessageBox::Kind::Error);
        QCOMPARE(script.shown().first().text, QStringLiteral("disk on fire"));
        QVERIFY(!b.board().isActive());
        QVERIFY(!b.dm->mainConnection.isConnected());
        QVERIFY(b.dm->end.isRequested());
        QCOMPARE(folder.netFiles(), QStringList());
    }
};

// A main of its own instead of QTEST_MAIN, because the tests need ui::Application: the test of a
// failing menu command relies on an exception thrown in the event loop being caught and reported.
int main(int argc, char** argv)
{
    ui::Application app(argc, argv);
    // The organization and application names become part of the QStandardPaths folders for
    // application data, so they are set before any test asks for a path.
    QCoreApplication::setOrganizationName(QStringLiteral("WhereboardTests"));
    QCoreApplication::setApplicationName(QStringLiteral("test_deskboard_board"));
    // Sends the writable standard folders to separate test locations, away from the files of the
    // user who runs the tests.
    QStandardPaths::setTestModeEnabled(true);
    TestBoard test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_board.moc"
