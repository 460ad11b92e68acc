/*
 * Turns the stored departure plans into a printed letter-size report with a heading for each
 * month. rows() reads the plans and formats them as text, and report() describes the page without
 * reading any data. The two meet only in the column numbers: the cells and the group key pick
 * their values from a row by those numbers, so a change to a column must suit both. Besides the
 * six printed columns, a row carries MonthKey, which separates the groups, and MonthName, which
 * their headings show.
 */
#include "calendar/CalendarReport.h"

#include <core/Schema.h>
#include <core/Statements.h>
#include <engine/Query.h>

#include <QLocale>
#include <QPainter>

namespace calendar {

namespace {

using namespace ui::report;
namespace Field = core::Field;

// One entry places both the heading and the detail cell of a column, which keeps them lined up.
struct ColumnLayout
{
    int column;
    QString caption;
    qreal width; // points; together the 7.5 inches between the margins
    Qt::Alignment alignment;
};

const QList<ColumnLayout>& layout()
{
    // The widths add up to 140 + 110 + 75 + 70 + 75 + 70 = 540 points, at 72 to the inch, so
    // widening one column means narrowing another. The name column has no caption because the
    // month stands in its place.
    static const QList<ColumnLayout> list{
        {CalendarReport::EmpName, QString(), 140, Qt::AlignLeft},
        {CalendarReport::Situation, QStringLiteral("Status"), 110, Qt::AlignLeft},
        {CalendarReport::DepartDate, QStringLiteral("Depart Date"), 75, Qt::AlignHCenter},
        {CalendarReport::DepartTime, QStringLiteral("Depart Time"), 70, Qt::AlignHCenter},
        {CalendarReport::ReturnDate, QStringLiteral("Return Date"), 75, Qt::AlignHCenter},
        {CalendarReport::ReturnTime, QStringLiteral("Return Time"), 70, Qt::AlignHCenter},
    };
    return list;
}

// A wall-calendar sheet: the picture in the box at the top left.
void drawCalendarSheet(QPainter& p, const QRectF& r)
{
    // More room is left at the top than at the bottom for the two strokes that rise above the
    // sheet. For the 46 by 46 area used in report(), the sheet is 32.2 wide and 33.12 high.
    const QRectF sheet =
        r.adjusted(r.width() * 0.15, r.height() * 0.18, -r.width() * 0.15, -r.height() * 0.1);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    const QRectF top(sheet.left(), sheet.top(), sheet.width(), sheet.height() * 0.22);
    p.setBrush(QColor(0x00, 0x54, 0xA8));
    p.drawRect(top);
    p.setPen(QPen(Qt::gray, 0.5));
    // Three lines each way divide the area below the blue strip into 4 by 4 cells.
    for (int i = 1; i < 4; ++i) {
        const qreal x = sheet.left() + sheet.width() * i / 4;
        p.drawLine(QPointF(x, top.bottom()), QPointF(x, sheet.bottom()));
        const qreal y = top.bottom() + (sheet.bottom() - top.bottom()) * i / 4;
        p.drawLine(QPointF(sheet.left(), y), QPointF(sheet.right(), y));
    }
    p.setPen(QPen(Qt::black, 1.5));
    for (qreal x : {sheet.left() + sheet.width() * 0.3, sheet.left() + sheet.width() * 0.7})
        p.drawLine(QPointF(x, sheet.top() - r.height() * 0.1), QPointF(x, sheet.top() + 3));
}

// Text in the reader's locale from an ISO date; a null or unreadable value gives an empty cell.
QString shortDate(const QVariant& stored)
{
    const QDate d = QDate::fromString(stored.toString(), Qt::ISODate);
    return d.isValid() ? QLocale().toString(d, QLocale::ShortFormat) : QString();
}

// Midnight is a valid time and is printed; only a null or unreadable value leaves the cell empty.
QString shortTime(const QVariant& stored)
{
    const QTime t = QTime::fromString(stored.toString(), Qt::ISODate);
    return t.isValid() ? QLocale().toString(t, QLocale::ShortFormat) : QString();
}

} // namespace

// Month 3 reads index 2, "March"; a number outside 1 to 12 gives an empty string. The names stay
// English whatever the locale, unlike the dates and times.
QString CalendarReport::monthName(int month)
{
    static const QStringList names{
        QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
        QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
        QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
        QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    return month >= 1 && month <= 12 ? names.at(month - 1) : QString();
}

// The rows keep the order in which the statement delivers them; nothing is sorted here.
QList<Row> CalendarReport::rows(engine::Database& db)
{
    engine::Query q(db);
    q.setStatement(core::statement::plansByDeparture);
    q.open();
    QList<Row> out;
    for (q.first(); !q.eof(); q.next()) {
        Row row(ColumnCount);
        row[EmpName] = q.value(Field::EmpName).toString();
        row[Situation] = q.value(Field::Situation).toString();
        row[DepartDate] = shortDate(q.value(Field::DepartDate));
        row[DepartTime] = shortTime(q.value(Field::DepartTime));
        row[ReturnDate] = shortDate(q.value(Field::Return_Date));
        row[ReturnTime] = shortTime(q.value(Field::Back_At));
        // Parsed from the stored value again, because the row already holds the date in locale
        // form, where day and month may stand in either order.
        const QDate depart = QDate::fromString(q.value(Field::DepartDate).toString(), Qt::ISODate);
        // The same month of two years is two groups, even with nothing between them.
        row[MonthKey] = depart.isValid() ? depart.toString(QStringLiteral("yyyy-MM")) : QString();
        // A departure on 2024-03-05 gets the key "2024-03" and the name "March", so the heading
        // shows no year. Without a valid date both are empty.
        row[MonthName] = depart.isValid() ? monthName(depart.month()) : QString();
        out << row;
    }
    q.close();
    return out;
}

Report CalendarReport::report(const QDateTime& printedAt)
{
    Report r;
    r.title = QStringLiteral("Pre-Check Out Planner");
    r.page = PageSetup::letter(QPageLayout::Portrait);
    r.printedAt = printedAt;
    // The header, rules and footer follow this width, but the columns keep the fixed widths of
    // layout().
    const qreal width = r.page.contentRect().width();

    FontSpec plain;
    plain.pointSize = 10;
    FontSpec bold = plain;
    bold.bold = true;
    FontSpec title = bold;
    title.pointSize = 16;
    FontSpec subtitle = bold;
    subtitle.pointSize = 12;

    // Holds everything placed below: the lower rule at 79 leaves 5 points free before the band
    // ends.
    r.pageHeader.height = 84;
    r.pageHeader.boxes.append({QRectF(0, 2, 50, 50), 1, QColor()});
    // Two points inside the box on each side, so the picture does not touch its frame.
    r.pageHeader.drawings.append({QRectF(2, 4, 46, 46), &drawCalendarSheet});
    r.pageHeader.addCell(QRectF(0, 4, width, 24), literal(QStringLiteral("Pre-Check Out Planner")),
                         Qt::AlignCenter, title);
    r.pageHeader.addCell(QRectF(0, 28, width, 18), literal(QStringLiteral("Report")),
                         Qt::AlignCenter, subtitle);
    r.pageHeader.addCell(
        QRectF(0, 56, width / 2, 16),
        [](const BandContext& c) {
            return QLocale().toString(c.printedAt.date(), QLocale::ShortFormat);
        },
        Qt::AlignLeft | Qt::AlignVCenter, bold);
    r.pageHeader.addCell(
        QRectF(width / 2, 56, width / 2, 16),
        [](const BandContext& c) {
            return QLocale().toString(c.printedAt.time(), QLocale::ShortFormat);
        },
        Qt::AlignRight | Qt::AlignVCenter, bold);
    r.pageHeader.addRule({QPointF(0, 76), QPointF(width, 76), 1});
    r.pageHeader.addRule({QPointF(0, 79), QPointF(width, 79), 1});

    Group months;
    months.key = [](const Row& row) { return row.value(MonthKey); };
    months.gap = 10;
    months.header.height = 30;
    qreal x = 0;
    for (const ColumnLayout& c : layout()) {
        if (c.column == EmpName) {
            // The box is 130 wide in the 140 column, which leaves a gap before the next caption;
            // the text is 122 wide, 4 points in from either side.
            months.header.boxes.append(
                {QRectF(x, 6, c.width - 10, 20), 1, QColor(0xEF, 0xEF, 0xEF)});
            months.header.addCell(QRectF(x + 4, 6, c.width - 18, 20), field(MonthName),
                                  Qt::AlignLeft | Qt::AlignVCenter, bold);
        } else {
            months.header.addCell(QRectF(x, 6, c.width, 20), literal(c.caption),
                                  c.alignment | Qt::AlignVCenter, bold);
        }
        // Two points are kept free on both sides, so neighbouring values stay apart: the 110
        // column gives a cell of 106.
        r.detail.addCell(QRectF(x + 2, 0, c.width - 4, 16), field(c.column),
                         c.alignment | Qt::AlignVCenter, plain);
        // The columns start at 0, 140, 250, 325, 395 and 470, and x ends at 540.
        x += c.width;
    }
    months.header.addRule({QPointF(0, 0), QPointF(width, 0), 0.5, Rule::Span::Bottom});
    // Assigned by copy, so the group must be complete by now; later changes to months would not
    // reach the report.
    r.group = months;
    r.detail.height = 16;

    r.pageFooter.height = 16;
    r.pageFooter.addCell(QRectF(0, 0, width, 16), pageOfText(), Qt::AlignRight | Qt::AlignBottom,
                         plain);
    return r;
}

} // namespace calendar
