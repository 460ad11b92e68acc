/*
 * Drives a WallCalendar through its properties, its cells and simulated mouse and key input, then
 * compares what it displays and which signals it emits. Tests that only read state build a bare
 * WallCalendar; most that send input use ShownCalendar, which writes each signal it listens to as
 * a line of text into one list, so one comparison checks both content and order. A slot ending in
 * _data supplies the rows that the slot without the suffix fetches by column name. Months count
 * from 0 in the control's enum and from 1 in QDate, hence the many shifts by one.
 */
#include <wallcalendar/DayCell.h>
#include <wallcalendar/WallCalendar.h>
#include <wallcalendar/YearField.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using wallcalendar::WallCalendar;
using Month = wallcalendar::WallCalendar::Month;
using Day = wallcalendar::WallCalendar::DayOfWeek;

namespace {

// The control's own parts, found as a person's screen reader finds them.
QComboBox* monthList(const WallCalendar& c)
{
    // findChild gives nullptr when no child has both this type and this object name, and callers
    // use the result unchecked, so the name must stay in step with the control.
    return c.findChild<QComboBox*>(QStringLiteral("MonthList"));
}
wallcalendar::YearField* yearField(const WallCalendar& c)
{
    return c.findChild<wallcalendar::YearField*>(QStringLiteral("YearField"));
}

// A calendar shown in its own window, so real mouse and key events reach it,
// with every event it fires recorded in order.
struct ShownCalendar
{
    // The signals are connected last, so nothing emitted while the calendar is built and shown
    // enters the record.
    ShownCalendar()
    {
        calendar = std::make_unique<WallCalendar>();
        calendar->show();
        calendar->activateWindow();
        // A window that stays inactive only brings a warning; the test goes on, and a later check
        // that depends on focus may be the one that fails.
        if (!QTest::qWaitForWindowActive(calendar.get()))
            qWarning("the calendar window did not become active");
        // Every connected lambda holds a copy of this one, and with it the address of this object,
        // so a ShownCalendar must stay where it was built as long as its calendar lives.
        auto note = [this](const QString& what) { fired << what; };
        QObject::connect(calendar.get(), &WallCalendar::changeMonth,
                         [note](Month m) { note(QStringLiteral("ChangeMonth %1").arg(int(m))); });
        QObject::connect(calendar.get(), &WallCalendar::changeYear,
                         [note](int y) { note(QStringLiteral("ChangeYear %1").arg(y)); });
        QObject::connect(calendar.get(), &WallCalendar::increaseCalendar, [note](Month m, int y) {
            note(QStringLiteral("Increase %1 %2").arg(int(m)).arg(y));
        });
        QObject::connect(calendar.get(), &WallCalendar::decreaseCalendar, [note](Month m, int y) {
            note(QStringLiteral("Decrease %1 %2").arg(int(m)).arg(y));
        });
        // The text holds column, week and ISO date, in that order: "Click 6 2 2000-01-15" is
        // column 6 of week 2.
        QObject::connect(
            calendar.get(), &WallCalendar::clickCalendar, [note](int c, int w, const QDate& d) {
                note(QStringLiteral("Click %1 %2 %3").arg(c).arg(w).arg(d.toString(Qt::ISODate)));
            });
        QObject::connect(calendar.get(), &WallCalendar::doubleClickCalendar,
                         [note](int c, int w, const QDate& d) {
                             note(QStringLiteral("DoubleClick %1 %2 %3")
                                      .arg(c)
                                      .arg(w)
                                      .arg(d.toString(Qt::ISODate)));
                         });
    }

    // Jumps to day 1 of the month and then empties the record, so a test sees only what its own
    // actions fire. January is 0 in the enum, so it becomes month 1 of the QDate.
    void show(int year, Month month)
    {
        calendar->gotoDate(QDate(year, month + 1, 1));
        fired.clear();
    }
    // The row here is a grid row, which counts the two fixed rows on top, unlike the week that
    // dayCell takes: week 2 is grid row 4.
    QPoint centre(int column, int row) const { return calendar->cellRect(column, row).center(); }
    void press(int column, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(calendar->viewport(), button, {}, centre(column, row));
    }
    // The month is counted from 1 and not padded, so January 2000 reads "2000-1", the form used in
    // the expected values.
    QString month() const
    {
        return QStringLiteral("%1-%2")
            .arg(calendar->calendarYear())
            .arg(calendar->calendarMonth() + 1);
    }

