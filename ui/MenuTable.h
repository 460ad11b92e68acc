#pragma once

#include "ui/MenuEntry.h"

#include <QHash>
#include <QPointer>

class QAction;
class QWidget;

namespace ui {

// Builds menus from rows of MenuEntry and finds the built entries again by
// their object names, so a window declares its menus as data and never wires
// an entry by hand.
class MenuTable
{
public:
    // Appends the rows to a menu bar or a menu, in order. A sub-menu and the
    // entry that opens it carry the same object name.
    void addTo(QWidget* menuOrBar, const std::vector<MenuEntry>& rows);

    // The entry or sub-menu entry built from the row of that object name;
    // nullptr when there is none.
    QAction* action(const QString& objectName) const;

private:
    QAction* addRow(QWidget* menuOrBar, const MenuEntry& row);

    QHash<QString, QPointer<QAction>> m_actions;
};

} // namespace ui
