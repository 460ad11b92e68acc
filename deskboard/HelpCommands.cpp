#include "deskboard/HelpCommands.h"

#include "deskboard/AboutDialog.h"
#include "deskboard/BoardControl.h"
#include "deskboard/QuickListReport.h"

#include <core/Clock.h>
#include <platform/MemoryStatus.h>
#include <ui/BusyCursor.h>
#include <ui/MessageBox.h>
#include <ui/ReportViewer.h>
#include <ui/report/RowSource.h>

namespace deskboard {

HelpCommands::HelpCommands(BoardControl& board) : m_board(board) {}

void HelpCommands::showPage(HelpPages::Page page, Pause pause)
{
    ui::BusyCursor busy;
    m_board.stopRefresh();
    if (pause == Pause::RefreshAndShutDown)
        m_board.stopIdleShutdown();
    if (page == HelpPages::Page::TroubleShooting)
        ui::MessageBox::information(
            QStringLiteral("Please print and save for any future issues !"));
    {
        // The viewer puts the normal cursor back while the page is on
        // screen: a preview under the hourglass looks hung.
        ui::report::ListRowSource noRows;
        ui::ReportViewer::show(HelpPages::report(page, core::Clock::now()), noRows);
    }
    m_board.startRefresh();
    if (pause == Pause::RefreshAndShutDown)
        m_board.startIdleShutdown();
}

void HelpCommands::showAbout()
{
    m_board.stopRefresh();
    {
        ui::BusyCursor busy;
        AboutDialog box(platform::memoryStatus(), m_board.dialogOwner());
        ui::restoreNormalCursor();
        box.exec();
    }
    m_board.startRefresh();
}

void HelpCommands::Repair1Click()
{
    showPage(HelpPages::Page::TroubleShooting, Pause::Refresh);
}

void HelpCommands::MoveToANewServer1Click()
{
    ui::MessageBox::information(QStringLiteral("Please read  \"Need to move to a new server?\"  "
                                               "under \rQUICK START GUIDE  on the menu bar !"));
}

void HelpCommands::About1Click()
{
    showAbout();
}

void HelpCommands::About2Click()
{
    showAbout();
}

void HelpCommands::New1Click()
{
    // The refresh waits from the question on, so the board does not change under it.
    m_board.stopRefresh();
    const bool yes = ui::MessageBox::confirmYesNo(
        QStringLiteral("Have you or are you planning to move the Whereboard program to a new "
                       "server?"));
    if (yes)
        showPage(HelpPages::Page::HowTo, Pause::Refresh);
    m_board.startRefresh();
}

void HelpCommands::Usingtheprogram1Click()
{
    showPage(HelpPages::Page::QuickStart, Pause::RefreshAndShutDown);
}

void HelpCommands::EnabletheReminder1Click()
{
    showPage(HelpPages::Page::Reminder, Pause::RefreshAndShutDown);
}

void HelpCommands::Needtorelocatetheinoutprogram1Click()
{
    showPage(HelpPages::Page::HowTo, Pause::RefreshAndShutDown);
}

void HelpCommands::Needtomovetoanewserver1Click()
{
    showPage(HelpPages::Page::HowTo, Pause::Refresh);
}

void HelpCommands::showQuickList(const ui::TableModel& board)
{
    m_board.stopIdleShutdown();
    {
        ui::BusyCursor busy;
        ui::report::TableModelRowSource rows(board, QuickListReport::fields());
        ui::ReportViewer::show(QuickListReport::report(core::Clock::now()), rows);
    }
    m_board.startIdleShutdown();
}

} // namespace deskboard
