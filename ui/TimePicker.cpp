#include "ui/TimePicker.h"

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

QTime TimePicker::settledTime() const
{
    const std::optional<QString>& typed = m_typing.typed();
    if (!typed)
        return time();
    if (typed->trimmed().isEmpty())
        return kBlank;
    // A text that is no time leaves the time as it was.
    const QTime read = readTypedTime(*typed);
    return read.isValid() ? read : time();
}

void TimePicker::finishTyping()
{
    if (!m_typing.isTyping())
        return;
    setTime(settledTime());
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
        finishTyping();
        emit closedUp();
        event->accept();
        return;
    }
    if (m_typing.key(lineEdit(), event))
        return;
    finishTyping();
    QTimeEdit::keyPressEvent(event);
}

void TimePicker::focusOutEvent(QFocusEvent* event)
{
    finishTyping();
    QTimeEdit::focusOutEvent(event);
}

} // namespace ui
