#pragma once

class QColor;
class QWidget;

namespace ui {

// Whether a switched-off widget takes the colour too. Most groups keep the
// style's own grey when disabled, so they read as switched off; a widget
// whose colour carries meaning (the step in progress) keeps it.
enum class DisabledText
{
    StyleGrey,
    SameColour
};

// Sets the colour of a label's or a button's text (window and button text).
void setTextColour(QWidget* widget, const QColor& colour, DisabledText disabled);

} // namespace ui
