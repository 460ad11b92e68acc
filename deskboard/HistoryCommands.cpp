/*
 * Takes the history window through its whole life, from opening its data to cleaning up after it.
 * openHistory() pauses three board timers, connects the second connection, brings its indexes up
 * to date, opens the two history tables and runs the window modally. Afterwards it closes the
 * tables and the connection, and closes the board as well if an export was attempted.
 */
#include "deskboard/HistoryCommands.h"

#include "deskboard/BoardControl.h"
#include "deskboard/DataModule.h"
#include "deskboard/HistoryWindow.h"
#include "deskboard/TimerPause.h"

#include <core/Schema.h>
#include <ui/BusyCursor.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QScreen>

namespace deskboard {

HistoryCommands::HistoryCommands(BoardControl& board) : m_board(board) {}

bool HistoryCommands::upgradeIndexes(engine::Database& db, QWidget* parent)
{
    const QList<engine::IndexDef> outdated = core::Schema::outdatedIndexes(db);
    if (outdated.isEmpty())
        return false;
    // The null button text leaves out the Cancel button, and the loop never asks whether it was
    // cancelled, so every outdated index gets built.
    QProgressDialog progress(QStringLiteral("Building the history index ..."), QString(), 0,
                             int(outdated.size()), parent);
    progress.setObjectName(QStringLiteral("prgIndex"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    ui::BusyCursor busy;
    int done = 0;
    for (const engine::IndexDef& index : outdated) {
        QCoreApplication::processEvents();
        db.createIndex(index);
        progress.setValue(++done);
    }
    return true;
}

void HistoryCommands::openHistory()
{
    DataModule& dm = m_board.dm;
    // Declared outside the inner block, so the timers stay paused until the tables and the
    // connection are closed.
    TimerPause pause(m_board,
                     BoardTimer::Refresh | BoardTimer::IdleShutdown | BoardTimer::PreCheckScan);
    bool exportAttempted = false;
    {
        // The hourglass of the closing goes before the board's timers resume.
        if (dm.inOutTable.isActive() && !dm.inOutTable.isEditing())
            dm.inOutTable.refresh();
        if (!dm.shortWorkConnection.isConnected())
            dm.shortWorkConnection.connect();
        // Done before the tables open, so the listing finds its index ready.
        upgradeIndexes(dm.shortWorkConnection, m_board.dialogOwner());
        dm.historyEventLogTable.open();
        dm.historyInOutTable.open();
        QCoreApplication::processEvents();
        {
            HistoryWindow window(dm, m_board.dialogOwner());
            const QScreen* screen = QGuiApplication::primaryScreen();
            if (screen)
                window.resize(window.width(), screen->geometry().height() - 5);
            window.exec();
            // Read while the window still exists, for use after the cleanup.
            exportAttempted = window.exportAttempted();
        }
        ui::BusyCursor busy;
        dm.historyEventLogTable.close();
        dm.historyInOutTable.close();
        dm.shortWorkConnection.disconnect();
        if (dm.inOutTable.isActive())
            dm.inOutTable.first();
    }
    if (exportAttempted) {
        // The normal end of Deskboard: pending edits stored, tables closed.
        pause.keepStopped();
        m_board.dialogOwner()->close();
    }
}

} // namespace deskboard
