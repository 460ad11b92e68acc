/*
 * Plays a person at the keyboard and mouse against the date and time pickers, and checks the value
 * read, the text shown and how often closedUp is emitted. The common path shows a picker, waits
 * for its window to be active, gives it the focus, types a text and presses Return, which settles
 * the text into a value. Keys go either straight to a widget through QTest or, with the keyboard
 * helpers, to whatever holds the focus, so tests using the helpers set the focus first. The
 * expected texts depend on the default locale, which is set afresh before each test.
 */
#include "ui/DatePicker.h"
#include "ui/MessageBox.h"
#include "ui/TimePicker.h"

#include <support/KeyboardTyping.h>

#include <QCalendarWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using testsupport::pressKey;
using testsupport::typeLikeAKeyboard;

namespace {

// Clicks the picker's drop-down button, as a person opens its calendar.
bool openCalendar(ui::DatePicker& picker)
{
    // The drop-down button is no widget that could be looked up, so the style is asked where it
    // would draw the arrow of an editable combo box of the picker's size. The centre of that
    // rectangle is the place to click.
    QStyleOptionComboBox option;
    option.initFrom(&picker);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect button = picker.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                        QStyle::SC_ComboBoxArrow, &picker);
    QTest::mouseClick(&picker, Qt::LeftButton, {}, button.center());
    // The popup is a window of its own, so it is the calendar's window() that is waited for;
    // without this the next click could come before the popup is there.
    return QTest::qWaitForWindowExposed(picker.calendarWidget()->window());
}

// The calendar's cell that shows the day (15 and 16 show once in any month).
QPoint dayCell(ui::DatePicker& picker, int day)
{
    // The day grid is a table view inside QCalendarWidget, found by its type. Cells are compared
    // by the text they display, and the point returned is in viewport coordinates, so clicks on it
    // must go to view->viewport().
    auto* view = picker.calendarWidget()->findChild<QTableView*>();
    for (int row = 0; row < view->model()->rowCount(); ++row)
        for (int column = 0; column < view->model()->columnCount(); ++column)
            if (view->model()->index(row, column).data().toString() == QString::number(day))
                return view->visualRect(view->model()->index(row, column)).center();
    // With no matching cell this is the point (0, 0), not an error; the caller's own checks have
    // to catch it.
    return {};
}

// Types as a person does: focus on the picker, then the keys.
void typeInto(QAbstractSpinBox& picker, const QString& text)
{
    // Focus comes first so that the keys start a new text in place of the value shown. An empty
    // text sends no key at all.
    picker.setFocus();
    QTest::keyClicks(&picker, text);
}

} // namespace

