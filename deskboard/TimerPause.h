#pragma once

#include "deskboard/BoardControl.h"

#include <QFlags>

namespace deskboard {

// The board's four timers, as a command names those it pauses.
enum class BoardTimer
{
    Refresh = 0x1,      // objectName Timer1: the timed refresh
    DelayedSave = 0x2,  // objectName Timer2: the delayed save of typed fields
    PreCheckScan = 0x4, // timerPreCheck: the pre-check-out scan
    IdleShutdown = 0x8, // timerShutDown: the end after six idle hours
};
Q_DECLARE_FLAGS(BoardTimers, BoardTimer)
Q_DECLARE_OPERATORS_FOR_FLAGS(BoardTimers)

// Pauses some of the board's timers for as long as it lives: stopped when it
// is made, started again when it goes, however the command ends (an error
// thrown on included, so a failed command never leaves the board frozen).
// Some commands resume fewer timers than they pause: the delayed save, for
// one, is armed again only by the next key typed on the board.
class TimerPause
{
public:
    TimerPause(BoardControl& board, BoardTimers paused) : TimerPause(board, paused, paused) {}
    TimerPause(BoardControl& board, BoardTimers paused, BoardTimers resumed)
        : m_board(board), m_resumed(resumed)
    {
        if (paused & BoardTimer::Refresh)
            m_board.stopRefresh();
        if (paused & BoardTimer::DelayedSave)
            m_board.stopDelayedSave();
        if (paused & BoardTimer::PreCheckScan)
            m_board.stopPreCheckScan();
        if (paused & BoardTimer::IdleShutdown)
            m_board.stopIdleShutdown();
    }
    ~TimerPause() { resume(); }
    TimerPause(const TimerPause&) = delete;
    TimerPause& operator=(const TimerPause&) = delete;

    // Starts the timers now rather than at the end of the scope; the end of
    // the scope then starts nothing.
    void resume()
    {
        const BoardTimers timers = m_resumed;
        m_resumed = {};
        if (timers & BoardTimer::Refresh)
            m_board.startRefresh();
        if (timers & BoardTimer::DelayedSave)
            m_board.startDelayedSave();
        if (timers & BoardTimer::IdleShutdown)
            m_board.startIdleShutdown();
        if (timers & BoardTimer::PreCheckScan)
            m_board.startPreCheckScan();
    }
    // The timers stay stopped: the program is ending, or the command has
    // handed the board over to something that starts them itself.
    void keepStopped() { m_resumed = {}; }

private:
    BoardControl& m_board;
    BoardTimers m_resumed;
};

} // namespace deskboard
