#pragma once

#include "ui/PickerTyping.h"

#include <QTimeEdit>

namespace ui {

// A time picker shown as "h:mm AP" (9:05 AM) that may be blank.
//
// Midnight is the blank value: a plan or a return time of exactly 12:00 AM
// means "no time", so the picker shows it blank and shownTime() gives an
// invalid time for it. showTime() with an invalid time blanks it. A time is
// typed whole ("9:30 PM", "9:30p", "21:30", "9") and read on Enter or when the
// picker is left; a text erased to nothing blanks the picker. Enter on a text
// that is no time says so and keeps the text, selected, for correcting; leaving
// the picker then keeps the time as it was. Escape takes back what was typed.
// Tab goes on to the next control,
// never into the hour or minutes, and entering by the keyboard selects the
// whole text, since the first key replaces it.
//
// closedUp() is the one signal meaning "the user has settled on a value": it
// comes once when Enter is pressed in it (the typed text is read first). It
// does not come for showTime(), for plain typing or for a text that is no
// time; leaving the picker is a focus change the owner watches itself.
class TimePicker : public QTimeEdit
{
    Q_OBJECT
public:
    explicit TimePicker(QWidget* parent = nullptr);

    // Shows the time; an invalid time (or midnight) shows blank.
    void showTime(const QTime& time);
    // The time shown, or the one being typed as it will be read, to the
    // minute; invalid while blank.
    QTime shownTime() const;

signals:
    void closedUp();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The typed text read as a time (midnight when erased); nullopt when it
    // is no time.
    std::optional<QTime> typedTime() const;
    QTime settledTime() const;
    void finishTyping();
    // Forgets what was typed and shows the value again.
    void dropTyping();

    PickerTyping m_typing;
};

// Reads a typed time: "h:mm AP" with the minutes and AM/PM optional
// ("9:30 PM", "9:30p", "9 pm") or a 24-hour "21:30". Invalid when it is none.
QTime readTypedTime(const QString& text);

} // namespace ui
