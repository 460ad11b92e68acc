#pragma once

namespace calendar {

// How the two programs' calendar windows differ. Deskboard shows and fills
// the calendar after two seconds and closes it after an hour nobody touched
// it; Selfboard hides its prompt after three seconds, fills after two and
// leaves the window open until it is closed.
struct CalendarSettings
{
    // Timer1 ends the loading prompt: by showing and filling the calendar,
    // or only by hiding the prompt.
    int promptInterval = 2000;
    bool promptTimerFills = true;
    int fillInterval = 0;      // Timer2 shows and fills; 0 = no such timer
    int idleCloseInterval = 0; // timerShutDown; 0 = the window never closes itself

    static CalendarSettings deskboard()
    {
        return {.promptInterval = 2000,
                .promptTimerFills = true,
                .fillInterval = 0,
                .idleCloseInterval = 3600000};
    }
    static CalendarSettings selfboard()
    {
        return {.promptInterval = 3000,
                .promptTimerFills = false,
                .fillInterval = 2000,
                .idleCloseInterval = 0};
    }
};

} // namespace calendar
