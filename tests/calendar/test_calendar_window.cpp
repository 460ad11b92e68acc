/*
 * A real calendar window is driven with simulated clicks, keys and timer timeouts over a data
 * folder filled by the tests, and the text of its day cells is compared with what the plans should
 * give. Each test builds a fixture, saves plans, opens the window and reads the cells. Filling
 * needs a click on the prompt or a timer's timeout, so a test that reads cells does one of these
 * first. The clock is fixed while a fixture lives, which makes March 2026 the month on display at
 * the start.
 */
#include <calendar/CalendarWindow.h>
#include <core/Clock.h>
#include <support/DataFolderFixture.h>
#include <ui/MessageBox.h>
#include <wallcalendar/DayCell.h>
#include <wallcalendar/YearField.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <memory>

using calendar::CalendarSettings;
using calendar::CalendarWindow;
using wallcalendar::WallCalendar;

namespace {

// A data folder with planned absences, the clock on 10 March 2026, and the
// calendar window over it, shown and filled the way a person makes it fill:
// by clicking the prompt.
struct CalendarFixture
{
    explicit CalendarFixture(const CalendarSettings& settings = CalendarSettings::deskboard())
        : settings(settings)
    {
        // The window takes its first month from the clock, so the clock is fixed before a test can
        // open the window. Otherwise the expected March cells would depend on the day of the run.
        core::Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
    }
    ~CalendarFixture()
    {
        // The window goes while the clock is still fixed, so it never runs on the real time.
        window.reset();
        core::Clock::reset();
    }

    // Appends one planned absence. Time and return date are optional: a default QTime or QDate is
    // invalid and its field stays unset, while midnight, QTime(0, 0), is valid and is stored.
    void plan(const QString& name, const QString& situation, const QDate& depart,
              const QTime& time = {}, const QDate& back = {})
    {
        // This local database hides the member of the same name. The plan is written through a
        // separate database object, which lets a test save one behind an open window's back.
        engine::Database db(folder.path());
        engine::Table t(db, core::TableName::PreCheck);
        t.open();
        t.append();
        t.setValue(core::Field::EmpName, name);
        t.setValue(core::Field::Situation, situation);
        t.setValue(core::Field::DepartDate, depart);
        if (time.isValid())
            t.setValue(core::Field::DepartTime, time);
        if (back.isValid())
            t.setValue(core::Field::Return_Date, back);
        t.post();
    }

    // The fixture keeps ownership. Calling this again replaces the window and leaves earlier
    // references dangling.
    CalendarWindow& open()
    {
        window = std::make_unique<CalendarWindow>(db, settings);
        window->show();
        // A QVERIFY returns without a value on failure, which a function returning a reference
        // cannot do, so a window that fails to appear gives a warning.
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the calendar window was not shown");
        return *window;
    }
    // The click fills the calendar before it returns; the tests read the cells right after,
    // without waiting.
    void openAndFill()
    {
        open();
        auto* prompt = window->findChild<QWidget*>(QStringLiteral("Panel9"));
        QTest::mouseClick(prompt, Qt::LeftButton);
    }

    // Looked up by object name at each call, so it follows the current window. One must have been
    // opened first.
    WallCalendar& calendar() const
    {
        return *window->findChild<WallCalendar*>(QStringLiteral("WallCalendar1"));
    }
    // A timer of the window runs out, as it would when its time is up.
    void fire(const QString& timerName) const
    {
        auto* timer = window->findChild<QTimer*>(timerName);
        QVERIFY2(timer, qPrintable(timerName));
        // QTimer's timeout is a private signal that outside code cannot emit directly, so it is
        // invoked by name. The timer need not be running, and no real time passes.
        QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    }
    QString cellText(const QDate& date) const
    {
        int column = 0;
        int week = 0;
        // The marker text differs from whatever a cell would hold, so a comparison for a date off
        // the display fails with a readable reason.
        if (!calendar().findDateCell(date, column, week))
            return QStringLiteral("<not on display>");
        return calendar().dayCell(column, week)->text();
    }
    QPoint centreOf(const QDate& date) const
    {
        int column = 0;
        int week = 0;
        calendar().findDateCell(date, column, week);
        // The week found counts from 0 at the first row of days, while cellRect counts grid rows
        // from the top, hence the added FirstWeekRow. The date must be on display, and the point
        // is in viewport coordinates, where the clicks are sent.
        return calendar().cellRect(column, WallCalendar::FirstWeekRow + week).center();
    }
    // The buttons lie in grid row 0. In these tests column 5 goes one month forward and column 1
    // one month back.
    void pressMonthButton(int column)
    {
        QTest::mouseClick(calendar().viewport(), Qt::LeftButton, {},
                          calendar().cellRect(column, 0).center());
    }

