#pragma once

#include "ui/report/PageSetup.h"
#include "ui/report/Report.h"

#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>

namespace ui::report {

// A report laid out: what goes where on which page, in points from the
// sheet's top left corner. Painting draws exactly this, so a test that reads
// the model reads what is printed.
struct TextItem
{
    QRectF rect;
    QString text;
    Qt::Alignment alignment;
    FontSpec font;
    bool clipped = false; // wider than its cell: painted cut at the cell's edge
};

struct LineItem
{
    QLineF line;
    qreal width = 0.5;
    QColor color;
};

struct DrawingItem
{
    QRectF rect;
    std::function<void(QPainter&, const QRectF&)> draw;
};

struct DocumentItem
{
    QRectF rect; // where the document's first page goes; the rest is cut off
    std::shared_ptr<QTextDocument> document;
    bool overflows = false; // taller than its place on the page
};

struct PlacedBand
{
    BandKind kind;
    QRectF rect;
    bool continued = false; // the rest of a band split at the foot of the previous page
    QList<TextItem> texts;
    QList<LineItem> lines;
    QList<Box> boxes;
    QList<DrawingItem> drawings;
    QList<DocumentItem> documents;
};

struct Page
{
    int number = 0; // 1-based
    QList<PlacedBand> bands;

    // The texts of the page in the order they were placed; a document gives
    // its plain text.
    QStringList texts() const;
    QList<const PlacedBand*> bandsOf(BandKind kind) const;
};

struct PageModel
{
    QString title;
    PageSetup setup;
    QList<Page> pages;
};

} // namespace ui::report
