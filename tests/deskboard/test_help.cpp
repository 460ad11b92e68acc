// The help pages, the About box and the emergency quick list, driven through
// the menus and the tab, with the report viewer, file dialog and message box
// seams standing in for the screen.

#include "BoardFixture.h"
#include <support/ChildByName.h>
#include <support/DataFolderFixture.h>

#include <core/Clock.h>
#include <core/FixedTexts.h>
#include <deskboard/AboutDialog.h>
#include <deskboard/HelpPages.h>
#include <platform/ShellOpen.h>
#include <ui/MessageBox.h>
#include <ui/ReportViewer.h>
#include <ui/TableModel.h>
#include <ui/report/ReportLayout.h>
#include <ui/report/RowSource.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

using testsupport::DataFolderFixture;
using namespace ui::report;

// Lets a Page be stored in a QVariant, which addColumn and QFETCH need. It has to stand outside
// any namespace and before the first use.
Q_DECLARE_METATYPE(deskboard::HelpPages::Page)

namespace {

// These texts are compared in full, so the double blanks and the "\r" belong to the expected
// wording.
const QString fixMessage = QStringLiteral("Please print and save for any future issues !");
const QString pointerMessage = QStringLiteral(
    "Please read  \"Need to move to a new server?\"  under \rQUICK START GUIDE  on the menu bar !");
const QString moveQuestion =
    QStringLiteral("Have you or are you planning to move the Whereboard program to a new server?");

// A snapshot of the two timers, taken while a message, a report or a dialog is open; true means
// that the timer is running.
struct TimerStates
{
    bool refresh = false;
    bool shutDown = false;
};

TimerStates timersOf(const deskboard::BoardWindow& w)
{
    // The values fill the struct by position, Timer1 as refresh and timerShutDown as shutDown, so
    // the order here must follow the order of the members.
    return {boardTimer(w, "Timer1")->isActive(), boardTimer(w, "timerShutDown")->isActive()};
}

// The names the quick list printed, in order, over all its pages.
QStringList listedNames(const PageModel& model)
{
    // Takes the first text of each detail band as the name, which holds as long as the report
    // places the name first in its rows. A list without people gives an empty result.
    QStringList names;
    for (const Page& page : model.pages)
        for (const PlacedBand* band : page.bandsOf(BandKind::Detail))
            names << band->texts.first().text;
    return names;
}

void clickTab(QTabWidget* tabs, int index)
{
    // Sends a real click to the middle of the tab, so the page changes the way it does for a user.
    // The tab bar needs its layout for this, which is why the caller shows the window first.
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

} // namespace

class TestHelp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The expected texts use US forms, such as "8,388,608 KB" and "Friday, March 6, 2026", and
        // the printed dates come from the clock. Fixing both keeps the results the same on any
        // computer and any day.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        core::Clock::setFixed(QDateTime(QDate(2026, 3, 6), QTime(16, 0)));
    }

    void menuEntries_data();
    void menuEntries();
    void noToTheMovingQuestionShowsNothing();
    void aboutBox_data();
    void aboutBox();
    void helpPagesHoldTheirTexts_data();
    void helpPagesHoldTheirTexts();
    void quickListFollowsTheBoard();
    void quickListWithNobody();
};

