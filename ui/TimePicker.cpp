#include "ui/TimePicker.h"

#include "ui/MessageBox.h"

#include <QKeyEvent>
#include <QRegularExpression>

namespace ui {

namespace {
const QTime kBlank(0, 0); // midnight is "no time"
} // namespace

QTime readTypedTime(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2})(?::(\\d{2}))?\\s*(?:([AaPp])\\.?(?:[Mm]\\.?)?)?\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return {};
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    const QString half = m.captured(3).toUpper();
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            return {};
        hour = hour % 12 + (half == QLatin1String("P") ? 12 : 0);
    }
    return QTime(hour, minute); // invalid past 23:59
}

TimePicker::TimePicker(QWidget* parent) : QTimeEdit(parent)
{
    setDisplayFormat(QStringLiteral("h:mm AP"));
    setMinimumTime(kBlank);
    setSpecialValueText(QStringLiteral(" "));
    setTime(kBlank);
}

void TimePicker::showTime(const QTime& time)
{
    setTime(time.isValid() ? QTime(time.hour(), time.minute()) : kBlank);
}

QTime TimePicker::shownTime() const
{
    const QTime settled = settledTime();
    const QTime shown(settled.hour(), settled.minute());
    return shown == kBlank ? QTime() : shown;
}

std::optional<QTime> TimePicker::typedTime() const
{
    const std::optional<QString>& typed = m_typing.typed();
    if (!typed || typed->trimmed().isEmpty())
        return kBlank;
    const QTime read = readTypedTime(*typed);
    if (!read.isValid())
        return std::nullopt;
    return read;
}

QTime TimePicker::settledTime() const
{
    if (!m_typing.isTyping())
        return time();
    // A text that is no time leaves the time as it was.
    return typedTime().value_or(time());
}

void TimePicker::finishTyping()
{
    if (!m_typing.isTyping())
        return;
    setTime(settledTime());
    dropTyping();
}

void TimePicker::dropTyping()
{
    m_typing.finish();
    // An unchanged time does not redraw its text by itself.
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(time() == kBlank ? specialValueText()
                                         : textFromDateTime(QDateTime(QDate(2000, 1, 1), time())));
}

void TimePicker::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter settles the time here; the dialog around does not act on it.
        event->accept();
        if (m_typing.isTyping() && !typedTime()) {
            // Going on with the old time would lose what was typed unseen.
            const QString typed = m_typing.typed()->trimmed();
            ui::MessageBox::information(QStringLiteral("\"") + typed +
                                        QStringLiteral("\" is not a time.\r\rPlease type a time "
                                                       "such as 9:30 AM or 2:45 PM."));
            m_typing.selectTyped(lineEdit());
            return;
        }
        finishTyping();
        emit closedUp();
        return;
    }
    if (event->key() == Qt::Key_Escape && m_typing.isTyping()) {
        // Escape takes back what was typed; the next Escape is the window's.
        dropTyping();
        lineEdit()->selectAll();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        // Not a step to the next section: Tab that found no control to go to
        // is the window's.
        finishTyping();
        event->ignore();
        return;
    }
    if (m_typing.key(lineEdit(), event))
        return;
    finishTyping();
    QTimeEdit::keyPressEvent(event);
}

bool TimePicker::focusNextPrevChild(bool next)
{
    finishTyping();
    return QWidget::focusNextPrevChild(next);
}

void TimePicker::focusInEvent(QFocusEvent* event)
{
    QTimeEdit::focusInEvent(event);
    m_typing.enter(lineEdit(), event->reason());
}

void TimePicker::focusOutEvent(QFocusEvent* event)
{
    if (PickerTyping::isLeaving(event->reason()))
        finishTyping();
    QTimeEdit::focusOutEvent(event);
    m_typing.showAgain(lineEdit());
}

} // namespace ui
