/*
 * Builds a font of the common face, bold on request.
 */
#include "ui/Fonts.h"

namespace ui {

QFont formFont(int pixels, bool bold)
{
    QFont font(FormFontFamily);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace ui