void TestHelp::menuEntries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("message"); // before the page, or alone
    QTest::addColumn<QString>("page");    // the report shown; empty: none
    // Says whether Timer1 must stand still while the message or page is open; shutDownStopped says
    // the same for timerShutDown. Entries that open the same page can differ: two of the three
    // "How To Page" entries leave timerShutDown running.
    QTest::addColumn<bool>("refreshStopped");
    QTest::addColumn<bool>("shutDownStopped");

    QTest::newRow("Repair1") << "Repair1" << fixMessage << "Fix - Update My Program" << true
                             << false;
    // The one entry here that shows a message and no page, and it leaves both timers running.
    QTest::newRow("MoveToANewServer1")
        << "MoveToANewServer1" << pointerMessage << "" << false << false;
    QTest::newRow("New1") << "New1" << moveQuestion << "How To Page" << true << false;
    QTest::newRow("Usingtheprogram1") << "Usingtheprogram1"
                                      << ""
                                      << "Quick Start Guide" << true << true;
    QTest::newRow("EnabletheReminder1") << "EnabletheReminder1"
                                        << ""
                                        << "Enabling - Disabling the Reminder" << true << true;
    QTest::newRow("Needtorelocatetheinoutprogram1") << "Needtorelocatetheinoutprogram1"
                                                    << ""
                                                    << "How To Page" << true << true;
    QTest::newRow("Needtomovetoanewserver1") << "Needtomovetoanewserver1"
                                             << ""
                                             << "How To Page" << true << false;
}

void TestHelp::menuEntries()
{
    QFETCH(QString, entry);
    QFETCH(QString, message);
    QFETCH(QString, page);
    QFETCH(bool, refreshStopped);
    QFETCH(bool, shutDownStopped);

    DataFolderFixture folder;
    folder.addNumberedPeople(3);
    ui::MessageBoxScript messages;
    ui::ReportViewerScript reports;
    Board b;
    // Both timers are started by hand, so that one found stopped later was stopped by the command.
    b.timer("Timer1")->start();
    b.timer("timerShutDown")->start();
    // New1 is the only entry that asks a question, and its page appears only after Yes. The answer
    // has to be waiting before the action is triggered.
    if (entry == QLatin1String("New1"))
        messages.expectYes();

    // Gets one entry for each message and each report. Every row of the table has at least one of
    // the two, so the loop further down has something to check.
    QList<TimerStates> meanwhile;
    QList<bool> busyCursor;
    messages.setOnShown(
        [&](const ui::MessageBoxScript::Shown&) { meanwhile << timersOf(*b.form); });
    reports.setOnShown([&](const ui::ReportViewerScript::Shown&) {
        meanwhile << timersOf(*b.form);
        // Looked at only when a report comes up, because the hourglass has to be gone by the time
        // the user can read the page.
        busyCursor << (QGuiApplication::overrideCursor() != nullptr);
    });

    QAction* action = b.form->menuAction(entry);
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    action->trigger();

    // The whole list is compared, so an extra message, or one shown while the board was starting,
    // also fails.
    QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(reports.titles(), page.isEmpty() ? QStringList() : QStringList{page});
    for (const TimerStates& t : std::as_const(meanwhile)) {
        QCOMPARE(t.refresh, !refreshStopped);
        QCOMPARE(t.shutDown, !shutDownStopped);
    }
    // The hourglass is gone while the page is on screen.
    QVERIFY(!busyCursor.contains(true));
    QVERIFY(!QGuiApplication::overrideCursor());
    // Each page is a single letter sheet.
    if (!page.isEmpty()) {
        const PageModel& shown = reports.shown().first().model;
        QCOMPARE(shown.pages.size(), 1);
        QCOMPARE(shown.setup.paper, QPageSize::Letter);
        // The page has a fixed size of one sheet, so help text that grows too long for its
        // document shows up here as an overflow.
        QVERIFY(!shown.pages.first().bands.first().documents.first().overflows);
    }
    // Whatever was stopped for the message or page has to run again once the command is done.
    QVERIFY(b.timer("Timer1")->isActive());
    QVERIFY(b.timer("timerShutDown")->isActive());
}

