/*
 * Runs the program against a data folder prepared for the test, operates its window as a user
 * would, and checks three things: the window, the message boxes and the stored rows. A Session
 * owns the folder, the program and the script of message-box answers, so answers must be queued
 * before the step that brings up the box. Timers are fired by hand rather than waited for, and the
 * clock stands still at a fixed Friday so that expected dates are constant. Stored rows are read
 * through separate connections, which shows what was really saved and not what the window
 * believes. Lock and concurrency tests use real second processes, and the last test launches the
 * real executable.
 */
#include "SelfboardSession.h"

#include <selfboard/CommandRadioButton.h>
#include <selfboard/DataModule.h>
#include <selfboard/Program.h>
#include <selfboard/QuickStartGuide.h>
#include <selfboard/ReturnTimeButtons.h>
#include <selfboard/StatusWindow.h>
#include <support/TableRows.h>
#include <ui/DatePicker.h>
#include <ui/MemoDialog.h>

#include <core/Clock.h>
#include <core/Schema.h>
#include <engine/Database.h>
#include <engine/Table.h>
#include <platform/LogonName.h>
#include <platform/PresenceLock.h>
#include <platform/ProgramFile.h>
#include <platform/ScreenDpi.h>
#include <platform/WindowRegistry.h>
#include <setup/DataFolderSetup.h>
#include <support/DataFolderFixture.h>
#include <support/KeyboardTyping.h>
#include <ui/MessageBox.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QtTest>

#include <functional>

using selfboard::CommandRadioButton;
using selfboard::Program;
using selfboard::StatusWindow;
using selfboardtest::fire;
using selfboardtest::Session;
using selfboardtest::threePeople;
using testsupport::DataFolderFixture;
using testsupport::programPath;
using Kind = ui::MessageBox::Kind;

namespace {

// A Friday afternoon: "Gone For The Day" comes back on Monday.
const QDateTime kFriday4pm(QDate(2026, 12, 11), QTime(16, 0));
// Three days after kFriday4pm. It is the Return_Date expected after a Friday "Gone For The Day",
// so the two constants have to be moved together.
const QDate kMonday(2026, 12, 14);

// Compared as a whole string, dots and double spaces included, so a change in the program's
// wording has to be repeated here.
const QString kBusy =
    QStringLiteral("Database is busy .....  please try again  .... if error persists have "
                   "Receptionist click \"Fix My Program\" !");

// The tables that presenceFiles() asks about. Tests that expect nothing to be held compare with an
// empty list, so a table left out here would not be noticed if it stayed open.
const QStringList kTables = {QStringLiteral("InOut"), QStringLiteral("EventLog"),
                             QStringLiteral("Choices"), QStringLiteral("BackAt"),
                             QStringLiteral("PreCheck")};

// QLocale() without arguments is the default locale, which initTestCase() sets to US English. The
// expected text therefore has the same form on any machine, for example 12/14/26 for kMonday.
QString shortDate(const QDate& d)
{
    return QLocale().toString(d, QLocale::ShortFormat);
}

// The name is inserted exactly as given, so callers pass it in upper case, the form in which the
// program reports it. An empty name leaves just the blanks between the quotation marks.
QString cannotFind(const QString& logon)
{
    return QStringLiteral("Cannot find this individual's name yet !\r\rPlease make sure  \" ") +
           logon + QStringLiteral(" \"  has been added to the receptionist's program !");
}

// Reads and writes the folder through a connection of its own, closed again
// at once, so the program under test sees what another user would.
QVariantMap personRow(const QString& logon)
{
    // The connection lives until the function returns, so it holds nothing open while the test
    // goes on. An unknown log-on name gives an empty map, in which value() yields an invalid
    // variant that reads as an empty string.
    engine::Database db;
    engine::Table t(db, QStringLiteral("InOut"), core::Files::NamesIdx);
    t.open();
    QVariantMap row;
    if (t.locate(QStringLiteral("Logon"), logon))
        for (const auto& f : t.fields())
            row.insert(f.name, t.value(f.name));
    return row;
}

// Used in two ways: before start() it prepares the row the program will find, and after start() it
// plays another user changing the row behind the program's back.
void setPersonField(const QString& logon, const QString& field, const QVariant& value)
{
    engine::Database db;
    engine::Table t(db, QStringLiteral("InOut"), core::Files::NamesIdx);
    t.open();
    // QVERIFY returns from this helper alone. If the row is missing the test is marked as failed,
    // but the caller's next lines still run.
    QVERIFY(t.locate(QStringLiteral("Logon"), logon));
    t.edit();
    t.setValue(field, value);
    t.post();
}

// Tests index this list in the order in which the rows were written: last() stands for the newest
// entry, and at(1) for the second one.
QList<QVariantMap> historyRows()
{
    return testsupport::tableRows(QStringLiteral("EventLog"));
}

// Gives the names of the tables that somebody currently holds open, in the order of kTables. An
// empty list is how the tests recognise that the program has let go of the folder.
QStringList presenceFiles(const DataFolderFixture& folder)
{
    QStringList present;
    for (const QString& table : kTables)
        if (folder.isHeld(table))
            present << table;
    return present;
}

// A left click on the button's indicator, where a click always lands.
void click(QAbstractButton* button)
{
    // The x position is a fixed 7 pixels from the left edge, while y is half the height, so the
    // point stays on the indicator for wide captions as well as narrow ones.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(7, button->height() / 2));
}

// Opens the picker's calendar with a click on its drop-down button and
// clicks the day of the month shown; false when the calendar did not open.
bool pickDay(ui::DatePicker* picker, int day)
{
    // A picker with a calendar is drawn as an editable combo box.
    QStyleOptionComboBox option;
    // initFrom() copies the picker's size and state into the option. Without it the style would
    // compute the arrow's rectangle for an empty widget and the click would miss.
    option.initFrom(picker);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect button = picker->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxArrow, picker);
    QTest::mouseClick(picker, Qt::LeftButton, {}, button.center());
    QCalendarWidget* calendar = picker->calendarWidget();
    // The calendar is a popup with a window of its own, which has to be on screen before its cells
    // have positions that can be clicked.
    if (!QTest::qWaitForWindowExposed(calendar->window()))
        return false;
    // QCalendarWidget does not publish its day grid, so the view is found by its type among the
    // children.
    auto* view = calendar->findChild<QTableView*>();
    if (!view)
        return false;
    // Days 15 and 16 show once in every month's grid.
    for (int row = 0; row < view->model()->rowCount(); ++row)
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            const QModelIndex cell = view->model()->index(row, column);
            // The first matching cell is taken. The grid also holds days of the neighbouring
            // months, so a day such as 30 could be found in the row above the first of the month;
            // callers keep to the middle of the month.
            if (cell.data().toString() == QString::number(day)) {
                // visualRect() is in viewport coordinates, and an item view receives its mouse
                // events through the viewport, so the click goes there and not to the view itself.
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                                  view->visualRect(cell).center());
                // A click that leaves the calendar open counts as a failure, since choosing a day
                // is expected to close the popup.
                return !calendar->window()->isVisible();
            }
        }
    return false;
}

// Acts on the memo dialog as soon as it is open; gives up loudly rather than
// leave a test waiting on a dialog nobody answers.
void whenMemoDialogOpens(std::function<void(ui::MemoDialog&)> act)
{
    // Has to be called before the click that opens the dialog. That click does not return until
    // the dialog is answered, so the timer set up here does its work from within the dialog's own
    // event loop.
    auto* poll = new QTimer;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(poll, &QTimer::timeout, [poll, started, act] {
        // Another modal widget, or none, makes the cast give null; polling then continues until
        // the dialog appears or the time limit is reached.
        if (auto* dialog = qobject_cast<ui::MemoDialog*>(QApplication::activeModalWidget())) {
            // Stopped before act() runs, because act() may take a while and process events, as
            // when it waits for a helper process; a further tick would then act on the same dialog
            // twice.
            poll->stop();
            // Deferred deletion is needed here: the timer is in the middle of emitting timeout,
            // and deleting it at once would destroy this lambda, and the act it holds, while it is
            // running.
            poll->deleteLater();
            act(*dialog);
            return;
        }
        // After ten seconds the whole test process is aborted. A failed QVERIFY would merely
        // return from the lambda and leave the test stuck in whatever loop is waiting for the
        // dialog.
        if (started->elapsed() > 10000)
            qFatal("the memo dialog did not open");
    });
    poll->start(10);
}

// The text is captured by value because the lambda runs later, when the dialog opens, and by then
// a temporary passed by the caller is gone.
void answerMemo(const QString& text)
{
    whenMemoDialogOpens([text](ui::MemoDialog& d) {
        d.editor()->setPlainText(text);
        d.accept();
    });
}

