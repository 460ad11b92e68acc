/*
 * Turns menu rows into actions and indexes them by object name. addTo() passes each row to
 * addRow(), which calls addTo() again for a row with entries, so entries at every depth share one
 * index.
 */
#include "ui/MenuTable.h"

#include <QAction>
#include <QMenu>

namespace ui {

void MenuTable::addTo(QWidget* menuOrBar, const std::vector<MenuEntry>& rows)
{
    for (const MenuEntry& row : rows) {
        QAction* built = addRow(menuOrBar, row);
        // Unnamed rows are built but cannot be looked up. A repeated name replaces the earlier
        // entry, and a sub-menu's own action is entered after the entries inside it.
        if (!row.objectName.isEmpty())
            m_actions.insert(row.objectName, built);
    }
}

QAction* MenuTable::addRow(QWidget* menuOrBar, const MenuEntry& row)
{
    if (row.isSeparator) {
        auto* separator = new QAction(menuOrBar);
        separator->setSeparator(true);
        menuOrBar->addAction(separator);
        return separator;
    }
    // A row with an empty entry list becomes a plain command, not an empty sub-menu.
    if (!row.entries.empty()) {
        auto* menu = new QMenu(row.caption, menuOrBar);
        menu->setObjectName(row.objectName);
        QAction* opener = menu->menuAction();
        opener->setObjectName(row.objectName);
        opener->setEnabled(row.enabled);
        if (row.handler)
            QObject::connect(menu, &QMenu::aboutToShow, menu, row.handler);
        addTo(menu, row.entries);
        menuOrBar->addAction(opener);
        return opener;
    }
    auto* action = new QAction(row.caption, menuOrBar);
    action->setObjectName(row.objectName);
    action->setShortcut(row.shortcut);
    action->setEnabled(row.enabled);
    // The lambda holds its own copy of the handler, so the rows may be destroyed after the menu is
    // built. It takes no argument, which drops the checked flag of triggered.
    if (row.handler)
        QObject::connect(action, &QAction::triggered, action,
                         [handler = row.handler] { handler(); });
    menuOrBar->addAction(action);
    return action;
}

QAction* MenuTable::action(const QString& objectName) const
{
    // An unknown name and an action deleted since both give nullptr, as the index holds QPointers.
    return m_actions.value(objectName);
}

} // namespace ui
