/*
 * Builds the pop-up menu and the menu bar as plain lists of entries, without creating a widget or
 * running a command. A table of twelve events supplies the names and starting captions, and the
 * event number k ties a table row to the number its handler passes on. Both builders take pointers
 * to the command objects out of BoardCommands and store them in the handlers, so those objects
 * must outlive the menus, while the BoardCommands value itself may go once a builder has returned.
 * Choosing an entry later calls straight into the command object.
 */
#include "deskboard/BoardMenus.h"

#include "deskboard/DesktopLaunchers.h"
#include "deskboard/HelpCommands.h"
#include "deskboard/NamesCommands.h"
#include "deskboard/PreCheckCommands.h"
#include "deskboard/SettingsCommands.h"
#include "deskboard/StatusCommands.h"
#include "deskboard/ViewCommands.h"

#include <array>

namespace deskboard::BoardMenus {

using namespace Qt::StringLiterals;

namespace {

// Event k's entries: object names and installed captions of the pop-up menu
// and of the "Change-A-Status" menu.
struct EventEntry
{
    // The names differ between the two menus even for the same event, so a search by objectName
    // finds one entry and not its twin: event 1 is In2 in the pop-up menu and IN1 in the menu bar.
    const char* popupName;
    // Kept apart from mainCaption because the two can differ: event 10 starts as "No10" in the
    // pop-up menu but as "Do Not Disturb" in the menu bar.
    const char* popupCaption;
    const char* mainName;
    const char* mainCaption;
};
// The position is the event number less one, and that number is what the handlers send to
// StatusCommands. Moving a row would therefore put a name and caption on a different event.
// Captions don't identify an event: in the menu bar, events 7 and 11 both start as "Gone For The
// Day", and events 9 and 12 both as "Other".
const std::array<EventEntry, 12> eventEntries{{
    {"In2", "In", "IN1", "In"},
    {"Lunch2", "Lunch", "Lunch1", "Lunch"},
    {"InMeeting2", "In Meeting", "InMeeting1", "In Meeting"},
    {"AtJobSite2", "At Job Site", "AtJobSite1", "At Job Site"},
    {"WithCustomer2", "With Customer", "WithCustomer1", "With Customer"},
    {"MedicalSick2", "Medical / Sick", "MedicalSick1", "Medical / Sick"},
    {"GoneForTheDay2", "Gone For The Day", "GoneForTheDay1", "Gone For The Day"},
    {"Vacation2", "Vacation", "Vacation1", "Vacation"},
    {"Other2", "Other", "Other1", "Other"},
    {"No101", "No10", "No102", "Do Not Disturb"},
    {"No111", "No11", "No112", "Gone For The Day"},
    {"No121", "No12", "No122", "Other"},
}};

// Takes k from 1 to 12 and returns a reference into the constant table, which stays valid for the
// whole run.
const EventEntry& event(int k)
{
    // at() checks the range, so a wrong k throws std::out_of_range instead of reading outside the
    // table: 13 gives index 12, one past the end, and 0 gives -1, which becomes a huge unsigned
    // index.
    return eventEntries.at(k - 1);
}

} // namespace

QString popupEventName(int k)
{
    // The table's texts are plain ASCII, so reading them as Latin-1 gives the same characters. A
    // text with characters beyond Latin-1 would need another conversion here.
    return QString::fromLatin1(event(k).popupName);
}

QString popupEventCaption(int k)
{
    return QString::fromLatin1(event(k).popupCaption);
}

QString mainEventName(int k)
{
    return QString::fromLatin1(event(k).mainName);
}

// Gives fourteen rows: the events at indexes 0 to 11, a separator at 12 and the e-mail entry at
// 13. Event k thus sits at index k - 1.
std::vector<ui::MenuEntry> popupMenu(const BoardCommands& commands)
{
    // The lambdas below capture this pointer by value. Capturing commands by reference instead
    // would leave them dangling if the caller passed a temporary.
    StatusCommands* status = &commands.status;
    std::vector<ui::MenuEntry> rows;
    for (int k = 1; k <= 12; ++k) {
        // k is copied into the handler because the loop variable is gone by the time an entry is
        // chosen. For k = 3 the row is InMeeting2, and choosing it calls popupEventChosen(3).
        rows.push_back({.objectName = popupEventName(k),
                        .caption = popupEventCaption(k),
                        .handler = [status, k] { status->popupEventChosen(k); }});
    }
    rows.push_back(ui::MenuEntry::separator());
    rows.push_back({.objectName = u"Email1"_s,
                    .caption = u"Send Email ..."_s,
                    .handler = ui::handlerOf(status, &StatusCommands::sendEmail)});
    return rows;
}

// The order of the braces below is the order of the entries, and nested entries form the submenus.
// Designated initializers must follow the order in which MenuEntry declares its members, so a
// shortcut goes before the handler and the handler before the entries. Members left out keep their
// defaults.
std::vector<ui::MenuEntry> mainMenu(const BoardCommands& commands)
{
    StatusCommands* status = &commands.status;
    NamesCommands* names = &commands.names;
    HelpCommands* help = &commands.help;
    ViewCommands* views = &commands.views;
    SettingsCommands* settings = &commands.settings;
    // One value serves all the separators, since each use in the lists below copies it.
    const ui::MenuEntry separator = ui::MenuEntry::separator();

    // Built ahead of the big list because a loop can't stand inside a braced initializer; the
    // finished rows are then copied into ChangeStatus1.
    std::vector<ui::MenuEntry> events;
    for (int k = 1; k <= 12; ++k) {
        // Calls menuEventChosen, not the popupEventChosen of the pop-up menu, so StatusCommands
        // can tell which menu the choice came from. The caption is read from the table directly,
        // as there is no public function for it.
        events.push_back({.objectName = mainEventName(k),
                          .caption = QString::fromLatin1(event(k).mainCaption),
                          .handler = [status, k] { status->menuEventChosen(k); }});
    }

    // Exit1 and Logs1 take copies of the callbacks in commands, whereas the other handlers reach a
    // command object or a free function. About1 and About2 run the same command under different
    // objectNames, so each can be found by itself.
    return {
        {.objectName = u"Exit1"_s, .caption = u"E&xit"_s, .handler = commands.exit},
        {.objectName = u"ChangeStatus1"_s,
         .caption = u"    C&hange-A-Status"_s,
         .handler = ui::handlerOf(status, &StatusCommands::explainStatusChange),
         .entries = events},
        {.objectName = u"AddRemoveNames1"_s,
         .caption = u"    &Add / Remove  Names"_s,
         .entries =
             {
                 {.objectName = u"AddNames1"_s,
                  .caption = u"Add Names"_s,
                  .entries =
                      {
                          {.objectName = u"AddNamesManually1"_s,
                           .caption = u"- Add Employee Names Manually"_s,
                           .handler = ui::handlerOf(names, &NamesCommands::addNames)},
                          separator,
                          {.objectName = u"ImportNamesfromCSVFile1"_s,
                           .caption = u"- Import Names from CSV File"_s,
                           .handler = ui::handlerOf(names, &NamesCommands::explainImport)},
                      }},
                 separator,
                 {.objectName = u"RemoveName1"_s,
                  .caption = u"Remove Name"_s,
                  .handler = ui::handlerOf(names, &NamesCommands::removeCurrentPerson)},
                 separator,
                 {.objectName = u"EditCurrentNames1"_s,
                  .caption = u"Edit Current Names"_s,
                  .handler = ui::handlerOf(names, &NamesCommands::editNames)},
             }},
        {.objectName = u"Tools1"_s,
         .caption = u"    &Tools"_s,
         .entries =
             {
                 {.objectName = u"Logs1"_s,
                  .caption = u"History Logs"_s,
                  .handler = commands.openHistory},
                 separator,
                 {.objectName = u"Repair1"_s,
                  .caption = u"Issues - Fix My Program !!"_s,
                  .handler = ui::handlerOf(help, &HelpCommands::showTroubleShooting)},
                 separator,
                 {.objectName = u"EventList1"_s,
                  .caption = u"Sign Out Choices - Modify"_s,
                  .handler = ui::handlerOf(settings, &SettingsCommands::editEventTitles)},
                 separator,
                 {.objectName = u"CheckEveryoneOut1"_s,
                  .caption = u"- Change everyone  \"In\"  to  \"Gone For The Day\""_s,
                  .handler = ui::handlerOf(status, &StatusCommands::signEveryoneOut)},
                 {.objectName = u"SignEveryoneCurrentlyGoneForTheDayBackIn1"_s,
                  .caption = u"- Change everyone  \"Gone For The Day\"  to  \"In\""_s,
                  .handler = ui::handlerOf(status, &StatusCommands::signEveryoneBackIn)},
                 separator,
                 {.objectName = u"MoveToANewServer1"_s,
                  .caption = u"Moving To A New Server ?"_s,
                  .handler = ui::handlerOf(help, &HelpCommands::pointToServerMoveGuide)},
                 separator,
                 {.objectName = u"About1"_s,
                  .caption = u"About ..."_s,
                  .handler = ui::handlerOf(help, &HelpCommands::showAbout)},
             }},
        {.objectName = u"Views1"_s,
         .caption = u"      &Views"_s,
         .entries =
             {
                 {.objectName = u"WhosNotIn1"_s,
                  .caption = u"Show Out Only"_s,
                  .handler = ui::handlerOf(views, &ViewCommands::showOutOnly)},
                 {.objectName = u"ShowOnlyWhosIn1"_s,
                  .caption = u"Show IN Only"_s,
                  .handler = ui::handlerOf(views, &ViewCommands::showInOnly)},
                 {.objectName = u"ShowThisDept1"_s,
                  .caption = u"Show A Selected Dept Only"_s,
                  .handler = ui::handlerOf(views, &ViewCommands::explainDepartmentView)},
                 {.objectName = u"ShowAllDepartments1"_s,
                  .caption = u"Show All Departments !"_s,
                  .handler = ui::handlerOf(views, &ViewCommands::explainAllDepartments)},
                 {.objectName = u"ShowEveryone1"_s,
                  .caption = u"Show Everyone !"_s,
                  .handler = ui::handlerOf(views, &ViewCommands::showEveryone)},
                 separator,
                 {.objectName = u"ChangeSceenColors1"_s,
                  .caption = u"- Change sceen colors"_s,
                  .handler = ui::handlerOf(settings, &SettingsCommands::changeScreenColours)},
                 separator,
             }},
        {.objectName = u"PreCheckOuts1"_s,
         .caption = u"      &Pre Checkouts"_s,
         .handler = ui::handlerOf(&commands.preCheck, &PreCheckCommands::openManager)},
        {.objectName = u"Search1"_s,
         .caption = u"    &Search ( F4 )    "_s,
         .shortcut = QKeySequence(Qt::Key_F4),
         .handler = ui::handlerOf(names, &NamesCommands::search)},
        {.objectName = u"New1"_s,
         .caption = u"   Moving to a New Server?"_s,
         .handler = ui::handlerOf(help, &HelpCommands::askAboutServerMove)},
        {.objectName = u"QuickStartGuide1"_s,
         .caption = u"         &Quick Start Guide"_s,
         .entries =
             {
                 {.objectName = u"Usingtheprogram1"_s,
                  .caption = u"-  Quick start guide !"_s,
                  .handler = ui::handlerOf(help, &HelpCommands::showQuickStart)},
                 {.objectName = u"EnabletheReminder1"_s,
                  .caption = u"-  Enable / Disable the \"Reminder\""_s,
                  .handler = ui::handlerOf(help, &HelpCommands::showReminderPage)},
                 {.objectName = u"DesktopLaunchers1"_s,
                  .caption = u"-  Put the programs in the desktop's menu"_s,
                  .handler = [] { makeDesktopLaunchers(); }},
                 separator,
                 {.objectName = u"Needtorelocatetheinoutprogram1"_s,
                  .caption = u"-  Need to relocate the in/out program?"_s,
                  .handler = ui::handlerOf(help, &HelpCommands::showRelocationGuide)},
                 {.objectName = u"Needtomovetoanewserver1"_s,
                  .caption = u"-  Need to move to a new server?"_s,
                  .handler = ui::handlerOf(help, &HelpCommands::showServerMoveGuide)},
                 separator,
                 {.objectName = u"About2"_s,
                  .caption = u"About ..."_s,
                  .handler = ui::handlerOf(help, &HelpCommands::showAbout)},
             }},
    };
}

} // namespace deskboard::BoardMenus
