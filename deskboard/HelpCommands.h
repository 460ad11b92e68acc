#pragma once

#include "deskboard/HelpPages.h"

namespace ui {
class TableModel;
}

namespace deskboard {

class BoardControl;

// The commands that help the receptionist keep the system running and find
// their way: the help pages, the About box and the emergency quick list.
// None of them changes a table; each pauses the timers that would disturb it.
class HelpCommands
{
public:
    explicit HelpCommands(BoardControl& board);

    void showTroubleShooting();    // objectName Repair1
    void pointToServerMoveGuide(); // MoveToANewServer1
    void showAbout();              // About1 and About2
    void askAboutServerMove();     // New1
    void showQuickStart();         // Usingtheprogram1
    void showReminderPage();       // EnabletheReminder1
    void showRelocationGuide();    // Needtorelocatetheinoutprogram1
    void showServerMoveGuide();    // Needtomovetoanewserver1

    // The quick list of the board's rows as shown; returns when its preview
    // is closed. The idle shut-down waits meanwhile.
    void showQuickList(const ui::TableModel& board);

private:
    enum class Pause
    {
        Refresh,           // the timed refresh only
        RefreshAndShutDown // the timed refresh and the idle shut-down
    };
    void showPage(HelpPages::Page page, Pause pause);

    BoardControl& m_board;
};

} // namespace deskboard
