#pragma once

#include <QString>

namespace ui {

// The program's title, which captions its message boxes. It is kept apart
// from Qt's application display name on purpose: Qt appends that name to
// every window title on some desktops, and the windows' captions must read
// exactly as the programs set them.
class ApplicationTitle
{
public:
    static void set(const QString& title);
    // The title set last; the application's name until one is set.
    static QString get();
};

} // namespace ui
