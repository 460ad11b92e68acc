// Deskboard's status commands: both status menus, the column chosen after a
// change, the history-size check, the mass changes, notes copied into the
// history and "Send Email ...". The rules of a single change are tested with
// the shared code; here they are driven through the board's own menus.

#include "BoardFixture.h"
#include <support/DataFolderFixture.h>

#include <core/Clock.h>
#include <core/FixedTexts.h>
#include <deskboard/BoardMenus.h>
#include <deskboard/BoardWindow.h>
#include <deskboard/DataModule.h>
#include <deskboard/StatusCommands.h>
#include <engine/Query.h>
#include <platform/ScreenDpi.h>
#include <platform/SettingsFiles.h>
#include <platform/ShellOpen.h>
#include <ui/Application.h>
#include <ui/DataGrid.h>
#include <ui/MessageBox.h>
#include <ui/TableModel.h>

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QStandardPaths>
#include <QUrlQuery>

using deskboard::BoardWindow;
using deskboard::DataModule;
using testsupport::DataFolderFixture;

namespace {

// The clock is fixed to a Friday so that a return on the next working day differs from "tomorrow":
// Gone For The Day on 11 December must give Monday 14 December.
const QDateTime friday4pm(QDate(2026, 12, 11), QTime(16, 0));
const QDate nextMonday(2026, 12, 14);

const QString rightsAdvice =
    QStringLiteral("Please make sure your computer person has given you full rights and "
                   "permissions to ALL of the files in the in/out program folder!");
const QString notesQuestion = QStringLiteral("Do you wish to have the notes or comments cleared?");
const QString tooManyLogsQuestion = QStringLiteral(
    "Warning!  There are more than 20,000 records in the \"Logs\"!   This can significantly "
    "slow down your in/out program!\r\rWould you like me to \"empty\" the Log's database now?");

// One EventLog row reduced to what the tests compare. The notes come from the column Job_Site, the
// same name the notes have in InOut.
struct HistoryRow
{
    QString logon;
    QString situation;
    QString notes;
    QDateTime timeOut;
};

// Reads through a database object of its own, so the result is what was stored and not what the
// board holds in memory. Rows come in the order the table delivers them, and the tests index them
// as oldest first.
QList<HistoryRow> history(const DataFolderFixture& folder)
{
    engine::Database db(folder.path());
    engine::Table t(db, QStringLiteral("EventLog"));
    t.open();
    QList<HistoryRow> rows;
    for (t.first(); !t.eof(); t.next())
        rows << HistoryRow{
            t.asString(QStringLiteral("Logon")), t.asString(QStringLiteral("Situation")),
            t.asString(QStringLiteral("Job_Site")), t.asDateTime(QStringLiteral("Time_Out"))};
    return rows;
}

// Adds a row at the end of EventLog without going through the board. Time_Out is left unset, so
// tests using this helper depend on the order of the calls to tell which row is the latest.
void addHistory(const DataFolderFixture& folder, const QString& name, const QString& notes)
{
    engine::Database db(folder.path());
    engine::Table t(db, QStringLiteral("EventLog"));
    t.open();
    t.append();
    t.setValue(QStringLiteral("Logon"), name);
    t.setValue(QStringLiteral("Situation"), QStringLiteral("Lunch"));
    t.setValue(QStringLiteral("Job_Site"), notes);
    t.post();
}

// Many history rows in one statement; the rows of a busy year.
void addManyHistoryRows(const DataFolderFixture& folder, int count, const QVariant& name)
{
    // The recursive part delivers its first row before it tests the limit, so a count of 0 would
    // still insert one row without this return.
    if (count <= 0)
        return;
    engine::Database db(folder.path());
    engine::Query q(db);
    // The names quoted and the inner rows named, as every store reads them.
    q.setSql(QStringLiteral(
        "INSERT INTO \"EventLog\" (\"Logon\", \"Situation\") SELECT ?, 'Lunch' FROM "
        "(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "SELECT i FROM n) AS numbers"));
    // The parameters are filled by position: the name for the SELECT list first, then the limit.
    // With a limit of 3 the numbers are 1, 2 and 3, which gives three rows.
    q.addParam(name);
    q.addParam(count);
    q.execSql();
}

int historyCount(const DataFolderFixture& folder)
{
    engine::Database db(folder.path());
    engine::Table t(db, QStringLiteral("EventLog"));
    t.open();
    return t.recordCount();
}

// The events count from 1, and in these tests 1 is the return to In and 2 is Lunch. Looking the
// action up by name and triggering it runs the same handler as a click.
QAction* popupEntry(const Board& b, int k)
{
    return b.form->menuAction(deskboard::BoardMenus::popupEventName(k));
}
QAction* mainEntry(const Board& b, int k)
{
    return b.form->menuAction(deskboard::BoardMenus::mainEventName(k));
}

} // namespace

// Each test fills a data folder, opens a Board on it, gives a command and then reads the stored
// tables back. The MessageBoxScript supplies the answers and keeps the texts, so an unexpected
// question shows up as a difference in the list.
class TestStatus : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every data row, not just once per function. Removing the saved
    // column settings matters because a layout left by an earlier row would change which column
    // counts as first.
    void init()
    {
        QFile::remove(platform::settingsFilePath(QStringLiteral("Column_Settings.ini")));
        platform::setScreenDpiOverride(96);
        core::Clock::setFixed(friday4pm);
    }
    // Runs after a failed test too, so no fixed clock or screen setting reaches the next one. The
    // shell hook has to go because the e-mail tests install lambdas that refer to their own local
    // variables, which no longer exist by now.
    void cleanup()
    {
        core::Clock::reset();
        platform::setScreenDpiOverride(std::nullopt);
        platform::setShellOpenHookForTests({});
    }

