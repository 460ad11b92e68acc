#pragma once

#include "ui/report/PageSetup.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QStringList>

#include "ui/Fonts.h"
#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QTextDocument;

namespace ui::report {

// One row handed to a report: the texts of its fields, in the order the
// report's cells name them by index.
using Row = QStringList;

// What a cell's text may draw on while the report is laid out.
struct BandContext
{
    const Row* row = nullptr; // detail, group header and footer bands
    int pageNumber = 0;       // 1-based
    int pageCount = 0;        // known before any page is laid out
    QDateTime printedAt;      // one moment for the whole report
    qint64 rowCount = 0;      // rows laid out so far (all of them in the summary)
    QList<qint64> tallies;    // per Report::tallies, rows counted so far
};

using CellText = std::function<QString(const BandContext&)>;

// A fixed text, a field of the row, and the usual page fields.
CellText literal(const QString& text);
CellText field(int index);
CellText pageNumberText(const QString& format = QStringLiteral("Page %1"));
CellText pageOfText(const QString& format = QStringLiteral("Page %1 of %2"));
CellText dateText(const QString& format = {}); // empty: the locale's long date

struct FontSpec
{
    QString family = FormFontFamily;
    qreal pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;

    QFont toFont() const;
    bool operator==(const FontSpec&) const = default;
};

// All lengths of a report are in points (1/72 inch), measured from the
// band's top left corner.
struct Cell
{
    QRectF rect; // with wrap, the height is the least the cell takes
    CellText text;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    FontSpec font;
    bool wrap = false; // word-wrapped; the band grows to hold every line
};

struct Rule
{
    enum class Span
    {
        Fixed,      // from p1 to p2 as given
        FullHeight, // a vertical rule at p1.x() from the band's top to its bottom
        Bottom      // a horizontal rule from p1.x() to p2.x() along the band's bottom
    };
    QPointF p1;
    QPointF p2;
    qreal width = 0.5;
    Span span = Span::Fixed;
    QColor color = Qt::black;
};

struct Box
{
    QRectF rect;
    qreal width = 0.5;
    QColor fill; // invalid: not filled
};

// A picture drawn by the program itself, in the rectangle given in points;
// the painter's units are points there too.
struct Drawing
{
    QRectF rect;
    std::function<void(QPainter&, const QRectF&)> draw;
};

struct Band
{
    qreal height = 0; // the least height; wrapped cells may make it taller
    QList<Cell> cells;
    QList<Rule> rules;
    QList<Box> boxes;
    QList<Drawing> drawings;
    // A laid-out rich text filling the band's width (the help pages).
    std::shared_ptr<QTextDocument> document;

    Band& addCell(const QRectF& rect, CellText text,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter,
                  const FontSpec& font = {}, bool wrap = false);
    Band& addRule(const Rule& rule);
    bool isEmpty() const;
};

// Rows with the same key are one group, introduced by the header band and
// closed by the footer band; groups are set apart by the gap.
struct Group
{
    std::function<QString(const Row&)> key;
    Band header;
    Band footer;
    qreal gap = 0;
};

enum class BandKind
{
    PageHeader,
    ColumnHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    Summary,
    PageFooter
};

// A banded report: what is printed, not from which rows.
struct Report
{
    QString title; // the preview's caption and the PDF's title
    PageSetup page;
    Band pageHeader;
    bool pageHeaderOnFirstPageOnly = false;
    Band columnHeader; // on every page, below the page header
    std::optional<Group> group;
    Band detail;
    Band summary; // once, after the last row
    Band pageFooter;
    // Rows counted for the summary: tallies[i] counts the rows it holds true for.
    QList<std::function<bool(const Row&)>> tallies;
    // Fixed for the whole report, so the date on every page is the same; unset:
    // the moment of layout.
    QDateTime printedAt;
};

} // namespace ui::report
