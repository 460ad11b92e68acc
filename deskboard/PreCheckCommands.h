#pragma once

#include <core/PreCheckScheduler.h>
#include <ui/MessageBoxDialog.h>

namespace deskboard {

class BoardControl;

// Deskboard's pre-check-out scan: the planned absences whose moment has come
// are applied to the board. Runs from the first Timer2 tick, from
// timerPreCheck and after the pre-check-out manager closes; it reaches the
// window only through BoardControl.
class PreCheckCommands
{
public:
    explicit PreCheckCommands(BoardControl& board);

    // The scan. The refresh and the scan timer are off while it runs, so the
    // board is not re-read in the middle of a plan and scans never overlap;
    // the next one comes a full interval after this one ended. Nothing that
    // goes wrong here ends the program: a plan that fails is reported, and
    // plans that could not even be read wait for the next scan.
    void runScan();

    // "      &Pre Checkouts": the board's timers rest while the manager is
    // open; when it closes, the board refreshes and the scan runs at once,
    // so a plan that fell due meanwhile comes true now.
    void openManager();

    // What the last scan did, for the window and the tests.
    const core::PreCheckScheduler::ScanResult& lastScan() const { return m_lastScan; }

private:
    // The scan without the timers: also what the manager runs when a plan
    // saved there has already begun.
    void scanNow();

    BoardControl& f;
    ui::MessageBoxDialog m_dialog;
    core::PreCheckScheduler::ScanResult m_lastScan;
};

} // namespace deskboard
