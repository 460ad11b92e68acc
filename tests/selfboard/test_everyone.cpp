// Selfboard's Everyone window: opened from the main window, its colours, views,
// department filter, order, refresh, idle close and the end of the session.
#include "SelfboardSession.h"
#include <selfboard/CommandRadioButton.h>

#include <selfboard/DataModule.h>
#include <selfboard/EveryoneWindow.h>
#include <selfboard/Program.h>
#include <selfboard/StatusWindow.h>
#include <ui/MemoDialog.h>

#include <core/Schema.h>
#include <deskboard/Program.h>
#include <engine/Database.h>
#include <engine/Table.h>
#include <platform/LogonName.h>
#include <platform/PresenceLock.h>
#include <platform/WindowRegistry.h>
#include <support/DataFolderFixture.h>
#include <ui/Application.h>
#include <ui/DataGrid.h>
#include <ui/MessageBox.h>
#include <ui/TableModel.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScreen>
#include <QtTest>

#include <functional>

using selfboard::EveryoneWindow;
using selfboard::Program;
using selfboard::StatusWindow;
using selfboardtest::child;
using selfboardtest::fire;
using testsupport::DataFolderFixture;
using testsupport::programPath;
using Kind = ui::MessageBox::Kind;

namespace {

// Drives the Everyone window of a Selfboard that runs inside the test process, with clicks, menu
// entries and timers fired by hand. A session fills a data folder with known people before the
// program starts. The window is then opened through the main window's menu, and the checks run
// from a polling timer while that modal call is still blocked. Checks placed after the call see
// what the main window takes back. Other processes and second program objects supply outside
// writes, locks and competing starts, and message boxes are read from scripts.
const QStringList kTables = {QStringLiteral("InOut"), QStringLiteral("EventLog"),
                             QStringLiteral("Choices"), QStringLiteral("BackAt"),
                             QStringLiteral("PreCheck")};

// One row for the InOut table. The members are filled by position in the lists below, so a new
// member belongs at the end or those lists shift.
struct Person
{
    QString name;
    QString logon;
    QVariant situation; // null: a status never given
    // Stored in the AM_PM field, which the window shows under the title "Dept.".
    QString dept;
    // Stored in Job_Site. An empty string here leaves that field unset in the new row.
    QString notes;
};

// The user of every test is Anna Smith (ASMITH), in, in Sales.
const QList<Person> kOffice = {
    {"Anna Smith", "ASMITH", "In", "Sales", ""},
    {"Ben Upper", "BUPPER", "IN", "SALES", ""},
    {"Cara Lower", "CLOWER", "Lunch", "sales", "Back after the dentist, call my cell"},
    {"Dan Inner", "DINNER", "In", "SaLes", ""},
    {"Eve Service", "ESERVICE", "Vacation", "Service", ""},
    {"Fay Quote", "FQUOTE", "In", "Shop's", ""},
    {"Gus Quote", "GQUOTE", "Lunch", "SHOP'S", ""},
};

// Replaces whoever the folder holds by these people, through a connection
// of the test's own.
void setPeople(const QList<Person>& people)
{
    // No path is given, so the data folder must already be set up when this function runs. Both
    // callers create it first.
    engine::Database db;
    engine::Table t(db, QStringLiteral("InOut"), core::Files::NamesIdx);
    t.open();
    // Goes back to the first row before each removal, so the loop does not depend on where a
    // removal leaves the cursor.
    while (!t.isEmpty()) {
        t.first();
        t.remove();
    }
    for (const Person& p : people) {
        t.append();
        t.setValue(QStringLiteral("EmpName"), p.name);
        t.setValue(QStringLiteral("Logon"), p.logon);
        // A null QVariant passes through unchanged, which is how the "no status" case gets a row
        // without a status.
        t.setValue(QStringLiteral("Situation"), p.situation);
        t.setValue(QStringLiteral("AM_PM"), p.dept);
        if (!p.notes.isEmpty())
            t.setValue(QStringLiteral("Job_Site"), p.notes);
        t.post();
    }
}

// Names the tables still held in the folder, in the order of kTables. An empty list is how the
// tests prove that a program let go of all five when it ended.
QStringList presenceFiles(const DataFolderFixture& folder)
{
    QStringList present;
    for (const QString& table : kTables)
        if (folder.isHeld(table))
            present << table;
    return present;
}

// Selfboard started inside the test as Anna Smith, among these people.
struct Session : selfboardtest::Session
{
    // The base is built first, then the people are written, then the program starts. Starting
    // earlier would let Selfboard read the folder's former people.
    explicit Session(setup::SetupOptions options = {}, const QList<Person>& people = kOffice)
        : selfboardtest::Session(QStringLiteral("asmith"), {}, options)
    {
        // An empty list keeps the people that the setup options produced; the height test relies
        // on this to get an exact number of them.
        if (!people.isEmpty())
            setPeople(people);
        startOrFail();
    }
};

// The Everyone window's parts, by their objectNames.
ui::TableModel* model(const EveryoneWindow& e)
{
    return child<ui::TableModel>(&e, QStringLiteral("dssummaryTblInOut1"));
}

ui::DataGrid* grid(const EveryoneWindow& e)
{
    return child<ui::DataGrid>(&e, QStringLiteral("theGrid"));
}

// The timers are looked up by objectName so that a test can check, stop or fire them without
// waiting out their intervals.
QTimer* timer(const EveryoneWindow& e, const char* name)
{
    return child<QTimer>(&e, QLatin1String(name));
}

QAction* entry(const EveryoneWindow& e, const char* name)
{
    return child<QAction>(&e, QLatin1String(name));
}

// Opens the Everyone window from the menu and runs the body while it is open;
// closes it afterwards if the body left it open. Gives up loudly rather than
// leave the test waiting on a window nobody closes.
void whileEveryoneOpen(Session& s, const std::function<void(EveryoneWindow&)>& body)
{
    // Set once the body has started, so the final check can tell a window that was shown from one
    // that did not open.
    bool ran = false;
    QTimer poll;
    QElapsedTimer started;
    started.start();
    // Triggering the menu entry does not return while the window is open, so the body has to run
    // from this timer, inside the window's own event loop.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Another modal widget, such as a message box, gives null here, and the poll goes on
        // waiting.
        auto* everyone = qobject_cast<EveryoneWindow*>(QApplication::activeModalWidget());
        if (!everyone) {
            if (started.elapsed() > 10000)
                qFatal("the Everyone window did not open");
            return;
        }
        // Stopped before the body runs: the body may process events itself, and a further tick
        // would start it a second time.
        poll.stop();
        ran = true;
        // The body may close the window, and closing may delete it. The QPointer turns null in
        // that case, so the check after the body does not touch a dead object.
        QPointer<EveryoneWindow> guard(everyone);
        // A failed QVERIFY or QCOMPARE in the body returns from the lambda alone. Control comes
        // back here, the window is closed and the blocked trigger can return.
        body(*everyone);
        if (guard && guard->isVisible())
            guard->close();
    });
    poll.start(10);
    s.everyoneEntry()->trigger();
    poll.stop();
    // A requested program end is accepted in place of a window, because the missing index test
    // ends Selfboard before the window shows.
    QVERIFY2(ran || s.dm().end.isRequested(), "the Everyone window never showed");
}