void TestHelp::noToTheMovingQuestionShowsNothing()
{
    DataFolderFixture folder;
    ui::MessageBoxScript messages;
    ui::ReportViewerScript reports;
    Board b;
    b.timer("Timer1")->start();
    b.timer("timerShutDown")->start();
    // Drops anything the board said while starting with an empty folder, so that the moving
    // question is the first and only message recorded.
    messages.clear();
    messages.expectNo();
    b.form->menuAction(QStringLiteral("New1"))->trigger();
    QCOMPARE(messages.texts(), QStringList{moveQuestion});
    QCOMPARE(messages.shown().first().kind, ui::MessageBox::Kind::YesNo);
    // After No the command ends without opening the page, and both timers are still found running.
    QVERIFY(reports.shown().isEmpty());
    QVERIFY(b.timer("Timer1")->isActive());
    QVERIFY(b.timer("timerShutDown")->isActive());
}

void TestHelp::aboutBox_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<int>("load");
    QTest::addColumn<QString>("memoryText");
    QTest::addColumn<QString>("freeText");
    // 8 GB is 8*1024*1024 = 8388608 KB, and 37 % in use leaves 100 - 37 = 63 % free. The quint64
    // keeps the product from overflowing an int, since 8 GB needs more than 32 bits.
    QTest::newRow("8 GB, a third used")
        << "About1" << quint64(8) * 1024 * 1024 * 1024 << 37 << "8,388,608 KB"
        << "63 % Free";
    // 500 MB is 500*1024 = 512000 KB. A load of 100 and the load of 0 in the next row are the two
    // ends of the free percentage.
    QTest::newRow("full") << "About2" << quint64(500) * 1024 * 1024 << 100 << "512,000 KB"
                          << "0 % Free";
    QTest::newRow("small and idle") << "About1" << quint64(2048) << 0 << "2 KB"
                                    << "100 % Free";
}

