#include "PreCheckCommands.h"

#include "BoardControl.h"
#include "DataModule.h"
#include "PreCheckManager.h"

#include <core/Clock.h>

namespace deskboard {

PreCheckCommands::PreCheckCommands(BoardControl& board) : f(board) {}

void PreCheckCommands::PreCheckOuts1Click()
{
    f.stopRefresh();
    f.stopDelayedSave();
    f.stopIdleShutdown();
    f.stopPreCheckScan();
    PreCheckManager::open(
        f.dm, [this] { scanNow(); }, f.dialogOwner());
    // The delayed save's timer stays off: nothing typed on the board waits.
    f.startRefresh();
    StartPreCheckOuts();
    f.startIdleShutdown();
    f.startPreCheckScan();
}

void PreCheckCommands::StartPreCheckOuts()
{
    f.stopRefresh();
    f.stopPreCheckScan();
    scanNow();
    f.startRefresh();
    f.startPreCheckScan();
}

void PreCheckCommands::scanNow()
{
    DataModule& dm = f.dm;
    dm.preCheckBusy = true;
    m_lastScan = {};
    // The second connection is let go again if the scan had to make it.
    const bool connectedHere = !dm.TdbDatabase2.isConnected();
    try {
        if (connectedHere)
            dm.TdbDatabase2.connect();
        // The person's row is written through the second connection's
        // unfiltered cursor: the board may show only those who are out.
        core::PreCheckScheduler scheduler(dm.tblPreCheckOut, dm.eventlogTblInOut1,
                                          dm.eventlogTblEventLog1, m_dialog);
        m_lastScan = scheduler.scan(core::Clock::now());
    } catch (const std::exception&) {
        // The plans could not be read (a lock past the wait, a file away for
        // a moment); they are all still there for the next scan.
    }
    try {
        dm.eventlogTblInOut1.close();
        if (connectedHere)
            dm.TdbDatabase2.disconnect();
    } catch (const std::exception&) {
    }
    try {
        if (dm.mainTblInOut1.isActive() && !dm.mainTblInOut1.isEditing())
            dm.mainTblInOut1.refresh();
    } catch (const std::exception&) {
        // The next refresh tick shows the changes.
    }
    dm.preCheckBusy = false;
}

} // namespace deskboard