// The names the window lists, top to bottom.
QStringList listed(const EveryoneWindow& e)
{
    // Column 0 is EmpName. The names come from the model as it stands, after filter and order, so
    // comparing this list checks both at once.
    QStringList names;
    const ui::TableModel& m = *model(e);
    for (int row = 0; row < m.rowCount(); ++row)
        names << m.displayText(row, 0);
    return names;
}

// Gives -1 for a name that is not listed, so check that a person is listed before asking for a
// style or a cell text.
int rowOf(const EveryoneWindow& e, const QString& name)
{
    return listed(e).indexOf(name);
}

ui::CellStyle styleOf(const EveryoneWindow& e, const QString& name, const QString& field)
{
    const ui::TableModel& m = *model(e);
    return m.cellStyle(rowOf(e, name), m.columnOf(field));
}

void doubleClickCell(EveryoneWindow& e, const QString& name, const QString& field)
{
    const ui::TableModel& m = *model(e);
    const QModelIndex cell = m.index(rowOf(e, name), m.columnOf(field));
    QVERIFY2(cell.isValid(), qPrintable(name));
    // visualRect gives viewport coordinates that depend on the scroll position, so the cell is
    // scrolled into view before its centre is taken.
    grid(e)->scrollTo(cell);
    const QPoint at = grid(e)->visualRect(cell).center();
    // A single click goes first, as with a real mouse: Qt's item views take a double click only on
    // the cell that was pressed before it.
    QTest::mouseClick(grid(e)->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid(e)->viewport(), Qt::LeftButton, {}, at);
}

