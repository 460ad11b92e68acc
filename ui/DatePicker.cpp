#include "ui/DatePicker.h"

#include "ui/MessageBox.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>

namespace ui {

namespace {
const QDate kBlank(1752, 9, 14); // the picker's lowest date stands for "no date"
} // namespace

QDate readTwoDigitYearDate(const QString& text, const QString& format)
{
    // The numeric fields of the text stand in the order of the format's
    // sections; the two-digit year is widened before the text is read.
    static const QRegularExpression sectionPattern(QStringLiteral("d+|M+|y+"));
    static const QRegularExpression numberPattern(QStringLiteral("\\d+"));
    QStringList sections;
    for (auto it = sectionPattern.globalMatch(format); it.hasNext();)
        sections << it.next().captured();
    QList<QRegularExpressionMatch> numbers;
    for (auto it = numberPattern.globalMatch(text); it.hasNext();)
        numbers << it.next();
    const int yearAt = sections.indexOf(QStringLiteral("yy"));
    if (yearAt < 0 || numbers.size() != sections.size())
        return {};
    const QRegularExpressionMatch year = numbers.at(yearAt);
    // A year typed in full stays as typed.
    const int typedYear = year.captured().toInt();
    const int fullYear = year.capturedLength() > 2 ? typedYear
                         : typedYear < 50          ? 2000 + typedYear
                                                   : 1900 + typedYear;
    QString widened = text;
    widened.replace(year.capturedStart(), year.capturedLength(), QString::number(fullYear));
    QString wideFormat = format;
    wideFormat.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return QLocale().toDate(widened, wideFormat);
}

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent), m_today(&QDate::currentDate)
{
    setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    setCalendarPopup(true);
    setMinimumDate(kBlank);
    setSpecialValueText(QStringLiteral(" "));
    setDate(kBlank);
    calendarWidget()->window()->installEventFilter(this);
    // The calendar's year box and day grid come without a name a screen
    // reader could say; the days name themselves by their numbers.
    QCalendarWidget* calendar = calendarWidget();
    if (auto* year = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_yearedit")))
        year->setAccessibleName(QStringLiteral("Year"));
    if (auto* days = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_calendarview")))
        days->setAccessibleName(QStringLiteral("Days of the month"));
    // The month arrows show only a picture.
    if (auto* back = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_prevmonth")))
        back->setAccessibleName(QStringLiteral("Previous month"));
    if (auto* on = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_nextmonth")))
        on->setAccessibleName(QStringLiteral("Next month"));
}

void DatePicker::showDate(const QDate& date)
{
    setDate(date.isValid() ? date : kBlank);
}

QDate DatePicker::shownDate() const
{
    const QDate shown = settledDate();
    return shown == kBlank ? QDate() : shown;
}

void DatePicker::setToday(std::function<QDate()> today)
{
    m_today = std::move(today);
}

bool DatePicker::hasTwoDigitYear() const
{
    const QString format = displayFormat();
    return format.contains(QLatin1String("yy")) && !format.contains(QLatin1String("yyyy"));
}

QDateTime DatePicker::dateTimeFromText(const QString& text) const
{
    if (hasTwoDigitYear()) {
        const QDate read = readTwoDigitYearDate(text, displayFormat());
        if (read.isValid())
            return QDateTime(read, QTime(0, 0));
    }
    return QDateEdit::dateTimeFromText(text);
}

bool DatePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == calendarWidget()->window()) {
        // A blank picker opens its calendar on today rather than on its lowest date.
        if (event->type() == QEvent::Show)
            finishTyping();
        if (event->type() == QEvent::Show && date() == kBlank)
            calendarWidget()->setSelectedDate(m_today());
        if (event->type() == QEvent::Hide)
            emit closedUp();
    }
    return QDateEdit::eventFilter(watched, event);
}

std::optional<QDate> DatePicker::typedDate() const
{
    const std::optional<QString>& typed = m_typing.typed();
    const QString text = typed ? typed->trimmed() : QString();
    if (text.isEmpty())
        return kBlank;
    const QDate read = hasTwoDigitYear() ? readTwoDigitYearDate(text, displayFormat())
                                         : QLocale().toDate(text, displayFormat());
    if (!read.isValid() || read <= kBlank)
        return std::nullopt;
    return read;
}

QDate DatePicker::settledDate() const
{
    if (!m_typing.isTyping())
        return date();
    // A text that is no date leaves the date as it was.
    return typedDate().value_or(date());
}

void DatePicker::finishTyping()
{
    if (!m_typing.isTyping())
        return;
    setDate(settledDate());
    dropTyping();
}

void DatePicker::dropTyping()
{
    m_typing.finish();
    // An unchanged date does not redraw its text by itself.
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(date() == kBlank ? specialValueText()
                                         : textFromDateTime(QDateTime(date(), QTime(0, 0))));
}

void DatePicker::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter settles the date here; the dialog around does not act on it.
        event->accept();
        if (m_typing.isTyping() && !typedDate()) {
            // Going on with the old date (or none) would lose what was typed unseen.
            const QString typed = m_typing.typed()->trimmed();
            const QString example = textFromDateTime(QDateTime(m_today(), QTime(0, 0)));
            ui::MessageBox::information(QStringLiteral("\"") + typed +
                                        QStringLiteral("\" is not a date.\r\rPlease type a date "
                                                       "such as ") +
                                        example +
                                        QStringLiteral(", or pick one from the calendar."));
            m_typing.selectTyped(lineEdit());
            return;
        }
        // The typed text counts before anyone hears of the value.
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
    QDateEdit::keyPressEvent(event);
}

bool DatePicker::focusNextPrevChild(bool next)
{
    finishTyping();
    return QWidget::focusNextPrevChild(next);
}

void DatePicker::focusInEvent(QFocusEvent* event)
{
    QDateEdit::focusInEvent(event);
    m_typing.enter(lineEdit(), event->reason());
}

void DatePicker::focusOutEvent(QFocusEvent* event)
{
    if (PickerTyping::isLeaving(event->reason()))
        finishTyping();
    QDateEdit::focusOutEvent(event);
    m_typing.showAgain(lineEdit());
}

} // namespace ui
