#pragma once

#include <QList>
#include <QWidget>

namespace selfboard {

class CommandRadioButton;

// The captions of the 48 return-time buttons, row by row: the hours 6 in the
// morning to 5 in the afternoon, each with the minutes :00, :15, :30, :45.
// A one-digit hour carries one leading blank (" 6:00", "12:30").
QStringList returnTimeCaptions();
// The text a button writes into the return time: " 6:15" -> "6:15 AM",
// "12:00" -> "12:00 PM", " 5:45" -> "5:45 PM". At most 8 characters.
QString returnTimeText(const QString& caption);

// The borderless panel of return-time buttons, twelve rows of four.
class ReturnTimeButtons : public QWidget
{
    Q_OBJECT
public:
    explicit ReturnTimeButtons(QWidget* parent = nullptr);

    const QList<CommandRadioButton*>& buttons() const { return m_buttons; }
    CommandRadioButton* button(const QString& caption) const;

    // Checks the button that writes text, once the row holds it.
    void showWritten(const QString& text);
    // Unchecks all 48 buttons.
    void clearTimes();

signals:
    // A button was clicked or activated from the keyboard; text is what it
    // writes. The button is not checked until the row holds the time.
    void timeChosen(const QString& text);

private:
    QList<CommandRadioButton*> m_buttons;
};

} // namespace selfboard