void clickTitle(EveryoneWindow& e, const QString& field)
{
    QHeaderView* titles = grid(e)->horizontalHeader();
    const int section = model(e)->columnOf(field);
    // The middle of the title, away from the edges where a press would start resizing the column.
    // A section at 100 that is 80 wide is clicked at 140.
    const QPoint at(titles->sectionViewportPosition(section) + titles->sectionSize(section) / 2,
                    titles->height() / 2);
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

// Qt Test runs the private slots in order and calls a slot once per row of its _data partner. Each
// test sets up a data folder of its own, so none depends on rows left by another.
class TestEveryone : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Fixes the format of dates and times, which would otherwise follow the machine's
        // settings.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Set before any test opens a database. With 300 ms, a read against a locked table gives
        // up quickly, which the refresh failure test needs.
        engine::Database::setDefaultBusyTimeoutMs(300);
    }
    // Runs after each test, failed ones included, so one test's log-on name does not leak into the
    // next.
    void cleanup() { platform::setLogonNameOverride(std::nullopt); }

    // -------------------------------------------------- opening and closing

    void openingTakesOverFromTheMainWindowAndGivesBack()
    {
        Session s;
        StatusWindow& w = s.w();
        QVERIFY(s.everyoneEntry()->isEnabled());
        whileEveryoneOpen(s, [&](EveryoneWindow& e) {
            QCOMPARE(e.windowTitle(), QStringLiteral("  Summary"));
            QCOMPARE(e.width(), 914);
            QVERIFY(e.isModal());
            QVERIFY(e.windowFlags() & Qt::WindowStaysOnTopHint);
            QVERIFY(!(e.windowFlags() & Qt::WindowMaximizeButtonHint));
            QVERIFY(platform::isWindowOpen(QStringLiteral("TfrmSummary")));
            // The main window lets go of its tables; the connection stays.
            QVERIFY(w.isMinimized());
            // The main window's idle timer rests while Everyone is open; the window's own Timer3
            // does the idle count.
            QVERIFY(!s.idleTimer()->isActive());
            QVERIFY(!s.dm().inOutTable.isActive());
            QVERIFY(!s.dm().choicesTable.isActive());
            QVERIFY(!s.dm().eventLogTable.isActive());
            QVERIFY(s.dm().mainConnection.isConnected());
            QVERIFY(timer(e, "Timer1")->isActive());
            // 20,000 ms is a refresh every 20 seconds.
            QCOMPARE(timer(e, "Timer1")->interval(), 20000);
            QVERIFY(timer(e, "Timer3")->isActive());
            // 4 x 60 x 60 x 1000 = 14,400,000 ms, the four idle hours after which the window
            // closes itself.
            QCOMPARE(timer(e, "Timer3")->interval(), 14400000);

            // Field and title are joined into one string, so the comparison covers the column
            // order, the field behind each column and its caption together.
            QStringList titles;
            for (const ui::GridColumn& c : model(e)->columns())
                titles << c.field + QLatin1Char('=') + c.title;
            QCOMPARE(titles, (QStringList{"EmpName=Name", "Situation=Status", "Back_At=Return Time",
                                          "Return_Date=Return Date",
                                          "Job_Site=Notes:  double click (below) to open",
                                          "AM_PM=Dept.", "Cell_Phone=Phone"}));
            // Name order, first row current.
            QCOMPARE(listed(e).first(), QStringLiteral("Anna Smith"));
            QCOMPARE(listed(e).last(), QStringLiteral("Gus Quote"));
            QCOMPARE(s.dm().everyoneTable.position(), 0);
            // Leaves through the window's own menu entry, so the checks after this block see an
            // ordinary return to the main window.
            entry(e, "Return1")->trigger();
        });
        QVERIFY(!w.isMinimized());
        QVERIFY(!platform::isWindowOpen(QStringLiteral("TfrmSummary")));
        QVERIFY(!s.dm().everyoneTable.isActive());
        // Reconnected and back on the user's own row.
        QVERIFY(s.dm().inOutTable.isActive());
        QCOMPARE(s.dm().inOutTable.asString(QStringLiteral("Logon")), QStringLiteral("ASMITH"));
        QVERIFY(s.inButton()->isChecked());
        QVERIFY(s.idleTimer()->isActive());
        // The whole round trip must pass without a message box.
        QVERIFY(s.script.texts().isEmpty());
    }

    void heightFollowsTheNumberOfPeople_data()
    {
        QTest::addColumn<int>("people");
        QTest::addColumn<bool>("screenHigh");
        // The two rows sit on either side of the limit: 22 people still get the fixed height of
        // 596, and one more makes the window as high as the screen allows.
        QTest::newRow("22 people") << 22 << false;
        QTest::newRow("23 people") << 23 << true;
    }

    void heightFollowsTheNumberOfPeople()
    {
        QFETCH(int, people);
        QFETCH(bool, screenHigh);
        setup::SetupOptions options;
        options.people = people; // Anna Smith (ASMITH) is the first
        // The empty list stops the session from replacing the generated people with the office
        // list, which would make the count 7.
        Session s(options, {});
        // On a screen 1080 high, 23 people give 1080 - 35 = 1045.
        const int expected =
            screenHigh ? QGuiApplication::primaryScreen()->geometry().height() - 35 : 596;
        whileEveryoneOpen(s, [&](EveryoneWindow& e) {
            // Checks the count first, so a wrong height cannot be blamed on missing rows.
            QCOMPARE(s.dm().everyoneTable.recordCount(), people);
            QCOMPARE(e.height(), expected);
        });
    }

    // ------------------------------------------------------ colours and views

    void colourAndViewsFollowTheStatusText_data()
    {
        QTest::addColumn<QVariant>("situation");
        QTest::addColumn<bool>("in");
        QTest::newRow("In") << QVariant("In") << true;
        QTest::newRow("IN") << QVariant("IN") << true;
        // The comparison is case-sensitive with two accepted spellings: "In" and "IN" are in,
        // while "in" is treated like any other status.
        QTest::newRow("in") << QVariant("in") << false;
        QTest::newRow("no status") << QVariant() << false;
        QTest::newRow("another title") << QVariant("Gone For The Day") << false;
    }

    void colourAndViewsFollowTheStatusText()
    {
        QFETCH(QVariant, situation);
        QFETCH(bool, in);
        Session s({}, {{"Anna Smith", "ASMITH", "In", "Sales", ""},
                       {"Probe Person", "PROBE", situation, "Sales", "A note"}});
        const QColor silver(192, 192, 192), aqua(0, 255, 255), teal(0, 128, 128),
            gray(128, 128, 128), yellow(255, 255, 0);
        const QString probe = QStringLiteral("Probe Person");
        whileEveryoneOpen(s, [&](EveryoneWindow& e) {
            // The first column and the notes column are both checked, because the colour belongs
            // to the row and not to one cell.
            for (const QString& field : {"EmpName", "Job_Site"}) {
                const ui::CellStyle style = styleOf(e, probe, field);
                QCOMPARE(style.background, in ? silver : aqua);
                QCOMPARE(style.lineColor, gray);
            }
            QCOMPARE(styleOf(e, probe, "Job_Site").foreground, QColor(Qt::black));
            QCOMPARE(styleOf(e, probe, "Job_Site").font.pointSize(), 8);

            // Anna is In in all the cases, so this view holds the probe person alone or, for "In"
            // and "IN", nobody. That is why the teal style is checked only when the probe is out.
            entry(e, "WhosNotIn1")->trigger();
            QCOMPARE(listed(e).contains(probe), !in);
            QVERIFY(!listed(e).contains(QStringLiteral("Anna Smith")));
            if (!in) {
                for (const QString& field : {"EmpName", "Job_Site"}) {
                    const ui::CellStyle style = styleOf(e, probe, field);
                    QCOMPARE(style.background, teal);
                    QCOMPARE(style.foreground, yellow);
                    QCOMPARE(style.lineColor, silver);
                    QVERIFY(style.font.bold());
                }
            }

            // Chosen straight after the "not in" view, to show that its teal and yellow do not
            // carry over.
            entry(e, "ShowOnlyWhosIn1")->trigger();
            QCOMPARE(listed(e).contains(probe), in);
            QVERIFY(listed(e).contains(QStringLiteral("Anna Smith")));
            QCOMPARE(styleOf(e, "Anna Smith", "EmpName").background, silver); // not teal

            entry(e, "ShowEveryone1")->trigger();
            QCOMPARE(listed(e).size(), 2);
            QVERIFY(!e.outColoursChosen()); // "Show  Everyone" leaves the flag as it was
            QCOMPARE(grid(e)->selectedField(), QStringLiteral("EmpName"));
            QVERIFY(timer(e, "Timer1")->isActive());
        });
    }

    // ------------------------------------------------------ department filter

    void departmentDoubleClickFilters_data()
    {
        QTest::addColumn<QString>("clickedOn");
        QTest::addColumn<QStringList>("expected");
        // "Sales" brings in the spellings "Sales", "SALES" and "sales". Dan's "SaLes" is none of
        // these, so he is left out.
        QTest::newRow("capitalised")
            << "Anna Smith" << QStringList{"Anna Smith", "Ben Upper", "Cara Lower"};
        // Starting from "SaLes", the text as written matches too, next to the upper, lower and
        // capitalised forms, so all four people are listed.
        QTest::newRow("capital inside the word")
            << "Dan Inner" << QStringList{"Anna Smith", "Ben Upper", "Cara Lower", "Dan Inner"};
        // The apostrophe must reach the filter as part of the value and not end a quoted text
        // early.
        QTest::newRow("quote in the department")
            << "Fay Quote" << QStringList{"Fay Quote", "Gus Quote"};
    }

    void departmentDoubleClickFilters()
    {
        QFETCH(QString, clickedOn);
        QFETCH(QStringList, expected);
        Session s;
        whileEveryoneOpen(s, [&](EveryoneWindow& e) {
            // The flag is already set in a freshly opened window, although the colours there are
            // the normal ones, so the flag alone does not turn rows teal.
            QVERIFY(e.outColoursChosen());
            doubleClickCell(e, clickedOn, "AM_PM");
            QCOMPARE(listed(e), expected);
            QVERIFY(!e.outColoursChosen()); // a department list keeps the normal colours
            QCOMPARE(styleOf(e, expected.first(), "EmpName").background, QColor(192, 192, 192));
            QCOMPARE(grid(e)->selectedField(), QStringLiteral("EmpName"));
            QVERIFY(timer(e, "Timer1")->isActive());

            // Double-clicking elsewhere changes nothing; in Dept. again, everybody.
            doubleClickCell(e, expected.last(), "Situation");
            QCOMPARE(listed(e), expected);
            // A double click in Dept. while a filter is on removes it, whichever row is hit.
            doubleClickCell(e, expected.last(), "AM_PM");
            QCOMPARE(listed(e).size(), kOffice.size());
            QVERIFY(s.script.texts().isEmpty());
        });
    }

    void departmentDoubleClickDuringAViewShowsEverybody()
    {
        Session s;
        whileEveryoneOpen(s, [&](EveryoneWindow& e) {
            entry(e, "ShowOnlyWhosIn1")->trigger();
            QCOMPARE(listed(e), (QStringList{"Anna Smith", "Ben Upper", "Dan Inner", "Fay Quote"}));
            // A view counts as a filter that is already on. The double click therefore clears it
            // and gives all 7 people, not the Sales people.
            doubleClickCell(e, "Ben Upper", "AM_PM");
            QCOMPARE(listed(e).size(), kOffice.size());
        });
    }

    void notesOpenToRead()
    {
        Session s;
        QString shown;
        bool readOnly = false;
        whileEveryoneOpen(s, [&](EveryoneWindow& e) {
            // The double click blocks while the notes dialog is open, so a second timer inside the
            // body has to read the dialog and dismiss it.
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (auto* memo = qobject_cast<ui::MemoDialog*>(QApplication::activeModalWidget())) {
                    poll.stop();
                    // Copied out because the dialog is gone by the time the values are compared.
                    // If no dialog opens, the text stays empty and the comparison fails.
                    shown = memo->text();
                    readOnly = memo->editor()->isReadOnly();
                    memo->reject();
                }
            });
            poll.start(10);
            doubleClickCell(e, "Cara Lower", "Job_Site");
        });
        QCOMPARE(shown, QStringLiteral("Back after the dentist, call my cell"));
        QVERIFY(readOnly);
    }

    // ----------------------------------------------------------------- order

    void orderKeptForTheNextOpening_data()
    {
        QTest::addColumn<bool>("filterOnAtClose");
        QTest::addColumn<QString>("nextFirst");
        // The department order survives closing when everybody is listed. If a department filter
        // is on at closing, the next opening is back in name order.
        QTest::newRow("closed showing everybody") << false << "Ben Upper"; // "SALES" first
        QTest::newRow("closed with a department filter") << true << "Anna Smith";
    }

    void orderKeptForTheNextOpening()
    {
        QFETCH(bool, filterOnAtClose);
        QFETCH(QString, nextFirst);
        Session s;
        QStringList byDept;
        whileEveryoneOpen(s, [&](EveryoneWindow& e) {
            clickTitle(e, "AM_PM");
            // Capitals sort before small letters, giving SALES, SHOP'S, SaLes, Sales, Service,
            // Shop's, sales. Ben therefore comes first and Cara, with "sales", last.
            byDept = listed(e);
            clickTitle(e, "Situation"); // the other titles do nothing
            QCOMPARE(listed(e), byDept);
            if (filterOnAtClose)
                doubleClickCell(e, "Anna Smith", "AM_PM");
        });
        // Department as written, then name.
        QCOMPARE(byDept, (QStringList{"Ben Upper", "Gus Quote", "Dan Inner", "Anna Smith",
                                      "Eve Service", "Fay Quote", "Cara Lower"}));
        // Opened again in the same session. All 7 people must be back in both cases: the order can
        // be kept, a filter is not.
        whileEveryoneOpen(s, [&](EveryoneWindow& e) {
            QCOMPARE(listed(e).size(), kOffice.size());
            QCOMPARE(listed(e).first(), nextFirst);
            clickTitle(e, "EmpName");
            QCOMPARE(listed(e).first(), QStringLiteral("Anna Smith"));
        });
    }

    // --------------------------------------------------------------- refresh

    void refreshShowsWhatAnotherProgramWrote()
    {
        Session s;
        whileEveryoneOpen(s, [&](EveryoneWindow& e) {
            // Starts in a view that hides Ben, whose status is "IN", so his later appearance shows
            // that the new status was read and the view applied again.
            entry(e, "WhosNotIn1")->trigger();
            QVERIFY(!listed(e).contains(QStringLiteral("Ben Upper")));
            QProcess other;
            // The helper works on the folder it is started in, so it must be pointed at this
            // session's data.
            other.setWorkingDirectory(s.folder.path());
            other.start(programPath(QStringLiteral("selfboard_helper")),
                        {"set", "BUPPER", "Situation", "Lunch", "Back_At", "1:30 PM"});
            QVERIFY(other.waitForFinished(10000));
            QCOMPARE(other.exitCode(), 0);
            // waitForFinished runs no event loop, so the window has had no chance to read again
            // and still lists the old rows.
            QVERIFY(!listed(e).contains(QStringLiteral("Ben Upper")));

            // Fires the 20-second refresh at once.
            fire(timer(e, "Timer1"));

            // The filter in force applies to the fresh rows.
            QVERIFY(listed(e).contains(QStringLiteral("Ben Upper")));
            const ui::TableModel& m = *model(e);
            QCOMPARE(m.displayText(rowOf(e, "Ben Upper"), m.columnOf("Back_At")),
                     QStringLiteral("1:30 PM"));
            QVERIFY(s.script.texts().isEmpty());
        });
    }

    void refreshFailureIsReportedAndTheNextTickTriesAgain()
    {
        Session s;
        whileEveryoneOpen(s, [&](EveryoneWindow& e) {
            QProcess locker;
            // A separate process holds the lock, and the test goes on only once the helper reports
            // ready; otherwise the refresh could slip in before the lock.
            QVERIFY(testsupport::startAndWaitReady(locker,
                                                   programPath(QStringLiteral("engine_helper")),
                                                   {"lock", "InOut"}, s.folder.path()));
            fire(timer(e, "Timer1"));
            locker.kill();
            // Waits until the process is really gone, and its lock with it, before anything else
            // uses the table.
            QVERIFY(locker.waitForFinished(5000));
            QCOMPARE(s.script.texts(),
                     QStringList{"An error occured in Timer 1 execution on the \"Everyone\" "
                                 "screen."});
            // A failed refresh must leave the timer running, or the window would show old rows
            // from then on.
            QVERIFY(timer(e, "Timer1")->isActive());
            QVERIFY(e.isVisible());

            QProcess other;
            other.setWorkingDirectory(s.folder.path());
            other.start(programPath(QStringLiteral("selfboard_helper")),
                        {"set", "ASMITH", "Back_At", "2:00 PM"});
            QVERIFY(other.waitForFinished(10000));
            fire(timer(e, "Timer1"));
            // Still the one message from the failed refresh: the second one succeeds silently.
            QCOMPARE(s.script.texts().size(), 1);
            const ui::TableModel& m = *model(e);
            QCOMPARE(m.displayText(rowOf(e, "Anna Smith"), m.columnOf("Back_At")),
                     QStringLiteral("2:00 PM"));
        });
    }

    // --------------------------------------------------- idle close, failures

    void idleTimerClosesAndTheMainWindowReconnects()
    {
        Session s;
        whileEveryoneOpen(s, [&](EveryoneWindow& e) {
            // A mouse release on the grid and a resize start the four hours again.
            timer(e, "Timer3")->stop();
            // The timer was stopped beforehand, so finding it active again can only come from this
            // click. The resize below is tested in the same way.
            QTest::mouseClick(grid(e)->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
            QVERIFY(timer(e, "Timer3")->isActive());
            timer(e, "Timer3")->stop();
            e.resize(e.width() - 10, e.height());
            QVERIFY(timer(e, "Timer3")->isActive());

            fire(timer(e, "Timer3"));

            QVERIFY(!e.isVisible());
            QVERIFY(!s.dm().everyoneTable.isActive());
            // The idle close drops the whole connection. The menu call has not returned yet, so
            // the main window has not reconnected at this point.
            QVERIFY(!s.dm().mainConnection.isConnected());
        });
        QVERIFY(!s.w().isMinimized());
        QVERIFY(s.dm().mainConnection.isConnected());
        QVERIFY(s.dm().inOutTable.isActive());
        QVERIFY(s.dm().choicesTable.isActive());
        QVERIFY(s.idleTimer()->isActive());
        // An idle close is an ordinary return to the main window, not the end of the program.
        QVERIFY(!s.dm().end.isRequested());
    }

    void missingNamesIndexEndsTheProgram()
    {
        Session s;
        // Removed after Selfboard has started, so the loss is first met when the Everyone window
        // opens its table.
        QVERIFY(s.folder.removeFile(core::Files::NamesIdx));
        // The body must not run. The helper accepts that here because the program's end has been
        // requested.
        whileEveryoneOpen(s, [](EveryoneWindow&) { QFAIL("the window must not show"); });
        const auto shown = s.script.shown();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(0).text,
                 QStringLiteral(
                     "The index file  \"Namesidx.ind\"  may be missing or has become corrupt!"));
        QVERIFY(shown.at(1).text.startsWith(
            QStringLiteral("If error persists please have your computer person download our "
                           "unique repair / update file \rby visiting:\r\r ")));
        // For the last of the three boxes only the kind is checked, not its text.
        QCOMPARE(shown.at(2).kind, Kind::Error);
        QVERIFY(s.dm().end.isRequested());
        QVERIFY(!s.w().isVisible());
        QVERIFY(!platform::isWindowOpen(QStringLiteral("TfrmSummary")));
        // Ending on this error must still release all the tables.
        QCOMPARE(presenceFiles(s.folder), QStringList());
    }

    // ------------------------------------------------- other programs, session

    void deskboardAndASecondSelfboardRefuseWhileOpen()
    {
        Session s;
        whileEveryoneOpen(s, [&](EveryoneWindow&) {
            {
                // Each refusal gets a block with its own script, so the boxes of one program are
                // not counted with those of the other.
                ui::MessageBoxScript script;
                deskboard::Program desk;
                QVERIFY(!desk.start());
                QCOMPARE(script.texts(), deskboard::Program::summaryOpenMessages());
                // The refusal comes before a data module exists, so the refused program has opened
                // no tables through one.
                QVERIFY(!desk.dataModule());
            }
            {
                ui::MessageBoxScript script;
                Program second({});
                QVERIFY(!second.start());
                QCOMPARE(script.texts().size(), 2);
                QCOMPARE(script.texts().first(),
                         QStringLiteral("Your Whereboard program may already be running!\r\r"
                                        "Please check your task bar at the bottom of the screen."));
                QVERIFY(!second.dataModule());
            }
            // Handles events still waiting in the queue, so a late request to bring the main
            // window forward would take effect before the check.
            QCoreApplication::processEvents();
            // Beside an Everyone window nothing of Selfboard is brought forward.
            QVERIFY(s.w().isMinimized());
        });
    }

    void sessionEndWhileOpenEndsSelfboard()
    {
        Session s;
        whileEveryoneOpen(s, [&](EveryoneWindow& e) {
            // Opened on purpose, so that the end of the session has one more table to close than
            // the window itself uses.
            s.dm().preCheckTable.open();
            child<platform::SessionEndWatcher>(&e, QStringLiteral("sessionEndWatcher"))
                ->simulateForTests();
            // Checked while the body is still running: the window has to be hidden and its timers
            // stopped before the menu call returns.
            QVERIFY(!e.isVisible());
            QVERIFY(!e.isRunning());
            QVERIFY(!timer(e, "Timer1")->isActive());
        });
        // The main window must learn that the session ended and stay closed, instead of
        // reconnecting as it does after an ordinary return.
        QVERIFY(s.session().endedDuringEveryone());
        QVERIFY(!s.w().isVisible());
        QVERIFY(!s.dm().mainConnection.isConnected());
        QVERIFY(!s.dm().inOutTable.isActive());
        QVERIFY(!s.dm().preCheckTable.isActive());
        QVERIFY(!s.idleTimer()->isActive());
        QCOMPARE(presenceFiles(s.folder), QStringList());
        QVERIFY(!platform::isWindowOpen(QStringLiteral("TfrmMainMenu")));
        QVERIFY(s.script.texts().isEmpty());
    }

    void realSelfboardEndsWithTheSessionWhileEveryoneIsOpen()
    {
        // Declared before the people are written, since setPeople opens whatever folder is
        // current.
        DataFolderFixture folder;
        setPeople(kOffice);
        // The child announces its windows under this log-on name.
        platform::setLogonNameOverride(QStringLiteral("asmith"));
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The override above works in this process alone, so the child receives the same name
        // through its environment.
        env.insert(QStringLiteral("WHEREBOARD_LOGON_NAME"), QStringLiteral("asmith"));
        program.setProcessEnvironment(env);
        QVERIFY(testsupport::startAndWaitReady(
            program, programPath(QStringLiteral("everyone_helper")), {}, folder.path(), 20000));
        QVERIFY(platform::isWindowOpen(QStringLiteral("TfrmSummary")));
        // The child must be holding InOut now; otherwise the empty presence list at the end would
        // prove nothing. How this is seen depends on whether the folder is on a server.
        QVERIFY(folder.onServer() ? folder.isHeld(core::TableName::InOut)
                                  : platform::PresenceLock::isHeldByAnyone(
                                        folder.filePath(QStringLiteral("InOut.net"))));
        {
            ui::MessageBoxScript script; // Deskboard refuses beside it
            deskboard::Program desk;
            QVERIFY(!desk.start());
            QCOMPARE(script.texts(), deskboard::Program::summaryOpenMessages());
        }

        // terminate asks the process to quit and leaves it time to clean up, unlike kill. The exit
        // status and code below show that it ended by itself.
        program.terminate(); // the end of the session
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(presenceFiles(folder), QStringList());
        QVERIFY(!platform::isWindowOpen(QStringLiteral("TfrmSummary")));
        QVERIFY(!platform::isWindowOpen(QStringLiteral("TfrmMainMenu")));
    }
};

// Written out instead of using QTEST_MAIN, which would create a plain QApplication and not the
// ui::Application built here.
int main(int argc, char** argv)
{
    ui::Application app(argc, argv);
    TestEveryone test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_everyone.moc"