    // The order of these members matters: the database is built from the folder's path, and the
    // window, being last, is destroyed before the database and settings it was made from.
    testsupport::DataFolderFixture folder;
    engine::Database db{folder.path()};
    CalendarSettings settings;
    std::unique_ptr<CalendarWindow> window;
};

} // namespace

class TestCalendarWindow : public QObject
{
    Q_OBJECT
private slots:
    void twoPlansOneDayStackInTableOrder()
    {
        CalendarFixture f;
        f.plan(QStringLiteral("Ann Lee"), QStringLiteral("Vacation"), QDate(2026, 3, 12),
               QTime(9, 0), QDate(2026, 3, 20));
        // Bob is saved after Ann but leaves at 8:00, an hour before her, and must come first in
        // the cell, so the order of saving does not decide. His missing return date shows as
        // "Until ?".
        f.plan(QStringLiteral("Bob Roe"), QStringLiteral("Training"), QDate(2026, 3, 12),
               QTime(8, 0));
        f.openAndFill();
        const QString expected = QStringLiteral("12\nBob Roe\n(Training)\nUntil ?\n"
                                                "\nAnn Lee\n(Vacation)\nUntil Mar 20\n");
        QCOMPARE(f.cellText(QDate(2026, 3, 12)), expected);
        // The 13th lies within Ann's absence, which lasts until the 20th, yet stays bare: a plan
        // shows on its departure day alone.
        QCOMPARE(f.cellText(QDate(2026, 3, 13)), QStringLiteral("13"));

        // A double click shows all of it, more than the cell can.
        ui::MessageBoxScript script;
        QTest::mouseDClick(f.calendar().viewport(), Qt::LeftButton, {},
                           f.centreOf(QDate(2026, 3, 12)));
        QCOMPARE(script.texts(), QStringList{expected});
    }

    void onlyTheDisplayedMonthAndYearShow()
    {
        CalendarFixture f;
        f.plan(QStringLiteral("Ann Lee"), QStringLiteral("Out"), QDate(2026, 3, 31), {},
               QDate(2026, 4, 2));
        f.plan(QStringLiteral("Bob Roe"), QStringLiteral("Out"), QDate(2026, 4, 1), {},
               QDate(2026, 4, 3));
        // Same month as the one on display but a year earlier. Matching on day and month alone
        // would put this plan on 16 March 2026.
        f.plan(QStringLiteral("Cy Poe"), QStringLiteral("Out"), QDate(2025, 3, 16), {},
               QDate(2025, 3, 17));
        f.openAndFill();
        QCOMPARE(f.cellText(QDate(2026, 3, 31)),
                 QStringLiteral("31\nAnn Lee\n(Out)\nUntil Apr 2\n"));
        // The 1st of April is on display as a grey extra day, without its plan.
        QCOMPARE(f.cellText(QDate(2026, 4, 1)), QStringLiteral("1"));
        QCOMPARE(f.cellText(QDate(2026, 3, 16)), QStringLiteral("16"));

        // 31 March 2026 is a Tuesday and 1 April the Wednesday after it, so both dates are on
        // display in either month. Going to April must fill the one and strip the other back to
        // its number.
        f.pressMonthButton(5);
        QCOMPARE(f.cellText(QDate(2026, 4, 1)), QStringLiteral("1\nBob Roe\n(Out)\nUntil Apr 3\n"));
        QCOMPARE(f.cellText(QDate(2026, 3, 31)), QStringLiteral("31"));
    }

    void backAndForthNeverDoubles()
    {
        CalendarFixture f;
        f.plan(QStringLiteral("Ann Lee"), QStringLiteral("Out"), QDate(2026, 3, 12), {},
               QDate(2026, 3, 13));
        f.plan(QStringLiteral("Bob Roe"), QStringLiteral("Out"), QDate(2026, 4, 8), {},
               QDate(2026, 4, 9));
        f.openAndFill();
        // Each turn goes to April and back to March. Were new text added to what a cell already
        // held, Bob would appear twice on the second turn.
        for (int i = 0; i < 3; ++i) {
            f.pressMonthButton(5);
            QCOMPARE(f.cellText(QDate(2026, 4, 8)),
                     QStringLiteral("8\nBob Roe\n(Out)\nUntil Apr 9\n"));
            f.pressMonthButton(1);
        }
        QCOMPARE(f.cellText(QDate(2026, 3, 12)),
                 QStringLiteral("12\nAnn Lee\n(Out)\nUntil Mar 13\n"));
    }

