#include "PreCheckCommands.h"

#include "BoardControl.h"
#include "DataModule.h"
#include "PreCheckManager.h"
#include "TimerPause.h"

#include <core/Clock.h>

namespace deskboard {

PreCheckCommands::PreCheckCommands(BoardControl& board) : f(board) {}

void PreCheckCommands::openManager()
{
    // The delayed save's timer stays off: nothing typed on the board waits.
    const TimerPause pause(f,
                           BoardTimer::Refresh | BoardTimer::DelayedSave |
                               BoardTimer::IdleShutdown | BoardTimer::PreCheckScan,
                           BoardTimer::Refresh | BoardTimer::IdleShutdown |
                               BoardTimer::PreCheckScan);
    PreCheckManager::open(
        f.dm, [this] { scanNow(); }, f.dialogOwner());
    scanNow();
}

void PreCheckCommands::runScan()
{
    const TimerPause pause(f, BoardTimer::Refresh | BoardTimer::PreCheckScan);
    scanNow();
}

void PreCheckCommands::scanNow()
{
    DataModule& dm = f.dm;
    dm.preCheckBusy = true;
    m_lastScan = {};
    // The second connection is let go again if the scan had to make it.
    const bool connectedHere = !dm.shortWorkConnection.isConnected();
    try {
        if (connectedHere)
            dm.shortWorkConnection.connect();
        // The person's row is written through the second connection's
        // unfiltered cursor: the board may show only those who are out.
        core::PreCheckScheduler scheduler(dm.preCheckTable, dm.historyInOutTable,
                                          dm.historyEventLogTable, m_dialog);
        m_lastScan = scheduler.scan(core::Clock::now());
    } catch (const std::exception&) {
        // The plans could not be read (a lock past the wait, a file away for
        // a moment); they are all still there for the next scan.
    }
    try {
        dm.historyInOutTable.close();
        if (connectedHere)
            dm.shortWorkConnection.disconnect();
    } catch (const std::exception&) {
    }
    try {
        if (dm.inOutTable.isActive() && !dm.inOutTable.isEditing())
            dm.inOutTable.refresh();
    } catch (const std::exception&) {
        // The next refresh tick shows the changes.
    }
    dm.preCheckBusy = false;
}

} // namespace deskboard
