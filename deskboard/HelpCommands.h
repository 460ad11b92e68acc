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

    void Repair1Click();
    void MoveToANewServer1Click();
    void About1Click();
    void About2Click();
    void New1Click();
    void Usingtheprogram1Click();
    void EnabletheReminder1Click();
    void Needtorelocatetheinoutprogram1Click();
    void Needtomovetoanewserver1Click();

    // The quick list of the board's rows as shown; returns when its preview
    // is closed. The idle shut-down waits meanwhile.
    void showQuickList(const ui::TableModel& board);

private:
    enum class Pause
    {
        Refresh,           // Timer1 only
        RefreshAndShutDown // Timer1 and timerShutDown
    };
    void showPage(HelpPages::Page page, Pause pause);
    void showAbout();

    BoardControl& m_board;
};

} // namespace deskboard
