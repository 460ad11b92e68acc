/*
 * Builds a description of the report, not the printed pages: bands with their cells, rules and one
 * tally. A single column table drives both the list of fields a row must carry and the cells that
 * read them by position, so the values of each row must come in the order of fields().
 */
#include "deskboard/QuickListReport.h"

#include "deskboard/PageDrawings.h"

#include <core/FixedTexts.h>
#include <core/Schema.h>

namespace deskboard {

namespace {

using namespace ui::report;
namespace Field = core::Field;

struct Column
{
    QString field;
    QString title;
    qreal width; // points; the seven fill the 10 inches between the margins
    Qt::Alignment alignment;
    bool wrap;
};

const QList<Column>& columns()
{
    // The widths add up to 720 points, 10 inches of 72 points: 140 + 100 + 64 + 76 + 90 + 90 +
    // 160. Widening one column means narrowing another, or the last one runs past the margin.
    static const QList<Column> list{
        {Field::EmpName, QStringLiteral("Employee"), 140, Qt::AlignLeft, false},
        {Field::Situation, QStringLiteral("Status"), 100, Qt::AlignHCenter, false},
        {Field::Back_At, QStringLiteral("Back At"), 64, Qt::AlignHCenter, false},
        {Field::Return_Date, QStringLiteral("Return Date"), 76, Qt::AlignHCenter, false},
        {Field::AM_PM, QStringLiteral("Department"), 90, Qt::AlignHCenter, false},
        {Field::Cell_Phone, QStringLiteral("Contact"), 90, Qt::AlignHCenter, false},
        {Field::Job_Site, QStringLiteral("Comments"), 160, Qt::AlignLeft, true},
    };
    return list;
}

bool isIn(const QString& status)
{
    // Letter case is ignored but blanks are not trimmed, so a status with a blank after it counts
    // as out, as does an empty one.
    return status.compare(core::FixedTexts::In, Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList QuickListReport::fields()
{
    QStringList out;
    for (const Column& c : columns())
        out << c.field;
    return out;
}

Report QuickListReport::report(const QDateTime& printedAt)
{
    Report r;
    r.title = QStringLiteral("Quick List Report");
    r.page = PageSetup::letter(QPageLayout::Landscape);
    r.printedAt = printedAt;
    const qreal width = r.page.contentRect().width();

    FontSpec plain;
    plain.pointSize = 10;
    FontSpec bold = plain;
    bold.bold = true;
    FontSpec title = bold;
    title.pointSize = 16;

    r.pageHeader.height = 56;
    r.pageHeader.drawings.append({QRectF(0, 4, 44, 44), &PageDrawings::board});
    r.pageHeader.addCell(QRectF(0, 4, width, 26), literal(r.title), Qt::AlignCenter, title);
    r.pageHeader.addCell(QRectF(0, 30, width, 18), dateText(), Qt::AlignCenter, plain);

    r.columnHeader.height = 20;
    r.detail.height = 16;
    qreal x = 0;
    // The index is both the column's place on the page and the position of its value in the row.
    // The left edges come out as 0, 140, 240, 304, 380, 470 and 560.
    for (qsizetype i = 0; i < columns().size(); ++i) {
        const Column& c = columns().at(i);
        r.columnHeader.addCell(QRectF(x, 0, c.width, 18), literal(c.title),
                               c.alignment | Qt::AlignVCenter, bold);
        r.detail.addCell(QRectF(x, 0, c.width, 16), field(int(i)), c.alignment | Qt::AlignVCenter,
                         plain, c.wrap);
        // Rules stand between columns only, so seven columns get six.
        if (i > 0)
            r.detail.addRule({QPointF(x, 0), {}, 0.5, Rule::Span::FullHeight});
        x += c.width;
    }
    r.columnHeader.addRule({QPointF(0, 0), QPointF(width, 0), 2, Rule::Span::Bottom});
    r.detail.addRule({QPointF(0, 0), QPointF(width, 0), 0.25, Rule::Span::Bottom});

    // A count the warden can check the people found against.
    const int status = int(fields().indexOf(Field::Situation));
    // Situation is the second column, so status is 1. It is captured by value because the report
    // keeps the lambda after this function has returned.
    r.tallies.append([status](const Row& row) { return !isIn(row.value(status)); });
    r.summary.height = 24;
    r.summary.addCell(
        QRectF(0, 6, width, 18),
        [](const BandContext& ctx) {
            // Twelve rows with nine people in give "12 people, 3 out"; a single row gives "1
            // person", and an empty board "0 people, 0 out".
            return QStringLiteral("%1 %2, %3 out")
                .arg(ctx.rowCount)
                .arg(ctx.rowCount == 1 ? QStringLiteral("person") : QStringLiteral("people"))
                .arg(ctx.tallies.value(0));
        },
        Qt::AlignLeft | Qt::AlignVCenter, bold);

    r.pageFooter.height = 16;
    r.pageFooter.addCell(QRectF(0, 0, width, 16), pageOfText(), Qt::AlignRight | Qt::AlignBottom,
                         plain);
    return r;
}

} // namespace deskboard
