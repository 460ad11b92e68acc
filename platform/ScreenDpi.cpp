/*
 * Answers DPI questions from a pinned value if set, otherwise from the primary screen at each
 * call.
 */
#include "platform/ScreenDpi.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace platform {

namespace {
constexpr int standardDpi = 96;

std::optional<int>& overrideDpi()
{
    static std::optional<int> dpi;
    return dpi;
}
} // namespace

int screenLogicalDpi()
{
    if (overrideDpi())
        return *overrideDpi();
    // Without a GUI application there is no screen to ask.
    if (!qGuiApp)
        return standardDpi;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return standardDpi;
    return int(std::lround(screen->logicalDotsPerInch()));
}

bool isMoreThan96Dpi()
{
    // Rounding comes first, so 96.4 counts as 96 and gives false.
    return screenLogicalDpi() > standardDpi;
}

void setScreenDpiOverride(std::optional<int> dpi)
{
    overrideDpi() = dpi;
}

} // namespace platform
