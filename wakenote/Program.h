#pragma once

#include <memory>

namespace wakenote {

class DataModule;
class ReminderDialog;

// One run of the reminder, in the order of its start-up: the data module,
// then the window (which looks the user up), then the file tests. Only a user
// who is signed out in a sound folder gets as far as the window being shown.
class Program
{
public:
    Program();
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Runs every start-up step and shows the question; false when the program
    // ended during them (exitCode() tells how).
    bool start();
    // Runs the message loop until the program ends; returns its exit code.
    int exec();

    int exitCode() const;
    DataModule* dataModule() const { return m_dm.get(); }
    ReminderDialog* mainWindow() const { return m_form.get(); }

private:
    bool fileChecksPass();
    void endAtStartUp(int exitCode);

    std::unique_ptr<DataModule> m_dm;
    std::unique_ptr<ReminderDialog> m_form;
    int m_exitCode = 0;
};

} // namespace wakenote
