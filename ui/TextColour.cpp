/*
 * Recolours text through a copy of the widget's palette, so its other roles stay as they were.
 */
#include "ui/TextColour.h"

#include <QPalette>
#include <QWidget>

namespace ui {

void setTextColour(QWidget* widget, const QColor& colour, DisabledText disabled)
{
    QPalette palette = widget->palette();
    auto paint = [&](QPalette::ColorGroup group) {
        palette.setColor(group, QPalette::WindowText, colour);
        palette.setColor(group, QPalette::ButtonText, colour);
    };
    paint(QPalette::Active);
    paint(QPalette::Inactive);
    // Otherwise the disabled group keeps the colour already in the palette.
    if (disabled == DisabledText::SameColour)
        paint(QPalette::Disabled);
    widget->setPalette(palette);
}

} // namespace ui
