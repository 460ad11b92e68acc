#pragma once

#include "ui/PickerTyping.h"

#include <QDateEdit>

#include <functional>

namespace ui {

// Reads a date typed in a format with a two-digit year ("M/d/yy"): the year
// lands in 1950-2049, so "49" is 2049 and "50" is 1950. Invalid when the text
// does not fit the format.
QDate readTwoDigitYearDate(const QString& text, const QString& format);

// A drop-down date picker that may be blank.
//
// It shows the locale's short date. A date is typed whole ("12/15/26") and
// read on Enter or when the picker is left; a two-digit year is read into
// 1950-2049 and a text erased to nothing blanks the picker. Enter on a text
// that is no date says so and keeps the text, selected, for correcting;
// leaving the picker then keeps the date as it was; Escape takes back what was
// typed. Tab goes on to the next
// control, never into the day, month or year, and entering by the keyboard
// selects the whole text, since the first key replaces it. showDate() with an
// invalid date blanks it, shownDate() is invalid while it is blank. A blank
// picker opens its calendar on today (see setToday()).
//
// closedUp() is the one signal meaning "the user has settled on a value": it
// comes once when the calendar closes (a day clicked, Enter or Escape in the
// calendar) and once when Enter is pressed in the text. It does not come for
// showDate(), for plain typing or for a text that is no date; leaving the
// picker is a focus change the owner watches itself.
class DatePicker : public QDateEdit
{
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

    // Shows the date; an invalid date shows blank.
    void showDate(const QDate& date);
    // The date shown, or the one being typed as it will be read; invalid
    // while blank.
    QDate shownDate() const;

    // Where "today" comes from when a blank picker opens its calendar
    // (programs hand in their clock; QDate::currentDate otherwise).
    void setToday(std::function<QDate()> today);

signals:
    void closedUp();

protected:
    QDateTime dateTimeFromText(const QString& text) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool hasTwoDigitYear() const;
    // The typed text read as a date (the blank date when erased); nullopt
    // when it is no date.
    std::optional<QDate> typedDate() const;
    // The value once what is being typed is read.
    QDate settledDate() const;
    // Reads what was typed, if anything, and shows the date again.
    void finishTyping();
    // Forgets what was typed and shows the value again.
    void dropTyping();

    PickerTyping m_typing;

    std::function<QDate()> m_today;
};

} // namespace ui
