#pragma once

#include "ui/TableModel.h"

namespace ui {

// While a list shows only the people who are out, every row is drawn teal
// with yellow bold text and silver lines, so nobody mistakes it for the whole
// board. Deskboard's board and Selfboard's Everyone window share the look.
inline void applyOutOnlyStyle(CellStyle& style)
{
    style.background = QColor(0, 128, 128);
    style.lineColor = QColor(192, 192, 192);
    style.foreground = QColor(255, 255, 0);
    style.font.setBold(true);
}

} // namespace ui