void TestHelp::aboutBox()
{
    QFETCH(QString, entry);
    QFETCH(quint64, bytes);
    QFETCH(int, load);
    QFETCH(QString, memoryText);
    QFETCH(QString, freeText);

    // The figures are handed in, so the texts do not depend on the memory of the computer running
    // the test. The entry column plays no part until the box is opened through the menu further
    // down.
    deskboard::AboutDialog box(platform::MemoryStatus{bytes, load});
    QCOMPARE(childNamed<QLabel>(box, "PhysMem")->text(), memoryText);
    QCOMPARE(childNamed<QLabel>(box, "FreeRes")->text(), freeText);
    QCOMPARE(box.windowTitle(), QStringLiteral("About 'Whereboard'"));
    QCOMPARE(box.size(), QSize(357, 243));
    QVERIFY(childNamed<QPushButton>(box, "OKButton")->isDefault());
    // The title bar offers no close button, so OK and Esc have to do; Esc is tried at the end of
    // this test.
    QVERIFY(!(box.windowFlags() & Qt::WindowCloseButtonHint));
    const QString version = box.findChild<QLabel*>(QStringLiteral("Version"))->text();
    QCOMPARE(version, QStringLiteral("Enterprise  9.1"));

    // The link hands its full address to the desktop.
    QList<QUrl> opened;
    // Records the address instead of opening a browser, and returns true to report that the
    // opening worked.
    platform::setShellOpenHookForTests([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    auto* link = childNamed<QLabel>(box, "lblWebAddress");
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    // The hook is taken away before the checks, because a failed check returns at once and would
    // leave it in place for later rows, pointing at a list that no longer exists.
    platform::setShellOpenHookForTests({});
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().toString(), core::FixedTexts::SupportWebPage);
    // The label shows the address without its scheme, although the click passes on the full one.
    QVERIFY(!link->text().contains(QLatin1String("://")));
    box.close();

    // Through the menu: the refresh waits while the box is open, Esc closes it.
    DataFolderFixture folder;
    ui::MessageBoxScript messages;
    Board b;
    b.timer("Timer1")->start();
    b.timer("timerShutDown")->start();
    std::optional<TimerStates> meanwhile;
    // Queued before the trigger below, which waits until the box is closed; the timer fires in the
    // box's own event loop. If the box is not the active modal window, meanwhile stays empty and
    // the check after the trigger fails.
    QTimer::singleShot(0, [&] {
        auto* open = qobject_cast<deskboard::AboutDialog*>(QApplication::activeModalWidget());
        if (!open)
            return;
        meanwhile = timersOf(*b.form);
        QTest::keyClick(open, Qt::Key_Escape);
    });
    b.form->menuAction(entry)->trigger();
    QVERIFY(meanwhile);
    // Only the refresh is held back by the About box; timerShutDown keeps running.
    QVERIFY(!meanwhile->refresh);
    QVERIFY(meanwhile->shutDown);
    QVERIFY(b.timer("Timer1")->isActive());
}

void TestHelp::helpPagesHoldTheirTexts_data()
{
    using deskboard::HelpPages;
    QTest::addColumn<HelpPages::Page>("page");
    QTest::addColumn<QStringList>("texts");
    // Each list holds sample passages and not the whole page. The support address is taken from
    // FixedTexts in its shown form, so a change there is followed without touching this table.
    QTest::newRow("trouble-shooting")
        << HelpPages::Page::TroubleShooting
        << QStringList{"Fix - Update My Program !",
                       "Please Print & Save",
                       "Problems Can Be Caused By",
                       "99% of all issues can be resolved by visiting ...",
                       core::FixedTexts::supportWebPageShown(),
                       "Please follow the simple steps slowly & carefully !"};
    // "3/6/26" is the date set in initTestCase, printed in the short US form.
    QTest::newRow("how to") << HelpPages::Page::HowTo
                            << QStringList{"Whereboard  \"How To\"  Page !",
                                           "Page 1",
                                           "3/6/26",
                                           "Change Program Location  or  Move In/Out Program To "
                                           "New Server",
                                           "\".net\"",
                                           "\".mov\"",
                                           "Shortcut.exe",
                                           "Remove_Reminder.exe",
                                           "Install_Reminder.exe"};
    QTest::newRow("quick start") << HelpPages::Page::QuickStart
                                 << QStringList{"Whereboard      Quick Start Guide !",
                                                "1. Adding each employee", "10. The emergency list",
                                                "Sign Out Choices",
                                                "A report in some localities is required by law."};
    QTest::newRow("reminder") << HelpPages::Page::Reminder
                              << QStringList{"Enabling / Disabling the Whereboard \"Reminder\"",
                                             "Page 1",
                                             "Enabling or Disabling the Reminder is Easy !",
                                             "Install_Reminder.exe",
                                             "Wakenote.exe",
                                             "Remove_Reminder.exe"};
}

void TestHelp::helpPagesHoldTheirTexts()
{
    QFETCH(deskboard::HelpPages::Page, page);
    QFETCH(QStringList, texts);
    const Report report = deskboard::HelpPages::report(page, core::Clock::now());
    // The help pages consist of fixed text, so the layout is given a row source without rows.
    ListRowSource none;
    const PageModel model = ReportLayout(report, none).layOutAll();
    QCOMPARE(model.pages.size(), 1);
    // The texts are joined with line ends, so a passage is found only if it lies within one
    // printed text and does not run over into the next. Part of a text is enough.
    const QString all = model.pages.first().texts().join(QLatin1Char('\n'));
    for (const QString& text : texts)
        QVERIFY2(all.contains(text), qPrintable(text));
}

void TestHelp::quickListFollowsTheBoard()
{
    DataFolderFixture folder;
    // Sales has three people, of whom Adam and Bea are out, and Support has two, both In. The
    // counts and names expected further down come from this list.
    folder.addPeople({{"Zoe", "In", "Sales", "555-0101"},
                      {"Adam", "Lunch", "Sales", "555-0102"},
                      {"Mia", "In", "Support"},
                      {"Bea", "Vacation", "Sales"},
                      {"Cal", "In", "Support"}});
    ui::MessageBoxScript messages;
    ui::ReportViewerScript reports;
    Board b;
    b.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(b.form.get()));
    b.timer("timerShutDown")->start();

    // The board shows one department, as a double click on it does.
    const QRect cell = b.cellRect(QStringLiteral("Adam"), QStringLiteral("AM_PM"));
    // The cell's rectangle is in the coordinates of the grid's viewport, so the double click goes
    // there and not to the grid itself. Adam's row leaves the board with the three people in
    // Sales.
    QTest::mouseDClick(b.grid()->viewport(), Qt::LeftButton, {}, cell.center());
    const QStringList shown = b.shownNames();
    QCOMPARE(shown.size(), 3);

    std::optional<TimerStates> meanwhile;
    reports.setOnShown(
        [&](const ui::ReportViewerScript::Shown&) { meanwhile = timersOf(*b.form); });
    clickTab(b.child<QTabWidget>("PageControl1"), 1);
    QCOMPARE(reports.titles(), QStringList{"Quick List Report"});
    const PageModel& list = reports.shown().first().model;
    // Compares the order as well as the names, so the list has to be sorted as the board is at
    // that moment.
    QCOMPARE(listedNames(list), shown);
    QCOMPARE(list.setup.orientation, QPageLayout::Landscape);
    QCOMPARE(list.setup.paper, QPageSize::Letter);
    QCOMPARE(list.setup.margins, QMarginsF(36, 36, 36, 36));
    const QStringList texts = list.pages.first().texts();
    QVERIFY(texts.contains(QStringLiteral("555-0102")));
    // The totals count only the people listed, not all five in the folder.
    QVERIFY(texts.contains(QStringLiteral("3 people, 2 out")));
    QVERIFY(!texts.contains(QStringLiteral("Mia")));

    QVERIFY(meanwhile);
    // The reverse of the About box: timerShutDown waits while the list is open, and the refresh
    // goes on.
    QVERIFY(!meanwhile->shutDown);
    QVERIFY(meanwhile->refresh);
    // The board goes back to its main page by itself. Without that the second click below would
    // land on the tab already chosen and would not count as a change.
    QCOMPARE(b.child<QTabWidget>("PageControl1")->currentWidget(), b.child<QWidget>("Main"));
    QVERIFY(b.timer("timerShutDown")->isActive());

    // Choosing the tab again makes a fresh list of what the board shows now.
    b.choose("ShowEveryone1");
    clickTab(b.child<QTabWidget>("PageControl1"), 1);
    // The script keeps both reports, so the newer one is the last. It has to hold all five people,
    // which shows that the first list was not used again.
    QCOMPARE(reports.shown().size(), 2);
    QCOMPARE(listedNames(reports.shown().last().model), b.shownNames());
    QCOMPARE(listedNames(reports.shown().last().model).size(), 5);
    QCOMPARE(b.child<QTabWidget>("PageControl1")->currentWidget(), b.child<QWidget>("Main"));
}

void TestHelp::quickListWithNobody()
{
    DataFolderFixture folder;
    ui::MessageBoxScript messages;
    ui::ReportViewerScript reports;
    Board b;
    // The window is not shown in this test, so the tab is changed directly instead of by a click.
    b.child<QTabWidget>("PageControl1")->setCurrentIndex(1);
    QCOMPARE(reports.shown().size(), 1);
    const PageModel& list = reports.shown().first().model;
    // A list without rows still gives one printed page, with its title, date, column headings and
    // totals.
    QCOMPARE(list.pages.size(), 1);
    const Page& page = list.pages.first();
    QVERIFY(page.bandsOf(BandKind::Detail).isEmpty());
    const QStringList texts = page.texts();
    // Each of these must match a whole printed text, unlike the help page check, where part of a
    // text is enough.
    for (const char* expected :
         {"Quick List Report", "Friday, March 6, 2026", "Employee", "Status", "Back At",
          "Return Date", "Department", "Contact", "Comments", "0 people, 0 out"})
        QVERIFY2(texts.contains(QString::fromLatin1(expected)), expected);
}

QTEST_MAIN(TestHelp)
#include "test_help.moc"
