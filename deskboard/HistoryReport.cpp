#include "deskboard/HistoryReport.h"

#include <core/Clock.h>
#include <core/HistoryListing.h>
#include <core/Schema.h>
#include <ui/BusyCursor.h>
#include <ui/MessageBox.h>
#include <ui/ReportViewer.h>
#include <ui/TableModel.h>
#include <ui/report/ReportLayout.h>
#include <ui/report/RowSource.h>

#include <ui/FileDialog.h>
#include <ui/report/ReportPainter.h>

#include <QDir>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>

namespace deskboard {

namespace {

using namespace ui::report;
namespace Field = core::Field;

// The layout is drawn in screen pixels at 96 per inch; reports place in
// points.
constexpr qreal px(qreal pixels)
{
    return pixels * 0.75;
}

struct Column
{
    QString field;
    QString title;
    qreal left;      // pixels
    qreal width;     // pixels
    qreal titleLeft; // pixels
    Qt::Alignment alignment;
};

const QList<Column>& columns()
{
    static const QList<Column> list{
        {Field::Logon, QStringLiteral("Employee"), 53, 104, 72, Qt::AlignLeft},
        {Field::AM_PM, QStringLiteral("Dept"), 178, 65, 183, Qt::AlignHCenter},
        {Field::Situation, QStringLiteral("Status"), 262, 110, 284, Qt::AlignHCenter},
        {Field::Time_Out, QStringLiteral("Date - Time"), 392, 117, 413, Qt::AlignHCenter},
        {Field::Job_Site, QStringLiteral("Comments"), 524, 169, 569, Qt::AlignLeft},
    };
    return list;
}

constexpr qreal RulesLeft = 39;
constexpr qreal RulesRight = 701;
const QList<qreal> columnRules{39, 166, 252, 383, 515, 701};
const QColor silver(192, 192, 192);

// The locale's long time form without its time-zone name ("t" and its longer
// forms): a history read back in the office needs no "UTC" or "CET" on every
// line.
QString timeFormatWithoutZone(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            out += c;
        } else if (!quoted && c == QLatin1Char('t')) {
            while (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('t'))
                ++i;
            while (!out.isEmpty() && out.back().isSpace())
                out.chop(1);
        } else {
            out += c;
        }
    }
    return out.trimmed();
}

// The short date and long time of this desk's locale; the formats are
// looked up once, as a long report formats tens of thousands of moments.
class MomentFormat
{
public:
    MomentFormat()
        : m_date(m_locale.dateFormat(QLocale::ShortFormat)), m_time(timeFormatWithoutZone(m_locale))
    {
    }
    QString operator()(const QDateTime& moment) const
    {
        if (!moment.isValid())
            return {};
        return m_locale.toString(moment.date(), m_date) + QLatin1Char(' ') +
               m_locale.toString(moment.time(), m_time);
    }

private:
    QLocale m_locale;
    QString m_date;
    QString m_time;
};

// The listed history rows as the report's rows, in column order.
class ListingRows : public RowSource
{
public:
    explicit ListingRows(engine::Table& cursor) : m_listing(cursor) {}
    void rewind() override { m_listing.rewind(); }
    bool next(Row& row) override
    {
        if (!m_listing.next(m_line))
            return false;
        row = Row{m_line.logon, m_line.department, m_line.status, m_moment(m_line.timeOut),
                  m_line.comments};
        return true;
    }

private:
    core::HistoryListing m_listing;
    core::HistoryLine m_line;
    MomentFormat m_moment;
};

void feedPages(ReportLayout& layout, const std::function<bool(const Page&)>& sink)
{
    layout.layOut([&sink](Page& page) { return sink(page); });
}

void saveAsPdf(const Report& rep, ReportLayout& layout)
{
    const std::optional<QString> path = ui::FileDialog::saveFileName(
        QStringLiteral("Save as PDF"),
        QDir::home().filePath(ui::ReportViewer::pdfFileName(rep.title)),
        QStringLiteral("PDF files (*.pdf)"));
    if (!path)
        return;
    bool written = false;
    {
        ui::BusyCursor busy;
        written = ReportPainter::writePdf(*path, rep.title, rep.page,
                                          [&](const auto& sink) { feedPages(layout, sink); });
    }
    if (!written)
        ui::MessageBox::error(
            QStringLiteral("The report could not be written to \"%1\".").arg(*path));
}

void print(const Report& rep, ReportLayout& layout, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(rep.title);
    ReportPainter::prepare(printer, rep.page);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ui::BusyCursor busy;
    ReportPainter::print(printer, rep.page, [&](const auto& sink) { feedPages(layout, sink); });
}

} // namespace

QStringList HistoryReport::fields()
{
    QStringList out;
    for (const Column& c : columns())
        out << c.field;
    return out;
}

