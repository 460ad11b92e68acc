#pragma once

#include <QDate>
#include <QStringList>
#include <QTableWidgetItem>

namespace wallcalendar {

// One day cell of the wall calendar: besides its text (the day number, to
// which the application appends lines) it carries the date it shows (none
// for a blank cell), extra text lines and whether the day belongs to a
// neighbouring month. Assistive technology reads the full date and the
// entries; the hint is the extra lines.
class DayCell : public QTableWidgetItem
{
public:
    DayCell();

    QDate date() const { return m_date; }
    void setDate(const QDate& date) { m_date = date; }
    QStringList extraLines() const { return m_extraLines; }
    void setExtraLines(const QStringList& lines) { m_extraLines = lines; }
    bool isExtraDay() const { return m_extraDay; }
    void setExtraDay(bool extra) { m_extraDay = extra; }

    QVariant data(int role) const override;

    // The hint over this cell: its extra lines, trimmed, after the date when
    // asked for; empty without extra lines.
    QString hint(bool withDate, const QString& dateFormat) const;

private:
    QDate m_date;
    QStringList m_extraLines;
    bool m_extraDay = false;
};

} // namespace wallcalendar
