#include "HistoryCommands.h"

#include "BoardControl.h"
#include "DataModule.h"
#include "HistoryWindow.h"

#include <core/Schema.h>
#include <ui/BusyCursor.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QScreen>

namespace deskboard {

HistoryCommands::HistoryCommands(BoardControl& board) : f(board) {}

bool HistoryCommands::upgradeIndexes(engine::Database& db, QWidget* parent)
{
    const QList<engine::IndexDef> outdated = core::Schema::outdatedIndexes(db);
    if (outdated.isEmpty())
        return false;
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

void HistoryCommands::Logs1Click()
{
    DataModule& dm = f.dm;
    f.stopRefresh();
    f.stopIdleShutdown();
    f.stopPreCheckScan();
    const auto restart = [this] {
        f.startRefresh();
        f.startIdleShutdown();
        f.startPreCheckScan();
    };
    bool exportAttempted = false;
    try {
        if (dm.inOutTable.isActive() && !dm.inOutTable.isEditing())
            dm.inOutTable.refresh();
        if (!dm.shortWorkConnection.isConnected())
            dm.shortWorkConnection.connect();
        upgradeIndexes(dm.shortWorkConnection, f.dialogOwner());
        dm.historyEventLogTable.open();
        dm.historyInOutTable.open();
        QCoreApplication::processEvents();
        {
            HistoryWindow window(dm, f.dialogOwner());
            const QScreen* screen = QGuiApplication::primaryScreen();
            if (screen)
                window.resize(window.width(), screen->geometry().height() - 5);
            window.exec();
            exportAttempted = window.exportAttempted();
        }
        ui::BusyCursor busy;
        dm.historyEventLogTable.close();
        dm.historyInOutTable.close();
        dm.shortWorkConnection.disconnect();
        if (dm.inOutTable.isActive())
            dm.inOutTable.first();
    } catch (...) {
        restart();
        throw;
    }
    if (exportAttempted) {
        // The normal end of Deskboard: pending edits stored, tables closed.
        f.dialogOwner()->close();
        return;
    }
    restart();
}

} // namespace deskboard