// Each test builds its own pickers, so the default locale is what could carry over from one test
// to the next.
class TestPickers : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and each data row. dateTypedWithShift changes
    // the default locale, and without this reset the tests after it would read and show dates in
    // the wrong form.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void typedDateIsReadOnEnter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("read");
        // Two-digit years change century between 49 and 50: 49 becomes 2049, 50 becomes 1950.
        QTest::newRow("49 is 2049") << "1/2/49" << QDate(2049, 1, 2);
        QTest::newRow("50 is 1950") << "1/2/50" << QDate(1950, 1, 2);
        // Tells the centuries apart as well: 2000 had a February 29 and 1900 had none, so 00 taken
        // as 1900 would be no date.
        QTest::newRow("leap day of 2000") << "2/29/00" << QDate(2000, 2, 29);
        QTest::newRow("two-digit month and day") << "12/31/26" << QDate(2026, 12, 31);
        QTest::newRow("a full year") << "1/2/2031" << QDate(2031, 1, 2);
        QTest::newRow("erased to nothing is blank") << "" << QDate();
    }

    void typedDateIsReadOnEnter()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, read);
        ui::DatePicker picker;
        // Starts from a date that no row expects, so a text that was ignored cannot pass for one
        // that was read.
        picker.showDate(QDate(2026, 12, 15));
        picker.show();
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        QSignalSpy closedUp(&picker, &ui::DatePicker::closedUp);

        typeInto(picker, typed);
        // The empty row has sent no key so far. Backspace erases the date shown, and Return then
        // has to settle the empty box as an invalid QDate.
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
        // A blank box may hold spaces, so the trimmed text is compared.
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
        // A fixed today keeps the month check below independent of the day the test runs.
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
        // The popup may close only after further events, so its closing is polled. The count is
        // taken after that, so that a second closedUp sent while closing would be noticed.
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
        // Right moves the selection from the 15th to the 16th, and Return settles it and closes
        // the popup.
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
        // Midnight counts as blank: it reads as an invalid QTime and the box shows a single space,
        // which is compared untrimmed.
        QTest::newRow("midnight is no time") << "12:00 AM" << QTime() << " ";
        // A lone "p" is enough for the afternoon. Whatever form was typed, the box shows the value
        // in the locale's form once it is read, so 21:45 turns into 9:45 PM.
        QTest::newRow("short") << "9:30p" << QTime(21, 30) << "9:30 PM";
        QTest::newRow("24-hour") << "21:45" << QTime(21, 45) << "9:45 PM";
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
        // Moving the focus away reads the text just as Return does, but emits no closedUp.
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
        // Key_Enter is the key on the number pad and Key_Return the main one; both have to settle
        // the text.
        QTest::keyClick(&picker, Qt::Key_Enter);
        QCOMPARE(picker.shownTime(), QTime(16, 15));

        picker.showTime(QTime());
        QVERIFY(!picker.shownTime().isValid());
        QCOMPARE(picker.text(), QStringLiteral(" "));
    }

    // Typed as a keyboard types: Shift pressed as a key of its own before ":"
    // and before each capital.
    void timeTypedWithShift_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QTime>("read");
        QTest::newRow("afternoon") << "4:15 PM" << QTime(16, 15);
        QTest::newRow("morning") << "10:30 AM" << QTime(10, 30);
        QTest::newRow("24-hour") << "16:45" << QTime(16, 45);
    }

    void timeTypedWithShift()
    {
        QFETCH(QString, typed);
        QFETCH(QTime, read);
        ui::TimePicker picker;
        picker.showTime(QTime(9, 0));
        picker.show();
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        // The keyboard helpers are given no widget, so the picker needs the focus before the first
        // key.
        picker.setFocus(Qt::TabFocusReason);

        typeLikeAKeyboard(typed);
        QCOMPARE(picker.text(), typed); // shown as typed until it is read
        pressKey(Qt::Key_Return);

        QCOMPARE(picker.shownTime(), read);
    }

    // The date in the locale's short form; the C locale's needs a capital.
    void dateTypedWithShift_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("typed");
        // All three rows spell January 5, 2027, so one expected date serves them all.
        QTest::newRow("C: d MMM yyyy") << QLocale::c() << "5 Jan 2027";
        QTest::newRow("US: M/d/yy") << QLocale(QLocale::English, QLocale::UnitedStates) << "1/5/27";
        QTest::newRow("German: dd.MM.yy")
            << QLocale(QLocale::German, QLocale::Germany) << "05.01.27";
    }

    void dateTypedWithShift()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, typed);
        // Has to come before the picker is built, since a widget takes its locale from the default
        // at construction.
        QLocale::setDefault(locale);
        ui::DatePicker picker;
        picker.show();
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        picker.setFocus(Qt::TabFocusReason);

        typeLikeAKeyboard(typed);
        pressKey(Qt::Key_Return);

        QCOMPARE(picker.shownDate(), QDate(2027, 1, 5));
    }

    // Keys that only change what the next key types, pressed alone in the
    // middle of a time, leave what was typed before them.
    void keyboardStateKeysKeepTheTyping_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Shift") << int(Qt::Key_Shift);
        QTest::newRow("Control") << int(Qt::Key_Control);
        QTest::newRow("Alt") << int(Qt::Key_Alt);
        QTest::newRow("AltGr") << int(Qt::Key_AltGr);
        QTest::newRow("Meta") << int(Qt::Key_Meta);
        QTest::newRow("Super") << int(Qt::Key_Super_L);
        QTest::newRow("Caps Lock") << int(Qt::Key_CapsLock);
        QTest::newRow("Num Lock") << int(Qt::Key_NumLock);
        QTest::newRow("dead accent") << int(Qt::Key_Dead_Acute);
        QTest::newRow("compose") << int(Qt::Key_Multi_key);
    }

    void keyboardStateKeysKeepTheTyping()
    {
        QFETCH(int, key);
        ui::TimePicker picker;
        picker.showTime(QTime(9, 0));
        picker.show();
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        picker.setFocus(Qt::TabFocusReason);

        // The text is split around the key: "4:1", the key alone, then "5 PM". If the key ended
        // the typing, the 5 would begin a new text and 16:15 could not come out.
        typeLikeAKeyboard(QStringLiteral("4:1"));
        testsupport::pressSilentKey(Qt::Key(key));
        typeLikeAKeyboard(QStringLiteral("5 PM"));
        pressKey(Qt::Key_Return);

        QCOMPARE(picker.shownTime(), QTime(16, 15));
    }

    // While a value is typed the box is a text box: the cursor keys move in
    // the text and Backspace and Delete erase beside the cursor.
    void typedTextIsCorrectedInPlace()
    {
        ui::TimePicker picker;
        picker.show();
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        picker.setFocus(Qt::TabFocusReason);

        typeLikeAKeyboard(QStringLiteral("4:25 PM"));
        // From the end of "4:25 PM" four steps left pass M, P, the space and the 5, so the cursor
        // stands just after the 2. Erasing that and typing 1 gives "4:15 PM".
        for (int i = 0; i < 4; ++i)
            pressKey(Qt::Key_Left);
        pressKey(Qt::Key_Backspace); // the 2
        typeLikeAKeyboard(QStringLiteral("1"));
        pressKey(Qt::Key_End);
        pressKey(Qt::Key_Backspace); // "PM" becomes "P"
        pressKey(Qt::Key_Home);
        pressKey(Qt::Key_Delete); // "4" goes
        typeLikeAKeyboard(QStringLiteral("5"));
        // The last steps went from "4:15 P" over ":15 P" to this. The lone P still lets Return
        // read 17:15.
        QCOMPARE(picker.text(), QStringLiteral("5:15 P"));
        pressKey(Qt::Key_Return);

        QCOMPARE(picker.shownTime(), QTime(17, 15));
    }

    // Tab goes on to the next control (never into the day, month, hours or
    // minutes of the box), and a box entered by Tab shows its whole text
    // selected, since the first key replaces it.
    void tabMovesToTheNextControl_data()
    {
        QTest::addColumn<bool>("isDate");
        QTest::addColumn<bool>("blank");
        QTest::newRow("date") << true << false;
        QTest::newRow("blank date") << true << true;
        QTest::newRow("time") << false << false;
        QTest::newRow("blank time") << false << true;
    }

    void tabMovesToTheNextControl()
    {
        QFETCH(bool, isDate);
        QFETCH(bool, blank);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* before = new QLineEdit(&window);
        // Held by the common base class so that both kinds of picker go through the same checks;
        // the value is set earlier, through the picker's own type.
        QAbstractSpinBox* picker = nullptr;
        if (isDate) {
            auto* date = new ui::DatePicker(&window);
            date->showDate(blank ? QDate() : QDate(2026, 12, 15));
            picker = date;
        } else {
            auto* time = new ui::TimePicker(&window);
            time->showTime(blank ? QTime() : QTime(14, 30));
            picker = time;
        }
        // Created after the picker because Qt's tab order follows the order in which the widgets
        // are created, not their place in the layout.
        auto* after = new QLineEdit(&window);
        layout->addWidget(before);
        layout->addWidget(picker);
        layout->addWidget(after);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus();

        pressKey(Qt::Key_Tab);
        QVERIFY(picker->hasFocus());
        // The text field is a child of the box and is found by type, since QAbstractSpinBox keeps
        // its lineEdit() protected.
        auto* text = picker->findChild<QLineEdit*>();
        if (!blank)
            QCOMPARE(text->selectedText(), text->text());
        pressKey(Qt::Key_Tab);
        QVERIFY(after->hasFocus());
        // The way back also takes one press for each control; a picker that stepped through its
        // own sections would still hold the focus after the next press.
        pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(picker->hasFocus());
        pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(before->hasFocus());
    }

    // Enter on a text that is no date or time does not go on with the old
    // value: it says so and keeps the text, selected, so the next typing
    // replaces it.
    void enterOnAnUnreadableTextStays_data()
    {
        QTest::addColumn<bool>("isDate");
        QTest::addColumn<QString>("wrong");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("message");
        QTest::newRow("date") << true << "13/45/26"
                              << "12/20/26"
                              << "\"13/45/26\" is not a date.\r\rPlease type a date such as "
                                 "12/14/26, or pick one from the calendar.";
        // "13:00" alone could be read as a 24-hour time; the PM after an hour past 12 is what
        // makes this no time.
        QTest::newRow("time") << false << "13:00 PM"
                              << "1:00 PM"
                              << "\"13:00 PM\" is not a time.\r\rPlease type a time such as "
                                 "9:30 AM or 2:45 PM.";
    }

    void enterOnAnUnreadableTextStays()
    {
        QFETCH(bool, isDate);
        QFETCH(QString, wrong);
        QFETCH(QString, right);
        QFETCH(QString, message);
        ui::DatePicker date;
        // The example date in the expected message is this today, 12/14/26, not the picker's own
        // 12/15/26.
        date.setToday([] { return QDate(2026, 12, 14); });
        date.showDate(QDate(2026, 12, 15));
        ui::TimePicker time;
        time.showTime(QTime(14, 0));
        // The cast gives both arms of the conditional a common type, as neither picker class
        // converts to the other.
        QAbstractSpinBox& picker = isDate ? static_cast<QAbstractSpinBox&>(date) : time;
        picker.show();
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        picker.setFocus(Qt::TabFocusReason);
        // Both pickers are watched though only one is shown, so the sum of the two counts serves
        // either row.
        QSignalSpy dateClosedUp(&date, &ui::DatePicker::closedUp);
        QSignalSpy timeClosedUp(&time, &ui::TimePicker::closedUp);
        // Has to exist before Return is pressed: it takes the message and records its text, where
        // a real box would wait for a person.
        ui::MessageBoxScript script;

        typeLikeAKeyboard(wrong);
        pressKey(Qt::Key_Return);

        QCOMPARE(script.texts(), QStringList{message});
        QCOMPARE(dateClosedUp.count() + timeClosedUp.count(), 0);
        QVERIFY(picker.hasFocus());
        auto* text = picker.findChild<QLineEdit*>();
        QCOMPARE(text->text(), wrong);
        // The selection lets the next typing replace this text; without it the new keys would be
        // added to the wrong ones.
        QCOMPARE(text->selectedText(), wrong);

        typeLikeAKeyboard(right);
        pressKey(Qt::Key_Return);
        QCOMPARE(dateClosedUp.count() + timeClosedUp.count(), 1);
        if (isDate)
            QCOMPARE(date.shownDate(), QDate(2026, 12, 20));
        else
            QCOMPARE(time.shownTime(), QTime(13, 0));
        // Still the one message from the wrong text: the right one settled without another.
        QCOMPARE(script.texts().size(), 1);
    }

    // Escape takes back what was typed; the box shows its value again.
    void escapeTakesBackTheTyping()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* date = new ui::DatePicker(&window);
        date->showDate(QDate(2026, 12, 15));
        auto* time = new ui::TimePicker(&window);
        time->showTime(QTime(9, 0));
        layout->addWidget(date);
        layout->addWidget(time);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        date->setFocus(Qt::TabFocusReason);
        typeLikeAKeyboard(QStringLiteral("1/5/27"));
        // After Escape nothing typed is left to read, so leaving by Tab keeps December 15 and does
        // not turn it into January 5.
        pressKey(Qt::Key_Escape);
        QCOMPARE(date->text(), QStringLiteral("12/15/26"));
        pressKey(Qt::Key_Tab);
        QVERIFY(time->hasFocus());
        QCOMPARE(date->shownDate(), QDate(2026, 12, 15));

        typeLikeAKeyboard(QStringLiteral("4:15 PM"));
        pressKey(Qt::Key_Escape);
        QCOMPARE(time->text(), QStringLiteral("9:00 AM"));
        pressKey(Qt::Key_Return);
        QCOMPARE(time->shownTime(), QTime(9, 0));
    }

    // A text that is no time, left by a click elsewhere, leaves the time as it was.
    void leavingAnUnreadableTextKeepsTheValue()
    {
        QWidget window;
        auto* picker = new ui::TimePicker(&window);
        picker->showTime(QTime(14, 0));
        auto* other = new QLineEdit(&window);
        other->move(0, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        picker->setFocus(Qt::TabFocusReason);

        typeLikeAKeyboard(QStringLiteral("13:00 PM"));
        // Unlike Enter, a click elsewhere does not hold the person in the box: the text is dropped
        // and the old 14:00 is shown again.
        QTest::mouseClick(other, Qt::LeftButton);

        QVERIFY(other->hasFocus());
        QCOMPARE(picker->shownTime(), QTime(14, 0));
        QCOMPARE(picker->text(), QStringLiteral("2:00 PM"));
    }

    // Another window coming to the front is not leaving the picker: on
    // return the typing goes on where it was.
    void typingSurvivesAnotherWindow()
    {
        ui::TimePicker picker;
        picker.showTime(QTime(9, 0));
        picker.show();
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        picker.setFocus(Qt::TabFocusReason);
        // Stops half way, after the space, so the text is complete only once PM is added on
        // return.
        typeLikeAKeyboard(QStringLiteral("4:15 "));

        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        other.hide();
        picker.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        // The focus comes back with the activation of the window, which may take further events,
        // so it is polled before the text is compared.
        QTRY_VERIFY(picker.hasFocus());
        QCOMPARE(picker.text(), QStringLiteral("4:15 "));

        typeLikeAKeyboard(QStringLiteral("PM"));
        pressKey(Qt::Key_Return);
        QCOMPARE(picker.shownTime(), QTime(16, 15));
    }

    // Every button of the calendar says what it does to a screen reader; the
    // month arrows show only a picture.
    void calendarButtonsAreNamed()
    {
        ui::DatePicker picker;
        const QList<QToolButton*> buttons = picker.calendarWidget()->findChildren<QToolButton*>();
        // Guards the loop below, which would check nothing and pass if no button were found.
        QVERIFY(!buttons.isEmpty());
        QStringList names;
        for (const QToolButton* button : buttons) {
            QVERIFY2(!button->accessibleName().isEmpty() || !button->text().isEmpty(),
                     qPrintable(button->objectName()));
            names << button->accessibleName();
        }
        QVERIFY(names.contains(QStringLiteral("Previous month")));
        QVERIFY(names.contains(QStringLiteral("Next month")));
    }
};

// Runs the private slots in a QApplication, each _data slot feeding the test of the same name. The
// class is declared in a .cpp file, so its moc output has to be included below.
QTEST_MAIN(TestPickers)
#include "test_pickers.moc"