    std::unique_ptr<WallCalendar> calendar;
    // One entry per signal in the order of arrival. Tests compare the whole list, so a signal too
    // many fails as surely as a missing one.
    QStringList fired;
};

// Gives 42 dates, week by week, so that index i stands for column i % 7 of week i / 7; index 13 is
// column 6 of week 1. A blank cell contributes an invalid date, which keeps the indexes aligned.
QList<QDate> cellDates(const WallCalendar& c)
{
    QList<QDate> dates;
    for (int week = 0; week < 6; ++week)
        for (int column = 0; column < 7; ++column)
            dates << c.dayCell(column, week)->date();
    return dates;
}

} // namespace

class TestWallCalendar : public QObject
{
    Q_OBJECT
private slots:
    void startValues_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        // The enum itself is wrapped, so the expected variant carries the enum's type rather than
        // a plain int.
        QTest::newRow("StartDayofWeek")
            << "StartDayofWeek" << QVariant::fromValue(WallCalendar::Sunday);
        QTest::newRow("CalendarYear") << "CalendarYear" << QVariant(2000);
        QTest::newRow("CalendarMonth")
            << "CalendarMonth" << QVariant::fromValue(WallCalendar::January);
        QTest::newRow("FixedRowHeight") << "FixedRowHeight" << QVariant(25);
        // The leading spaces belong to the start value and are compared exactly.
        QTest::newRow("DecreaseCalendarCaption")
            << "DecreaseCalendarCaption" << QVariant("         <");
        QTest::newRow("IncreaseYearCaption") << "IncreaseYearCaption" << QVariant("        ->");
        QTest::newRow("ExtraDayColor") << "ExtraDayColor" << QVariant(QColor(0xC0, 0xC0, 0xC0));
        QTest::newRow("Version") << "Version" << QVariant("2.1");
        QTest::newRow("ShowDayHighlight") << "ShowDayHighlight" << QVariant(true);
        QTest::newRow("ShowExtraDays") << "ShowExtraDays" << QVariant(false);
        QTest::newRow("ShowYearButtons") << "ShowYearButtons" << QVariant(false);
        QTest::newRow("CellWordWrap") << "CellWordWrap" << QVariant(true);
        QTest::newRow("AutoSize") << "AutoSize" << QVariant(true);
    }
    void startValues()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        WallCalendar c;
        // property() returns an invalid variant for a name the control does not know, so a renamed
        // or dropped property fails here as well.
        QCOMPARE(c.property(property.toLatin1()), value);
    }

    void newControlShowsJanuary2000()
    {
        WallCalendar c;
        QCOMPARE(c.size(), QSize(550, 445));
        QCOMPARE(c.weekdayNames().first(), QStringLiteral("Sunday"));
        // 1 January 2000 was a Saturday, which is the last column when weeks start on Sunday.
        QCOMPARE(c.dayCell(6, 0)->text(), QStringLiteral("1"));
        QCOMPARE(monthList(c)->currentText(), QStringLiteral("January"));
        QCOMPARE(yearField(c)->text(), QStringLiteral("2000"));
    }

    // firstColumn is the column of day 1, counted from the start day. An invalid QDate as first or
    // last cell means that this cell must be blank.
    void layout_data()
    {
        QTest::addColumn<int>("startDay");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month"); // 1 to 12
        QTest::addColumn<bool>("extraDays");
        QTest::addColumn<int>("firstColumn");
        QTest::addColumn<int>("days");
        QTest::addColumn<QDate>("firstCell"); // column 0 of week 0
        QTest::addColumn<QDate>("lastCell");  // column 6 of week 5
        QTest::newRow("Sunday start, January 2000")
            << int(Day::Sunday) << 2000 << 1 << false << 6 << 31 << QDate() << QDate();
        // 2000 is divisible by 400 and so is a leap year; 1900 in the next row is divisible by 100
        // but not by 400 and has 28 days in February.
        QTest::newRow("leap February 2000")
            << int(Day::Sunday) << 2000 << 2 << false << 2 << 29 << QDate() << QDate();
        QTest::newRow("February 1900 is not leap")
            << int(Day::Sunday) << 1900 << 2 << false << 4 << 28 << QDate() << QDate();
        // The last cell lies 41 days after the first: 1 October plus 41 days is 11 November.
        QTest::newRow("day 1 on the start day: no earlier days")
            << int(Day::Sunday) << 2000 << 10 << true << 0 << 31 << QDate(2000, 10, 1)
            << QDate(2000, 11, 11);
        // Day 1 in column 6 leaves six cells for December, 26 to 31, and the last cell is 26
        // December plus 41 days, 5 February.
        QTest::newRow("extra days both sides") << int(Day::Sunday) << 2000 << 1 << true << 6 << 31
                                               << QDate(1999, 12, 26) << QDate(2000, 2, 5);
        // Column 0 would be 31 December 1899, which lies before the range, so it stays blank even
        // with extra days on.
        QTest::newRow("January 1900: nothing before")
            << int(Day::Sunday) << 1900 << 1 << true << 1 << 31 << QDate() << QDate(1900, 2, 10);
        // Two November days and 31 December days fill cells 0 to 32; the remaining nine would
        // belong to 2100 and stay blank.
        QTest::newRow("December 2099: nothing after")
            << int(Day::Sunday) << 2099 << 12 << true << 2 << 31 << QDate(2099, 11, 29) << QDate();
        // The same Saturday as above falls in column 5 once weeks start on Monday, so only five
        // December days come before it.
        QTest::newRow("Monday start") << int(Day::Monday) << 2000 << 1 << true << 5 << 31
                                      << QDate(1999, 12, 27) << QDate(2000, 2, 6);
    }
    void layout()
    {
        QFETCH(int, startDay);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(bool, extraDays);
        QFETCH(int, firstColumn);
        QFETCH(int, days);
        QFETCH(QDate, firstCell);
        QFETCH(QDate, lastCell);
        WallCalendar c;
        c.setStartDayOfWeek(Day(startDay));
        c.setShowExtraDays(extraDays);
        QVERIFY(c.gotoDate(QDate(year, month, 1)));
        QCOMPARE(c.dayCell(firstColumn, 0)->text(), QStringLiteral("1"));
        QCOMPARE(c.dayCell(firstColumn, 0)->date(), QDate(year, month, 1));
        QCOMPARE(WallCalendar::daysInMonth(year, Month(month - 1)), days);
        int inMonth = 0;
        // Days of the neighbouring months have another month number and add nothing, so the sum
        // counts the cells of the displayed month alone.
        for (const QDate& d : cellDates(c))
            inMonth += d.isValid() && d.month() == month;
        QCOMPARE(inMonth, days);
        QCOMPARE(c.dayCell(0, 0)->date(), firstCell);
        QCOMPARE(c.dayCell(6, 5)->date(), lastCell);
        // An invalid QDate has day 0, so the blank case needs its own branch: such a cell must
        // hold no text, not "0".
        QCOMPARE(c.dayCell(0, 0)->text(),
                 firstCell.isValid() ? QString::number(firstCell.day()) : QString());
    }

    // Every month the control can show, from every start day: the day cells
    // run through consecutive dates (blank only before January 1900 and after
    // December 2099), and each date's cell is found again.
    void everyMonthLaysOutConsecutiveDays()
    {
        // One calendar goes through all the months, 7 start days times 200 years times 12, so
        // anything left over from the month before would show up as well.
        WallCalendar c;
        c.setShowExtraDays(true);
        for (int start = 0; start < 7; ++start) {
            c.setStartDayOfWeek(Day(start));
            for (int year = WallCalendar::FirstYear; year <= WallCalendar::LastYear; ++year)
                for (int month = 1; month <= 12; ++month) {
                    QVERIFY(c.gotoDate(QDate(year, month, 1)));
                    const QList<QDate> dates = cellDates(c);
                    // Starts out invalid for each month, so the first dated cell has no
                    // predecessor to be compared with.
                    QDate previous;
                    for (int i = 0; i < dates.size(); ++i) {
                        const QDate& d = dates.at(i);
                        if (!d.isValid()) {
                            // Blanks before 1 January 1900 fit in the first week. In December 2099
                            // day 31 falls on cell 30 at the earliest, so blanks begin in week 4
                            // or later, and 28 is the first cell of that week.
                            const bool edge = (year == 1900 && month == 1 && i < 7) ||
                                              (year == 2099 && month == 12 && i >= 28);
                            QVERIFY2(edge,
                                     qPrintable(QStringLiteral("blank cell %1 in %2-%3 start %4")
                                                    .arg(i)
                                                    .arg(year)
                                                    .arg(month)
                                                    .arg(start)));
                            // The previous date is kept across a blank, so a hole between two
                            // dated cells would make the next daysTo differ from 1.
                            continue;
                        }
                        if (previous.isValid())
                            QCOMPARE(previous.daysTo(d), 1);
                        previous = d;
                        QCOMPARE(c.dayCell(i % 7, i / 7)->text(), QString::number(d.day()));
                        // Both start at -1 so that the search has to write them; starting at 0,
                        // cell 0 would pass even if it wrote nothing.
                        int column = -1;
                        int week = -1;
                        QVERIFY(c.findDateCell(d, column, week));
                        QCOMPARE(column, i % 7);
                        QCOMPARE(week, i / 7);
                    }
                }
        }
    }

    void findDateCellOutsideTheDisplayIsFalse()
    {
        WallCalendar c;
        // Starting at 3 shows that a failed search sets both results to 0 rather than leaving them
        // alone.
        int column = 3;
        int week = 3;
        QVERIFY(!c.findDateCell(QDate(2000, 3, 1), column, week));
        QCOMPARE(column, 0);
        QCOMPARE(week, 0);
        // Without extra days the neighbouring days are not on display.
        QVERIFY(!c.findDateCell(QDate(1999, 12, 31), column, week));
    }

    // The rows stand on both sides of each end of the range. "2000-1" is the month a new control
    // shows, so a refused date must leave the display as it was.
    void gotoDate_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("first day") << QDate(1900, 1, 1) << true << "1900-1";
        QTest::newRow("last day") << QDate(2099, 12, 31) << true << "2099-12";
        QTest::newRow("before 1900") << QDate(1899, 12, 31) << false << "2000-1";
        QTest::newRow("after 2099") << QDate(2100, 1, 1) << false << "2000-1";
        QTest::newRow("invalid") << QDate() << false << "2000-1";
    }
    void gotoDate()
    {
        QFETCH(QDate, date);
        QFETCH(bool, accepted);
        QFETCH(QString, shown);
        ShownCalendar s;
        QCOMPARE(s.calendar->gotoDate(date), accepted);
        QCOMPARE(s.month(), shown);
        if (accepted)
            QCOMPARE(s.calendar->selectedDate(), date);
        // A jump the application makes is no change of the user's.
        QCOMPARE(s.fired, QStringList());
    }

    // The signals report the month or year being left, not the new one: going on from December
    // 2005 shows 2006-1 but fires "Increase 11 2005". Their months count from 0, those in from and
    // shown from 1.
    void navigation_data()
    {
        QTest::addColumn<QString>("from"); // year-month
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("fired");
        // At either end of the range the display stays put, yet the button still fires its signal.
        QTest::newRow("previous in January 1900 stays")
            << "1900-1"
            << "previous"
            << "1900-1" << QStringList{"Decrease 0 1900"};
        QTest::newRow("next from December") << "2005-12"
                                            << "next"
                                            << "2006-1" << QStringList{"Increase 11 2005"};
        QTest::newRow("next in December 2099 stays")
            << "2099-12"
            << "next"
            << "2099-12" << QStringList{"Increase 11 2099"};
        QTest::newRow("right button works the month buttons")
            << "2005-5"
            << "right next"
            << "2005-6" << QStringList{"Increase 4 2005"};
        QTest::newRow("Page Up") << "2005-1"
                                 << "key PageUp"
                                 << "2004-12" << QStringList{"Decrease 0 2005"};
        // The number is an index into the list, so 8 is September; ChangeMonth 4 names May, the
        // month before the choice.
        QTest::newRow("month list") << "2005-5"
                                    << "list 8"
                                    << "2005-9" << QStringList{"ChangeMonth 4"};
        QTest::newRow("year typed") << "2005-5"
                                    << "year 1999"
                                    << "1999-5" << QStringList{"ChangeYear 2005"};
        // The space at the end matters: it makes the action match the "year " prefix with nothing
        // left to type. An emptied field settles on 1900, like a year that is too small.
        QTest::newRow("year emptied") << "2005-5"
                                      << "year "
                                      << "1900-5" << QStringList{"ChangeYear 2005"};
        QTest::newRow("year too small") << "2005-5"
                                        << "year 1850"
                                        << "1900-5" << QStringList{"ChangeYear 2005"};
        QTest::newRow("year too large") << "2005-5"
                                        << "year 2150"
                                        << "2099-5" << QStringList{"ChangeYear 2005"};
        // The year is selected when the letters arrive, and still 2005 remains and nothing fires.
        QTest::newRow("letters refused") << "2005-5"
                                         << "year abc"
                                         << "2005-5" << QStringList{};
        QTest::newRow("year arrow") << "2005-5"
                                    << "key Up in year"
                                    << "2006-5" << QStringList{"ChangeYear 2005"};
        // The year buttons are off in a new control, so this press must do nothing.
        QTest::newRow("year button off") << "2005-5"
                                         << "year button"
                                         << "2005-5" << QStringList{};
    }
    void navigation()
    {
        QFETCH(QString, from);
        QFETCH(QString, action);
        QFETCH(QString, shown);
        QFETCH(QStringList, fired);
        ShownCalendar s;
        const QStringList ym = from.split(QLatin1Char('-'));
        s.show(ym.at(0).toInt(), Month(ym.at(1).toInt() - 1));
        WallCalendar& c = *s.calendar;
        if (action == QLatin1String("previous")) {
            // In the header row, column 1 goes back a month and column 5 goes forward.
            s.press(1, 0);
        } else if (action == QLatin1String("next")) {
            s.press(5, 0);
        } else if (action == QLatin1String("right next")) {
            s.press(5, 0, Qt::RightButton);
        } else if (action == QLatin1String("year button")) {
            // This exact match has to come before the test for the prefix "year " below, which
            // would otherwise type "button" into the field.
            s.press(6, 0);
        } else if (action == QLatin1String("key PageUp")) {
            c.setFocus();
            QTest::keyClick(&c, Qt::Key_PageUp);
        } else if (action.startsWith(QLatin1String("list "))) {
            QComboBox* list = monthList(c);
            QTest::mouseClick(list, Qt::LeftButton);
            QAbstractItemView* view = list->view();
            QTRY_VERIFY(view->isVisible());
            // The list ignores a release that comes before a double click could end.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            // Drops the five characters of "list " and reads the rest as the row.
            const QModelIndex item = view->model()->index(action.mid(5).toInt(), 0);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(item).center());
        } else if (action == QLatin1String("key Up in year")) {
            QTest::mouseClick(yearField(c), Qt::LeftButton);
            QTest::keyClick(yearField(c), Qt::Key_Up);
        } else if (action.startsWith(QLatin1String("year "))) {
            wallcalendar::YearField* field = yearField(c);
            QTest::mouseClick(field, Qt::LeftButton);
            QTRY_VERIFY(field->hasFocus());
            // Selects the whole year first, so that a single Backspace empties the field and
            // typing replaces the old digits.
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            const QString typed = action.mid(5);
            if (typed.isEmpty())
                QTest::keyClick(field, Qt::Key_Backspace);
            else
                QTest::keyClicks(field, typed); // replaces the selected year
            // Leaving the field settles what was typed.
            QTest::keyClick(field, Qt::Key_Tab);
            // Waits until the focus is gone, so the checks below do not read the field while it is
            // still being edited.
            QTRY_VERIFY(!field->hasFocus());
        }
        QCOMPARE(s.month(), shown);
        QCOMPARE(s.fired, fired);
        // Whichever way the change was made, the list and the year field must agree with the
        // calendar's own values.
        QCOMPARE(monthList(c)->currentIndex(), int(c.calendarMonth()));
        QCOMPARE(yearField(c)->text(), QString::number(c.calendarYear()));
    }

    // The first press goes from 1901 to 1900 and fires once. The second is at the end of the range
    // and fires nothing, unlike the month buttons, which still fire there.
    void yearButtons()
    {
        ShownCalendar s;
        s.calendar->setShowYearButtons(true);
        s.show(1901, Month::March);
        s.press(0, 0);
        s.press(0, 0); // no year before 1900
        QCOMPARE(s.month(), QStringLiteral("1900-3"));
        QCOMPARE(s.fired, QStringList{"ChangeYear 1901"});
    }

    // Grid row 4 is week 2, so column 6 holds day 1 + 2 * 7 = 15. The keyboard rows select that
    // day by date and do not use column and row to aim.
    void dayCellPresses_data()
    {
        QTest::addColumn<bool>("extraDays");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row"); // grid row: 0 and 1 are the fixed rows
        QTest::addColumn<QString>("press");
        QTest::addColumn<QStringList>("fired");
        // January 2000 starts in column 6 with a Sunday start.
        QTest::newRow("click on a day")
            << false << 6 << 4 << "click" << QStringList{"Click 6 2 2000-01-15"};
        QTest::newRow("double click on a day")
            << false << 6 << 4 << "double"
            << QStringList{"Click 6 2 2000-01-15", "DoubleClick 6 2 2000-01-15"};
        QTest::newRow("extra day reports its own date")
            << true << 0 << 2 << "click" << QStringList{"Click 0 0 1999-12-26"};
        // With extra days off, the cells before 1 January hold no date, so a click there reports
        // nothing.
        QTest::newRow("blank cell") << false << 0 << 2 << "click" << QStringList{};
        QTest::newRow("weekday row") << false << 3 << 1 << "double" << QStringList{};
        QTest::newRow("right click on a day") << false << 6 << 4 << "right" << QStringList{};
        QTest::newRow("Space on the selected day")
            << false << 6 << 4 << "space" << QStringList{"Click 6 2 2000-01-15"};
        // Enter stands for the double click alone; no Click comes before it, as it does with the
        // mouse.
        QTest::newRow("Enter on the selected day")
            << false << 6 << 4 << "enter" << QStringList{"DoubleClick 6 2 2000-01-15"};
    }
    void dayCellPresses()
    {
        QFETCH(bool, extraDays);
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(QString, press);
        QFETCH(QStringList, fired);
        ShownCalendar s;
        s.calendar->setShowExtraDays(extraDays);
        s.show(2000, Month::January);
        QWidget* viewport = s.calendar->viewport();
        const QPoint at = s.centre(column, row);
        if (press == QLatin1String("click")) {
            QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        } else if (press == QLatin1String("double")) {
            // A real double click begins with an ordinary press and release, hence the single
            // click first.
            QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
            QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        } else if (press == QLatin1String("right")) {
            QTest::mouseClick(viewport, Qt::RightButton, {}, at);
        } else {
            s.calendar->setFocus();
            // The record is not cleared after this call, so selecting a day from code must not
            // fire a signal either.
            s.calendar->selectDate(QDate(2000, 1, 15));
            QTest::keyClick(s.calendar.get(),
                            press == QLatin1String("space") ? Qt::Key_Space : Qt::Key_Return);
        }
        QCOMPARE(s.fired, fired);
    }

    void arrowKeysMoveOverTheDays()
    {
        ShownCalendar s;
        s.show(2000, Month::January);
        s.calendar->selectDate(QDate(2000, 1, 1));
        s.calendar->setFocus();
        // Down moves one week, from 1 to 8 January, and Left one day back, to the 7th.
        QTest::keyClick(s.calendar.get(), Qt::Key_Down);
        QCOMPARE(s.calendar->selectedDate(), QDate(2000, 1, 8));
        QTest::keyClick(s.calendar.get(), Qt::Key_Left);
        QCOMPARE(s.calendar->selectedDate(), QDate(2000, 1, 7));
    }

    void retainedDayIsCutToTheMonth()
    {
        ShownCalendar s;
        s.calendar->setRetainSelectedDay(true);
        s.show(2000, Month::March);
        int column = 0;
        int week = 0;
        QVERIFY(s.calendar->findDateCell(QDate(2000, 3, 31), column, week));
        // findDateCell answers with a week, while press wants a grid row, so the fixed rows are
        // added. Clicking the cell makes 31 March the selected day.
        s.press(column, WallCalendar::FirstWeekRow + week);
        // April has no day 31, so the retained day becomes its last one, 30.
        s.press(5, 0);
        QCOMPARE(s.calendar->selectedDate(), QDate(2000, 4, 30));
    }

    void assistiveTechnologyReadsDateAndEntries()
    {
        WallCalendar c;
        wallcalendar::DayCell* cell = c.dayCell(6, 0); // 1 January 2000
        // The entries are added below the day number as separate lines. The spoken name must begin
        // with the full date instead of the bare number and join the lines with spaces.
        cell->setText(cell->text() + QStringLiteral("\nAnn Lee\n(Vacation)\n"));
        const QString name = cell->data(Qt::AccessibleTextRole).toString();
        QVERIFY2(name.startsWith(QLocale().toString(QDate(2000, 1, 1), QLocale::LongFormat)),
                 qPrintable(name));
        QVERIFY2(name.contains(QStringLiteral("Ann Lee (Vacation)")), qPrintable(name));
        QCOMPARE(c.dayCell(0, 0)->data(Qt::AccessibleTextRole).toString(), QString()); // blank
    }

    void hintShowsExtraLines()
    {
        WallCalendar c;
        wallcalendar::DayCell* cell = c.dayCell(6, 0);
        QCOMPARE(cell->data(Qt::ToolTipRole).toString(), QString());
        // The hint trims the spaces around a line and leaves out the empty one.
        cell->setExtraLines({QStringLiteral("  Staff meeting "), QString()});
        QCOMPARE(cell->data(Qt::ToolTipRole).toString(), QStringLiteral("Staff meeting"));
        // The lines are not set again after this, so the hint has to follow the calendar's
        // settings when it is next read.
        c.setShowDateInHint(true);
        c.setHintDateFormat(QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(cell->data(Qt::ToolTipRole).toString(),
                 QStringLiteral("2000-01-01\nStaff meeting"));
    }

    void autoSizeFitsTheCellsToTheControl()
    {
        WallCalendar c;
        // Qt holds back the resize event of a hidden widget until it is shown, so the calendar is
        // shown before it is resized.
        c.show();
        c.resize(797, 560);
        // Integer division drops the remainder: 786 / 7 gives a width of 112, and 499 / 6 below
        // gives a height of 83.
        QCOMPARE(c.dayCellWidth(), (797 - 8 - 3) / 7);
        QCOMPARE(c.dayCellHeight(), (560 - 50 - 7 - 4) / 6);
        // With automatic sizing off the dependence turns round, and the control's width follows
        // from the cells: 7 * 100 + 8 + 3 = 711.
        c.setAutoSize(false);
        c.setDayCellWidth(100);
        QCOMPARE(c.width(), 7 * 100 + 8 + 3);
        c.setShowCalendarHeader(false);
        QCOMPARE(c.rowHeight(0), 0);
        QVERIFY(monthList(c)->isHidden());
    }

    // The month's picture lies behind the day cells; a month without one
    // shows the cells' own colour.
    void monthPictureBehindTheDays()
    {
        ShownCalendar s;
        WallCalendar& c = *s.calendar;
        QPixmap red(50, 50);
        red.fill(Qt::red);
        c.setMonthImage(Month::January, red);
        // The picture is only 50 by 50 pixels; stretching lets it reach the point sampled below.
        c.setStretchMonthImages(true);
        c.setShowMonthImages(true);
        c.setCellBackGroundColor(Qt::yellow);
        s.show(2000, Month::January);
        const QPoint inside =
            c.cellRect(3, 5).bottomRight() - QPoint(4, 4); // a blank cell, no text
        QCOMPARE(c.viewport()->grab().toImage().pixelColor(inside), QColor(Qt::red));
        // February has no picture of its own, so the same point must now show the cell colour.
        s.press(5, 0);
        QCOMPARE(c.viewport()->grab().toImage().pixelColor(inside), QColor(Qt::yellow));
    }

    void glyphIsCutToTheButton()
    {
        WallCalendar c;
        // The pixmap is larger than the button both ways; it is read back at 78 by 25, the height
        // being the FixedRowHeight of a new control.
        c.setIncreaseCalendarGlyph(QPixmap(200, 40));
        QCOMPARE(c.increaseCalendarGlyph().size(), QSize(78, 25));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestWallCalendar)
#include "test_wallcalendar.moc"
