#pragma once

#include <optional>

namespace platform {

// Logical dots per inch of the primary screen (rounded); 96 when there is no
// screen. Layouts made for 96 DPI switch to their larger variant above that.
int screenLogicalDpi();
bool isMoreThan96Dpi();

// Tests pin the DPI; std::nullopt goes back to the screen's value.
void setScreenDpiOverride(std::optional<int> dpi);

} // namespace platform
