#pragma once

class QWidget;

namespace ui {

// Shows a top-level window in the middle of the primary screen's free area
// and brings it to the front: the first window a program shows at start-up
// must not open wherever the window manager drops it.
void showCentred(QWidget* window);

} // namespace ui
