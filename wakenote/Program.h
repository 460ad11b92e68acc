#pragma once

#include <ui/ProgramShell.h>

namespace wakenote {

class DataModule;
class ReminderDialog;

// One run of the reminder, in the order of its start-up: the data module,
// then the window (which looks the user up), then the file tests. Only a user
// who is signed out in a sound folder gets as far as the window being shown.
class Program : public ui::ProgramShell<DataModule, ReminderDialog>
{
public:
    Program();
    ~Program();

    // Runs every start-up step and shows the question; false when the program
    // ended during them (exitCode() tells how).
    bool start();
    // The message loop, during which a log-off is answered like the time
    // limit; returns the exit code.
    int exec();

private:
    bool fileChecksPass();
    void endAtStartUp(int exitCode);
};

} // namespace wakenote
