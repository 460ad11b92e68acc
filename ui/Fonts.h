#pragma once

#include <QFont>
#include <QString>

namespace ui {

// Every window of the four programs is drawn in one face, so a screenshot of
// any of them reads as the same product; sizes are in pixels because the
// layouts place widgets in pixels.
inline const QString FormFontFamily = QStringLiteral("Arial");

QFont formFont(int pixels, bool bold = false);

} // namespace ui