// Rejects the dialog without touching the editor, which lets a test show that a cancelled message
// leaves the row as it was.
void cancelMemo()
{
    whenMemoDialogOpens([](ui::MemoDialog& d) { d.reject(); });
}

} // namespace

// Qt Test runs the private slots as test functions. A slot named like a test with "_data" added
// supplies its rows, and init() and cleanup() run around each row, so no state should be carried
// from one row to the next.
class TestSelfboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Set once for the whole process, before any window exists, so that the dates the program
        // displays and those from shortDate() are formatted alike.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // A save that meets another process's lock fails quickly.
        engine::Database::setDefaultBusyTimeoutMs(300);
    }
    // The clock is fixed before the test body creates its Session, so the program already starts
    // on the Friday that the expected dates assume.
    void init() { core::Clock::setFixed(kFriday4pm); }
    // Runs after a failed test as well. Without it an override, such as the screen resolution set
    // by windowSizeFollowsDpi(), would leak into the tests that follow.
    void cleanup()
    {
        core::Clock::reset();
        platform::setLogonNameOverride(std::nullopt);
        platform::setScreenDpiOverride(std::nullopt);
    }

    // ------------------------------------------------------ finding the user

    void findTheUser_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("logon");
        QTest::addColumn<QString>("answer");       // "" no input box, "<cancel>", or the typed text
        QTest::addColumn<QString>("expectedName"); // "" the program ends
        QTest::newRow("lower-case log-on name") << QStringList() << "asmith"
                                                << ""
                                                << "Anna Smith";
        QTest::newRow("mixed-case log-on name") << QStringList() << "aSmItH"
                                                << ""
                                                << "Anna Smith";
        // Argument and log-on name belong to different people here, so the resulting name tells
        // which of the two was used: Ben Larsen means the argument.
        QTest::newRow("known argument wins") << QStringList{"blarsen"} << "asmith"
                                             << ""
                                             << "Ben Larsen";
        QTest::newRow("unknown argument ignored") << QStringList{"nobody"} << "asmith"
                                                  << ""
                                                  << "Anna Smith";
        QTest::newRow("input box finds the typed name") << QStringList() << "jdoe"
                                                        << "cobrien"
                                                        << "Carla O'Brien";
        QTest::newRow("input box cancelled") << QStringList() << "jdoe"
                                             << "<cancel>"
                                             << "";
        QTest::newRow("input box answer unknown") << QStringList() << "jdoe"
                                                  << "someone"
                                                  << "";
        // Both sources fail, yet the user is asked once and not twice: the test expects two boxes
        // in total, the input box and the final refusal.
        QTest::newRow("unknown argument and log-on") << QStringList{"nobody"} << "jdoe"
                                                     << "<cancel>"
                                                     << "";
    }

    // An answer in the row means that the input box must appear, an empty one that it must not. An
    // empty expectedName means that start() has to return false without creating a main window.
    void findTheUser()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, logon);
        QFETCH(QString, answer);
        QFETCH(QString, expectedName);
        Session s(logon, args);
        if (answer == QLatin1String("<cancel>"))
            s.script.expectInputCancel();
        else if (!answer.isEmpty())
            s.script.expectInput(answer);

        const bool started = s.program.start();

        // Fails when a queued answer was left over, that is, when the input box the row calls for
        // did not come up.
        QVERIFY(s.script.allAnswersUsed());
        const auto shown = s.script.shown();
        if (!answer.isEmpty()) {
            QCOMPARE(shown.first().kind, Kind::Input);
            QCOMPARE(shown.first().caption, QStringLiteral("Network UserName Not Recognized !"));
            QCOMPARE(shown.first().text,
                     QStringLiteral("Please enter your login UserName.   Click OK if correct:"));
            // The box offers the log-on name in upper case: "jdoe" is proposed as "JDOE".
            QCOMPARE(shown.first().defaultValue, logon.toUpper());
        }
        if (expectedName.isEmpty()) {
            QVERIFY(!started);
            QVERIFY(!s.program.mainWindow()); // never shown
            // The refusal names the log-on name and not what was typed. In the row "input box
            // answer unknown" the user types "someone", and the message still speaks of "JDOE".
            QCOMPARE(shown.last().text, cannotFind(logon.toUpper()));
            QCOMPARE(shown.size(), 2);
            return;
        }
        QVERIFY(started);
        // A user found by argument or log-on name sees no box at all; one found through the input
        // box has seen just that box.
        QCOMPARE(shown.size(), answer.isEmpty() ? 0 : 1);
        QVERIFY(s.w().isVisible());
        QCOMPARE(s.nameLabel()->text(), expectedName);
        QVERIFY(s.session().userFound());
    }

    // The Session is built with braces because with parentheses the line would be parsed as the
    // declaration of a function taking a function, not as an object.
    void emptyLogonNameFindsNobody()
    {
        // A row added without a log-on name must not become the row of a
        // user whose name the system could not read.
        Session s{QString()};
        {
            // The inner block closes this connection before start(). Only EmpName is set, so the
            // new row has no log-on name and would be the one to match an empty search.
            engine::Database db;
            engine::Table t(db, QStringLiteral("InOut"), core::Files::NamesIdx);
            t.open();
            t.append();
            t.setValue(QStringLiteral("EmpName"), QStringLiteral("Aaron Nameless"));
            t.post();
        }
        s.script.expectInputCancel();
        QVERIFY(!s.program.start());
        QCOMPARE(s.script.texts().last(), cannotFind(QString()));
    }

    // ------------------------------------------------------------- start-up

    void fileChecks_data()
    {
        // "add" is a file to create and "remove" one to delete, with "" for neither.
        // "expectedStarts" holds the beginning of each message box, in the order in which the
        // boxes appear.
        QTest::addColumn<QString>("add");
        QTest::addColumn<QString>("remove");
        QTest::addColumn<QStringList>("expectedStarts");
        const QString repair =
            QStringLiteral("It appears a repair / update procedure is currently running.");
        const QString access =
            QStringLiteral("The \"regular employee\" program is apparently not able");
        const QString shortcut =
            QStringLiteral("1. Either the user does not have FULL network permissions");
        const QString taskManager =
            QStringLiteral("Click OK to clear this message, then press CTRL + ALT + DEL");
        const QString present = QStringLiteral("Make sure the  Selfboard.exe  file is present");
        const QString dontSend =
            QStringLiteral("If the Microsoft  \"Report this error\"  box appears");
        QTest::newRow("InOut1.dat present") << "InOut1.dat"
                                            << "" << QStringList{repair};
        QTest::newRow("EventLog1.dat present") << "EventLog1.dat"
                                               << "" << QStringList{repair};
        // Both faults are present at once and just the repair message is expected, which fixes the
        // order of the checks: during a repair a missing table is normal and must not be reported.
        QTest::newRow("repair marker comes before a missing table")
            << "InOut1.dat"
            << "InOut.dat" << QStringList{repair};
        QTest::newRow("program file missing")
            << "" << platform::programFileName("Selfboard")
            << QStringList{access, shortcut, taskManager, present, dontSend};
        // The same series as for a missing program file but without the line about that file, so
        // four boxes instead of five.
        QTest::newRow("names index missing")
            << ""
            << "Namesidx.ind" << QStringList{access, shortcut, taskManager, dontSend};
        QTest::newRow("EventLog.dat missing")
            << ""
            << "EventLog.dat"
            << QStringList{
                   "In the \"individual user\" program, the file \"EventLog.dat\" is missing"};
        QTest::newRow("InOut.dat missing")
            << ""
            << "InOut.dat"
            << QStringList{"In the \"individual user\" program, the file \"InOut.dat\" is missing"};
    }

    // Every row describes a folder in which start() has to give up, before a table is opened and
    // with nothing held afterwards.
    void fileChecks()
    {
        QFETCH(QString, add);
        QFETCH(QString, remove);
        QFETCH(QStringList, expectedStarts);
        Session s(QStringLiteral("asmith"));
        if (!add.isEmpty()) {
            // The marker is created empty: its presence is what counts, not its content.
            QFile marker(s.folder.filePath(add));
            QVERIFY(marker.open(QIODevice::WriteOnly));
        }
        if (!remove.isEmpty())
            QVERIFY(s.folder.removeFile(remove));

        QVERIFY(!s.program.start());

        QVERIFY2(!s.program.dataModule(), "no table is opened after a failed check");
        const QStringList texts = s.script.texts();
        // Checking the sizes first keeps expectedStarts.at(i) in the loop below within range if
        // the program showed more boxes than expected.
        QCOMPARE(texts.size(), expectedStarts.size());
        for (int i = 0; i < texts.size(); ++i)
            QVERIFY2(texts.at(i).startsWith(expectedStarts.at(i)), qPrintable(texts.at(i)));
        for (const auto& shown : s.script.shown())
            QCOMPARE(shown.kind, Kind::Information);
        QVERIFY(presenceFiles(s.folder).isEmpty());
    }

    // The table file is there but cannot be read, so the file checks pass and the failure comes
    // later, when the table is opened. That gives other messages than a missing InOut.dat, and
    // still no window and nothing left held.
    void unreadableInOutEndsAtOpenTables()
    {
        Session s(QStringLiteral("asmith"));
        QVERIFY(s.folder.damageTable(core::TableName::InOut));
        QVERIFY(!s.program.start());
        QVERIFY(!s.program.mainWindow());
        const QStringList texts = s.script.texts();
        QCOMPARE(texts.size(), 2);
        QVERIFY(texts.at(0).startsWith(QStringLiteral(
            "An error occurred in the  \"regular employee\"  program opening the main  "
            "\"InOut.dat\"  table\r\r")));
        QVERIFY(texts.at(1).startsWith(
            QStringLiteral("If error persists please have your computer person "
                           "download our unique repair / update file \rby "
                           "visiting:\r\r ")));
        QVERIFY(presenceFiles(s.folder).isEmpty());
    }

    void singleInstance_data()
    {
        QTest::addColumn<bool>("mainMenuOpen");
        QTest::addColumn<bool>("summaryOpen");
        QTest::addColumn<bool>("broughtForward");
        // Only in this row is a running window asked to come forward. With a summary window open,
        // alone or beside the main menu, the new program shows its messages and raises nothing.
        QTest::newRow("another Selfboard") << true << false << true;
        QTest::newRow("Deskboard or Everyone window") << false << true << false;
        QTest::newRow("both") << true << true << false;
    }

    void singleInstance()
    {
        QFETCH(bool, mainMenuOpen);
        QFETCH(bool, summaryOpen);
        QFETCH(bool, broughtForward);
        Session s(QStringLiteral("asmith"));
        // Both announcements are constructed in every row, but a window counts as open only after
        // announce(), which the columns control.
        platform::WindowAnnouncement mainMenu(QStringLiteral("TfrmMainMenu"));
        platform::WindowAnnouncement summary(QStringLiteral("TfrmSummary"));
        int raised = 0;
        // The lambda writes to a local variable by reference. That holds because mainMenu is a
        // local too, so the connection ends with it when the test returns.
        connect(&mainMenu, &platform::WindowAnnouncement::raiseRequested, this, [&] { ++raised; });
        if (mainMenuOpen)
            QVERIFY(mainMenu.announce());
        if (summaryOpen)
            QVERIFY(summary.announce());

        QVERIFY(!s.program.start());
        // Gives a raise request that is still waiting in the event queue the chance to arrive;
        // without this the counter could be read too early.
        QCoreApplication::processEvents();

        QVERIFY(!s.program.dataModule());
        const QStringList texts = s.script.texts();
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts.at(0),
                 QStringLiteral("Your Whereboard program may already be running!\r\rPlease "
                                "check your task bar at the bottom of the screen."));
        QVERIFY(texts.at(1).startsWith(QStringLiteral("IF  the program does not appear")));
        QCOMPARE(raised, broughtForward ? 1 : 0);
    }

    // The two sizes are listed outright because they are not one size scaled: 618 by 596 enlarged
    // by 120/96 would be about 773 by 745, whereas 700 by 689 is expected.
    void windowSizeFollowsDpi_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QSize>("size");
        QTest::newRow("96 dpi") << 96 << QSize(618, 596);
        QTest::newRow("120 dpi") << 120 << QSize(700, 689);
    }

    void windowSizeFollowsDpi()
    {
        QFETCH(int, dpi);
        QFETCH(QSize, size);
        // Set before the Session so that the window is laid out for this resolution from the
        // start.
        platform::setScreenDpiOverride(dpi);
        Session s(QStringLiteral("asmith"));
        QVERIFY(s.program.start());
        QCOMPARE(s.w().size(), size);
        // Equal minimum and maximum sizes are what keeps the user from resizing the window.
        QCOMPARE(s.w().minimumSize(), size);
        QCOMPARE(s.w().maximumSize(), size);
    }

    void menuAndEventTitles_data()
    {
        QTest::addColumn<int>("rowsKept");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("caption");
        QTest::newRow("installed choices")
            << 12 << "" << setup::installedEventTitles() << " Whereboard";
        // With fewer choices than buttons, the last title is expected on the remaining ones. For
        // stored titles A, B and C the twelve buttons read A, B, C and then C nine more times.
        QStringList three = setup::installedEventTitles().mid(0, 3);
        while (three.size() < 12)
            three << three.last();
        QTest::newRow("three rows and a company")
            << 3 << "Acme Widgets" << three << "   Acme Widgets";
    }

    // Changes the Choices table before start(), since the titles and the company name are read
    // while the program starts.
    void menuAndEventTitles()
    {
        QFETCH(int, rowsKept);
        QFETCH(QString, company);
        QFETCH(QStringList, titles);
        QFETCH(QString, caption);
        Session s(QStringLiteral("asmith"));
        {
            engine::Database db;
            engine::Table choices(db, QStringLiteral("Choices"));
            choices.open();
            // The table stands on its first record after open(), and that is where the company
            // name goes; the deletions below start from the other end and so leave it alone.
            choices.edit();
            choices.setValue(QStringLiteral("CompanyName"), company);
            choices.post();
            choices.last();
            // With rowsKept at 12 the installed titles are meant to stay complete; with 3 the loop
            // deletes until three records remain.
            while (choices.recordCount() > rowsKept)
                choices.remove();
        }
        QVERIFY(s.program.start());
        QCOMPARE(s.w().windowTitle(), caption);
        QStringList shown;
        for (CommandRadioButton* b : s.events())
            shown << b->text();
        QCOMPARE(shown, titles);
        QStringList menu;
        for (QAction* a :
             {s.exitEntry(), s.everyoneEntry(), s.preCheckOutEntry(), s.instructionsEntry()})
            menu << a->text();
        // The leading blanks and the ampersands that mark the shortcut letters are part of the
        // compared text.
        QCOMPARE(menu,
                 (QStringList{"E&xit", "     E&veryone", "  Pre-Check Out", "   Instructions"}));
        QVERIFY(s.everyoneEntry()->isEnabled());
        QVERIFY(s.preCheckOutEntry()->isEnabled());
    }

    void syncRadioButtons_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("checked"); // objectName, "" none
        QTest::addColumn<bool>("outAppearance");
        QTest::newRow("in") << "In"
                            << "rbIN" << false;
        QTest::newRow("out on an event") << "Lunch"
                                         << "rbLUNCH" << true;
        // No button carries this title, so none may be checked, and yet the person is not in: the
        // return fields have to be enabled all the same.
        QTest::newRow("status no event has") << "Sailing"
                                             << "" << true;
    }

    // The row is prepared before start(), so this checks how the window first shows a stored
    // status, without any command having been given.
    void syncRadioButtons()
    {
        QFETCH(QString, situation);
        QFETCH(QString, checked);
        QFETCH(bool, outAppearance);
        Session s(QStringLiteral("asmith"));
        setPersonField(QStringLiteral("ASMITH"), QStringLiteral("Situation"), situation);
        // Stored in the "In" row too, which shows that the date label is hidden because of the
        // status and not for want of a date.
        setPersonField(QStringLiteral("ASMITH"), QStringLiteral("Return_Date"),
                       QDate(2026, 12, 24));
        QVERIFY(s.program.start());
        // Keeps the last checked button's name and stays empty when none is checked, which is the
        // case a row marks with "".
        QString found;
        for (CommandRadioButton* b : s.events())
            if (b->isChecked())
                found = b->objectName();
        QCOMPARE(found, checked);
        QCOMPARE(s.returnTimeBox()->isEnabled(), outAppearance);
        QCOMPARE(s.returnTimeGroup()->isEnabled(), outAppearance);
        QCOMPARE(s.returnDatePicker()->isEnabled(), outAppearance);
        QCOMPARE(s.returnDateLabel()->isVisible(), outAppearance);
        if (outAppearance)
            QCOMPARE(s.returnDateLabel()->text(), shortDate(QDate(2026, 12, 24)));
    }

    // ------------------------------------------------ idle disconnect, reconnect

    void idleDisconnectClosesEverythingAndKeepsShowing()
    {
        Session s(QStringLiteral("blarsen"));
        QVERIFY(s.program.start());
        QVERIFY(s.idleTimer()->isActive());
        // 45000 milliseconds, so the tables are let go after 45 seconds without a command. The
        // timer is single-shot and is started anew by the next command.
        QCOMPARE(s.idleTimer()->interval(), 45000);
        QVERIFY(s.idleTimer()->isSingleShot());
        // Read before the disconnect, to be compared afterwards with what the window goes on
        // showing from memory.
        const QVariantMap row = personRow(QStringLiteral("BLARSEN"));
        // Proves that something is held while connected; otherwise the empty list expected after
        // the timer would say nothing.
        QVERIFY(!presenceFiles(s.folder).isEmpty());

        fire(s.idleTimer());

        QVERIFY(!s.idleTimer()->isActive());
        QVERIFY(!s.dm().mainConnection.isConnected());
        QCOMPARE(presenceFiles(s.folder), QStringList());
        QCOMPARE(s.returnTimeBox()->text(), row.value("Back_At").toString());
        QCOMPARE(s.messageField()->text(), row.value("Job_Site").toString());
        QCOMPARE(s.returnDateLabel()->text(), shortDate(row.value("Return_Date").toDate()));

        // The next command reconnects, finds the row again and works.
        click(s.timeButtons()->button(QStringLiteral(" 1:30")));
        QCOMPARE(personRow(QStringLiteral("BLARSEN")).value("Back_At").toString(),
                 QStringLiteral("1:30 PM"));
        QVERIFY(s.dm().inOutTable.isActive());
        QVERIFY(s.idleTimer()->isActive());
        QVERIFY(s.script.texts().isEmpty());
    }

    void eventRenamedWhileIdleShowsAtReconnect()
    {
        Session s(QStringLiteral("blarsen"));
        QVERIFY(s.program.start());
        fire(s.idleTimer());
        {
            engine::Database db;
            engine::Table t(db, QStringLiteral("Choices"));
            t.open();
            // first() and four calls of next() lead to the fifth record, which belongs to the
            // button at index 4 because the list counts from zero.
            t.first();
            for (int k = 1; k < 5; ++k)
                t.next();
            t.edit();
            t.setValue(QStringLiteral("EventName"), QStringLiteral("Training"));
            t.post();
        }
        // While disconnected the window still has the old title. The new one is read as part of
        // the reconnect that the next click brings about.
        QVERIFY(s.events()[4]->text() != QLatin1String("Training"));

        click(s.timeButtons()->button(QStringLiteral(" 1:30")));

        QCOMPARE(s.events()[4]->text(), QStringLiteral("Training"));
        QVERIFY(s.script.texts().isEmpty());
    }

    // The row the user worked with is gone at reconnect, so the user is looked up afresh and, when
    // that fails, the program ends. The clicked "Vacation" must then be dropped.
    void rowDeletedWhileIdleBringsInputBoxAndWritesNothing()
    {
        Session s(QStringLiteral("asmith"));
        QVERIFY(s.program.start());
        fire(s.idleTimer());
        {
            engine::Database db;
            engine::Table t(db, QStringLiteral("InOut"), core::Files::NamesIdx);
            t.open();
            QVERIFY(t.locate(QStringLiteral("Logon"), QStringLiteral("ASMITH")));
            t.remove();
        }
        s.script.expectInputCancel();

        click(s.event(QStringLiteral("Vacation")));

        QCOMPARE(s.script.shown().first().kind, Kind::Input);
        QCOMPARE(s.script.texts().last(), cannotFind(QStringLiteral("ASMITH")));
        QVERIFY(s.dm().end.isRequested());
        QVERIFY(!s.w().isVisible());
        QVERIFY(historyRows().isEmpty());
        // The other people's rows are checked because a command carried out after a failed search
        // could otherwise land on whichever record the table happened to stand on.
        for (const QString& logon : {"BLARSEN", "COBRIEN"})
            QVERIFY(personRow(logon).value("Situation").toString() != QLatin1String("Vacation"));
    }

    void reconnectFailureEndsWithoutTheCommand()
    {
        Session s(QStringLiteral("asmith"));
        QVERIFY(s.program.start());
        fire(s.idleTimer());
        // Removed after the idle disconnect, so start() succeeds and it is the reconnect that
        // meets the missing index.
        QVERIFY(s.folder.removeFile(core::Files::LogonIdx));

        click(s.event(QStringLiteral("Lunch")));

        QCOMPARE(
            s.script.texts(),
            QStringList{"Error in the \"Reconnect\" procedure ... \r\rTo prevent corruption to "
                        "the index files be sure to CLOSE your program after changing your "
                        "status, checking the \"Everyone\" screen, or creating a pre-check out!"});
        QVERIFY(s.dm().end.isRequested());
        // personRow() opens the table with the names index and not with the removed one, so the
        // row can still be read here.
        QCOMPARE(personRow(QStringLiteral("ASMITH")).value("Situation").toString(),
                 QStringLiteral("In"));
    }

    // ------------------------------------------------------------ status entry

    void eventButtons()
    {
        Session s(QStringLiteral("asmith"));
        QVERIFY(s.program.start());
        QVERIFY(s.inButton()->isChecked());

        click(s.inButton()); // already In: nothing happens
        QVERIFY(historyRows().isEmpty());

        CommandRadioButton* lunch = s.event(QStringLiteral("Lunch"));
        // Unlike a click on "In" while already in, clicking the same event again counts as a new
        // check-out: two clicks give two history rows.
        click(lunch);
        click(lunch);
        const auto rows = historyRows();
        QCOMPARE(rows.size(), 2);
        for (const auto& r : rows) {
            // In the history the Logon field holds the person's full name, not the log-on name
            // used as the key in InOut.
            QCOMPARE(r.value("Logon").toString(), QStringLiteral("Anna Smith"));
            QCOMPARE(r.value("Situation").toString(), QStringLiteral("Lunch"));
        }
        QVariantMap row = personRow(QStringLiteral("ASMITH"));
        QCOMPARE(row.value("Situation").toString(), QStringLiteral("Lunch"));
        // A check-out writes "?" as the return time and today as the return date, until the user
        // says more.
        QCOMPARE(row.value("Back_At").toString(), QStringLiteral("?"));
        QCOMPARE(row.value("Return_Date").toDate(), kFriday4pm.date());
        QVERIFY(lunch->isChecked());
        QCOMPARE(s.returnTimeBox()->text(), QStringLiteral("?"));
        QVERIFY(s.returnTimeBox()->isEnabled());
        QVERIFY(s.returnDateLabel()->isVisible());
        QCOMPARE(s.returnDateLabel()->text(), shortDate(kFriday4pm.date()));

        // The hint shows for three seconds after a check-out.
        QVERIFY(s.returnTimeHint()->isVisible());
        QVERIFY(s.hintTimer()->isActive());
        QCOMPARE(s.hintTimer()->interval(), 3000);
        fire(s.hintTimer());
        QVERIFY(!s.returnTimeHint()->isVisible());
        QVERIFY(!s.hintTimer()->isActive());

        // Selfboard reads "Gone For The Day" in any letter case.
        CommandRadioButton* gone = s.event(QStringLiteral("Gone For The Day"));
        // Only the caption of the button is changed, not the Choices table, which is enough to
        // show that the comparison uses the caption and ignores case.
        gone->setText(QStringLiteral("GONE for the day"));
        click(gone);
        QCOMPARE(personRow(QStringLiteral("ASMITH")).value("Return_Date").toDate(), kMonday);
        QCOMPARE(s.returnDateLabel()->text(), shortDate(kMonday));

        // Back In: a history row "In", the return fields cleared, the in appearance.
        click(s.timeButtons()->button(QStringLiteral(" 9:15")));
        click(s.inButton());
        QVERIFY(s.inButton()->isChecked());
        // The four rows are Lunch, Lunch, the renamed "GONE for the day" and In. The return time
        // clicked just before adds none.
        QCOMPARE(historyRows().size(), 4);
        QCOMPARE(historyRows().last().value("Situation").toString(), QStringLiteral("In"));
        row = personRow(QStringLiteral("ASMITH"));
        QCOMPARE(row.value("Situation").toString(), QStringLiteral("In"));
        QVERIFY(row.value("Back_At").isNull());
        QVERIFY(row.value("Return_Date").isNull());
        QVERIFY(!s.returnTimeBox()->isEnabled());
        QVERIFY(!s.returnTimeGroup()->isEnabled());
        QVERIFY(!s.returnDateLabel()->isVisible());
        // The 9:15 button was checked a moment ago; coming back in has to release it along with
        // the stored return time.
        for (CommandRadioButton* b : s.timeButtons()->buttons())
            QVERIFY2(!b->isChecked(), qPrintable(b->text()));
        QVERIFY(s.idleTimer()->isActive());
        QVERIFY(s.script.texts().isEmpty());
    }

    void historyLockedLeavesTheRowAsItWas()
    {
        Session s(QStringLiteral("asmith"));
        QVERIFY(s.program.start());
        QProcess locker;
        // Waits until the helper reports that it has the lock. Without that the click could get in
        // first and the save would succeed.
        QVERIFY(testsupport::startAndWaitReady(locker, programPath(QStringLiteral("engine_helper")),
                                               {"lock", "EventLog"}, s.folder.path()));
        click(s.event(QStringLiteral("Lunch")));
        // The click returns after the save has run into its deadline, which initTestCase()
        // shortens to 300 milliseconds, so the lock may be released now.
        locker.kill();
        QVERIFY(locker.waitForFinished(5000));

        // A lock held past the deadline is a busy board, not a want of rights.
        const QStringList texts = s.script.texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY(texts.at(0).startsWith(QStringLiteral("The in/out board is busy")));
        QVERIFY(!texts.at(0).contains(QStringLiteral("permissions")));
        // The check-out consists of a history row and a change to the person's row. When the first
        // cannot be written the second must not happen either, or the board would show a status
        // without a history.
        QCOMPARE(personRow(QStringLiteral("ASMITH")).value("Situation").toString(),
                 QStringLiteral("In"));
        QVERIFY(historyRows().isEmpty());
    }

    // "No" concerns the notes alone: the person is checked in, and Job_Site keeps its text.
    void checkInAsksAboutTheMessage()
    {
        Session s(QStringLiteral("blarsen")); // out, with notes
        s.script.expectNo();
        QVERIFY(s.program.start());
        click(s.inButton());
        QCOMPARE(s.script.texts(),
                 QStringList{"Do you wish to have the notes or comments cleared?"});
        const QVariantMap row = personRow(QStringLiteral("BLARSEN"));
        QCOMPARE(row.value("Situation").toString(), QStringLiteral("In"));
        QCOMPARE(row.value("Job_Site").toString(), QStringLiteral("Call my cell if urgent"));
    }

    // The captions carry no AM or PM. Hours from 6 to 11 are read as morning, 12 and 1 to 5 as
    // afternoon, and the leading blank of a one-digit hour is dropped in the stored text.
    void returnTimeButtons_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("written");
        QTest::newRow(" 6:30") << " 6:30"
                               << "6:30 AM";
        QTest::newRow("11:45") << "11:45"
                               << "11:45 AM";
        QTest::newRow("12:15") << "12:15"
                               << "12:15 PM";
        QTest::newRow(" 1:00") << " 1:00"
                               << "1:00 PM";
        QTest::newRow(" 5:45") << " 5:45"
                               << "5:45 PM";
    }

    void returnTimeButtons()
    {
        QFETCH(QString, caption);
        QFETCH(QString, written);
        Session s(QStringLiteral("blarsen"));
        QVERIFY(s.program.start());
        CommandRadioButton* button = s.timeButtons()->button(caption);
        // button() gives null for a caption no button has, so a misspelt row stops here instead of
        // crashing in click().
        QVERIFY(button);
        click(button);
        QCOMPARE(personRow(QStringLiteral("BLARSEN")).value("Back_At").toString(), written);
        QCOMPARE(s.returnTimeBox()->text(), written);
        QVERIFY(button->isChecked());
    }

    // The captions advance by quarter hours from 6:00, so noon is at index (12 - 6) * 4 = 24.
    void returnTimeCaptionsRunFromSixToFive()
    {
        const QStringList captions = selfboard::returnTimeCaptions();
        QCOMPARE(captions.mid(0, 5), (QStringList{" 6:00", " 6:15", " 6:30", " 6:45", " 7:00"}));
        QCOMPARE(captions.mid(24, 4), (QStringList{"12:00", "12:15", "12:30", "12:45"}));
        QCOMPARE(captions.last(), QStringLiteral(" 5:45"));
        // Eight characters are what the Back_At field takes; "11:45 AM" fills it exactly.
        for (const QString& c : captions)
            QVERIFY(selfboard::returnTimeText(c).size() <= 8);
    }

    void typedReturnTimeIsSavedTwoSecondsAfterTheLastKey()
    {
        Session s(QStringLiteral("blarsen"));
        QVERIFY(s.program.start());
        const QString before = personRow(QStringLiteral("BLARSEN")).value("Back_At").toString();
        fire(s.idleTimer()); // typing also works after the idle disconnect
        // Selects the present text so that the typed one replaces it instead of being appended.
        s.returnTimeBox()->selectAll();

        QTest::keyClicks(s.returnTimeBox(), QStringLiteral("after 3"));

        QVERIFY(s.dm().inOutTable.isActive());
        QVERIFY(s.typedTimeTimer()->isActive());
        QCOMPARE(s.typedTimeTimer()->interval(), 2000);
        // The keys have merely started the timer; the row is written when it fires, so a
        // half-typed time does not appear on other people's boards.
        QCOMPARE(personRow(QStringLiteral("BLARSEN")).value("Back_At").toString(), before);
        fire(s.typedTimeTimer());
        QCOMPARE(personRow(QStringLiteral("BLARSEN")).value("Back_At").toString(),
                 QStringLiteral("after 3"));
        QVERIFY(!s.typedTimeTimer()->isActive());
        QVERIFY(s.idleTimer()->isActive());
    }

    // The limit is applied while typing: of "back after lunch" the box accepts the first eight
    // characters, "back aft", and the row receives the same.
    void typedReturnTimeKeepsToTheFieldWidth()
    {
        Session s(QStringLiteral("blarsen"));
        QVERIFY(s.program.start());
        QCOMPARE(s.returnTimeBox()->maxLength(),
                 s.dm().inOutTable.fieldDef(QStringLiteral("Back_At")).size);
        s.returnTimeBox()->selectAll();
        QTest::keyClicks(s.returnTimeBox(), QStringLiteral("back after lunch"));
        fire(s.typedTimeTimer());
        // What the box shows is what the row holds: nothing is cut out of sight.
        QCOMPARE(personRow(QStringLiteral("BLARSEN")).value("Back_At").toString(),
                 s.returnTimeBox()->text());
        QCOMPARE(s.returnTimeBox()->text(), QStringLiteral("back aft"));
    }

    // After a check-out the keyboard is in the return-time box, which shows
    // "?": the time typed there replaces the "?", however the box was reached.
    void typedReturnTimeReplacesTheQuestionMark_data()
    {
        QTest::addColumn<QString>("reached");
        QTest::newRow("right after the check-out") << "check-out";
        QTest::newRow("after the idle close") << "idle";
        QTest::newRow("clicked into") << "click";
    }

    void typedReturnTimeReplacesTheQuestionMark()
    {
        QFETCH(QString, reached);
        Session s(QStringLiteral("asmith"));
        QVERIFY(s.program.start());
        StatusWindow& w = s.w();
        // A widget has the keyboard focus only in the active window, so the focus check below
        // would fail on a window still being activated.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        click(s.event(QStringLiteral("Lunch")));
        QCOMPARE(s.returnTimeBox()->text(), QStringLiteral("?"));
        QVERIFY(s.returnTimeBox()->hasFocus());
        if (reached == QLatin1String("idle"))
            fire(s.idleTimer());
        // An ordinary click into a line edit sets the caret and drops the selection, after which
        // typing would give "?2:45 PM". The point lies 20 pixels right of the centre, clear of the
        // short text.
        if (reached == QLatin1String("click"))
            QTest::mouseClick(s.returnTimeBox(), Qt::LeftButton, {},
                              s.returnTimeBox()->rect().center() + QPoint(20, 0));

        // No widget is named, so the text goes wherever the keyboard focus is, as with a real
        // keyboard. This is what makes the way the box was reached matter.
        testsupport::typeLikeAKeyboard(QStringLiteral("2:45 PM"));
        QCOMPARE(s.returnTimeBox()->text(), QStringLiteral("2:45 PM"));
        QVERIFY(s.typedTimeTimer()->isActive());
        fire(s.typedTimeTimer());

        QCOMPARE(personRow(QStringLiteral("ASMITH")).value("Back_At").toString(),
                 QStringLiteral("2:45 PM"));
    }

    void returnTimeBoxLeftAtQuestionMarkIsNotWritten()
    {
        Session s(QStringLiteral("asmith"));
        QVERIFY(s.program.start());
        click(s.event(QStringLiteral("Lunch")));
        QCOMPARE(s.returnTimeBox()->text(), QStringLiteral("?"));
        // Meanwhile the receptionist gives the return time.
        setPersonField(QStringLiteral("ASMITH"), QStringLiteral("Back_At"),
                       QStringLiteral("2:00 PM"));

        // Shift alone starts the timer but enters no character, so the box still shows "?" when
        // the timer fires. Writing that back would wipe out the receptionist's 2:00 PM.
        QTest::keyClick(s.returnTimeBox(), Qt::Key_Shift);
        QVERIFY(s.typedTimeTimer()->isActive());
        fire(s.typedTimeTimer());

        QCOMPARE(personRow(QStringLiteral("ASMITH")).value("Back_At").toString(),
                 QStringLiteral("2:00 PM"));
        QVERIFY(!s.typedTimeTimer()->isActive());
    }

    // Days 15 and 16 differ, so the second check cannot be satisfied by a date left over from the
    // first pick.
    void returnDatePickAfterTheIdleClose()
    {
        Session s(QStringLiteral("blarsen"));
        QVERIFY(s.program.start());
        StatusWindow& w = s.w();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ui::DatePicker* picker = s.returnDatePicker();

        QVERIFY(pickDay(picker, 15));
        QCOMPARE(personRow(QStringLiteral("BLARSEN")).value("Return_Date").toDate(),
                 QDate(2026, 12, 15));
        QCOMPARE(s.returnDateLabel()->text(), shortDate(QDate(2026, 12, 15)));

        // The tables close while the picker keeps the focus; the next pick
        // reconnects by itself.
        QVERIFY(picker->hasFocus());
        fire(s.idleTimer());
        QVERIFY(pickDay(picker, 16));
        QCOMPARE(personRow(QStringLiteral("BLARSEN")).value("Return_Date").toDate(),
                 QDate(2026, 12, 16));
        QCOMPARE(s.returnDateLabel()->text(), shortDate(QDate(2026, 12, 16)));
        QVERIFY(s.idleTimer()->isActive());
        QVERIFY(s.script.texts().isEmpty());
    }

    // The border lies between 49 and 50: up to 49 the year belongs to the 2000s, from 50 on to the
    // 1900s. February 29 of "00" is valid because 2000 was a leap year, while 1900 was not.
    void twoDigitYears_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("read");
        QTest::newRow("49") << "1/2/49" << QDate(2049, 1, 2);
        QTest::newRow("50") << "1/2/50" << QDate(1950, 1, 2);
        QTest::newRow("00") << "2/29/00" << QDate(2000, 2, 29);
        QTest::newRow("99") << "12/31/99" << QDate(1999, 12, 31);
    }

    void twoDigitYears()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, read);
        // dateTimeFromText() is protected in Qt's date edit; the using-declaration makes it public
        // in this local type, so the reading of text can be tested without typing.
        struct Probe : ui::DatePicker
        {
            using DatePicker::dateTimeFromText;
        } picker;
        QCOMPARE(picker.displayFormat(), QStringLiteral("M/d/yy"));
        QCOMPARE(picker.dateTimeFromText(typed).date(), read);
    }

    // ----------------------------------------------------------------- message

    void messageWhileInWritesOnlyTheRow()
    {
        Session s(QStringLiteral("asmith"));
        QVERIFY(s.program.start());

        // The answer is arranged first and the button clicked second, since the click does not
        // return until the dialog is closed.
        cancelMemo();
        s.postButton()->click();
        QVERIFY(personRow(QStringLiteral("ASMITH")).value("Job_Site").isNull());

        answerMemo(QStringLiteral("Dentist at 3"));
        s.postButton()->click();
        QCOMPARE(personRow(QStringLiteral("ASMITH")).value("Job_Site").toString(),
                 QStringLiteral("Dentist at 3"));
        QCOMPARE(s.messageField()->text(), QStringLiteral("Dentist at 3"));
        // Someone who is in has no check-out that the message could belong to, so the history
        // stays empty.
        QVERIFY(historyRows().isEmpty());
        QVERIFY(s.idleTimer()->isActive());
        QVERIFY(s.script.texts().isEmpty());
    }

    // Three history rows are set up: two of Anna's and a later one of Ben's. The message belongs
    // in the second, the newest of her own, and not in the newest of the table.
    void messageWhileOutGoesIntoTheNewestHistoryRow()
    {
        Session s(QStringLiteral("asmith"));
        QVERIFY(s.program.start());
        click(s.event(QStringLiteral("Lunch")));
        click(s.event(QStringLiteral("In Meeting")));
        // Another person's later row must not receive the message.
        {
            engine::Database db;
            engine::Table log(db, QStringLiteral("EventLog"));
            log.open();
            log.append();
            log.setValue(QStringLiteral("Logon"), QStringLiteral("Ben Larsen"));
            log.setValue(QStringLiteral("Situation"), QStringLiteral("Lunch"));
            log.post();
        }
        const QString message =
            QStringLiteral("In the big meeting room upstairs until four, then at "
                           "the bank");
        answerMemo(message);
        s.postButton()->click();

        QCOMPARE(personRow(QStringLiteral("ASMITH")).value("Job_Site").toString(), message);
        auto rows = historyRows();
        QCOMPARE(rows.size(), 3);
        QVERIFY(rows.at(0).value("Job_Site").toString().isEmpty());
        // The history keeps the first 35 characters, here "In the big meeting room upstairs un",
        // while the person's row holds the full message.
        QCOMPARE(rows.at(1).value("Job_Site").toString(), message.left(35));
        QVERIFY(rows.at(2).value("Job_Site").toString().isEmpty());

        // " Remove It " clears the row only; the history keeps its copy.
        s.script.expectYes();
        s.removeButton()->click();
        QCOMPARE(s.script.texts().last(),
                 QStringLiteral("Clicking back  \"In\"  will also let you remove your message.  "
                                "Delete your message from the program?"));
        QVERIFY(personRow(QStringLiteral("ASMITH")).value("Job_Site").isNull());
        QCOMPARE(historyRows().at(1).value("Job_Site").toString(), message.left(35));

        // With nothing left to remove, no question is asked. No answer is queued for this click,
        // and the notice is all that appears.
        s.removeButton()->click();
        QCOMPARE(s.script.texts().last(), QStringLiteral("There are no comments to remove!"));
        QVERIFY(s.script.allAnswersUsed());
    }

    // ---------------------------------------------------- menu, closing, errors

    void instructionsPanelAndClosing()
    {
        Session s(QStringLiteral("asmith"));
        QVERIFY(s.program.start());
        StatusWindow& w = s.w();
        const QList<QAction*> menu{s.exitEntry(), s.everyoneEntry(), s.preCheckOutEntry(),
                                   s.instructionsEntry()};

        s.instructionsEntry()->trigger();
        QVERIFY(s.instructions()->isVisible());
        for (QAction* a : menu)
            QVERIFY(!a->isVisible());

        // close() returns false when the window refuses the close event. The first close goes back
        // from the Instructions to the board, and it takes a further command to leave the program.
        QVERIFY(!w.close()); // only leaves the Instructions
        QVERIFY(w.isVisible());
        QVERIFY(!s.instructions()->isVisible());
        for (QAction* a : menu)
            QVERIFY(a->isVisible());

        s.exitEntry()->trigger();
        QVERIFY(!w.isVisible());
        QVERIFY(!s.dm().mainConnection.isConnected());
        QCOMPARE(presenceFiles(s.folder), QStringList());
    }

    void sessionEndClosesEvenOverTheInstructions()
    {
        Session s(QStringLiteral("asmith"));
        QVERIFY(s.program.start());
        StatusWindow& w = s.w();
        s.instructionsEntry()->trigger();
        // In contrast to close(), the end of the session may not be held up by the open
        // Instructions: the window closes in one step and the tables are released.
        s.endSession();
        QVERIFY(!w.isVisible());
        QVERIFY(!s.session().isRunning());
        QVERIFY(!s.idleTimer()->isActive());
        QCOMPARE(presenceFiles(s.folder), QStringList());
    }

    void applicationErrorHandlerClosesAndEnds()
    {
        Session s(QStringLiteral("asmith"));
        QVERIFY(s.program.start());
        // Opened on purpose, so that there are two tables for the error path to close and not just
        // the one that is open anyway.
        s.dm().eventLogTable.open();
        // The exception's text is shown unchanged in an error box, after which the tables and the
        // connection are closed and the end of the program is requested.
        s.dm().endAfterError(std::runtime_error("disk on fire"));
        QCOMPARE(s.script.shown().size(), 1);
        QCOMPARE(s.script.shown().first().kind, Kind::Error);
        QCOMPARE(s.script.texts().first(), QStringLiteral("disk on fire"));
        QVERIFY(s.dm().end.isRequested());
        QVERIFY(!s.dm().inOutTable.isActive());
        QVERIFY(!s.dm().eventLogTable.isActive());
        QVERIFY(!s.dm().mainConnection.isConnected());
    }

    // ---------------------------------------------- other processes, real ones

    void anotherProcessChangesTheRowWhileIdle()
    {
        Session s(QStringLiteral("blarsen"));
        QVERIFY(s.program.start());
        fire(s.idleTimer());

        QProcess other;
        other.setWorkingDirectory(s.folder.path());
        other.start(programPath(QStringLiteral("selfboard_helper")),
                    {"set", "BLARSEN", "Back_At", "3:15 PM", "Job_Site", "Stuck in traffic"});
        QVERIFY(other.waitForFinished(10000));
        QCOMPARE(other.exitCode(), 0);
        // The window cannot know of the change yet, because it holds no connection while idle.
        QVERIFY(s.returnTimeBox()->text() != QLatin1String("3:15 PM"));

        // The row is read again before the command is carried out, so the question concerns the
        // new message. Answering "No" keeps it, which lets the last check find it in the table.
        s.script.expectNo();
        s.removeButton()->click(); // any command reconnects first

        QCOMPARE(s.returnTimeBox()->text(), QStringLiteral("3:15 PM"));
        QCOMPARE(s.messageField()->text(), QStringLiteral("Stuck in traffic"));
        QCOMPARE(personRow(QStringLiteral("BLARSEN")).value("Job_Site").toString(),
                 QStringLiteral("Stuck in traffic"));
    }

    // The lock is taken while the dialog is open, so opening it succeeds and it is the save that
    // fails. The typed text must survive that and be offered again.
    void lockedSaveKeepsWhatWasTyped()
    {
        Session s(QStringLiteral("asmith"));
        QVERIFY(s.program.start());
        QProcess locker;
        const QString message = QStringLiteral("Gone to the bank");
        // Capturing by reference is possible because the dialog is open during the click below,
        // while locker and message still exist.
        whenMemoDialogOpens([&](ui::MemoDialog& d) {
            // The receptionist's program takes the table while the user writes.
            if (!testsupport::startAndWaitReady(locker,
                                                programPath(QStringLiteral("engine_helper")),
                                                {"lock", "InOut"}, s.folder.path()))
                qFatal("the lock holder did not start");
            d.editor()->setPlainText(message);
            d.accept();
        });
        s.postButton()->click();

        QCOMPARE(s.script.texts(),
                 QStringList{"An error has occurred ... possibly the receptionist was posting a "
                             "comment at the same time!\r\rPlease try again in a minute!"});
        locker.kill();
        QVERIFY(locker.waitForFinished(5000));
        QVERIFY(personRow(QStringLiteral("ASMITH")).value("Job_Site").isNull());

        // The next try starts from what was typed.
        QString offered;
        // Sets no text this time: accepting what the dialog offers is enough to store the message,
        // which proves that the earlier text was kept.
        whenMemoDialogOpens([&](ui::MemoDialog& d) {
            offered = d.text();
            d.accept();
        });
        s.postButton()->click();
        QCOMPARE(offered, message);
        QCOMPARE(personRow(QStringLiteral("ASMITH")).value("Job_Site").toString(), message);
    }

    void lockedTypedReturnTimeStaysInTheBox()
    {
        Session s(QStringLiteral("blarsen"));
        QVERIFY(s.program.start());
        const QString before = personRow(QStringLiteral("BLARSEN")).value("Back_At").toString();
        s.returnTimeBox()->clear();
        // The keys are typed before the lock is taken, so the box is filled normally and it is the
        // delayed save that meets the lock.
        QTest::keyClicks(s.returnTimeBox(), QStringLiteral("4 PM"));
        QProcess locker;
        QVERIFY(testsupport::startAndWaitReady(locker, programPath(QStringLiteral("engine_helper")),
                                               {"lock", "InOut"}, s.folder.path()));
        fire(s.typedTimeTimer());
        QVERIFY(s.typedTimeTimer()->isActive()); // the next tick tries again, without a message
        QVERIFY(s.busyLabel()->isVisible());
        QVERIFY(s.script.texts().isEmpty());
        QCOMPARE(s.returnTimeBox()->text(), QStringLiteral("4 PM"));
        locker.kill();
        QVERIFY(locker.waitForFinished(5000));
        // The failed save left the old return time in the row, though the box already shows the
        // new one.
        QCOMPARE(personRow(QStringLiteral("BLARSEN")).value("Back_At").toString(), before);

        fire(s.typedTimeTimer());
        QCOMPARE(personRow(QStringLiteral("BLARSEN")).value("Back_At").toString(),
                 QStringLiteral("4 PM"));
    }

    void lockedRowKeepsTheProgramAndShowsNoNewStatus_data()
    {
        QTest::addColumn<bool>("idleClosed");
        QTest::newRow("tables open") << false;
        QTest::newRow("after the idle close") << true;
    }

    // A busy table must neither end the program nor leave a false picture: the clicked event is
    // not checked, "In" is checked again, and no history is written. The second row of data meets
    // the lock during the reconnect instead of during the save.
    void lockedRowKeepsTheProgramAndShowsNoNewStatus()
    {
        QFETCH(bool, idleClosed);
        Session s(QStringLiteral("asmith"));
        QVERIFY(s.program.start());
        StatusWindow& w = s.w();
        if (idleClosed)
            fire(s.idleTimer());
        QProcess locker;
        QVERIFY(testsupport::startAndWaitReady(
            locker, testsupport::programPath(QStringLiteral("engine_helper")), {"lock", "InOut"},
            s.folder.path()));
        CommandRadioButton* meeting = s.event(QStringLiteral("In Meeting"));

        click(meeting);

        QVERIFY(!s.dm().end.isRequested());
        QVERIFY(w.isVisible());
        QCOMPARE(s.script.texts(), QStringList{kBusy});
        QVERIFY(s.busyLabel()->isVisible());
        QVERIFY(!meeting->isChecked());
        QVERIFY(s.inButton()->isChecked());
        QVERIFY(!s.returnTimeBox()->isEnabled());
        QVERIFY(historyRows().isEmpty());
        QVERIFY(s.idleTimer()->isActive());

        locker.kill();
        QVERIFY(locker.waitForFinished(5000));
        // The same click works once the lock is gone, without a restart, and it takes the busy
        // sign away with it.
        click(meeting);
        QCOMPARE(personRow(QStringLiteral("ASMITH")).value("Situation").toString(),
                 QStringLiteral("In Meeting"));
        QVERIFY(meeting->isChecked());
        QVERIFY(!s.busyLabel()->isVisible());
        QCOMPARE(s.script.texts().size(), 1);
    }

    // The window may show an old status when the user clicks. What happens is decided by the
    // stored row: with Lunch on display but "In" stored, clicking "In" adds no history, while with
    // "In" on display and "Vacation" stored it checks the person in and adds one row.
    void statusChangedElsewhere_data()
    {
        QTest::addColumn<QString>("shownAtStart");
        QTest::addColumn<QString>("changedTo"); // by another program, while Selfboard runs
        QTest::addColumn<bool>("idleClosed");
        QTest::addColumn<QString>("clicked"); // an event title, or a return-time caption
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("historyRows");
        QTest::addColumn<QString>("checked"); // the checked event's title, "" none
        QTest::newRow("Vacation elsewhere, In") << "In"
                                                << "Vacation" << false << "In"
                                                << "In" << 1 << "In";
        QTest::newRow("Vacation elsewhere while idle, In") << "In"
                                                           << "Vacation" << true << "In"
                                                           << "In" << 1 << "In";
        QTest::newRow("back In elsewhere, In") << "Lunch"
                                               << "In" << false << "In"
                                               << "In" << 0 << "In";
        QTest::newRow("a status no event has, In") << "In"
                                                   << "Sailing" << false << "In"
                                                   << "In" << 1 << "In";
        QTest::newRow("Vacation elsewhere, Lunch") << "In"
                                                   << "Vacation" << false << "Lunch"
                                                   << "Lunch" << 1 << "Lunch";
        // A return time does not alter the status. The window takes over the "Vacation" set
        // elsewhere, and no history row is added.
        QTest::newRow("Vacation elsewhere, a return time") << "Lunch"
                                                           << "Vacation" << true << " 1:30"
                                                           << "Vacation" << 0 << "Vacation";
        QTest::newRow("a status no event has, a return time") << "Lunch"
                                                              << "Sailing" << false << " 1:30"
                                                              << "Sailing" << 0 << "";
    }

    void statusChangedElsewhere()
    {
        QFETCH(QString, shownAtStart);
        QFETCH(QString, changedTo);
        QFETCH(bool, idleClosed);
        QFETCH(QString, clicked);
        QFETCH(QString, stored);
        // This local name hides the function historyRows(), which is why the call further down is
        // written with a leading "::".
        QFETCH(int, historyRows);
        QFETCH(QString, checked);
        Session s(QStringLiteral("asmith"));
        setPersonField(QStringLiteral("ASMITH"), QStringLiteral("Situation"), shownAtStart);
        QVERIFY(s.program.start());
        StatusWindow& w = s.w();
        if (idleClosed)
            fire(s.idleTimer());
        setPersonField(QStringLiteral("ASMITH"), QStringLiteral("Situation"), changedTo);
        if (changedTo != QLatin1String("In"))
            setPersonField(QStringLiteral("ASMITH"), QStringLiteral("Return_Date"),
                           QDate(2026, 12, 24));

        // One column serves for both kinds of button: "Lunch" is no time caption, so button()
        // gives null and the event is clicked instead, while " 1:30" finds its time button.
        if (CommandRadioButton* time = s.timeButtons()->button(clicked))
            click(time);
        else
            click(s.event(clicked));

        QCOMPARE(personRow(QStringLiteral("ASMITH")).value("Situation").toString(), stored);
        QCOMPARE(::historyRows().size(), historyRows);
        QString found;
        for (CommandRadioButton* b : s.events())
            if (b->isChecked())
                found = b->text();
        QCOMPARE(found, checked);
        const bool out = stored != QLatin1String("In");
        QCOMPARE(s.returnTimeBox()->isEnabled(), out);
        QCOMPARE(s.returnTimeGroup()->isEnabled(), out);
        QCOMPARE(s.returnDatePicker()->isEnabled(), out);
        // Asks whether the label would be seen if the window were, so the result depends on the
        // label's own state and not on the window being on screen.
        QCOMPARE(s.returnDateLabel()->isVisibleTo(&w), out);
        // Event titles used here have no colon, so a colon marks the rows that clicked a return
        // time. They must keep the date set elsewhere and show the new time.
        if (out && clicked.contains(QLatin1Char(':'))) {
            QCOMPARE(s.returnDateLabel()->text(), shortDate(QDate(2026, 12, 24)));
            QCOMPARE(s.returnTimeBox()->text(), QStringLiteral("1:30 PM"));
        }
        QVERIFY(s.script.texts().isEmpty());
    }

    // ------------------------------------------------- keyboard and assistive

    void keyboardGivesTheCommands_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }

    void keyboardGivesTheCommands()
    {
        QFETCH(int, key);
        Session s(QStringLiteral("asmith"));
        QVERIFY(s.program.start());
        StatusWindow& w = s.w();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The key goes to the widget that really has the focus. The QVERIFY inside leaves only the
        // lambda, so the checks after each press are what tell whether the command was carried
        // out.
        const auto press = [&](QWidget* control) {
            control->setFocus(Qt::TabFocusReason);
            QVERIFY(control->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        };

        CommandRadioButton* lunch = s.event(QStringLiteral("Lunch"));
        press(lunch);
        QCOMPARE(personRow(QStringLiteral("ASMITH")).value("Situation").toString(),
                 QStringLiteral("Lunch"));
        QVERIFY(lunch->isChecked());

        CommandRadioButton* time = s.timeButtons()->button(QStringLiteral(" 1:30"));
        press(time);
        QCOMPARE(personRow(QStringLiteral("ASMITH")).value("Back_At").toString(),
                 QStringLiteral("1:30 PM"));
        QVERIFY(time->isChecked());

        // Arrow keys only move the focus.
        lunch->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QVERIFY(!lunch->hasFocus());
        time->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        // The one row is Lunch. Neither the return time nor the arrow keys added another, so
        // moving through the buttons by keyboard does not check anybody out by accident.
        QCOMPARE(historyRows().size(), 1);
        QVariantMap row = personRow(QStringLiteral("ASMITH"));
        QCOMPARE(row.value("Situation").toString(), QStringLiteral("Lunch"));
        QCOMPARE(row.value("Back_At").toString(), QStringLiteral("1:30 PM"));
        QVERIFY(lunch->isChecked());
        QVERIFY(time->isChecked());

        press(s.inButton());
        row = personRow(QStringLiteral("ASMITH"));
        QCOMPARE(row.value("Situation").toString(), QStringLiteral("In"));
        QVERIFY(s.inButton()->isChecked());
        QCOMPARE(historyRows().size(), 2);
        QVERIFY(s.script.texts().isEmpty());
    }

    // The two actions are asked for by name as a screen reader would, and both have to give the
    // command.
    void assistiveTechnologyGivesTheCommands_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("toggle") << QAccessibleActionInterface::toggleAction();
        QTest::newRow("press") << QAccessibleActionInterface::pressAction();
    }

    void assistiveTechnologyGivesTheCommands()
    {
        QFETCH(QString, action);
        Session s(QStringLiteral("asmith"));
        QVERIFY(s.program.start());
        // Works through the accessible interface alone, with no mouse or key event, and first
        // makes sure that the control offers the action.
        const auto act = [&](QWidget* control) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
            QVERIFY(face && face->actionInterface());
            QVERIFY(face->actionInterface()->actionNames().contains(action));
            face->actionInterface()->doAction(action);
        };
        CommandRadioButton* vacation = s.event(QStringLiteral("Vacation"));
        act(vacation);
        QCOMPARE(personRow(QStringLiteral("ASMITH")).value("Situation").toString(),
                 QStringLiteral("Vacation"));
        QVERIFY(vacation->isChecked());
        // The interface has to report the checked state as well, or the result of the command
        // would not be announced.
        QVERIFY(QAccessible::queryAccessibleInterface(vacation)->state().checked);
        act(s.timeButtons()->button(QStringLiteral("10:15")));
        QCOMPARE(personRow(QStringLiteral("ASMITH")).value("Back_At").toString(),
                 QStringLiteral("10:15 AM"));
        act(s.inButton());
        QCOMPARE(personRow(QStringLiteral("ASMITH")).value("Situation").toString(),
                 QStringLiteral("In"));
        QVERIFY(s.inButton()->isChecked());
    }

    void instructionsOfferThePreCheckOut()
    {
        Session s(QStringLiteral("asmith"));
        QVERIFY(s.program.start());
        StatusWindow& w = s.w();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QMenuBar* bar = w.menuBar();
        // Clicks the entry where the menu bar draws it, instead of calling trigger(), so its place
        // and its response to the mouse are tested too.
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(s.instructionsEntry()).center());
        QVERIFY(s.instructions()->isVisible());
        // The entry is on, and so are the lines that send the user there.
        QStringList greyed;
        for (QLabel* l : s.instructions()->findChildren<QLabel*>())
            if (!l->isEnabled())
                greyed << l->text();
        // On failure the texts of the disabled lines are printed, joined by a bar, so the log
        // shows which ones were greyed out.
        QVERIFY2(greyed.isEmpty(), qPrintable(greyed.join('|')));
    }

    // Starts the executable as a process of its own, without a Session, and observes it from
    // outside through the window registry and the held table.
    void realProgramAnnouncesItselfAndEndsWithTheSession()
    {
        DataFolderFixture folder(threePeople());
        platform::setLogonNameOverride(
            QStringLiteral("asmith")); // the child's name, for the registry
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The override above is valid in this process only; the child has its own memory and
        // receives the name through its environment.
        env.insert(QStringLiteral("WHEREBOARD_LOGON_NAME"), QStringLiteral("asmith"));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(folder.path());
        program.start(folder.filePath(platform::programFileName("Selfboard")), {});
        QVERIFY(program.waitForStarted(10000));
        // Polls for up to 15 seconds, because a started process has not yet opened its window.
        QTRY_VERIFY_WITH_TIMEOUT(platform::isWindowOpen(QStringLiteral("TfrmMainMenu")), 15000);
        // Where the folder is used through a server the fixture can tell whether the table is
        // held; otherwise the lock on the table's presence file is examined.
        QVERIFY(folder.onServer() ? folder.isHeld(core::TableName::InOut)
                                  : platform::PresenceLock::isHeldByAnyone(
                                        folder.filePath(QStringLiteral("InOut.net"))));

        program.terminate(); // the end of the session
        QVERIFY(program.waitForFinished(10000));
        // A crash would also finish the process, so the kind of exit and the exit code are both
        // checked before looking for anything left behind.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(presenceFiles(folder), QStringList());
        QVERIFY(!platform::isWindowOpen(QStringLiteral("TfrmMainMenu")));
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc file is included below
// because the class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestSelfboard)
#include "test_selfboard.moc"
