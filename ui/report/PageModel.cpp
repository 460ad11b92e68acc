/*
 * Reads a laid-out page back, band by band in stored order.
 */
#include "ui/report/PageModel.h"

#include <QTextDocument>

namespace ui::report {

QStringList Page::texts() const
{
    QStringList out;
    for (const PlacedBand& band : bands) {
        for (const TextItem& t : band.texts)
            out << t.text;
        // An empty document still adds one empty string.
        for (const DocumentItem& d : band.documents)
            out << d.document->toPlainText().split(QLatin1Char('\n'));
    }
    return out;
}

// The pointers lead into this page's bands: changing that list can leave them dangling.
QList<const PlacedBand*> Page::bandsOf(BandKind kind) const
{
    QList<const PlacedBand*> out;
    for (const PlacedBand& band : bands)
        if (band.kind == kind)
            out << &band;
    return out;
}

} // namespace ui::report
