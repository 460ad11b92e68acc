/*
 * Measures text in the dots of a fine surface and converts to points at the edges: widths coming
 * in are multiplied by perPoint, results divided by it. Each font is built once and kept with its
 * metrics.
 */
#include "ui/report/TextMeasure.h"

#include <QTextLayout>

namespace ui::report {

namespace {
constexpr qreal surfaceDpi = 1200;
constexpr qreal perPoint = TextMeasure::dotsPerPoint;

QImage fineSurface()
{
    QImage image(1, 1, QImage::Format_ARGB32);
    // An inch is 0.0254 m, so 1200 dots per inch become 47244 per metre.
    const int dotsPerMeter = qRound(surfaceDpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}
} // namespace

TextMeasure::TextMeasure() : m_surface(fineSurface()) {}

QPaintDevice* TextMeasure::surface()
{
    static QImage shared = fineSurface();
    return &shared;
}

// The reference holds only until another new font is added, which may move the vector's elements.
TextMeasure::Measured& TextMeasure::measured(const FontSpec& spec)
{
    for (Measured& m : m_fonts)
        if (m.spec == spec)
            return m;
    const QFont font(spec.toFont(), &m_surface);
    m_fonts.push_back({spec, font, QFontMetricsF(font, &m_surface)});
    return m_fonts.back();
}

qreal TextMeasure::lineHeight(const FontSpec& font)
{
    return measured(font).metrics.lineSpacing() / perPoint;
}

qreal TextMeasure::width(const FontSpec& font, const QString& text)
{
    return measured(font).metrics.horizontalAdvance(text) / perPoint;
}

QStringList TextMeasure::wrap(const FontSpec& spec, const QString& text, qreal width)
{
    Measured& m = measured(spec);
    QString laid = text;
    // The pair goes first, or "a\r\nb" would gain an empty line between its two.
    laid.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    laid.replace(QLatin1Char('\r'), QChar::LineSeparator);
    laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
    if (m.metrics.horizontalAdvance(laid) <= width * perPoint &&
        !laid.contains(QChar::LineSeparator))
        return {laid};

    QTextLayout layout(laid, m.font, &m_surface);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // At least one dot, even for a zero or negative width.
        line.setLineWidth(qMax<qreal>(width * perPoint, 1));
        QString piece = laid.mid(line.textStart(), line.textLength());
        // A line's text includes its trailing blanks and separator, which are dropped here.
        while (!piece.isEmpty() && (piece.back().isSpace() || piece.back() == QChar::LineSeparator))
            piece.chop(1);
        lines << piece;
    }
    layout.endLayout();
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

} // namespace ui::report
