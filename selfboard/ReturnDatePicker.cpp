#include "selfboard/ReturnDatePicker.h"

#include <core/Clock.h>

#include <QCalendarWidget>
#include <QEvent>
#include <QLocale>
#include <QRegularExpression>

namespace selfboard {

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
    const int twoDigits = year.captured().toInt() % 100;
    const int fullYear = twoDigits < 50 ? 2000 + twoDigits : 1900 + twoDigits;
    QString widened = text;
    widened.replace(year.capturedStart(), year.capturedLength(), QString::number(fullYear));
    QString wideFormat = format;
    wideFormat.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return QLocale().toDate(widened, wideFormat);
}

ReturnDatePicker::ReturnDatePicker(QWidget* parent) : QDateEdit(parent)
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
}

void ReturnDatePicker::showDate(const QDate& date)
{
    setDate(date.isValid() ? date : kBlank);
}

QDate ReturnDatePicker::shownDate() const
{
    return date() == kBlank ? QDate() : date();
}

bool ReturnDatePicker::hasTwoDigitYear() const
{
    const QString format = displayFormat();
    return format.contains(QLatin1String("yy")) && !format.contains(QLatin1String("yyyy"));
}

QDateTime ReturnDatePicker::dateTimeFromText(const QString& text) const
{
    if (hasTwoDigitYear()) {
        const QDate read = readTwoDigitYearDate(text, displayFormat());
        if (read.isValid())
            return QDateTime(read, QTime(0, 0));
    }
    return QDateEdit::dateTimeFromText(text);
}

bool ReturnDatePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == calendarWidget()->window()) {
        // A blank picker opens its calendar on today rather than on its lowest date.
        if (event->type() == QEvent::Show && date() == kBlank)
            calendarWidget()->setSelectedDate(core::Clock::today());
        if (event->type() == QEvent::Hide)
            emit closedUp();
    }
    return QDateEdit::eventFilter(watched, event);
}

} // namespace selfboard