    void eventEntries_data()
    {
        // "event" is the number of the menu entry, "popup" chooses which of the two menus it is
        // taken from, and "selected" is the field the grid must stand on afterwards.
        QTest::addColumn<bool>("popup");
        QTest::addColumn<int>("event");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("selected");
        QTest::newRow("pop-up check-out") << true << 2 << "In"
                                          << "Lunch"
                                          << "Back_At";
        QTest::newRow("main-menu check-out") << false << 6 << "In"
                                             << "Medical / Sick"
                                             << "Back_At";
        QTest::newRow("Gone For The Day") << true << 7 << "Lunch"
                                          << "Gone For The Day"
                                          << "Back_At";
        // The pop-up "In" ends on the fifth column, the main menu's on the name.
        QTest::newRow("pop-up In") << true << 1 << "Lunch"
                                   << "In"
                                   << "Job_Site";
        QTest::newRow("main-menu In") << false << 1 << "Lunch"
                                      << "In"
                                      << "EmpName";
        // Signing in someone who is already in is no empty step: it still sets the time and writes
        // a history row.
        QTest::newRow("In again") << false << 1 << "In"
                                  << "In"
                                  << "EmpName";
    }
    void eventEntries()
    {
        QFETCH(bool, popup);
        QFETCH(int, event);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, selected);
        DataFolderFixture folder;
        folder.addPeople({{"Ann", before, "Sales"}, {"Bob"}});
        ui::MessageBoxScript script;
        Board b;
        // No row expects Cell_Phone at the end, so a command that leaves the column alone fails in
        // all of them.
        b.select("Ann", "Cell_Phone");
        b.tick("Timer2");
        // Stopped on purpose: finding Timer1 active after the command then proves that the command
        // started it.
        b.timer("Timer1")->stop();
        QAction* entry = popup ? popupEntry(b, event) : mainEntry(b, event);
        QVERIFY(entry->isEnabled());
        entry->trigger();

        // Ann has no notes here, so even a return to In may not ask whether to clear them.
        QVERIFY(script.texts().isEmpty());
        QCOMPARE(b.selectedField(), selected);
        QCOMPARE(b.board().asString(QStringLiteral("EmpName")), QStringLiteral("Ann"));
        QVERIFY(b.timer("Timer1")->isActive());
        QCOMPARE(folder.storedValue("Ann", "Situation").toString(), after);
        // SignOut takes the time of the latest change in either direction, so a return to In sets
        // it as well.
        QCOMPARE(folder.storedValue("Ann", "SignOut").toDateTime(), friday4pm);
        QCOMPARE(folder.storedValue("Bob", "Situation").toString(), QStringLiteral("In"));
        const bool returning = event == 1;
        // A check-out without a known time stores a question mark, while a return leaves the field
        // empty.
        QCOMPARE(folder.storedValue("Ann", "Back_At").toString(),
                 returning ? QString() : QStringLiteral("?"));
        // Three results: no date for a return to In, Monday the 14th for Gone For The Day, and the
        // current day for any other absence.
        const QDate returnDate =
            returning ? QDate() : (after == "Gone For The Day" ? nextMonday : friday4pm.date());
        QCOMPARE(folder.storedValue("Ann", "Return_Date").toDate(), returnDate);

