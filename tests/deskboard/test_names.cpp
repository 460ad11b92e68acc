// Adding, removing, renaming and finding people on Deskboard's board, driven
// through the windows' widgets and the MessageBox seam.

#include "TableLock.h"
#include <support/ChildByName.h>
#include <support/DataFolderFixture.h>

#include <QHeaderView>
#include <deskboard/AddNamesDialog.h>
#include <deskboard/BoardWindow.h>
#include <deskboard/DataModule.h>
#include <deskboard/DesktopLaunchers.h>
#include <deskboard/EditNamesDialog.h>
#include <deskboard/NamesCommands.h>
#include <deskboard/SearchDialog.h>
#include <engine/EngineError.h>
#include <platform/ScreenDpi.h>
#include <platform/SettingsFiles.h>
#include <ui/DataGrid.h>
#include <ui/FileDialog.h>
#include <ui/IncrementalSearchBox.h>
#include <ui/MessageBox.h>
#include <ui/PictureMaskValidator.h>
#include <ui/TableModel.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using deskboard::AddNamesDialog;
using testsupport::DataFolderFixture;

namespace {

// These texts are compared whole with what the script recorded, so spelling, double spaces, the
// blank before a punctuation mark and each \r count. A wording change in the windows has to be
// made here too.
const QString completeAll = QStringLiteral("Please complete all entries !");
const QString everythingCorrect = QStringLiteral("Is everything correct ?");
const QString everyoneCorrect = QStringLiteral("Is everyone's Login ID correct ?");
const QString addMore = QStringLiteral("Do you wish to add more names ?");
const QString duplicateMessage =
    QStringLiteral("This Logon name has already been entered!  You can not have duplicate logon "
                   "names !");
const QString fiveRowError = QStringLiteral("An error has occured .. returning to main screen");
const QString closingMessage = QStringLiteral(
    "So that the receptionist(s) can email directly from the list be sure to scroll over, when "
    "convenient,\r and add the email addresses for the individuals in the list!");
const QString busyMessage = QStringLiteral(
    "Cannot delete employee yet ... database is busy!   Please try again in a few seconds !");
// Indexed by the row left without a log-on name, counted from 0, so the order must follow the
// rows: a skipped row 2 is expected to give "Skipping third employee's name ...". The wording
// differs from row to row, which is why the texts are listed and not built.
const QStringList skipping{"Skipping first entry .. no login ID was entered",
                           "Skipping second individual's name .. no login ID was entered",
                           "Skipping third employee's name .. no login ID was entered",
                           "Skipping fourth individual's name .. no login ID was entered",
                           "Skipping fifth employee's name .. no login ID was entered"};

// Holds a data module and the board window built on it, and reaches the window's parts by object
// name. The message script is a member so that it exists before the constructor's body opens the
// window. A test makes its own script afterwards, and that one starts without the opening
// messages.
struct Board
{
    // A board with fewer than two people asks for names when it opens.
    ui::MessageBoxScript startMessages;

    // The window takes a reference to the data module, so the module has to be there first.
    Board()
    {
        dm = std::make_unique<deskboard::DataModule>();
        form = std::make_unique<deskboard::BoardWindow>(*dm);
    }
    // The reverse of construction: the window goes while the module it refers to is still alive.
    ~Board()
    {
        form.reset();
        dm.reset();
    }
    // This is the data module's own table with its cursor, not a fresh view of the file. Tests
    // move it to choose the current person before a command, and read it to see where a search
    // stopped. For what is really stored they use storedPeople() or the fixture.
    engine::Table& board() const { return dm->inOutTable; }
    // The result of the lookup is dereferenced at once, so the board window must have a descendant
    // with exactly this type and object name.
    deskboard::NamesCommands& names() const
    {
        return *form->findChild<deskboard::NamesCommands*>(QStringLiteral("NamesCommands"));
    }
    // Looked up afresh on each call; null if the window has no grid of this name.
    ui::DataGrid* grid() const { return form->findChild<ui::DataGrid*>(QStringLiteral("theGrid")); }
    // One of the board's timers by its objectName ("Timer1", "timerShutDown" ...).
    QTimer* timer(const char* name) const
    {
        // The name must match exactly; findChild gives null for one the window does not have.
        return form->findChild<QTimer*>(QString::fromLatin1(name));
    }

    std::unique_ptr<deskboard::DataModule> dm;
    std::unique_ptr<deskboard::BoardWindow> form;
};

// Opens the current directory's data through a database of its own, so the count is of stored
// rows, whatever the board's table is doing. A DataFolderFixture must be alive when this is
// called.
int rowCount(const QString& table)
{
    engine::Database db(QDir::currentPath());
    engine::Table t(db, table);
    t.open();
    return t.recordCount();
}

// Every row of InOut as "EmpName|Logon|Situation|AM_PM", in stored order.
QStringList storedPeople()
{
    // A new database and table for each call: the rows come from storage, and the board's own
    // cursor and any edit in progress are left alone.
    engine::Database db(QDir::currentPath());
    engine::Table t(db, QStringLiteral("InOut"));
    t.open();
    QStringList out;
    // An empty table ends the loop before its first pass and gives an empty list, which the tests
    // that expect nothing to be added rely on. AM_PM is the field these tests see the department
    // in; an empty one leaves a bar at the end, as in "Bob|BOB|In|".
    for (t.first(); !t.eof(); t.next())
        out << QStringList{t.asString("EmpName"), t.asString("Logon"), t.asString("Situation"),
                           t.asString("AM_PM")}
                   .join(QLatin1Char('|'));
    return out;
}

// A person's history row and planned absence, written as other programs would.
void addHistoryAndPlan(const QString& name)
{
    // Both rows are written through a separate database and posted before this returns.
    // removeName() calls it before it opens the board, so the rows are already stored when the
    // person is removed.
    engine::Database db(QDir::currentPath());
    engine::Table log(db, QStringLiteral("EventLog"));
    log.open();
    log.append();
    log.setValue("Logon", name);
    log.setValue("Situation", QStringLiteral("Lunch"));
    log.post();
    engine::Table plan(db, QStringLiteral("PreCheck"));
    plan.open();
    plan.append();
    plan.setValue("EmpName", name);
    plan.setValue("Situation", QStringLiteral("Vacation"));
    plan.post();
}

// A box of the add-names window's five-row page by its object name:
// edtName1 ... edtDept5 for rows 0 ... 4.
QLineEdit* rowBox(const AddNamesDialog& w, const char* column, int row)
{
    // Rows count from 0 but the object names from 1: "edtLogon" with row 2 looks for edtLogon3.
    // The joined name is a temporary that lives until the end of the full expression, so its
    // constData() stays valid during the lookup.
    return childNamed<QLineEdit>(w, (QByteArray(column) + QByteArray::number(row + 1)).constData());
}

// Uses setText(), which sends no key events: a row filled this way does not count as the first key
// that enterMovesOnAndFirstKeyRule() checks. Text is handed over as given, blanks and small
// letters included, so that Accept has something to tidy.
void fillRow(AddNamesDialog& w, int row, const QString& name, const QString& logon,
             const QString& dept = {})
{
    rowBox(w, "edtName", row)->setText(name);
    rowBox(w, "edtLogon", row)->setText(logon);
    rowBox(w, "edtDept", row)->setText(dept);
}

// The window a command opened, looked at while it is open, then closed.
template <typename Window> void whileOpen(QWidget* owner, std::function<void(Window*)> look)
{
    // Must be called before the command that opens the window. The command blocks in the window's
    // own event loop, and the zero timer fires inside that loop. The callback is copied, but what
    // it captures by reference stays in the test, so the command has to run in the same scope.
    // With the owner as context, the timer is dropped if the owner goes first.
    QTimer::singleShot(0, owner, [owner, look] {
        auto* w = owner->findChild<Window*>();
        if (!w) {
            // If some other modal window came up instead, closing it lets the blocked command
            // return, so the test ends with a failure and does not hang.
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            QFAIL("the window is not open");
            return;
        }
        look(w);
        // A failed QVERIFY inside the callback returns from the callback only, so this line is
        // still reached and the command can finish.
        w->reject();
    });
}

} // namespace

