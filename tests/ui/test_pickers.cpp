#include "ui/DatePicker.h"
#include "ui/TimePicker.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>

namespace {

// Clicks the picker's drop-down button, as a person opens its calendar.
bool openCalendar(ui::DatePicker& picker)
{
    QStyleOptionComboBox option;
    option.initFrom(&picker);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect button = picker.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                        QStyle::SC_ComboBoxArrow, &picker);
    QTest::mouseClick(&picker, Qt::LeftButton, {}, button.center());
    return QTest::qWaitForWindowExposed(picker.calendarWidget()->window());
}

// The calendar's cell that shows the day (15 and 16 show once in any month).
QPoint dayCell(ui::DatePicker& picker, int day)
{
    auto* view = picker.calendarWidget()->findChild<QTableView*>();
    for (int row = 0; row < view->model()->rowCount(); ++row)
        for (int column = 0; column < view->model()->columnCount(); ++column)
            if (view->model()->index(row, column).data().toString() == QString::number(day))
                return view->visualRect(view->model()->index(row, column)).center();
    return {};
}

// Types as a person does: focus on the picker, then the keys.
void typeInto(QAbstractSpinBox& picker, const QString& text)
{
    picker.setFocus();
    QTest::keyClicks(&picker, text);
}

} // namespace

class TestPickers : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void typedDateIsReadOnEnter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("read");
        QTest::newRow("49 is 2049") << "1/2/49" << QDate(2049, 1, 2);
        QTest::newRow("50 is 1950") << "1/2/50" << QDate(1950, 1, 2);
        QTest::newRow("leap day of 2000") << "2/29/00" << QDate(2000, 2, 29);
        QTest::newRow("two-digit month and day") << "12/31/26" << QDate(2026, 12, 31);
        QTest::newRow("a full year") << "1/2/2031" << QDate(2031, 1, 2);
        QTest::newRow("no date keeps the date") << "13/45/26" << QDate(2026, 12, 15);
        QTest::newRow("erased to nothing is blank") << "" << QDate();
    }

    void typedDateIsReadOnEnter()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, read);
        ui::DatePicker picker;
        picker.showDate(QDate(2026, 12, 15));
        picker.show();
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        QSignalSpy closedUp(&picker, &ui::DatePicker::closedUp);

        typeInto(picker, typed);
        if (typed.isEmpty())
            QTest::keyClick(&picker, Qt::Key_Backspace);
        QCOMPARE(closedUp.count(), 0); // typing alone settles nothing
        QTest::keyClick(&picker, Qt::Key_Return);

        QCOMPARE(closedUp.count(), 1);
        QCOMPARE(picker.shownDate(), read);
    }

    void blankDate()
    {
        ui::DatePicker picker;
        QVERIFY(!picker.shownDate().isValid());
        QCOMPARE(picker.text().trimmed(), QString());

        picker.showDate(QDate(2026, 12, 15));
        QCOMPARE(picker.text(), QStringLiteral("12/15/26"));
        picker.showDate(QDate());
        QVERIFY(!picker.shownDate().isValid());
        QCOMPARE(picker.text().trimmed(), QString());
    }

    void dayClickedInTheCalendarClosesUpOnce()
    {
        ui::DatePicker picker;
        picker.setToday([] { return QDate(2026, 12, 14); });
        picker.show();
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        QSignalSpy closedUp(&picker, &ui::DatePicker::closedUp);

        // A blank picker opens on today's month, not on its lowest date.
        QVERIFY(openCalendar(picker));
        QCOMPARE(picker.calendarWidget()->monthShown(), 12);
        QCOMPARE(picker.calendarWidget()->yearShown(), 2026);
        auto* view = picker.calendarWidget()->findChild<QTableView*>();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, dayCell(picker, 16));
        QTRY_VERIFY(!picker.calendarWidget()->window()->isVisible());

        QCOMPARE(closedUp.count(), 1);
        QCOMPARE(picker.shownDate(), QDate(2026, 12, 16));
    }

    void enterInTheCalendarClosesUpOnce()
    {
        ui::DatePicker picker;
        picker.showDate(QDate(2026, 12, 15));
        picker.show();
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        QSignalSpy closedUp(&picker, &ui::DatePicker::closedUp);

        QVERIFY(openCalendar(picker));
        auto* view = picker.calendarWidget()->findChild<QTableView*>();
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!picker.calendarWidget()->window()->isVisible());

        QCOMPARE(closedUp.count(), 1);
        QCOMPARE(picker.shownDate(), QDate(2026, 12, 16));
    }

    void typedTimeIsReadOnEnter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QTime>("read");
        QTest::addColumn<QString>("shown");
        QTest::newRow("morning") << "9:05 AM" << QTime(9, 5) << "9:05 AM";
        QTest::newRow("evening") << "9:30 PM" << QTime(21, 30) << "9:30 PM";
        QTest::newRow("noon") << "12:00 PM" << QTime(12, 0) << "12:00 PM";
        QTest::newRow("midnight is no time") << "12:00 AM" << QTime() << " ";
        QTest::newRow("short") << "9:30p" << QTime(21, 30) << "9:30 PM";
        QTest::newRow("24-hour") << "21:45" << QTime(21, 45) << "9:45 PM";
        QTest::newRow("no time keeps the time") << "13:00 PM" << QTime(14, 0) << "2:00 PM";
    }

    void typedTimeIsReadOnEnter()
    {
        QFETCH(QString, typed);
        QFETCH(QTime, read);
        QFETCH(QString, shown);
        ui::TimePicker picker;
        picker.showTime(QTime(14, 0));
        picker.show();
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        QSignalSpy closedUp(&picker, &ui::TimePicker::closedUp);

        typeInto(picker, typed);
        QCOMPARE(closedUp.count(), 0);
        QTest::keyClick(&picker, Qt::Key_Return);

        QCOMPARE(closedUp.count(), 1);
        QCOMPARE(picker.shownTime(), read);
        QCOMPARE(picker.text(), shown);
    }

    void typingEndsWhenThePickerIsLeft()
    {
        QWidget window;
        auto* picker = new ui::TimePicker(&window);
        auto* other = new QLineEdit(&window);
        other->move(0, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy closedUp(picker, &ui::TimePicker::closedUp);

        typeInto(*picker, QStringLiteral("10:15 AM"));
        other->setFocus(Qt::TabFocusReason);

        QCOMPARE(picker->shownTime(), QTime(10, 15));
        QCOMPARE(picker->text(), QStringLiteral("10:15 AM"));
        QCOMPARE(closedUp.count(), 0); // leaving is not settling in the popup
    }

    void timeTypedIntoABlankPicker()
    {
        ui::TimePicker picker;
        QVERIFY(!picker.shownTime().isValid());
        picker.show();
        QVERIFY(QTest::qWaitForWindowActive(&picker));

        typeInto(picker, QStringLiteral("4:15 PM"));
        QTest::keyClick(&picker, Qt::Key_Enter);
        QCOMPARE(picker.shownTime(), QTime(16, 15));

        picker.showTime(QTime());
        QVERIFY(!picker.shownTime().isValid());
        QCOMPARE(picker.text(), QStringLiteral(" "));
    }
};

QTEST_MAIN(TestPickers)
#include "test_pickers.moc"