        const auto rows = history(folder);
        // Exactly one row per change, and it carries the new status, not the one the person left.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].logon, QStringLiteral("Ann"));
        QCOMPARE(rows[0].situation, after);
        QCOMPARE(rows[0].timeOut, friday4pm);
    }

    void returnToInAsksAboutNotes_data()
    {
        QTest::addColumn<bool>("clear");
        QTest::newRow("No keeps the notes") << false;
        QTest::newRow("Yes clears them") << true;
    }
    void returnToInAsksAboutNotes()
    {
        QFETCH(bool, clear);
        DataFolderFixture folder;
        folder.addPeople({{"Ann", "Lunch"}, {"Bob"}});
        QVERIFY(folder.setStoredValue("Ann", "Job_Site", QStringLiteral("back after the dentist")));
        ui::MessageBoxScript script;
        Board b;
        b.select("Ann");
        b.timer("Timer1")->start();
        // Starts as true so that the test also fails if no box appears: only the callback can set
        // it to false.
        bool refreshWhileAsked = true;
        script.setOnShown([&](const ui::MessageBoxScript::Shown&) {
            refreshWhileAsked = b.timer("Timer1")->isActive();
        });
        // The answer has to be queued before the command, because the question is asked and
        // answered inside changeStatus.
        clear ? script.expectYes() : script.expectNo();
        // Calls the command directly instead of through a menu, as the question belongs to the
        // change itself.
        b.commands().changeStatus(QStringLiteral("In"));

        QCOMPARE(script.texts(), QStringList{notesQuestion});
        // The refresh must pause while the question is open and run again afterwards; the two
        // checks need each other to show that it was switched off and on.
        QVERIFY(!refreshWhileAsked);
        QVERIFY(b.timer("Timer1")->isActive());
        QCOMPARE(folder.storedValue("Ann", "Job_Site").toString(),
                 clear ? QString() : QStringLiteral("back after the dentist"));
        QCOMPARE(folder.storedValue("Ann", "Situation").toString(), QStringLiteral("In"));
        const auto rows = history(folder);
        QCOMPARE(rows.size(), 1);
        // The history row of a return has no notes with either answer, so keeping them on the
        // board does not copy them into the history.
        QVERIFY(rows[0].notes.isEmpty());
    }

    void historySizeCheck_data()
    {
        QTest::addColumn<int>("namedBefore");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("rowsAfter");
        QTest::addColumn<QStringList>("messages");
        // Two of the rows before the return have no name (one empty, one
        // null). The count includes the row the return itself writes.
        QTest::newRow("20,000: nothing asked") << 19997 << "" << 20000 << QStringList();
        // 19,998 + 2 + 1 = 20,001 brings the question. On No the two nameless rows are still
        // deleted, leaving 19,999 including the new row of the return.
        QTest::newRow("20,001, No: only the nameless rows go")
            << 19998 << "no" << 19999 << QStringList{tooManyLogsQuestion};
        // On Yes the row the return has just written goes too, so the count is 0 and a second box
        // confirms it.
        QTest::newRow("20,001, Yes: emptied")
            << 19998 << "yes" << 0
            << QStringList{tooManyLogsQuestion,
                           QStringLiteral("The database was successfully emptied!")};
    }
    void historySizeCheck()
    {
        QFETCH(int, namedBefore);
        QFETCH(QString, answer);
        QFETCH(int, rowsAfter);
        QFETCH(QStringList, messages);
        DataFolderFixture folder;
        folder.addPeople({{"Ann", "Lunch"}, {"Bob"}});
        addManyHistoryRows(folder, namedBefore, QStringLiteral("Someone"));
        addManyHistoryRows(folder, 1, QString(QLatin1String("")));
        addManyHistoryRows(folder, 1, QVariant());
        ui::MessageBoxScript script;
        if (answer == "yes")
            script.expectYes();
        else if (answer == "no")
            script.expectNo();
        Board b;
        b.select("Ann");
        // The size check hangs on the return to In, so one click on entry 1 is all that is needed
        // to set it off.
        popupEntry(b, 1)->trigger();
        QCOMPARE(script.texts(), messages);
        QCOMPARE(historyCount(folder), rowsAfter);
        if (answer == "no") {
            for (const HistoryRow& row : history(folder))
                QVERIFY(!row.logon.isEmpty());
        }
        // The check opens the history through objects of the data module. They have to be closed
        // again whichever way the question was answered, or the history would stay in use.
        QVERIFY(!b.dm->historyEventLogTable.isActive());
        QVERIFY(!b.dm->oneOffStatement.isActive());
        // The return itself must hold, whatever became of the history.
        QCOMPARE(folder.storedValue("Ann", "Situation").toString(), QStringLiteral("In"));
    }

    void failedHistoryAppendLeavesThePersonAsTheyWere_data()
    {
        QTest::addColumn<int>("event");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("messages");
        // The two messages differ here only in the blanks before FIRST: the check-out passes two
        // and the return passes one, giving "Try Me  FIRST" and "Try Me FIRST".
        const QString repair = QStringLiteral(
            "Please click TOOLS on the menu bar and select \"Fix My Program - Try Me%1FIRST\".\r\r"
            "If the repair is not successful please visit ");
        QTest::newRow("check-out")
            << 2 << "In"
            << "In"
            << QStringList{QStringLiteral("An error occurred in the \"Receptionist\" module "
                                          "posting to the \"EventLog\" database table.\r\r") +
                               rightsAdvice,
                           repair.arg("  ") + core::FixedTexts::RepairFilePage};
        QTest::newRow("return to In")
            << 1 << "Lunch"
            << "Lunch"
            << QStringList{QStringLiteral("An error occurred in the \"Receptionist\" module in "
                                          "the checkIn routine posting to the EventLog "
                                          "table!\r\r") +
                               rightsAdvice,
                           repair.arg(" ") + core::FixedTexts::RepairFilePage};
    }
    void failedHistoryAppendLeavesThePersonAsTheyWere()
    {
        QFETCH(int, event);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QStringList, messages);
        DataFolderFixture folder;
        folder.addPeople({{"Ann", before}, {"Bob"}});
        // Only the history refuses writes and InOut stays writable. An unchanged status therefore
        // shows that the failed history row held the change back, not that InOut could not be
        // written.
        QVERIFY(folder.refuseWrites(core::TableName::EventLog));
        ui::MessageBoxScript script;
        Board b;
        b.select("Ann");
        popupEntry(b, event)->trigger();
        QCOMPARE(script.texts(), messages);
        QCOMPARE(folder.storedValue("Ann", "Situation").toString(), after);
        // The refresh has to come back after the error path as well, or the board would stop
        // following other users.
        QVERIFY(b.timer("Timer1")->isActive());
    }

    void failedInOutWriteSwitchesRefreshBackOn()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}, {"Bob"}});
        ui::MessageBoxScript script;
        Board b;
        // Bob has to be selected before his row is removed, so that the board still points at a
        // row the table no longer has.
        b.select("Bob");
        { // another user removes the row while the board shows it
            // A second database object plays the other user. The block destroys it and its table
            // before the click, so what the board meets is a missing row and not a table in use.
            engine::Database other(folder.path());
            engine::Table t(other, QStringLiteral("InOut"));
            t.open();
            QVERIFY(t.locate(QStringLiteral("EmpName"), QStringLiteral("Bob")));
            t.remove();
        }
        popupEntry(b, 2)->trigger(); // "Lunch"
        // "Try again" alone would send the next click to whoever stands in
        // the row now, so the message asks to look first.
        QCOMPARE(script.texts(),
                 QStringList{QStringLiteral(
                     "This person was changed or removed by another user in the meantime, so "
                     "nothing was changed.\r\rPlease look at the person as they are now and try "
                     "again.")});
        QVERIFY(b.timer("Timer1")->isActive());
        // The edit that was begun must be dropped: a table left in editing state would carry the
        // abandoned change into the next action.
        QVERIFY(!b.board().isEditing());
    }

    void preCheckOutFlagUsesThePlannedAbsence()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}, {"Bob"}});
        Board b;
        QVERIFY(!b.dm->preCheckOut()); // cleared when the module is made
        // A reference to the board's own table, not a copy. After the post it stands on the new
        // row for Bob, and that is the record the check-out below takes its values from.
        engine::Table& plan = b.dm->preCheckTable;
        plan.open();
        plan.append();
        plan.setValue(QStringLiteral("EmpName"), QStringLiteral("Bob"));
        plan.setValue(QStringLiteral("Situation"), QStringLiteral("Vacation"));
        // Planned for 10 December at 14:30, while the clock says 11 December at 16:00. The two
        // differ so that the history time shows which source was used.
        plan.setValue(QStringLiteral("DepartDate"), QDate(2026, 12, 10));
        plan.setValue(QStringLiteral("DepartTime"), QTime(14, 30));
        plan.setValue(QStringLiteral("AM_PM"), QStringLiteral("Travel"));
        plan.post();
        // Ann is selected and Bob is planned, so the name in the history row tells whether the
        // plan or the selection was followed.
        b.select("Ann");
        // The flag changes what checkOut does, so it is set just for this one call and cleared at
        // once.
        b.dm->setPreCheckOut(true);
        b.dm->statusChange().checkOut(QStringLiteral("Vacation"));
        b.dm->setPreCheckOut(false);
        const auto rows = history(folder);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].logon, QStringLiteral("Bob"));
        QCOMPARE(rows[0].timeOut, QDateTime(QDate(2026, 12, 10), QTime(14, 30)));
        // With the flag set, checkOut writes the history row only. Neither the selected person nor
        // the planned one changes status in InOut.
        QCOMPARE(folder.storedValue("Ann", "Situation").toString(), QStringLiteral("In"));
        QCOMPARE(folder.storedValue("Bob", "Situation").toString(), QStringLiteral("In"));
    }

    void retitledEventActsFromBothMenus()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}, {"Bob"}});
        Board b;
        {
            // The title is changed after the board was built, so the board still holds the old one
            // until reloadEventTitles is called.
            engine::Database db(folder.path());
            engine::Table choices(db, QStringLiteral("Choices"));
            choices.open();
            // Record positions count from 0 and events from 1, so position 4 is event 5.
            choices.moveTo(4);
            choices.edit();
            choices.setValue(QStringLiteral("EventName"), QStringLiteral("Site & Visit"));
            choices.post();
        }
        QVERIFY(b.control().reloadEventTitles());
        QCOMPARE(b.form->eventTitle(5), QStringLiteral("Site & Visit"));
        // Qt reads a single ampersand in a menu text as the mark of a shortcut letter. The menu
        // therefore needs it doubled, while the title and the stored status keep the single one.
        QCOMPARE(popupEntry(b, 5)->text(), QStringLiteral("Site && Visit"));
        QCOMPARE(mainEntry(b, 5)->text(), QStringLiteral("Site && Visit"));
        b.select("Ann");
        popupEntry(b, 5)->trigger();
        b.select("Bob");
        mainEntry(b, 5)->trigger();
        QCOMPARE(folder.storedValue("Ann", "Situation").toString(), QStringLiteral("Site & Visit"));
        QCOMPARE(folder.storedValue("Bob", "Situation").toString(), QStringLiteral("Site & Visit"));
    }

    void fewerChoicesRepeatTheLastTitle()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}, {"Bob"}});
        {
            // The rows are deleted before the Board is made, so the shortage is met while the
            // titles are first loaded.
            engine::Database db(folder.path());
            engine::Query q(db);
            q.setSql(QStringLiteral("DELETE FROM \"Choices\" WHERE \"EventNumber\" > 3"));
            q.execSql();
        }
        Board b;
        // Event 3 is the last one left, and events 4 to 12 take over its title. No entry ends up
        // without a text.
        for (int k = 3; k <= 12; ++k)
            QCOMPARE(b.form->eventTitle(k), QStringLiteral("In Meeting"));
        QVERIFY(b.timer("Timer2")->isActive());
    }

    void changeStatusMenuOpens()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}, {"Bob"}});
        Board b;
        QMenu* menu = b.form->menuAction(QStringLiteral("ChangeStatus1"))->menu();
        QVERIFY(menu);
        // The script has to exist before the menu opens, because the hint is shown during popup()
        // itself.
        ui::MessageBoxScript script;
        menu->popup(QPoint(0, 0));
        QCOMPARE(script.texts(),
                 QStringList{QStringLiteral("To change a person's status simply click your RIGHT "
                                            "mouse button on the appropriate name !")});
        menu->hide();
        // The hint must not block the menu: its entries stay usable after it.
        for (QAction* a : menu->actions())
            QVERIFY(a->isEnabled());
    }

    void everyoneInGoesHome()
    {
        DataFolderFixture folder;
        // Ann, Bob and Cid have the default status In. Dan's "IN" differs only in its letters'
        // case and must be left alone, so this command compares exactly.
        folder.addPeople({{"Ann"}, {"Bob"}, {"Cid"}, {"Dan", "IN"}, {"Eve", "Lunch"}});
        QVERIFY(folder.setStoredValue("Cid", "Back_At", QStringLiteral("9:00 AM")));
        QVERIFY(folder.setStoredValue("Cid", "Job_Site", QStringLiteral("notes stay")));
        ui::MessageBoxScript script;
        Board b;
        // The filter shows that the command works on the whole table and afterwards removes the
        // view, as the checks further down expect.
        b.choose("ShowOnlyWhosIn1"); // a view in force before the change
        QVERIFY(b.board().isFiltered());
        // Starts away from the first row and the first column, so that the jump to the top left
        // can be seen.
        b.select("Bob", "Cell_Phone");
        script.expectYes();
        b.form->menuAction(QStringLiteral("CheckEveryoneOut1"))->trigger();

        QCOMPARE(script.texts(), QStringList{QStringLiteral(
                                     "This will change everyone currently \"In\" as \"Gone For "
                                     "The Day\".\rOK to continue?")});
        for (const char* name : {"Ann", "Bob", "Cid"}) {
            QCOMPARE(folder.storedValue(name, "Situation").toString(),
                     QStringLiteral("Gone For The Day"));
            QCOMPARE(folder.storedValue(name, "Return_Date").toDate(), nextMonday);
        }
        // The mass change leaves Back_At as it was: Cid keeps the time, and Ann stays empty
        // instead of getting the question mark a single check-out stores.
        QCOMPARE(folder.storedValue("Cid", "Back_At").toString(), QStringLiteral("9:00 AM"));
        QCOMPARE(folder.storedValue("Ann", "Back_At").toString(), QString());
        QCOMPARE(folder.storedValue("Dan", "Situation").toString(), QStringLiteral("IN"));
        QCOMPARE(folder.storedValue("Eve", "Situation").toString(), QStringLiteral("Lunch"));
        // One history row for each of the three people changed; Dan and Eve get none.
        QCOMPARE(history(folder).size(), 3);

        QVERIFY(!b.board().isFiltered());
        // All five people are listed again, including those no longer in.
        QCOMPARE(b.model()->rowCount(), 5);
        QCOMPARE(b.grid()->currentIndex().row(), 0);
        // visualIndex gives the place on the screen. The model's column number would not do, since
        // columns can be moved.
        QCOMPARE(b.grid()->horizontalHeader()->visualIndex(b.grid()->currentIndex().column()), 0);
        // During the change the grid is frozen, two flags are set and the timers rest. Each has to
        // be undone: a grid left frozen would no longer repaint, and a flag left set would make
        // later single changes act as part of a mass change.
        QVERIFY(b.grid()->updatesEnabled());
        QVERIFY(!b.form->state().everyoneChange);
        QVERIFY(!b.dm->statusChange().everyoneChangeFlag());
        QVERIFY(b.timer("Timer1")->isActive());
        QVERIFY(b.timer("timerPreCheck")->isActive());
    }

    void everyoneGoneComesBack_data()
    {
        // "returns" tells which rules apply: those of a return to In, or those of an ordinary
        // check-out that happens to be called In.
        QTest::addColumn<QString>("eventOne");
        QTest::addColumn<bool>("returns");
        QTest::newRow("event 1 is In: a return to In") << "In" << true;
        // The fixed text "In" is then an ordinary status: a check-out.
        QTest::newRow("event 1 retitled: checked out as In") << "Present" << false;
    }
    void everyoneGoneComesBack()
    {
        QFETCH(QString, eventOne);
        QFETCH(bool, returns);
        DataFolderFixture folder;
        folder.setEventOneTitle(eventOne);
        // Bob's status is in small letters and must still be found. This direction ignores case,
        // unlike the command that sends everyone home.
        folder.addPeople({{"Ann", "Gone For The Day"},
                          {"Bob", "gone for the day"},
                          {"Cid", "Lunch"},
                          {"Dan", eventOne}});
        for (const char* name : {"Ann", "Bob"}) {
            QVERIFY(folder.setStoredValue(name, "Job_Site", QStringLiteral("notes stay")));
            QVERIFY(folder.setStoredValue(name, "Back_At", QStringLiteral("8:00 AM")));
        }
        ui::MessageBoxScript script;
        Board b;
        // One answer covers the whole change. Ann and Bob both have notes, so the question a
        // single return would ask has to be left out for each of them.
        script.expectYes(); // and no notes question after it
        b.form->menuAction(QStringLiteral("SignEveryoneCurrentlyGoneForTheDayBackIn1"))->trigger();

        QCOMPARE(script.texts(),
                 QStringList{QStringLiteral("This will change everyone currently  \"Gone For The "
                                            "Day\"  back to  \"In\".\rOK to continue?")});
        for (const char* name : {"Ann", "Bob"}) {
            QCOMPARE(folder.storedValue(name, "Situation").toString(), QStringLiteral("In"));
            QCOMPARE(folder.storedValue(name, "Job_Site").toString(), QStringLiteral("notes stay"));
            // A return clears Back_At and Return_Date. As a check-out the same command keeps "8:00
            // AM" and sets the current day.
            QCOMPARE(folder.storedValue(name, "Back_At").toString(),
                     returns ? QString() : QStringLiteral("8:00 AM"));
            QCOMPARE(folder.storedValue(name, "Return_Date").toDate(),
                     returns ? QDate() : friday4pm.date());
        }
        QCOMPARE(folder.storedValue("Cid", "Situation").toString(), QStringLiteral("Lunch"));
        QCOMPARE(folder.storedValue("Dan", "Situation").toString(), eventOne);
        // Only Ann and Bob were gone, so Cid and Dan get no history row.
        QCOMPARE(history(folder).size(), 2);
        QVERIFY(!b.form->state().everyoneChange);
    }

    void massChangeAnsweredNo_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("everyone out") << "CheckEveryoneOut1";
        QTest::newRow("everyone back") << "SignEveryoneCurrentlyGoneForTheDayBackIn1";
    }
    void massChangeAnsweredNo()
    {
        QFETCH(QString, entry);
        DataFolderFixture folder;
        // One person is in and one is gone, so either command would have somebody to change if it
        // ignored the answer.
        folder.addPeople({{"Ann"}, {"Bob", "Gone For The Day"}});
        ui::MessageBoxScript script;
        Board b;
        // The filter is set first because a confirmed change removes it; after No it has to be
        // still in force.
        b.choose("ShowOnlyWhosIn1");
        script.expectNo();
        b.form->menuAction(entry)->trigger();
        QCOMPARE(script.texts().size(), 1);
        QCOMPARE(folder.storedValue("Ann", "Situation").toString(), QStringLiteral("In"));
        QCOMPARE(folder.storedValue("Bob", "Situation").toString(),
                 QStringLiteral("Gone For The Day"));
        QVERIFY(b.board().isFiltered()); // the view stays as it was
        QVERIFY(history(folder).isEmpty());
    }

    void notesGoIntoTheLatestHistoryRow_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "at the bank"
                               << "at the bank";
        // This row and the next two hold characters that end or extend an SQL text. They must
        // arrive unchanged, which requires the notes to be passed as a value and not pasted into a
        // statement.
        QTest::newRow("double quotes") << "say \"hi\" to Bob"
                                       << "say \"hi\" to Bob";
        QTest::newRow("single quote and backslash") << "O'Neil's C:\\temp\\"
                                                    << "O'Neil's C:\\temp\\";
        QTest::newRow("SQL in the notes") << "\"; DELETE FROM EventLog; --"
                                          << "\"; DELETE FROM EventLog; --";
        // 50 characters go in and 35 are stored: the 30 letters a and the first 5 of the 20
        // letters b.
        QTest::newRow("cut to 35")
            << QString(30, 'a') + QString(20, 'b') << QString(30, 'a') + QString(5, 'b');
        // Emptied notes are not copied: the row keeps what it had.
        QTest::newRow("emptied") << ""
                                 << "second";
    }
    void notesGoIntoTheLatestHistoryRow()
    {
        QFETCH(QString, notes);
        QFETCH(QString, stored);
        DataFolderFixture folder;
        folder.addPeople({{"Ann", "Lunch"}, {"Bob"}});
        QVERIFY(folder.setStoredValue("Ann", "Job_Site", QStringLiteral("old")));
        // The order matters: "second" is Ann's latest row, while Bob's is the newest of all. A
        // copy to the last row of the table instead of the person's own would change Bob's.
        addHistory(folder, "Ann", "first");
        addHistory(folder, "Ann", "second");
        addHistory(folder, "Bob", "bob's");
        Board b;
        QVERIFY(b.timer("Timer2")->isActive());
        b.timer("Timer1")->start();
        b.select("Ann", "Job_Site");
        // Writing through the model with the edit role takes the path of an edit typed into the
        // grid, which is what sets off the copy.
        QVERIFY(b.model()->setData(b.cell("Ann", "Job_Site"), notes, Qt::EditRole));

        const auto rows = history(folder);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].notes, QStringLiteral("first"));
        QCOMPARE(rows[1].notes, stored);
        QCOMPARE(rows[2].notes, QStringLiteral("bob's"));
        const bool copied = !notes.isEmpty();
        // A copy into the history leaves Timer2 stopped. Emptied notes copy nothing, and then it
        // keeps running.
        QCOMPARE(b.timer("Timer2")->isActive(), !copied);
        QVERIFY(b.timer("Timer1")->isActive());
        QVERIFY(b.timer("timerShutDown")->isActive());
    }

    // Notes of someone without a history row must not land in another person's row, nor may a row
    // be made to hold them.
    void notesOfPersonWithoutHistoryTouchNothing()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}, {"Bob"}});
        addHistory(folder, "Ann", "ann's");
        Board b;
        b.select("Bob", "Job_Site");
        QVERIFY(b.model()->setData(b.cell("Bob", "Job_Site"), QStringLiteral("new"), Qt::EditRole));
        const auto rows = history(folder);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].notes, QStringLiteral("ann's"));
    }

    void sendEmail_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("plain") << "ann@example.com";
        // The characters ?, & and # have meanings of their own in a mailto URL. Unless they are
        // encoded, the part after the question mark would become further recipients instead of
        // staying in the address.
        QTest::newRow("with delimiters") << "ann@example.com?cc=eve@example.com&bcc=x#y";
    }
    void sendEmail()
    {
        QFETCH(QString, address);
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}, {"Bob"}});
        QVERIFY(folder.setStoredValue("Ann", "EmailAddress", address));
        QList<QUrl> opened;
        // The hook takes the place of the real opening, so no mail program starts. Returning true
        // reports success, and no error box may follow.
        platform::setShellOpenHookForTests([&](const QUrl& url) {
            opened << url;
            return true;
        });
        ui::MessageBoxScript script;
        Board b;
        b.select("Ann");
        // Stopped first, so that finding it active at the end shows that the command started it
        // again.
        b.timer("timerShutDown")->stop();
        b.choose("Email1");
        QVERIFY(script.texts().isEmpty());
        QCOMPARE(opened.size(), 1);
        const QUrl url = opened.first();
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        // Decoding the path must give back the whole stored address, delimiters included.
        QCOMPARE(url.path(QUrl::FullyDecoded), address);
        const QUrlQuery query(url);
        // Exactly one query item, the subject. A cc or bcc taken from the address would raise the
        // count.
        QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 1);
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("Re: "));
        QVERIFY(b.timer("timerShutDown")->isActive());
    }

    void sendEmailWithoutAddress()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}, {"Bob"}});
        bool opened = false;
        // The assignment is also the return value: it notes the call and reports success in one
        // expression.
        platform::setShellOpenHookForTests([&](const QUrl&) { return opened = true; });
        ui::MessageBoxScript script;
        Board b;
        b.select("Ann");
        b.timer("timerShutDown")->stop();
        b.choose("Email1");
        QCOMPARE(script.texts(),
                 QStringList{QStringLiteral(
                     "No email address has been added for this individual yet!\r\rPlease scroll "
                     "over to the  \"Email Address\"  column and enter an email address for "
                     "this\rindividual.   Please be accurate!")});
        // The message alone is not enough; the mail program must not be opened with an empty
        // address either.
        QVERIFY(!opened);
        // The shut-down timer has to start again on this early way out too, not just after a mail
        // was opened.
        QVERIFY(b.timer("timerShutDown")->isActive());
    }
};

// The names and the test mode come before the first test because init() already asks for a
// settings path and deletes the file found there; it has to be the test location, not the user's
// own settings.
int main(int argc, char** argv)
{
    ui::Application app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("WhereboardTests"));
    QCoreApplication::setApplicationName(QStringLiteral("test_deskboard_status"));
    QStandardPaths::setTestModeEnabled(true);
    TestStatus test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_status.moc"