// The tests share one pattern: a data folder, then a board on it, then a window, then a message
// script holding the answers, then the click or key. The folder is declared before the board so
// that it is destroyed after it. Answers are queued before the action, because the boxes ask for
// them while the action is still running. Screen density and lock timeout are process-wide, so
// init() and cleanup() reset them around each test and each data row.
class TestNames : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and again before each of its data rows, so no row sees what
    // the one before left behind. Removing a settings file that is not there just returns false.
    // The fixed 96 dpi keeps window sizes independent of the real screen.
    void init()
    {
        QFile::remove(platform::settingsFilePath(QStringLiteral("Column_Settings.ini")));
        platform::setScreenDpiOverride(96);
    }
    // Qt Test calls this even when a test has returned early on a failed check. That is why tests
    // can lower the lock timeout or change the dpi without putting them back themselves.
    void cleanup()
    {
        platform::setScreenDpiOverride(std::nullopt);
        engine::Database::setDefaultBusyTimeoutMs(m_busyTimeout);
    }
    // Runs once, before the first init(), so it reads the timeout before a test has lowered it.
    // cleanup() puts this value back.
    void initTestCase() { m_busyTimeout = engine::Database::defaultBusyTimeoutMs(); }

    void menuEntriesServed()
    {
        DataFolderFixture folder;
        // Two people are enough to keep the board from asking for names when it opens.
        folder.addNumberedPeople(2);
        Board b;
        for (const char* name : {"AddNamesManually1", "ImportNamesfromCSVFile1", "RemoveName1",
                                 "EditCurrentNames1", "Search1"}) {
            // The null test comes before isEnabled(), so an entry that is missing fails with its
            // name in the report and does not crash the loop.
            QAction* a = b.form->menuAction(QString::fromLatin1(name));
            QVERIFY2(a && a->isEnabled(), name);
        }
        QCOMPARE(b.form->menuAction("Search1")->shortcut(), QKeySequence(Qt::Key_F4));

        // The import entry only informs: no window opens.
        ui::MessageBoxScript script;
        // No answer is queued because the entry asks nothing: trigger() returns after one message,
        // and the check below finds no modal window left.
        b.form->menuAction("ImportNamesfromCSVFile1")->trigger();
        QCOMPARE(script.texts(), QStringList{deskboard::NamesCommands::importNamesText()});
        QVERIFY(script.texts().first().contains(QStringLiteral("Import from a file")));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The command behind the menu entry that puts the programs in the
    // desktop's menu: entries for this data folder, and where they went.
    void launchersForThisFolder()
    {
        DataFolderFixture folder;
        // The launchers are written to the user's data folder, which XDG_DATA_HOME names. Pointing
        // it at a temporary folder keeps the test out of the real desktop menu, and the folder is
        // deleted at the end of the test.
        QTemporaryDir home;
        const QByteArray previous = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        ui::MessageBoxScript script;
        deskboard::makeDesktopLaunchers();
        qputenv("XDG_DATA_HOME", previous);
        const QString entry =
            home.filePath(QStringLiteral("applications/whereboard-deskboard.desktop"));
        // The count is checked first because first() on an empty list is not allowed.
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown().first().kind, ui::MessageBox::Kind::Information);
        QVERIFY2(script.texts().first().contains(QStringLiteral("\rWrote ") + entry),
                 qPrintable(script.texts().first()));
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The line breaks on both sides make this match a whole line: an entry whose path merely
        // begins with this folder would not pass.
        QVERIFY(file.readAll().contains("\nPath=" + QDir::currentPath().toUtf8() + "\n"));
    }

    // A person added on either page: trimmed, log-on in capitals, status In,
    // nothing else written anywhere.
    void storedValues_data()
    {
        QTest::addColumn<bool>("fivePage");
        QTest::newRow("single-name page") << false;
        QTest::newRow("five-row page") << true;
    }
    // The fixture has no people, so the complete stored list can be compared with the single
    // expected row, and an extra or second row would fail too.
    void storedValues()
    {
        QFETCH(bool, fivePage);
        DataFolderFixture folder;
        Board b;
        // Counted before the add, so the later comparison holds whatever number of rows the
        // fixture's tables start with.
        const int history = rowCount("EventLog");
        const int plans = rowCount("PreCheck");
        AddNamesDialog w(*b.dm, QStringLiteral("In"));
        w.show();
        ui::MessageBoxScript script;
        if (fivePage) {
            // The third row is used with empty rows on both sides of it. The expected messages are
            // the same as for the single-name page apart from the question's wording, so the empty
            // rows must pass without a word.
            w.showFivePage();
            fillRow(w, 2, "Ann Lee ", " alee", "  Sales ");
            script.expectYes().expectNo();
            childNamed<QPushButton>(w, "btnAccept2")->click();
        } else {
            childNamed<QLineEdit>(w, "edtName")->setText("Ann Lee ");
            childNamed<QLineEdit>(w, "edtLogon")->setText(" alee");
            childNamed<QLineEdit>(w, "edtDept")->setText("  Sales ");
            script.expectYes().expectNo();
            childNamed<QPushButton>(w, "btnAccept")->click();
        }
        // Traced through: "Ann Lee " loses its last blank, " alee" its first one and becomes ALEE,
        // "  Sales " is trimmed at both ends, and In is the status handed to the window's
        // constructor.
        QCOMPARE(storedPeople(), QStringList{"Ann Lee|ALEE|In|Sales"});
        for (const char* empty :
             {"Back_At", "Return_Date", "Job_Site", "SignOut", "Cell_Phone", "EmailAddress"})
            QVERIFY2(folder.storedValue("Ann Lee", empty).toString().isEmpty(), empty);
        QCOMPARE(rowCount("EventLog"), history);
        QCOMPARE(rowCount("PreCheck"), plans);
        // Yes answers the first question and No the second. The closing message follows the No,
        // needs no queued answer, and the window is then gone.
        QCOMPARE(script.texts(), (QStringList{fivePage ? everyoneCorrect : everythingCorrect,
                                              addMore, closingMessage}));
        QVERIFY(!w.isVisible());
        // The board shows the new person at once.
        QVERIFY(b.board().locate("EmpName", "Ann Lee"));
    }

    // "Import from a file..." on the first page: the file chosen is read,
    // the report shown, and the board shows the people at once; with
    // "Update people already on the board" ticked a known log-on name
    // updates that person instead of being skipped.
    void importFromFile_data()
    {
        QTest::addColumn<bool>("update");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QStringList>("people");
        QTest::newRow("known log-on skipped")
            << false
            << "Added 1, updated 0, skipped 1.\rLine 3: the log-on name \"BOB\" is already on the "
               "board."
            << QStringList{"Bob|BOB|In|", "Cy|CY|In|", "Ann Lee|ALEE|In|Sales"};
        // Updated, the row changes in place: BOB stays first in stored order with the new name
        // Robert and department Ops, and Ann Lee is still added at the end.
        QTest::newRow("known log-on updated")
            << true << "Added 1, updated 1, skipped 0."
            << QStringList{"Robert|BOB|In|Ops", "Cy|CY|In|", "Ann Lee|ALEE|In|Sales"};
    }
    void importFromFile()
    {
        QFETCH(bool, update);
        QFETCH(QString, report);
        QFETCH(QStringList, people);
        DataFolderFixture folder;
        folder.addPeople({{"Bob"}, {"Cy"}});
        QFile file(folder.filePath("people.csv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The columns are separated by tabs and stand in another order than on the page, so the
        // import has to go by the headings. "bob" must match the stored BOB although the case
        // differs; "alee" is new and is stored as ALEE.
        file.write("Department\tName\tLogon\nSales\tAnn Lee\talee\nOps\tRobert\tbob\n");
        // Closing writes out what is still buffered; the import opens the file by its path and
        // would otherwise read it short.
        file.close();
        Board b;
        AddNamesDialog w(*b.dm, QStringLiteral("In"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The import's controls fit beside Accept and Cancel, captions whole.
        for (QWidget* control :
             {childNamed<QWidget>(w, "btnImport"), childNamed<QWidget>(w, "chkUpdate")})
            QVERIFY2(control->width() >= control->sizeHint().width(),
                     qPrintable(control->objectName()));
        // A picture is saved only when the variable names a folder, so an ordinary run writes
        // none.
        if (const QString shots = qEnvironmentVariable("WHEREBOARD_SHOTS"); !shots.isEmpty())
            w.grab().save(QDir(shots).filePath(QStringLiteral("add-names-import.png")));
        ui::MessageBoxScript script;

        // Tab runs through the buttons in the order they stand.
        childNamed<QLineEdit>(w, "edtDept")->setFocus();
        QStringList tabbed;
        // Each Tab goes to whatever holds the focus at that moment, as a real key would, so the
        // list records the path actually taken and a wrong stop shows up by name.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            tabbed << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(tabbed, (QStringList{"btnImport", "chkUpdate", "btnAccept", "btnCancel"}));

        ui::FileDialogScript files;
        // Leaving the file dialog without a file does nothing.
        files.expectCancel(ui::FileDialog::Kind::Open);
        QTest::mouseClick(childNamed<QPushButton>(w, "btnImport"), Qt::LeftButton);
        // Cancelling leaves no report and no error. This is checked before the second click
        // because the report expected later must be the first and only text.
        QVERIFY(script.texts().isEmpty());
        QCOMPARE(files.asked().first().caption, QStringLiteral("Import Names"));

        files.expectOpen(file.fileName());
        if (update)
            QTest::mouseClick(childNamed<QCheckBox>(w, "chkUpdate"), Qt::LeftButton);
        // The box is ticked by a real mouse click, so this proves that the click reached it.
        // Without the check, a missed click would look like a fault of the import.
        QCOMPARE(childNamed<QCheckBox>(w, "chkUpdate")->isChecked(), update);
        QTest::mouseClick(childNamed<QPushButton>(w, "btnImport"), Qt::LeftButton);
        // Both prepared answers, the cancel and the file, were taken, so the file dialog was
        // opened by each of the two clicks.
        QVERIFY(files.allAnswersUsed());
        QCOMPARE(script.texts(), QStringList{report});
        QCOMPARE(script.shown().first().kind, ui::MessageBox::Kind::Information);
        QCOMPARE(storedPeople(), people);
        QVERIFY(b.board().locate("EmpName", "Ann Lee"));
        // Unlike Accept followed by No, an import does not close the window.
        QVERIFY(w.isVisible());
    }

    void singlePage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("logon");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("added"); // rows added, as storedPeople() has them
        QTest::addColumn<bool>("closed");
        // With the name or the log-on name empty the window stops at once: the "correct ?"
        // question is not asked, nothing is added and the window stays open.
        QTest::newRow("no log-on") << "Ann"
                                   << ""
                                   << "Sales" << QStringList{completeAll} << QStringList{} << false;
        QTest::newRow("no name") << ""
                                 << "ANN"
                                 << "" << QStringList{completeAll} << QStringList{} << false;
        // The department is the one entry that may be left out.
        QTest::newRow("no department")
            << "Ann"
            << "ANN"
            << "" << QStringList{everythingCorrect, addMore, closingMessage}
            << QStringList{"Ann|ANN|In|"} << true;
        // Completeness is judged on the text as typed: two blanks are not empty, so the question
        // is asked. Trimming comes later and leaves both fields empty, which is stored as "||In|".
        QTest::newRow("blanks only")
            << "  "
            << " "
            << "" << QStringList{everythingCorrect, addMore, closingMessage} << QStringList{"||In|"}
            << true;
        // The duplicate is found on the tidied name: "bob " becomes BOB, which Bob already has. On
        // this page the window closes after the message, whereas the five-row page stays open, as
        // fiveRowDuplicateLogon() shows.
        QTest::newRow("duplicate log-on")
            << "Bobby"
            << "bob "
            << "" << QStringList{everythingCorrect, duplicateMessage} << QStringList{} << true;
    }
    void singlePage()
    {
        QFETCH(QString, name);
        QFETCH(QString, logon);
        QFETCH(QString, dept);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, added);
        QFETCH(bool, closed);
        DataFolderFixture folder;
        folder.addPeople({{"Bob"}, {"Cy"}}); // log-on names BOB and CY
        Board b;
        // The rows are compared as before + added, so the people already there must be unchanged
        // and a new one must come last.
        const QStringList before = storedPeople();
        AddNamesDialog w(*b.dm, QStringLiteral("In"));
        w.show();
        childNamed<QLineEdit>(w, "edtName")->setText(name);
        childNamed<QLineEdit>(w, "edtLogon")->setText(logon);
        childNamed<QLineEdit>(w, "edtDept")->setText(dept);
        childNamed<QLineEdit>(w, "edtLogon")->setFocus();
        ui::MessageBoxScript script;
        // The answers cover the longest case. Cases that end earlier leave some unused, which this
        // test does not mind, because the list of shown texts already tells how far Accept went.
        script.expectYes().expectNo();
        childNamed<QPushButton>(w, "btnAccept")->click();
        QCOMPARE(script.texts(), shown);
        QCOMPARE(storedPeople(), before + added);
        QCOMPARE(w.isVisible(), !closed);
        // The focus was put on the log-on box beforehand, so finding it on the name box proves
        // that Accept moved it there. For a duplicate, the message is the second one shown, after
        // the question, hence at(1).
        if (shown.first() == completeAll)
            QCOMPARE(w.focusWidget(), childNamed<QLineEdit>(w, "edtName"));
        else if (shown.contains(duplicateMessage))
            QCOMPARE(script.shown().at(1).kind, ui::MessageBox::Kind::Error);
    }

    // A name pasted from elsewhere may carry a tab, a bell or U+FFFF: the
    // entry is refused with the reason, the window stays open for the
    // correction, and nothing is stored. The five-row page keeps the row.
    void pastedControlCharactersAreRefused_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("reason");
        QTest::newRow("tab") << QStringLiteral("Ann\tLee")
                             << QStringLiteral("the name holds a control character (U+0009)");
        QTest::newRow("U+FFFF") << QStringLiteral("Ann Lee\uFFFF")
                                << QStringLiteral("the name holds the non-character U+FFFF");
    }
    void pastedControlCharactersAreRefused()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, reason);
        // The reason is the only part that differs between the rows; the frame around it, with its
        // double \r, is the same on both pages.
        const QString refused =
            QStringLiteral("This entry cannot be stored: %1.\r\rPlease correct it !").arg(reason);
        DataFolderFixture folder;
        folder.addPeople({{"Bob"}, {"Cy"}});
        Board b;
        const QStringList before = storedPeople();
        AddNamesDialog w(*b.dm, QStringLiteral("In"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The text goes in through the clipboard and Ctrl+V, the way such a character would really
        // arrive.
        QApplication::clipboard()->setText(pasted);
        childNamed<QLineEdit>(w, "edtName")->setFocus();
        QTest::keyClick(childNamed<QLineEdit>(w, "edtName"), Qt::Key_V, Qt::ControlModifier);
        // The box has kept the character, so the refusal further down comes from Accept and not
        // from the box dropping it on the way in.
        QCOMPARE(childNamed<QLineEdit>(w, "edtName")->text(), pasted);
        QTest::keyClicks(childNamed<QLineEdit>(w, "edtLogon"), QStringLiteral("alee"));
        ui::MessageBoxScript script;
        // One answer is enough: after a refusal the question about more names is not asked.
        script.expectYes();
        QTest::mouseClick(childNamed<QPushButton>(w, "btnAccept"), Qt::LeftButton);
        QCOMPARE(script.texts(), (QStringList{everythingCorrect, refused}));
        QCOMPARE(storedPeople(), before);
        QVERIFY(w.isVisible());
        QCOMPARE(w.focusWidget(), childNamed<QLineEdit>(w, "edtName"));

        w.showFivePage();
        // A good row above the refused one shows that the refusal concerns its own row: Dee Good
        // is stored, while the pasted row stays on the page for correction.
        fillRow(w, 0, "Dee Good", "dgood");
        rowBox(w, "edtName", 1)->setFocus();
        QTest::keyClick(rowBox(w, "edtName", 1), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClicks(rowBox(w, "edtLogon", 1), QStringLiteral("alee"));
        script.expectYes();
        QTest::mouseClick(childNamed<QPushButton>(w, "btnAccept2"), Qt::LeftButton);
        // The script has been running since the first page, whose two texts come first; mid(2)
        // leaves those of the five-row page.
        QCOMPARE(script.texts().mid(2), (QStringList{everyoneCorrect, refused}));
        QCOMPARE(storedPeople(), before + QStringList{"Dee Good|DGOOD|In|"});
        QVERIFY(w.isVisible());
        QCOMPARE(rowBox(w, "edtName", 1)->text(), pasted);
    }

    void answeringNoChangesNothing()
    {
        DataFolderFixture folder;
        Board b;
        AddNamesDialog w(*b.dm, QStringLiteral("In"));
        w.show();
        childNamed<QLineEdit>(w, "edtName")->setText("Ann");
        childNamed<QLineEdit>(w, "edtLogon")->setText("ANN");
        ui::MessageBoxScript script;
        // Only the "correct ?" question is answered. With No, nothing more is asked, the page does
        // not change and the typed text is still there to be corrected.
        script.expectNo();
        childNamed<QPushButton>(w, "btnAccept")->click();
        QVERIFY(storedPeople().isEmpty());
        QVERIFY(w.isVisible());
        QCOMPARE(childNamed<QStackedWidget>(w, "PageControl1")->currentWidget(),
                 childNamed<QWidget>(w, "TabSheet1"));
        QCOMPARE(childNamed<QLineEdit>(w, "edtName")->text(), QStringLiteral("Ann"));

        w.showFivePage();
        fillRow(w, 0, "Bob", "BOB");
        script.expectNo();
        childNamed<QPushButton>(w, "btnAccept2")->click();
        QVERIFY(storedPeople().isEmpty());
        // On the five-row page, No also puts the focus back on the first name box.
        QCOMPARE(w.focusWidget(), rowBox(w, "edtName", 0));
    }

    // Each row with a name and no log-on name is skipped with its own words;
    // the filled rows around it are still added.
    void fiveRowSkipping_data()
    {
        QTest::addColumn<int>("skipped");
        // One data row for each of the five positions, so each skip message is checked against its
        // own place.
        for (int r = 0; r < 5; ++r)
            QTest::addRow("row %d", r + 1) << r;
    }
    void fiveRowSkipping()
    {
        QFETCH(int, skipped);
        DataFolderFixture folder;
        Board b;
        AddNamesDialog w(*b.dm, QStringLiteral("In"));
        w.show();
        w.showFivePage();
        QStringList expected;
        for (int r = 0; r < 5; ++r) {
            const QString name = QStringLiteral("Person %1").arg(r + 1);
            // The skipped row still has a name and a department, so only the missing log-on name
            // can be the reason. With skipped = 1, the list expected is Person 1, 3, 4 and 5 with
            // P1, P3, P4 and P5.
            if (r == skipped) {
                fillRow(w, r, name, "", "Dept");
            } else {
                fillRow(w, r, name, QStringLiteral("p%1").arg(r + 1));
                expected << QStringLiteral("%1|P%2|In|").arg(name).arg(r + 1);
            }
        }
        ui::MessageBoxScript script;
        script.expectYes().expectNo();
        childNamed<QPushButton>(w, "btnAccept2")->click();
        // The skip message comes between the two questions, and the skip does not keep the closing
        // question from being asked.
        QCOMPARE(script.texts(),
                 (QStringList{everyoneCorrect, skipping.at(skipped), addMore, closingMessage}));
        QCOMPARE(storedPeople(), expected);
    }

    void fiveRowSilentRows()
    {
        DataFolderFixture folder;
        Board b;
        AddNamesDialog w(*b.dm, QStringLiteral("In"));
        w.show();
        w.showFivePage();
        ui::MessageBoxScript script;
        // Five empty rows add nothing and go straight to the question.
        script.expectYes().expectYes();
        childNamed<QPushButton>(w, "btnAccept2")->click();
        // Yes to more names brings no closing message and leaves the window open, so the same
        // window can be used for the second half.
        QCOMPARE(script.texts(), (QStringList{everyoneCorrect, addMore}));
        QVERIFY(storedPeople().isEmpty());

        // A row without a name is passed over, whatever else it holds.
        script.clear();
        // Neither row has a name, so neither gets a skip message: those are kept for rows with a
        // name and no log-on name. ORPHAN is not stored.
        fillRow(w, 1, "", "ORPHAN", "Sales");
        fillRow(w, 3, "", "", "Sales");
        script.expectYes().expectNo();
        childNamed<QPushButton>(w, "btnAccept2")->click();
        QCOMPARE(script.texts(), (QStringList{everyoneCorrect, addMore, closingMessage}));
        QVERIFY(storedPeople().isEmpty());
    }

    // A row the window refuses or cannot save is not saved; the other rows
    // are, and the window closes after saying so once.
    void fiveRowFailure_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("save fails") << "save";
        QTest::newRow("table locked by another program") << "locked";
    }
    void fiveRowFailure()
    {
        QFETCH(QString, fault);
        const bool locked = fault == QLatin1String("locked");
        // Set before the board opens its database, so that the locked case gives up after 200 ms
        // and does not hold the test up. cleanup() restores the usual value.
        engine::Database::setDefaultBusyTimeoutMs(200);
        DataFolderFixture folder;
        folder.addPeople({{"Bob"}});
        Board b;
        AddNamesDialog w(*b.dm, QStringLiteral("In"));
        w.show();
        w.showFivePage();
        fillRow(w, 0, "Ann", "ann");
        fillRow(w, 1, "Bobby", fault == QLatin1String("duplicate") ? "bob" : "bobby");
        fillRow(w, 2, "Cy", "cy");
        if (fault == QLatin1String("save")) {
            // The engine refuses the second row when it is posted.
            b.board().onBeforePost = [](engine::Table& t) {
                // The hook runs while the row is being posted and throws for Bobby alone. The rows
                // before and after it go through with Proceed, which shows that one failed save
                // does not stop the others.
                if (t.asString("EmpName") == QLatin1String("Bobby"))
                    throw engine::EngineError(engine::ErrorKind::Other, "InOut.dat", "refused");
                return engine::Table::Decision::Proceed;
            };
        }
        // The lock is taken after the board has opened and the rows are filled in, so the saving
        // is what meets it.
        std::unique_ptr<TableLock> lock;
        if (locked) {
            lock = std::make_unique<TableLock>(folder.filePath("InOut.dat"));
            QVERIFY(lock->ok());
        }
        ui::MessageBoxScript script;
        // No second answer is queued, because after the error text the window closes without
        // asking about more names.
        script.expectYes();
        childNamed<QPushButton>(w, "btnAccept2")->click();
        if (lock)
            lock->release();
        // The error text is expected once in both cases, even with the table locked, where none of
        // the three rows can be saved.
        QCOMPARE(script.texts(), (QStringList{everyoneCorrect, fiveRowError}));
        QVERIFY(!w.isVisible());
        QVERIFY(!b.board().isEditing()); // nothing left half-saved
        const QStringList bob{"Bob|BOB|In|"};
        // With the table locked only Bob is there. With the failing save, Ann and Cy are added and
        // the row between them is missing. The lock has been released by now, since storedPeople()
        // has to open the same table.
        QCOMPARE(storedPeople(), locked ? bob : (bob + QStringList{"Ann|ANN|In|", "Cy|CY|In|"}));
    }

    // A log-on name already on the board is named, and its row waits for
    // another one; the rows that were added are done with. Driven by the
    // mouse on the Accept button, as the receptionist does.
    void fiveRowDuplicateLogon()
    {
        // The taken name stands in the middle row, so the test can tell apart a row added before
        // it, the row refused and a row added after it.
        DataFolderFixture folder;
        folder.addPeople({{"Bob"}});
        Board b;
        AddNamesDialog w(*b.dm, QStringLiteral("In"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.showFivePage();
        fillRow(w, 0, "Ann", "ann");
        fillRow(w, 1, "Bobby", "bob", "Sales");
        fillRow(w, 2, "Cy", "cy");
        ui::MessageBoxScript script;
        script.expectYes();
        QTest::mouseClick(childNamed<QPushButton>(w, "btnAccept2"), Qt::LeftButton);
        QCOMPARE(script.texts(),
                 (QStringList{everyoneCorrect,
                              "The log-on name \"BOB\" is already on the board.\r\rPlease "
                              "choose another."}));
        QVERIFY(w.isVisible());
        QCOMPARE(storedPeople(), (QStringList{"Bob|BOB|In|", "Ann|ANN|In|", "Cy|CY|In|"}));
        // Empty boxes mark the rows that are done. If they kept their text, the next Accept would
        // offer Ann and Cy again and meet their own log-on names as duplicates.
        QCOMPARE(rowBox(w, "edtName", 0)->text(), QString());
        QCOMPARE(rowBox(w, "edtName", 2)->text(), QString());
        QCOMPARE(rowBox(w, "edtName", 1)->text(), QStringLiteral("Bobby"));
        QCOMPARE(rowBox(w, "edtDept", 1)->text(), QStringLiteral("Sales"));
        // The focus waits where the correction is needed. The new name typed below is stored as
        // BOBBY and not as BOBBOBBY, so the refused text must no longer be in the way of typing.
        QCOMPARE(QApplication::focusWidget(), rowBox(w, "edtLogon", 1));

        // Another name, and the row goes in.
        QTest::keyClicks(rowBox(w, "edtLogon", 1), QStringLiteral("bobby"));
        // Drops the texts of the first round, so the comparison below sees only those of the
        // second Accept.
        script.clear();
        script.expectYes().expectNo();
        QTest::mouseClick(childNamed<QPushButton>(w, "btnAccept2"), Qt::LeftButton);
        QCOMPARE(script.texts(), (QStringList{everyoneCorrect, addMore, closingMessage}));
        QVERIFY(storedPeople().contains("Bobby|BOBBY|In|Sales"));
    }

    // The five rows stand right under their column titles.
    void fiveRowPageHasNoGapUnderTheTitles()
    {
        DataFolderFixture folder;
        Board b;
        AddNamesDialog w(*b.dm, QStringLiteral("In"));
        w.show();
        w.showFivePage();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QLabel* title = nullptr;
        // The title is found by its text, since the test has no object name for it. If no label
        // reads this way the pointer stays null, and the check after the loop stops the test
        // before it is used.
        for (QLabel* label : childNamed<QWidget>(w, "TabSheet2")->findChildren<QLabel*>())
            if (label->text() == QLatin1String("Display Name"))
                title = label;
        QVERIFY(title);
        // From the middle of the title's text to the top of the first box.
        const int gap = rowBox(w, "edtName", 0)->geometry().top() - title->geometry().center().y();
        // The limit is taken from the title's own font, so it grows with the text size. If the
        // label is as tall as a text of 16 pixels, about 8 of them lie below its middle, leaving
        // about 8 for spacing before the check fails.
        const int textHeight = title->fontMetrics().height();
        // WHEREBOARD_SHOTS=DIR keeps a picture of the page for the documentation.
        if (const QString shots = qEnvironmentVariable("WHEREBOARD_SHOTS"); !shots.isEmpty()) {
            // Sample names are filled in for the picture only, after the gap has been measured.
            fillRow(w, 0, "Ann Lee", "ALEE", "Sales");
            fillRow(w, 1, "Bob Smith", "BSMITH", "IT");
            w.grab().save(QDir(shots).filePath(QStringLiteral("add-names-five-rows.png")));
        }
        QVERIFY2(gap <= textHeight,
                 qPrintable(QStringLiteral("gap %1, text height %2").arg(gap).arg(textHeight)));
    }

    void enterMovesOnAndFirstKeyRule()
    {
        DataFolderFixture folder;
        Board b;
        AddNamesDialog w(*b.dm, QStringLiteral("In"));
        w.show();
        // The focus moves below depend on the window being the active one, so the test waits for
        // that first.
        QVERIFY(QTest::qWaitForWindowActive(&w));

        // Single-name page: name, log-on, department, then nowhere.
        childNamed<QLineEdit>(w, "edtName")->setFocus();
        // Moving on happens when Enter is released, so the release alone is sent. The single-name
        // page has no first-key rule: the very first release moves the focus.
        QTest::keyRelease(childNamed<QLineEdit>(w, "edtName"), Qt::Key_Return);
        QCOMPARE(w.focusWidget(), childNamed<QLineEdit>(w, "edtLogon"));
        QTest::keyRelease(childNamed<QLineEdit>(w, "edtLogon"), Qt::Key_Enter);
        QCOMPARE(w.focusWidget(), childNamed<QLineEdit>(w, "edtDept"));
        QTest::keyRelease(childNamed<QLineEdit>(w, "edtDept"), Qt::Key_Return);
        QCOMPARE(w.focusWidget(), childNamed<QLineEdit>(w, "edtDept"));
        // Enter pressed in a box never presses Accept.
        ui::MessageBoxScript script;
        // This time a full press and release, because the press is what could set off a default
        // button. If Accept had run, the script would have recorded a text.
        QTest::keyClick(childNamed<QLineEdit>(w, "edtDept"), Qt::Key_Return);
        QVERIFY(script.texts().isEmpty());

        childNamed<QLineEdit>(w, "edtName")->setText("Ann");
        childNamed<QLineEdit>(w, "edtLogon")->setText("ann");
        // The second Yes is what leads from the single-name page to the five-row page.
        script.expectYes().expectYes();
        childNamed<QPushButton>(w, "btnAccept")->click();
        QCOMPARE(childNamed<QStackedWidget>(w, "PageControl1")->currentWidget(),
                 childNamed<QWidget>(w, "TabSheet2"));
        QCOMPARE(childNamed<QLineEdit>(w, "edtName")->text(),
                 QStringLiteral("Ann")); // the first page keeps its text
        // The window's own focus widget is asked for, not the application's. The box with the
        // focus is yellow, and the check after the loop finds it white again once the focus has
        // gone.
        QCOMPARE(w.focusWidget(), rowBox(w, "edtName", 0));
        QCOMPARE(rowBox(w, "edtName", 0)->palette().color(QPalette::Base), QColor(Qt::yellow));

        // The release of the Enter that answered the question moves nothing;
        // the next one does, through every box in reading order to Accept.
        QTest::keyRelease(rowBox(w, "edtName", 0), Qt::Key_Return);
        QCOMPARE(w.focusWidget(), rowBox(w, "edtName", 0));
        QWidget* box = rowBox(w, "edtName", 0);
        // Fourteen boxes and the button: the first name box is where the walk starts, so it is not
        // in the list. The release just before has used up the first-key rule, so from here on
        // each release moves one step.
        const QList<QWidget*> order{rowBox(w, "edtLogon", 0),
                                    rowBox(w, "edtDept", 0),
                                    rowBox(w, "edtName", 1),
                                    rowBox(w, "edtLogon", 1),
                                    rowBox(w, "edtDept", 1),
                                    rowBox(w, "edtName", 2),
                                    rowBox(w, "edtLogon", 2),
                                    rowBox(w, "edtDept", 2),
                                    rowBox(w, "edtName", 3),
                                    rowBox(w, "edtLogon", 3),
                                    rowBox(w, "edtDept", 3),
                                    rowBox(w, "edtName", 4),
                                    rowBox(w, "edtLogon", 4),
                                    rowBox(w, "edtDept", 4),
                                    childNamed<QPushButton>(w, "btnAccept2")};
        for (QWidget* next : order) {
            // The release goes to the box the focus should be on, and each step is checked before
            // the next, so a wrong turn is reported where it happens.
            QTest::keyRelease(box, Qt::Key_Return);
            QCOMPARE(w.focusWidget(), next);
            box = next;
        }
        QCOMPARE(rowBox(w, "edtName", 0)->palette().color(QPalette::Base), QColor(Qt::white));

        // Yes to more names: all fifteen boxes empty, the rule armed again.
        for (int r = 0; r < 5; ++r)
            fillRow(w, r, QStringLiteral("N%1").arg(r), QStringLiteral("L%1").arg(r), "D");
        script.clear();
        script.expectYes().expectYes();
        QTest::keyClick(childNamed<QPushButton>(w, "btnAccept2"),
                        Qt::Key_Return); // Enter on the focused button
        QCOMPARE(script.texts(), (QStringList{everyoneCorrect, addMore}));
        // Ann from the single-name page and the five rows just accepted.
        QCOMPARE(storedPeople().size(), 6);
        for (int r = 0; r < 5; ++r) {
            QVERIFY(rowBox(w, "edtName", r)->text().isEmpty());
            QVERIFY(rowBox(w, "edtLogon", r)->text().isEmpty());
            QVERIFY(rowBox(w, "edtDept", r)->text().isEmpty());
        }
        // Emptying the page arms the rule again, as on the first arrival: the next release of
        // Enter stays on the first name box.
        QVERIFY(w.firstKeyPending());
        QTest::keyRelease(rowBox(w, "edtName", 0), Qt::Key_Return);
        QCOMPARE(w.focusWidget(), rowBox(w, "edtName", 0));
        // Any first key counts: after a letter, Enter moves on.
        QTest::keyClick(rowBox(w, "edtName", 0), Qt::Key_A);
        // The letter typed just before has used up the rule, so this release moves on without a
        // spare one before it.
        QTest::keyRelease(rowBox(w, "edtName", 0), Qt::Key_Return);
        QCOMPARE(w.focusWidget(), rowBox(w, "edtLogon", 0));
        // Log-on names are typed in capitals.
        QTest::keyClicks(rowBox(w, "edtLogon", 0), "jsmith");
        // Here the capitals appear in the box while typing. In other tests the names are put in
        // with setText(), and the capitals are checked in the stored row.
        QCOMPARE(rowBox(w, "edtLogon", 0)->text(), QStringLiteral("JSMITH"));
    }

    void addNamesCommand_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QSize>("size");
        // The sizes are listed for each density because they are not plain multiples: 500 by 360
        // times 120/96 would be 625 by 450, while 632 by 485 is expected.
        QTest::newRow("96 dpi") << 96 << QSize(500, 360);
        QTest::newRow("120 dpi") << 120 << QSize(632, 485);
    }
    void addNamesCommand()
    {
        QFETCH(int, dpi);
        QFETCH(QSize, size);
        DataFolderFixture folder;
        folder.addNumberedPeople(2);
        Board b;
        // Started here so that the refresh is certainly running before the command, and its pause
        // and return can both be seen.
        b.timer("Timer1")->start();
        // Changed after the board was built, so it is the add-names window that is laid out at
        // this density.
        platform::setScreenDpiOverride(dpi);
        ui::MessageBoxScript script;
        bool looked = false;
        // Prepared before the command, because addNames() does not return until the window is
        // closed. The flag is set first: if the callback never finds its window, the check after
        // the command fails.
        whileOpen<AddNamesDialog>(b.form.get(), [&](AddNamesDialog* w) {
            looked = true;
            QVERIFY(!b.timer("Timer1")->isActive());
            QVERIFY(!b.timer("timerShutDown")->isActive());
            QCOMPARE(w->windowTitle(), QStringLiteral("Adding New Names ..."));
            QCOMPARE(w->size(), size);
            QCOMPARE(childNamed<QStackedWidget>(*w, "PageControl1")->currentWidget(),
                     childNamed<QWidget>(*w, "TabSheet1"));
            QVERIFY(w->isModal());
        });
        b.names().addNames();
        QVERIFY(looked);
        // Both hints are recorded without an answer being queued. The window is closed by
        // whileOpen() with nothing entered, so no further text follows.
        QCOMPARE(script.texts(),
                 (QStringList{"Adding names is an easy, 1 time task ...\r\rFor your convenience, "
                              "after adding the first employee's name, you will\rthen be able to "
                              "add more than one name  at  a  time !",
                              "When adding names you can also add the individual's phone "
                              "extension to their \"display name\" !\r\rAn example might be:  "
                              "John Smith-414"}));
        // Both timers were stopped while the window was open and must be running again once the
        // command has returned.
        QVERIFY(b.timer("Timer1")->isActive());
        QVERIFY(b.timer("timerShutDown")->isActive());
        QVERIFY(!b.form->findChild<AddNamesDialog*>()); // freed when closed
    }

    void removeName_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("scanRestarted");
        const QString question = QStringLiteral("Completely remove Bob ?");
        // Only a removal that really happened starts the planned-absence timer again; after a No
        // or a failed delete it is expected to be idle.
        QTest::newRow("yes") << "yes" << true << QStringList{question} << true;
        QTest::newRow("no") << "no" << false << QStringList{question} << false;
        // The question is answered with Yes here too. The delete then fails on the lock, the busy
        // message follows and the row stays.
        QTest::newRow("table locked by another program")
            << "locked" << false << QStringList{question, busyMessage} << false;
    }
    void removeName()
    {
        QFETCH(QString, answer);
        QFETCH(bool, removed);
        QFETCH(QStringList, shown);
        QFETCH(bool, scanRestarted);
        // The short timeout has to be in place before the board opens its database, or the locked
        // case would wait for the usual time.
        engine::Database::setDefaultBusyTimeoutMs(200);
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}, {"Bob"}, {"Cy"}});
        addHistoryAndPlan("Bob");
        Board b;
        // The command takes no name: it removes the person the board's cursor is on, so the cursor
        // has to be put on Bob first.
        QVERIFY(b.board().locate("EmpName", "Bob"));
        std::unique_ptr<TableLock> lock;
        if (answer == QLatin1String("locked")) {
            lock = std::make_unique<TableLock>(folder.filePath("InOut.dat"));
            QVERIFY(lock->ok());
        }
        ui::MessageBoxScript script;
        bool refreshOff = false;
        // Called for each message as it is shown, so the state is read while the command is still
        // busy. A later message overwrites the earlier reading: in the locked case the value kept
        // is the one taken at the busy message.
        script.setOnShown([&](const ui::MessageBoxScript::Shown&) {
            refreshOff = !b.timer("Timer1")->isActive();
        });
        if (answer == QLatin1String("no"))
            script.expectNo();
        else
            script.expectYes();
        b.names().removeCurrentPerson();
        // The lock has to go before the checks below, which open the same table to read it.
        if (lock)
            lock->release();
        QCOMPARE(script.texts(), shown);
        QVERIFY(refreshOff);
        QVERIFY(b.timer("Timer1")->isActive());
        QCOMPARE(b.timer("timerPreCheck")->isActive(), scanRestarted);
        QCOMPARE(storedPeople().size(), removed ? 2 : 3);
        // The fixture answers "<no row>" when no one has this name, which tells a removed person
        // from one whose log-on name is merely empty.
        QCOMPARE(folder.storedValue("Bob", "Logon").toString(),
                 removed ? QStringLiteral("<no row>") : QStringLiteral("BOB"));
        // History and planned absences stay.
        QCOMPARE(rowCount("EventLog"), 1);
        QCOMPARE(rowCount("PreCheck"), 1);
    }

    void editNamesWindow_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("gridSize");
        QTest::addColumn<int>("closeTop");
        // As with the add-names window, the two densities have measured sizes of their own: the
        // height of 643 would scale to about 804, but 711 is expected.
        QTest::newRow("96 dpi") << 96 << QSize(505, 643) << QSize(411, 443) << 552;
        QTest::newRow("120 dpi") << 120 << QSize(645, 711) << QSize(519, 471) << 590;
    }
    void editNamesWindow()
    {
        QFETCH(int, dpi);
        QFETCH(QSize, size);
        QFETCH(QSize, gridSize);
        QFETCH(int, closeTop);
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}, {"Bob"}});
        Board b;
        // The density is read when the window is laid out, so it has to be set before the next
        // line builds it.
        platform::setScreenDpiOverride(dpi);
        deskboard::EditNamesDialog w(*b.dm, b.form.get());
        QCOMPARE(w.windowTitle(), QStringLiteral("  Edit Employee Names"));
        QCOMPARE(w.size(), size);
        auto* grid = childNamed<ui::DataGrid>(w, "wwDBGrid1");
        auto* close = childNamed<QPushButton>(w, "btnClose");
        QCOMPARE(grid->size(), gridSize);
        QCOMPARE(close->y(), closeTop);

        // The model behind the grid is used directly, so the columns, styles and editing rules are
        // checked without depending on what is painted.
        ui::TableModel* m = childNamed<ui::TableModel>(w, "dsNames");
        QCOMPARE(m->columnCount(), 2);
        QCOMPARE(m->column(0).field, QStringLiteral("EmpName"));
        QCOMPARE(m->column(1).field, QStringLiteral("Logon"));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Network Login Name"));
        // The log-on column is drawn gray and plain and cannot be changed.
        const ui::CellStyle logon = m->cellStyle(0, 1);
        const ui::CellStyle name = m->cellStyle(0, 0);
        QCOMPARE(logon.foreground, QColor(Qt::gray));
        QVERIFY(!logon.font.bold());
        QCOMPARE(name.foreground, QColor(Qt::black));
        QVERIFY(name.font.bold());
        // The column is protected twice: the flag keeps the grid from opening an editor, and
        // setData() refuses a value that is handed to the model directly.
        QVERIFY(!(m->flags(m->index(0, 1)) & Qt::ItemIsEditable));
        QVERIFY(!m->setData(m->index(0, 1), QStringLiteral("HACKER")));

        // A new name is saved when the row changes, and on closing.
        QVERIFY(m->setData(m->index(0, 0), QStringLiteral("Ann Lee")));
        // Leaving row 0 is what saves the edit made there; the stored value is read on the next
        // line while the window is still open.
        grid->setCurrentIndex(m->index(1, 0));
        QCOMPARE(folder.storedValue("Ann Lee", "Logon").toString(), QStringLiteral("ANN"));
        QVERIFY(m->setData(m->index(1, 0), QStringLiteral("Bob Ray")));
        w.show();
        // Row 1 is still being edited and the current row does not change, so only closing can
        // save it. Ann Lee is then read again to show that the second save left the first row
        // alone.
        close->click();
        QCOMPARE(folder.storedValue("Bob Ray", "Logon").toString(), QStringLiteral("BOB"));
        QCOMPARE(folder.storedValue("Ann Lee", "Logon").toString(), QStringLiteral("ANN"));
    }

    // The grid's keyboard deletion asks first.
    void editNamesDelete_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void editNamesDelete()
    {
        QFETCH(bool, yes);
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}, {"Bob"}});
        Board b;
        deskboard::EditNamesDialog w(*b.dm, b.form.get());
        auto* grid = childNamed<ui::DataGrid>(w, "wwDBGrid1");
        w.show();
        // Row 1 is Bob. Making it current decides which record the key deletes.
        grid->setCurrentIndex(childNamed<ui::TableModel>(w, "dsNames")->index(1, 0));
        ui::MessageBoxScript script;
        if (yes)
            script.expectYes();
        else
            script.expectNo();
        // Ctrl+Delete sent to the grid itself. The call returns after the question has been
        // answered, so the stored rows can be read straight away.
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Delete record?")});
        QCOMPARE(storedPeople(),
                 yes ? QStringList{"Ann|ANN|In|"} : (QStringList{"Ann|ANN|In|", "Bob|BOB|In|"}));
    }

    void editAndSearchSuspendTheRefresh()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}, {"Bob"}});
        Board b;
        b.timer("Timer1")->start();
        bool looked = false;
        // The flag is set from the timer's state inside the callback, so it stays false both when
        // the refresh was still running and when the window never opened.
        whileOpen<deskboard::EditNamesDialog>(b.form.get(), [&](deskboard::EditNamesDialog*) {
            looked = !b.timer("Timer1")->isActive();
        });
        b.names().editNames();
        QVERIFY(looked);
        QVERIFY(b.timer("Timer1")->isActive());

        // Without this reset, the true left by the first window would hide a search window that
        // never opened.
        looked = false;
        whileOpen<deskboard::SearchDialog>(b.form.get(), [&](deskboard::SearchDialog* w) {
            looked = !b.timer("Timer1")->isActive();
            // Typed in small letters; the box capitalises the first one, so this finds Bob.
            // whileOpen() then closes the window with reject(), which must not move the board
            // back.
            QTest::keyClicks(childNamed<QLineEdit>(*w, "wwIncrementalSearch1"), "bo");
        });
        b.names().search();
        QVERIFY(looked);
        QVERIFY(b.timer("Timer1")->isActive());
        // The board stays on the person found, with its first column selected.
        QCOMPARE(b.board().asString("EmpName"), QStringLiteral("Bob"));
        QCOMPARE(b.grid()->selectedField(), QStringLiteral("EmpName"));
    }

    void search_data()
    {
        QTest::addColumn<bool>("byDepartment");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("boxText");
        // In name order the first person beginning with "Jo" is Jo Adams. The box fills in the
        // rest of the name found.
        QTest::newRow("name order") << false << "Jo"
                                    << "Jo Adams"
                                    << "Jo Adams";
        // The departments run A, B, C, Y, Z, so the order is Ann, Joe Dunn, Jon Bell, JOY, Jo
        // Adams, and the first "Jo" is now Joe Dunn.
        QTest::newRow("department order") << true << "Jo"
                                          << "Joe Dunn"
                                          << "Joe Dunn";
        QTest::newRow("small letter capitalised") << false << "jo"
                                                  << "Jo Adams"
                                                  << "Jo Adams";
        // After "Jo" the box reads "Jo Adams"; the n replaces the part that was filled in, and the
        // search goes on to Jon Bell.
        QTest::newRow("typing on") << false << "Jon"
                                   << "Jon Bell"
                                   << "Jon Bell";
        // Each \b is typed as Backspace. After "Jon" the box reads "Jon Bell": the first one takes
        // away the filled-in " Bell", the second the n. The search goes back to Jo Adams, but the
        // box keeps the bare "Jo", or deleting would never get anywhere.
        QTest::newRow("deleting fills nothing in") << false << "Jon\b\b"
                                                   << "Jo Adams"
                                                   << "Jo";
        // Capitals after the first letter are kept as typed, so "JO" passes over Jo Adams and
        // finds JOY.
        QTest::newRow("case sensitive") << false << "JO"
                                        << "JOY"
                                        << "JOY";
        // Without a match the cursor stays on Ann, where the test put it, and the typed text is
        // left as it is.
        QTest::newRow("no match stays") << false << "Zed"
                                        << "Ann"
                                        << "Zed";
        // The name mask does not admit a digit at the start, so the 9 never gets into the box and
        // the search runs on "Jo".
        QTest::newRow("digit refused at start") << false << "9jo"
                                                << "Jo Adams"
                                                << "Jo Adams";
    }
    void search()
    {
        QFETCH(bool, byDepartment);
        QFETCH(QString, typed);
        QFETCH(QString, found);
        QFETCH(QString, boxText);
        DataFolderFixture folder;
        folder.addPeople({{"Ann", "In", "A"},
                          {"Jon Bell", "In", "C"},
                          {"Joe Dunn", "In", "B"},
                          {"Jo Adams", "In", "Z"},
                          {"JOY", "In", "Y"}});
        Board b;
        if (byDepartment) {
            // The department column's title, clicked on the board as shown.
            b.form->show();
            QVERIFY(QTest::qWaitForWindowExposed(b.form.get()));
            QHeaderView* titles = b.grid()->horizontalHeader();
            const int section = b.dm->boardModel->columnOf(QStringLiteral("AM_PM"));
            // Five pixels in from the section's left edge and halfway down is inside the title and
            // away from its right-hand border, where a press could be taken for resizing.
            QTest::mouseClick(
                titles->viewport(), Qt::LeftButton, {},
                QPoint(titles->sectionViewportPosition(section) + 5, titles->height() / 2));
        }
        // Puts the cursor on the first row of the order now in force, so a search without a match
        // has a known place to stay.
        b.board().first();
        deskboard::SearchDialog w(*b.dm, b.form.get());
        QCOMPARE(w.windowTitle(), QStringLiteral("Search Tool"));
        QVERIFY(childNamed<QPushButton>(w, "btnCancel")->isDefault());
        auto* box = childNamed<ui::IncrementalSearchBox>(w, "wwIncrementalSearch1");
        w.show();
        QTest::keyClicks(box, typed);
        QCOMPARE(b.board().asString("EmpName"), found);
        QCOMPARE(box->text(), boxText);
        // The grid follows the cursor.
        const int nameColumn = b.dm->boardModel->columnOf("EmpName");
        // The table's cursor and the grid's current row are separate things; this compares the
        // name shown in the grid's row with the one the search found.
        QCOMPARE(b.dm->boardModel->displayText(b.grid()->currentIndex().row(), nameColumn), found);
        // Enter closes the window where the search left the board.
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!w.isVisible());
        // Read once more after the window has closed, since closing must not put the cursor back
        // to where it was before the search.
        QCOMPARE(b.board().asString("EmpName"), found);
    }

    void nameMask_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("admitted");
        QTest::addColumn<QString>("result");
        QTest::newRow("empty") << "" << true << "";
        QTest::newRow("words capitalised") << "john smith" << true << "John Smith";
        // A capital is made at the start of each word, also after a comma and a blank.
        QTest::newRow("comma form") << "smith, john" << true << "Smith, John";
        QTest::newRow("inner capitals kept") << "McDonald" << true << "McDonald";
        QTest::newRow("digits after a word") << "John 414" << true << "John 414";
        // The capital is not tied to a blank: in "a:b [c]." the b after the colon and the c after
        // the bracket are raised too.
        QTest::newRow("listed characters") << "room (3); a:b [c]." << true << "Room (3); A:B [C].";
        QTest::newRow("digit at the start") << "4john" << false << "";
        QTest::newRow("blank at the start") << " john" << false << "";
        // Refused as a whole although the part before the hyphen would pass; for refused text no
        // result is compared, so the column is left empty.
        QTest::newRow("hyphen") << "John Smith-414" << false << "";
        QTest::newRow("apostrophe") << "o'neil" << false << "";
    }
    void nameMask()
    {
        QFETCH(QString, typed);
        QFETCH(bool, admitted);
        QFETCH(QString, result);
        const ui::PictureMaskValidator mask(deskboard::SearchDialog::nameMask());
        QString text = typed;
        // The position is where the cursor would stand after typing the whole text. validate()
        // takes both by reference and may rewrite the text, so it works on a copy and the capitals
        // are read from that.
        int pos = static_cast<int>(text.size());
        const QValidator::State state = mask.validate(text, pos);
        QCOMPARE(state, admitted ? QValidator::Acceptable : QValidator::Invalid);
        if (admitted)
            QCOMPARE(text, result);
    }

    // The mask language beyond what the search box uses.
    void maskLanguage_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("result");
        // The states are held as int because the test's column is an int; the result of validate()
        // is converted the same way before it is compared.
        const int ok = QValidator::Acceptable;
        const int partial = QValidator::Intermediate;
        const int bad = QValidator::Invalid;
        // The three rows with this mask show the count from both sides: three digits are complete,
        // "12" may still grow, and "1234" can no longer become right.
        QTest::newRow("exact count") << "*3#"
                                     << "123" << ok << "123";
        QTest::newRow("exact count, short") << "*3#"
                                            << "12" << partial << "12";
        QTest::newRow("exact count, long") << "*3#"
                                           << "1234" << bad << "";
        // Under ~ a letter is made small and under ! it is made a capital, while the hyphen stands
        // for itself: "AB-cd" becomes "ab-CD".
        QTest::newRow("literal and case") << "~~-!!"
                                          << "AB-cd" << ok << "ab-CD";
        // An alternative is matched whatever the case and then takes the spelling of the mask, so
        // "no" becomes "No". With only "Y" typed, as in the next row, the word is begun but not
        // finished.
        QTest::newRow("alternatives") << "{Yes,No}"
                                      << "no" << ok << "No";
        QTest::newRow("alternative begun") << "{Yes,No}"
                                           << "Y" << partial << "Y";
        // The semicolon takes away a bracket's special meaning, so both brackets have to be typed.
        QTest::newRow("escaped bracket") << ";[#;]"
                                         << "[5]" << ok << "[5]";
        // The part in brackets may be left out, but once begun it has to be finished: after "1-"
        // two digits are due and only one is there.
        QTest::newRow("optional part") << "#[-##]"
                                       << "1-2" << partial << "1-2";
    }
    void maskLanguage()
    {
        QFETCH(QString, mask);
        QFETCH(QString, typed);
        QFETCH(int, state);
        QFETCH(QString, result);
        const ui::PictureMaskValidator v(mask);
        QString text = typed;
        int pos = 0;
        QCOMPARE(int(v.validate(text, pos)), state);
        // For a refused text only the state matters; what validate() leaves in it is not looked
        // at.
        if (state != QValidator::Invalid)
            QCOMPARE(text, result);
    }

private:
    // The lock timeout found at the start of the run. The 0 is replaced in initTestCase() before
    // cleanup() first uses it.
    int m_busyTimeout = 0;
};

// Supplies main() with a QApplication, which the widgets need, and runs the private slots as
// tests. The moc output is included after it because the Q_OBJECT class is defined in a source
// file and not in a header.
QTEST_MAIN(TestNames)
#include "test_names.moc"
