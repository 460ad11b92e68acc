#pragma once

namespace calendar {

// How the two programs' calendar windows differ. Deskboard shows and fills
// the calendar after two seconds and closes it after an hour nobody touched
// it; Selfboard hides its prompt after three seconds, fills after two and
// leaves the window open until it is closed.
struct CalendarSettings
{
    int timer1Interval = 2000; // Timer1
    bool timer1Fills = true;   // Timer1 shows and fills the calendar; else it hides the prompt
    int timer2Interval = 0;    // Timer2 shows and fills; 0 = no such timer
    int shutDownInterval = 0;  // timerShutDown; 0 = the window never closes itself

    static CalendarSettings deskboard()
    {
        return {.timer1Interval = 2000,
                .timer1Fills = true,
                .timer2Interval = 0,
                .shutDownInterval = 3600000};
    }
    static CalendarSettings selfboard()
    {
        return {.timer1Interval = 3000,
                .timer1Fills = false,
                .timer2Interval = 2000,
                .shutDownInterval = 0};
    }
};

} // namespace calendar
