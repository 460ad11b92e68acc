#pragma once

#include "ui/report/Report.h"

#include <QFontMetricsF>
#include <QImage>

#include <vector>

namespace ui::report {

// Measures and wraps text in points, the same on every device: fonts are
// measured on a fine-grained surface (1200 dots per inch), where hinting
// makes no visible difference, and scaled back to points.
class TextMeasure
{
public:
    TextMeasure();

    // The surface's dots in a point, and the surface itself, for rich text
    // laid out on it (it lives as long as the program).
    static constexpr qreal dotsPerPoint = 1200.0 / 72.0;
    static QPaintDevice* surface();

    qreal lineHeight(const FontSpec& font);
    qreal width(const FontSpec& font, const QString& text);
    // The lines the text takes in the given width, broken at word boundaries
    // (inside a word only when the word alone is wider); its own line breaks
    // are kept. An empty text is one empty line.
    QStringList wrap(const FontSpec& font, const QString& text, qreal width);

private:
    struct Measured
    {
        FontSpec spec;
        QFont font;
        QFontMetricsF metrics;
    };
    Measured& measured(const FontSpec& font);

    QImage m_surface;
    std::vector<Measured> m_fonts;
};

} // namespace ui::report
