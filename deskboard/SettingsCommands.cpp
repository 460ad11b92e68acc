/*
 * Runs the settings dialogs over the live board and then brings the board into line with what they
 * changed; it also stores and restores the column layout. Scoped pauses hold the board's timers
 * while a dialog is open, so the order in which they end matters. The layout functions swallow
 * standard exceptions, whereas the dialog commands let errors through, apart from a locked table
 * before the titles editor.
 */
#include "deskboard/SettingsCommands.h"

#include "deskboard/BoardControl.h"
#include "deskboard/ColorSelectorDialog.h"
#include "deskboard/DataModule.h"
#include "deskboard/EventTitlesDialog.h"
#include "deskboard/TimerPause.h"

#include <core/Schema.h>
#include <engine/EngineError.h>
#include <engine/Table.h>
#include <platform/SettingsFiles.h>
#include <ui/MessageBox.h>

#include <QSettings>
#include <QWidget>

namespace deskboard {

namespace {

const QString columnSettingsFile = QStringLiteral("Column_Settings.ini");
// The grid's objectName, kept as the section name of the stored layout.
const QString columnSettingsGroup = QStringLiteral("theGrid");

} // namespace

// The window that owns the dialogs is also the Qt parent and deletes this object.
SettingsCommands::SettingsCommands(BoardControl& board)
    : QObject(board.dialogOwner()), m_board(board)
{
    setObjectName(QStringLiteral("SettingsCommands"));
}

void SettingsCommands::editEventTitles()
{
    ui::MessageBox::information(QStringLiteral(
        "Please do not modify or change events No.1 or No.12.\r\r- Event No.1 must remain as "
        "\"In\".  This sets the display colors!\r- Event No.12 ( \"Other\" ) is a catch all "
        "event!"));
    // Not const, unlike the scan pause in changeScreenColours(), because keepStopped() may be
    // called on it at the end.
    TimerPause pause(m_board, BoardTimer::Refresh);
    DataModule& dm = m_board.dm;
    try {
        if (dm.inOutTable.isActive())
            dm.inOutTable.refresh();
    } catch (const engine::EngineError& e) {
        // A locked table does not stop the command: the board is marked busy and the editor still
        // opens. Other engine errors go on to the caller.
        if (e.kind() != engine::ErrorKind::Locked)
            throw;
        m_board.showBusy(true);
    }
    {
        // The inner block destroys the editor before choicesTable is closed.
        EventTitlesDialog editor(dm, m_board.dialogOwner());
        editor.exec();
    }
    // The new titles reach both status menus, the caption and the board's
    // colours (event 1 decides who is In).
    dm.choicesTable.close();
    if (!m_board.reloadEventTitles())
        pause.keepStopped(); // the program is ending
}

void SettingsCommands::changeScreenColours()
{
    TimerPause pause(m_board, BoardTimer::Refresh | BoardTimer::IdleShutdown);
    engine::Table& board = m_board.dm.inOutTable;
    // At least two rows are needed to see the In colour and the out colour side by side; a closed
    // table counts as too few.
    const bool shown = board.isActive() && board.recordCount() > 1;
    if (!shown) {
        ui::MessageBox::information(QStringLiteral(
            "Please add more employee names to the program before adjusting \rscreen colors!"));
    } else {
        ui::MessageBox::information(QStringLiteral(
            "Before trying different screen colors please make sure several of the employees in "
            "the list are checked out of the office so that all of the colors (including the "
            "highlight color) will be viewable!"));
        // Ends with this branch, once the table is open again, and so before the other two timers
        // resume.
        const TimerPause scanPause(m_board, BoardTimer::PreCheckScan);
        {
            ColorSelectorDialog selector(m_board.dm, m_board.eventTitle(1), m_board.dialogOwner());
            selector.exec();
        }
        m_board.reloadColours();
        m_board.repaintBoard();
        // Notes typed before the selector opened are kept, not dropped with
        // the closing cursor.
        m_board.commitPendingEdit();
        if (board.isEditing())
            board.post();
        board.close();
        board.open();
    }
    // Resumed by hand so that the timers are running again before the field is selected, not only
    // when the function returns.
    pause.resume();
    m_board.selectField(core::Field::Job_Site);
}

void SettingsCommands::saveColumnLayout()
{
    try {
        auto settings = platform::openSettingsFile(columnSettingsFile);
        // The old section goes first. If the layout shrank from nine entries to seven, Column8 and
        // Column9 would otherwise stay and be loaded again.
        settings->remove(columnSettingsGroup);
        settings->beginGroup(columnSettingsGroup);
        const QStringList layout = m_board.columnLayout();
        for (int i = 0; i < layout.size(); ++i)
            settings->setValue(QStringLiteral("Column%1").arg(i + 1), layout.at(i));
        settings->endGroup();
        settings->sync();
    } catch (const std::exception&) {
        // The layout is a convenience; the board works without it.
    }
}

bool SettingsCommands::loadColumnLayout()
{
    try {
        auto settings = platform::openSettingsFile(columnSettingsFile);
        settings->beginGroup(columnSettingsGroup);
        QStringList layout;
        // Reads from Column1 up to the first missing number, so a gap ends the list: with 1, 2 and
        // 4 stored, two entries are read.
        for (int i = 1; settings->contains(QStringLiteral("Column%1").arg(i)); ++i)
            layout << settings->value(QStringLiteral("Column%1").arg(i)).toString();
        settings->endGroup();
        // An empty list, as when nothing is stored yet, is passed on too and counts as success.
        m_board.restoreColumnLayout(layout);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace deskboard
