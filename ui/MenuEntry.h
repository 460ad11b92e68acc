#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>
#include <vector>

namespace ui {

// One row of a window's menu table. A row with entries is a sub-menu: its
// handler, if any, runs each time the sub-menu opens. A command whose window
// is not there yet is a row without a handler, switched off.
struct MenuEntry
{
    QString objectName;
    QString caption;
    QKeySequence shortcut;
    std::function<void()> handler;
    bool enabled = true;
    std::vector<MenuEntry> entries;
    bool isSeparator = false;

    static MenuEntry separator()
    {
        MenuEntry row;
        row.isSeparator = true;
        return row;
    }
};

// A handler that runs one member function of a window or command object, so
// a table row names the function the entry runs.
template <class T> std::function<void()> handlerOf(T* object, void (T::*member)())
{
    return [object, member] { (object->*member)(); };
}

} // namespace ui