Report HistoryReport::report(const QDateTime& printedAt)
{
    Report r;
    r.title = QStringLiteral("Whereboard History Logs");
    // The cells are placed from the sheet's left edge.
    r.page = PageSetup::letter(QPageLayout::Portrait, QMarginsF(0, 36, 0, 36));
    r.printedAt = printedAt;
    const qreal width = r.page.contentRect().width();

    FontSpec titleFont;
    titleFont.pointSize = 12;
    titleFont.bold = true;
    FontSpec columnTitle = titleFont;
    columnTitle.pointSize = 9;
    FontSpec plain = columnTitle;
    plain.bold = false;
    FontSpec dateLabel = plain;
    dateLabel.pointSize = 10;
    dateLabel.bold = true;
    FontSpec dateValue = dateLabel;
    dateValue.bold = false;

    // The title, the date and the column titles: on the first page only.
    r.pageHeaderOnFirstPageOnly = true;
    r.pageHeader.height = px(92);
    r.pageHeader.addCell(QRectF(0, px(4), width, px(24)), literal(r.title), Qt::AlignCenter,
                         titleFont);
    r.pageHeader.addCell(QRectF(px(RulesLeft), px(36), px(383 - RulesLeft), px(20)),
                         literal(QStringLiteral("Report Date:")), Qt::AlignRight | Qt::AlignVCenter,
                         dateLabel);
    r.pageHeader.addCell(
        QRectF(px(392), px(36), px(RulesRight - 392), px(20)),
        [](const BandContext& ctx) { return MomentFormat()(ctx.printedAt); },
        Qt::AlignLeft | Qt::AlignVCenter, dateValue);
    r.pageHeader.addRule({QPointF(px(RulesLeft), px(62)), QPointF(px(RulesRight), px(62)), 1});
    for (const Column& c : columns())
        r.pageHeader.addCell(
            QRectF(px(c.titleLeft), px(70), px(c.width + c.left - c.titleLeft), px(18)),
            literal(c.title), Qt::AlignLeft | Qt::AlignVCenter, columnTitle);

    r.detail.height = px(18);
    for (qsizetype i = 0; i < columns().size(); ++i) {
        const Column& c = columns().at(i);
        r.detail.addCell(QRectF(px(c.left), px(1), px(c.width), px(16)), field(int(i)),
                         c.alignment | Qt::AlignVCenter, plain);
    }
    const qreal thin = 0.5;
    r.detail.addRule(
        {QPointF(px(RulesLeft), 0), QPointF(px(RulesRight), 0), thin, Rule::Span::Fixed, silver});
    r.detail.addRule(
        {QPointF(px(RulesLeft), 0), QPointF(px(RulesRight), 0), thin, Rule::Span::Bottom, silver});
    for (qreal x : columnRules)
        r.detail.addRule({QPointF(px(x), 0), {}, thin, Rule::Span::FullHeight, silver});

    // Each person's rows end with a small gap. The list is ordered by a
    // case-blind name, so the grouping is case-blind too.
    Group byPerson;
    byPerson.key = [](const Row& row) { return row.value(0).toCaseFolded(); };
    byPerson.footer.height = px(8);
    r.group = byPerson;
    return r;
}

QString HistoryReport::pageCountNote(int pageCount)
{
    if (pageCount <= PagesBeforeNote)
        return {};
    return QStringLiteral("Please note: if you choose to PRINT this report, it will print ") +
           QString::number(pageCount) + QStringLiteral(" pages !") + QStringLiteral("\r\r") +
           QStringLiteral("Please be sure to EMPTY the logs several times a year!   See item #9 "
                          "in the \"Quick Start Guide\" on") +
           QStringLiteral(" the menu bar of the receptionist program to empty the logs.");
}

QString HistoryReport::largeReportQuestion(int pageCount)
{
    return QStringLiteral("This report has %1 pages: showing it on screen first would take a long "
                          "time.\r\rYes: save it as a PDF file.\rNo: print it straight away.")
        .arg(pageCount);
}

void HistoryReport::run(const ui::TableModel& rows, QWidget* parent)
{
    const Report rep = report(core::Clock::now());
    ListingRows source(rows.table());
    ReportLayout layout(rep, source);
    int pages = 0;
    {
        // Counted before anything is painted, and kept for the note after
        // the report has gone.
        ui::BusyCursor busy;
        pages = layout.countPages();
    }
    // A preview shows its first page at once but keeps every page it has
    // laid out, which on a long history is much memory; a file or a printer
    // takes the pages one at a time and keeps none.
    if (pages > PagesInPreview && !ui::MessageBox::isUnattended()) {
        if (ui::MessageBox::confirmYesNo(largeReportQuestion(pages)))
            saveAsPdf(rep, layout);
        else
            print(rep, layout, parent);
    } else {
        ui::BusyCursor busy;
        ui::ReportViewer::show(rep, layout); // counted above: not again
    }
    const QString note = pageCountNote(pages);
    if (!note.isEmpty())
        ui::MessageBox::information(note);
}

} // namespace deskboard