    // A plan saved elsewhere while the calendar is open shows within a second,
    // without doubling what was there or losing the chosen day.
    void aPlanSavedElsewhereShowsWhileOpen()
    {
        CalendarFixture f;
        f.plan(QStringLiteral("Ann Lee"), QStringLiteral("Out"), QDate(2026, 3, 12), {},
               QDate(2026, 3, 13));
        f.openAndFill();
        // The chosen day has no plan and is not today, so a reload that went back to a default day
        // would be noticed.
        QTest::mouseClick(f.calendar().viewport(), Qt::LeftButton, {},
                          f.centreOf(QDate(2026, 3, 17)));
        QCOMPARE(f.calendar().selectedDate(), QDate(2026, 3, 17));

        f.plan(QStringLiteral("Bob Roe"), QStringLiteral("Training"), QDate(2026, 3, 20), {},
               QDate(2026, 3, 21));
        // The macro runs the event loop while it retries, so the window has to find the new plan
        // by itself; nothing here clicks or fires a timer.
        QTRY_COMPARE_WITH_TIMEOUT(f.cellText(QDate(2026, 3, 20)),
                                  QStringLiteral("20\nBob Roe\n(Training)\nUntil Mar 21\n"), 1000);
        QCOMPARE(f.cellText(QDate(2026, 3, 12)),
                 QStringLiteral("12\nAnn Lee\n(Out)\nUntil Mar 13\n"));
        QCOMPARE(f.calendar().selectedDate(), QDate(2026, 3, 17));
    }

    void monthChosenFromTheListFillsWhileAnotherWindowIsActive()
    {
        CalendarFixture f;
        f.plan(QStringLiteral("Ann Lee"), QStringLiteral("Out"), QDate(2026, 6, 3), {},
               QDate(2026, 6, 4));
        f.openAndFill();
        QWidget other;
        other.show();
        other.activateWindow();
        // With another window active, the calendar has to fill from the choice in the list itself
        // and cannot rely on being the active window.
        QVERIFY(QTest::qWaitForWindowActive(&other));

        QComboBox* list = f.calendar().findChild<QComboBox*>(QStringLiteral("MonthList"));
        QTest::mouseClick(list, Qt::LeftButton);
        QAbstractItemView* view = list->view();
        QTRY_VERIFY(view->isVisible());
        // A combo box popup ignores a mouse release that comes within the double-click interval of
        // its opening. Without this wait the click on June could be dropped.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        // Rows count from 0, so row 5 is the sixth month.
        const QModelIndex june = view->model()->index(5, 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(june).center());
        QCOMPARE(f.calendar().calendarMonth(), WallCalendar::June);
        QCOMPARE(f.cellText(QDate(2026, 6, 3)), QStringLiteral("3\nAnn Lee\n(Out)\nUntil Jun 4\n"));
    }

    void yearTypedShowsThatYearsPlans()
    {
        CalendarFixture f;
        f.plan(QStringLiteral("Cy Poe"), QStringLiteral("Out"), QDate(2027, 3, 16), {},
               QDate(2027, 3, 17));
        f.openAndFill();
        auto* field = f.calendar().findChild<wallcalendar::YearField*>(QStringLiteral("YearField"));
        QTest::mouseClick(field, Qt::LeftButton);
        // Selecting the old year first makes the typed digits replace it. No Enter follows, so
        // typing the fourth digit must be enough to show 2027.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("2027"));
        QCOMPARE(f.cellText(QDate(2027, 3, 16)),
                 QStringLiteral("16\nCy Poe\n(Out)\nUntil Mar 17\n"));
    }

    // Which timer brings the calendar up differs between the programs.
    void timersBringTheCalendarUp_data()
    {
        QTest::addColumn<bool>("selfboard");
        QTest::newRow("Deskboard") << false;
        QTest::newRow("Selfboard") << true;
    }
    void timersBringTheCalendarUp()
    {
        QFETCH(bool, selfboard);
        CalendarFixture f(selfboard ? CalendarSettings::selfboard()
                                    : CalendarSettings::deskboard());
        f.plan(QStringLiteral("Ann Lee"), QStringLiteral("Out"), QDate(2026, 3, 12), {},
               QDate(2026, 3, 13));
        CalendarWindow& w = f.open();
        // Until a timer runs out or the prompt is clicked, the calendar stays hidden and the label
        // stands in its place.
        QVERIFY(!f.calendar().isVisible());
        QVERIFY(w.findChild<QLabel*>(QStringLiteral("Label1"))->isVisible());
        f.fire(QStringLiteral("Timer1"));
        // Timer1 alone brings up the calendar with the Deskboard settings. With the Selfboard
        // settings it hides the prompt, and the calendar waits for Timer2.
        QCOMPARE(f.calendar().isVisible(), !selfboard);
        QVERIFY(!w.findChild<QWidget*>(QStringLiteral("Panel9"))->isVisible());
        if (selfboard)
            f.fire(QStringLiteral("Timer2"));
        QVERIFY(f.calendar().isVisible());
        QVERIFY(w.findChild<QLabel*>(QStringLiteral("Panel8"))->isVisible());
        QCOMPARE(f.cellText(QDate(2026, 3, 12)),
                 QStringLiteral("12\nAnn Lee\n(Out)\nUntil Mar 13\n"));
        // Today's month is the one shown.
        QCOMPARE(f.calendar().calendarMonth(), WallCalendar::March);
        QCOMPARE(f.calendar().calendarYear(), 2026);
    }

