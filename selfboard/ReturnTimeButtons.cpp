/*
 * Builds a grid of quarter-hour buttons and turns a clicked one into the text for a return time.
 * The captions carry no AM or PM; returnTimeText derives it from the hour, both when a button
 * reports its choice and when showWritten looks for the button matching a stored text. A click
 * only emits timeChosen, and checking is left to a later showWritten call.
 */
#include "selfboard/ReturnTimeButtons.h"

#include "selfboard/CommandRadioButton.h"

#include <ui/Fonts.h>

#include <QGridLayout>

namespace selfboard {

namespace {
// Each clock hour occurs once, so a caption without AM or PM still names one time.
const int kHours[] = {6, 7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5};
const int kMinutes[] = {0, 15, 30, 45};

QString captionOf(int hour, int minute)
{
    return QStringLiteral("%1:%2").arg(hour, 2).arg(minute, 2, 10, QLatin1Char('0'));
}
} // namespace

QStringList returnTimeCaptions()
{
    QStringList captions;
    for (int hour : kHours)
        for (int minute : kMinutes)
            captions << captionOf(hour, minute);
    return captions;
}

QString returnTimeText(const QString& caption)
{
    const QString time = caption.trimmed();
    const int hour = time.section(QLatin1Char(':'), 0, 0).toInt();
    // Hours 6 to 11 are morning; 12 and 1 to 5 fall through to PM, so "12:30" gives "12:30 PM".
    const bool morning = hour >= 6 && hour <= 11;
    return time + (morning ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

ReturnTimeButtons::ReturnTimeButtons(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(0);
    const QFont font = ui::formFont(13, true);
    int row = 0;
    for (int hour : kHours) {
        int column = 0;
        for (int minute : kMinutes) {
            const QString caption = captionOf(hour, minute);
            auto* button = new CommandRadioButton(caption, this);
            // Zero-padded, unlike the caption: " 6:15" becomes rbTime0615.
            button->setObjectName(QStringLiteral("rbTime%1%2")
                                      .arg(hour, 2, 10, QLatin1Char('0'))
                                      .arg(minute, 2, 10, QLatin1Char('0')));
            button->setFont(font);
            // The caption is captured by value because the lambda outlives this loop pass.
            const auto choose = [this, caption] { emit timeChosen(returnTimeText(caption)); };
            connect(button, &CommandRadioButton::mouseUp, this, choose);
            connect(button, &CommandRadioButton::activated, this, choose);
            grid->addWidget(button, row, column++);
            m_buttons << button;
        }
        ++row;
    }
}

CommandRadioButton* ReturnTimeButtons::button(const QString& caption) const
{
    for (CommandRadioButton* b : m_buttons)
        if (b->text() == caption)
            return b;
    // The match is exact, so "6:15" without its leading blank ends here.
    return nullptr;
}

void ReturnTimeButtons::showWritten(const QString& text)
{
    // A text off the quarter-hour grid, such as "6:20 AM", matches nothing and changes no button.
    for (CommandRadioButton* b : m_buttons)
        if (returnTimeText(b->text()) == text)
            b->setChecked(true);
}

void ReturnTimeButtons::clearTimes()
{
    for (CommandRadioButton* b : m_buttons)
        b->uncheck();
}

} // namespace selfboard
