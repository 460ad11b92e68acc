/*
 * Shows the help pages, the About box and the quick list, holding back board timers while they are
 * open. The help page commands go through showPage() and differ in the page and in which timers
 * wait. A pause is a local TimerPause object, so it lasts until its function returns, which is
 * after the preview or box has closed.
 */
#include "deskboard/HelpCommands.h"

#include "deskboard/AboutDialog.h"
#include "deskboard/BoardControl.h"
#include "deskboard/QuickListReport.h"
#include "deskboard/TimerPause.h"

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
    // Both arms of the conditional must have one type, so the single flag is wrapped in
    // BoardTimers to match the combined pair.
    const TimerPause timers(m_board, pause == Pause::RefreshAndShutDown
                                         ? BoardTimer::Refresh | BoardTimer::IdleShutdown
                                         : BoardTimers(BoardTimer::Refresh));
    if (page == HelpPages::Page::TroubleShooting)
        ui::MessageBox::information(
            QStringLiteral("Please print and save for any future issues !"));
    // The viewer puts the normal cursor back while the page is on screen: a
    // preview under the hourglass looks hung.
    ui::report::ListRowSource noRows;
    // Help pages have no table rows to list, but the viewer takes a row source, so it gets an
    // empty one.
    ui::ReportViewer::show(HelpPages::report(page, core::Clock::now()), noRows);
}

void HelpCommands::showAbout()
{
    const TimerPause timers(m_board, BoardTimer::Refresh);
    ui::BusyCursor busy;
    AboutDialog box(platform::memoryStatus(), m_board.dialogOwner());
    // The busy object lives until the function returns, so without this the hourglass would stay
    // over the open box.
    ui::restoreNormalCursor();
    box.exec();
}

void HelpCommands::showTroubleShooting()
{
    showPage(HelpPages::Page::TroubleShooting, Pause::Refresh);
}

void HelpCommands::pointToServerMoveGuide()
{
    ui::MessageBox::information(QStringLiteral("Please read  \"Need to move to a new server?\"  "
                                               "under \rQUICK START GUIDE  on the menu bar !"));
}

void HelpCommands::askAboutServerMove()
{
    // The refresh waits from the question on, so the board does not change under it.
    const TimerPause timers(m_board, BoardTimer::Refresh);
    const bool yes = ui::MessageBox::confirmYesNo(
        QStringLiteral("Have you or are you planning to move the Whereboard program to a new "
                       "server?"));
    // showPage() takes its own pause inside this one and ends it first; the refresh is held from
    // the question until the page is closed.
    if (yes)
        showPage(HelpPages::Page::HowTo, Pause::Refresh);
}

void HelpCommands::showQuickStart()
{
    showPage(HelpPages::Page::QuickStart, Pause::RefreshAndShutDown);
}

void HelpCommands::showReminderPage()
{
    showPage(HelpPages::Page::Reminder, Pause::RefreshAndShutDown);
}

void HelpCommands::showRelocationGuide()
{
    showPage(HelpPages::Page::HowTo, Pause::RefreshAndShutDown);
}

void HelpCommands::showServerMoveGuide()
{
    // The same page as showRelocationGuide(), but here the idle shut-down keeps running.
    showPage(HelpPages::Page::HowTo, Pause::Refresh);
}

void HelpCommands::showQuickList(const ui::TableModel& board)
{
    const TimerPause timers(m_board, BoardTimer::IdleShutdown);
    ui::BusyCursor busy;
    // Rows come from the board's model, not from a fresh read of the table. The timed refresh is
    // not paused here.
    ui::report::TableModelRowSource rows(board, QuickListReport::fields());
    ui::ReportViewer::show(QuickListReport::report(core::Clock::now()), rows);
}

} // namespace deskboard
