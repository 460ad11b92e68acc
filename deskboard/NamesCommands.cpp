/*
 * Answers the menu's commands about people with modal windows and message boxes over the board. A
 * handler that opens a window or changes the table first puts a TimerPause on its stack, so the
 * named timers rest until the handler is left. Dialogs get the shared data module and are owned by
 * the board's dialog owner. Removing a person is the one command that changes the table here
 * itself; adding, editing and searching leave that work to their dialogs.
 */
#include "deskboard/NamesCommands.h"

#include "deskboard/AddNamesDialog.h"
#include "deskboard/BoardControl.h"
#include "deskboard/DataModule.h"
#include "deskboard/EditNamesDialog.h"
#include "deskboard/SearchDialog.h"
#include "deskboard/TimerPause.h"

#include <core/Schema.h>
#include <platform/ScreenDpi.h>
#include <ui/MessageBox.h>

#include <QWidget>

namespace deskboard {

NamesCommands::NamesCommands(BoardControl& board) : QObject(board.dialogOwner()), m_board(board)
{
    setObjectName(QStringLiteral("NamesCommands"));
}

QString NamesCommands::importNamesText()
{
    return QStringLiteral(
        "To import employee names from a \"CSV\" file use  \"Import from a file\u2026\"  in "
        "the  \"Adding New Names\"  window\r(Add Names > - Add Employee Names Manually).\r\r"
        "The file needs a first row with the column titles: Name, Log-on name and,\r"
        "if you like, Department, Phone and E-mail.\r\rOn the server the same is done by:  "
        "boardsetup --import-names FILE FOLDER");
}

void NamesCommands::addNames()
{
    const TimerPause pause(m_board, BoardTimer::Refresh | BoardTimer::IdleShutdown);
    ui::MessageBox::information(QStringLiteral(
        "Adding names is an easy, 1 time task ...\r\rFor your convenience, after adding the first "
        "employee's name, you will\rthen be able to add more than one name  at  a  time !"));
    ui::MessageBox::information(
        QStringLiteral("When adding names you can also add the individual's phone extension to "
                       "their \"display name\" !\r\rAn example might be:  ") +
        sampleDisplayName());
    // A new person starts with the caption of the first status entry.
    AddNamesDialog window(m_board.dm, m_board.eventMenuCaption(1), m_board.dialogOwner());
    if (platform::isMoreThan96Dpi())
        window.setFixedSize(632, 485);
    window.exec();
}

void NamesCommands::explainImport()
{
    ui::MessageBox::information(importNamesText());
}

void NamesCommands::removeCurrentPerson()
{
    // Not const, because a completed removal ends the pause early; the other ways out leave that
    // to the end of the scope.
    TimerPause pause(m_board, BoardTimer::Refresh);
    engine::Table& board = m_board.dm.inOutTable;
    // With nobody on the board there is nobody to ask about.
    if (!board.isActive() || board.rowId() < 0)
        return;
    const QString name = board.asString(core::Field::EmpName);
    if (!ui::MessageBox::confirmYesNo(QStringLiteral("Completely remove ") + name +
                                      QStringLiteral(" ?"))) {
        // Answering no and a completed removal both end on column 0, while the busy case leaves
        // the selection where it is.
        m_board.selectColumn(0);
        return;
    }
    try {
        // An edit still pending on the row is dropped before the row goes. It stands inside the
        // try so that a failure here ends in the same message as a failed removal.
        m_board.discardPendingEdit();
        board.remove();
    } catch (const std::exception&) {
        // Another program holds the table; the receptionist tries again.
        ui::MessageBox::information(QStringLiteral("Cannot delete employee yet ... database is "
                                                   "busy!   Please try again in a few seconds !"));
        return;
    }
    pause.resume();
    m_board.startPreCheckScan();
    m_board.selectColumn(0);
}

void NamesCommands::editNames()
{
    const TimerPause pause(m_board, BoardTimer::Refresh);
    EditNamesDialog window(m_board.dm, m_board.dialogOwner());
    window.exec();
}

void NamesCommands::search()
{
    TimerPause pause(m_board, BoardTimer::Refresh);
    {
        // The inner block destroys the search window before the board takes the focus back.
        SearchDialog window(m_board.dm, m_board.dialogOwner());
        window.exec();
    }
    m_board.focusBoard();
    m_board.selectColumn(0);
}

} // namespace deskboard
