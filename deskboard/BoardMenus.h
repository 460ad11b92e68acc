#pragma once

#include <ui/MenuEntry.h>

#include <functional>
#include <vector>

namespace deskboard {

class HelpCommands;
class NamesCommands;
class PreCheckCommands;
class SettingsCommands;
class StatusCommands;
class ViewCommands;

// What the board's menu entries run: the command objects, and the two
// entries the window answers itself.
struct BoardCommands
{
    StatusCommands& status;
    NamesCommands& names;
    HelpCommands& help;
    PreCheckCommands& preCheck;
    ViewCommands& views;
    SettingsCommands& settings;
    std::function<void()> openHistory; // "History Logs"
    std::function<void()> exit;        // "E&xit"
};

// The board's two menus as data: every entry's objectName, caption and
// shortcut, and the command it runs. The objectNames are the ones tests and
// assistive technology find the entries by.
namespace BoardMenus {

// The twelve events (k = 1..12) in the status pop-up menu and in the
// "Change-A-Status" menu, with the captions they have until the folder's
// titles are read.
QString popupEventName(int k);
QString popupEventCaption(int k);
QString mainEventName(int k);

// The status pop-up menu (objectName PopupMenu1).
std::vector<ui::MenuEntry> popupMenu(const BoardCommands& commands);
// The menu bar (objectName MainMenu1).
std::vector<ui::MenuEntry> mainMenu(const BoardCommands& commands);

} // namespace BoardMenus

} // namespace deskboard
