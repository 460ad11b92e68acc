/*
 * Gives a day cell its two spoken or shown texts from the date, text and extra lines that the
 * calendar and application store in it. Both are built afresh at each request, so no cached copy
 * can go stale; other roles go to the base item.
 */
#include "DayCell.h"

#include "WallCalendar.h"

#include <QLocale>

namespace wallcalendar {

DayCell::DayCell() : QTableWidgetItem(UserType)
{
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

QVariant DayCell::data(int role) const
{
    if (role == Qt::AccessibleTextRole) {
        if (!m_date.isValid())
            return QString();
        // The day number is already in the date; the entries follow it.
        QStringList parts{QLocale().toString(m_date, QLocale::LongFormat)};
        QStringList lines = text().split(QLatin1Char('\n'));
        if (!lines.isEmpty())
            lines.removeFirst();
        lines << m_extraLines;
        const QString entries = lines.join(QLatin1Char(' ')).simplified();
        if (!entries.isEmpty())
            parts << entries;
        return parts.join(QStringLiteral(", "));
    }
    // The date settings belong to the calendar, so a cell outside a WallCalendar has no tooltip.
    if (role == Qt::ToolTipRole) {
        const auto* calendar = qobject_cast<const WallCalendar*>(tableWidget());
        if (!calendar)
            return QString();
        return hint(calendar->showDateInHint(), calendar->hintDateFormat());
    }
    return QTableWidgetItem::data(role);
}

QString DayCell::hint(bool withDate, const QString& dateFormat) const
{
    // The trimmed text is tested before the date is added, so blank lines never give a date-only
    // hint.
    const QString lines = m_extraLines.join(QLatin1Char('\n')).trimmed();
    if (lines.isEmpty())
        return {};
    if (withDate && m_date.isValid())
        return QLocale().toString(m_date, dateFormat) + QLatin1Char('\n') + lines;
    return lines;
}

} // namespace wallcalendar
