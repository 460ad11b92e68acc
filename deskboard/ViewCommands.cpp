/*
 * Switches the board between its views by changing the filter on one shared cursor, the in/out
 * table of the data module. The out-only and in-only commands go through one helper that puts the
 * former view back when a step fails; the show-everyone command reports a failure in a message,
 * and the department toggle handles a locked table itself. Refresh is paused around the steps that
 * set a filter, so a timed refresh does not run in the middle of them. The out-only flag is kept
 * beside the filter and matters only while the board is filtered.
 */
#include "deskboard/ViewCommands.h"

#include "deskboard/BoardControl.h"
#include "deskboard/DataModule.h"
#include "deskboard/TimerPause.h"

#include <core/BoardViews.h>
#include <core/Schema.h>
#include <engine/EngineError.h>
#include <engine/Table.h>
#include <ui/BusyCursor.h>
#include <ui/MessageBox.h>

#include <QWidget>

namespace deskboard {

ViewCommands::ViewCommands(BoardControl& board) : QObject(board.dialogOwner()), m_board(board)
{
    setObjectName(QStringLiteral("ViewCommands"));
}

void ViewCommands::setFilter(const QString& filterText)
{
    engine::Table& board = m_board.dm.inOutTable;
    const QString oldFilter = board.filter();
    const bool wasFiltered = board.isFiltered();
    ui::BusyCursor busy;
    // Declared outside the try block, so the timer starts again only after the catch block has put
    // the old view back.
    const TimerPause pause(m_board, BoardTimer::Refresh);
    try {
        board.refresh();
        board.setFilter(filterText);
        board.setFiltered(true);
        m_board.focusBoard();
        m_board.selectColumn(0);
    } catch (const std::exception&) {
        // The board keeps the view it had.
        try {
            // The filter is switched off before the old text goes in, and the old on/off state
            // comes last.
            board.setFiltered(false);
            board.setFilter(oldFilter);
            board.setFiltered(wasFiltered);
        } catch (const std::exception&) {
        }
    }
}

void ViewCommands::showOutOnly()
{
    m_outOnly = true;
    setFilter(core::BoardViews::OutOnlyFilter);
}

void ViewCommands::showInOnly()
{
    m_outOnly = false;
    setFilter(core::BoardViews::InOnlyFilter);
}

void ViewCommands::explainDepartmentView()
{
    ui::MessageBox::information(QStringLiteral(
        "To see everyone in a particular department:\r\r1. Simply double click on any department "
        "in the \"DEPT\" column !\r2. Double click in the \"DEPT\" column again to see everyone "
        "!\r\r(hint: make sure you have assigned everyone to a department)"));
}

void ViewCommands::explainAllDepartments()
{
    ui::MessageBox::information(
        QStringLiteral("Double click again in the \"Department\" column to show everyone !"));
}

void ViewCommands::showEveryone()
{
    ui::BusyCursor busy;
    const TimerPause pause(m_board, BoardTimer::Refresh);
    try {
        engine::Table& board = m_board.dm.inOutTable;
        // A closed cursor is left alone; the focus still moves to the board.
        if (board.isActive()) {
            board.setFiltered(false);
            board.refresh();
        }
        m_board.focusBoard();
        m_board.selectColumn(0);
    } catch (const std::exception&) {
        ui::MessageBox::information(
            QStringLiteral("An error occured in the Show Everyone execution"));
    }
}

void ViewCommands::toggleDepartment()
{
    engine::Table& board = m_board.dm.inOutTable;
    if (!board.isActive())
        return;
    try {
        // Whatever filter is in force is removed, not just a department's: from the out-only view
        // the first double click shows everyone, and the next one narrows to the department of the
        // current row.
        if (board.isFiltered()) {
            board.setFiltered(false);
            return;
        }
        TimerPause pause(m_board, BoardTimer::Refresh);
        board.setFilter(core::BoardViews::departmentFilter(board.asString(core::Field::AM_PM)));
        board.setFiltered(true);
        pause.resume();
        m_board.selectColumn(0);
        m_outOnly = false;
    } catch (const engine::EngineError& e) {
        // A locked table only shows the busy state; other engine errors go on to the caller.
        if (e.kind() != engine::ErrorKind::Locked)
            throw;
        m_board.startRefresh();
        m_board.showBusy(true);
    }
}

} // namespace deskboard