    void deskboardClosesAnIdleCalendar()
    {
        CalendarFixture f;
        CalendarWindow& w = f.open();
        auto* idle = w.findChild<QTimer*>(QStringLiteral("timerShutDown"));
        QVERIFY(idle->isActive());
        // In milliseconds: 60 * 60 * 1000, one hour.
        QCOMPARE(idle->interval(), 3600000);
        f.fire(QStringLiteral("timerShutDown"));
        // The closed window can still be asked, because the fixture owns it until its own end.
        QVERIFY(!w.isVisible());

        // With these settings the timer exists but is not started, so an idle calendar stays open.
        CalendarFixture s(CalendarSettings::selfboard());
        QVERIFY(!s.open().findChild<QTimer*>(QStringLiteral("timerShutDown"))->isActive());
    }

    void helpfulHints()
    {
        CalendarFixture f;
        CalendarWindow& w = f.open();
        ui::MessageBoxScript script;
        w.findChild<QAction*>(QStringLiteral("HelpfulHints1"))->trigger();
        QCOMPARE(script.texts(),
                 QStringList{QStringLiteral("1. Double click on any day to see ALL of the entries "
                                            "for that day (there may be more than 1 "
                                            "entry for a day).\r\r2. You can speed up loading the "
                                            "calendar by clicking on the prompt that "
                                            "first appears while the calendar is loading!")});
        // Showing the hints must not leave the idle timer stopped, or the calendar would no longer
        // close by itself.
        QVERIFY(w.findChild<QTimer*>(QStringLiteral("timerShutDown"))->isActive());
    }

    // The wizard keeps its cursor on the plan it shows; the calendar reads
    // the plans through its own.
    void theOpenersCursorStaysPut()
    {
        CalendarFixture f(CalendarSettings::selfboard());
        f.plan(QStringLiteral("Ann Lee"), QStringLiteral("Out"), QDate(2026, 3, 12), {},
               QDate(2026, 3, 13));
        f.plan(QStringLiteral("Bob Roe"), QStringLiteral("Out"), QDate(2026, 3, 14), {},
               QDate(2026, 3, 15));
        // This cursor is opened on the same database object as the window, so the two are kept
        // apart by the calendar using a table of its own, not by separate connections.
        engine::Table wizard(f.db, core::TableName::PreCheck, core::Files::PreCheckIdx);
        wizard.open();
        wizard.first();
        const qint64 shown = wizard.rowId();
        f.openAndFill();
        // Going forward and back makes the calendar read its plans again, giving it more chances
        // to disturb the other cursor.
        f.pressMonthButton(5);
        f.pressMonthButton(1);
        QCOMPARE(wizard.rowId(), shown);
        QCOMPARE(wizard.value(core::Field::EmpName).toString(), QStringLiteral("Ann Lee"));
    }

    void weekdayLabelsFollowTheColumns()
    {
        CalendarFixture f;
        CalendarWindow& w = f.open();
        QTest::mouseClick(w.findChild<QWidget*>(QStringLiteral("Panel9")), Qt::LeftButton);
        // Two widths, so labels placed once and not moved on a resize would fail at one of them.
        for (int width : {797, 1100}) {
            w.resize(width, 599);
            QCoreApplication::processEvents();
            // Listed by column from left to right, which is not the order of their numbers: Panel7
            // stands in the fourth column and Panel8 in the last.
            const QStringList names{"Panel1", "Panel2", "Panel3", "Panel7",
                                    "Panel4", "Panel5", "Panel8"};
            for (int column = 0; column < names.size(); ++column) {
                auto* panel = w.findChild<QLabel*>(names.at(column));
                const QRect cell = f.calendar().cellRect(column, WallCalendar::WeekdayRow);
                // The cell's corner is relative to the viewport, so it is mapped into the window
                // before it is compared with the label's position.
                const QPoint at = f.calendar().viewport()->mapTo(&w, cell.topLeft());
                QCOMPARE(panel->pos(), at);
                // Each label is one pixel narrower than its column.
                QCOMPARE(panel->width(), cell.width() - 1);
            }
        }
    }
};

QTEST_MAIN(TestCalendarWindow)
#include "test_calendar_window.moc"
