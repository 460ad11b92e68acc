#pragma once

#include <QStringList>

#include <memory>

namespace selfboard {

class DataModule;
class StatusWindow;

// Selfboard's start: the title, the single-instance test, the file checks,
// then the data module and the main window. Every refusal shows its messages
// and ends the program before any table is touched.
class Program
{
public:
    // arguments: the command line after the program name.
    explicit Program(const QStringList& arguments);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Runs the start-up steps and shows the main window. False when the
    // program ended during them; exitCode() then tells how.
    bool start();
    // Runs the message loop until the program ends; returns its exit code.
    int exec();
    int exitCode() const;

    DataModule* dataModule() const { return m_dm.get(); }
    StatusWindow* mainWindow() const { return m_window.get(); }

    // True when no other main window (TfrmMainMenu) and no Everyone or
    // Deskboard window (TfrmSummary) is open; otherwise shows the two
    // messages, brings an open TfrmMainMenu forward when it is alone, and
    // returns false.
    static bool SingleInstanceTest();
    // True when every file check passes in the current folder; otherwise
    // shows the messages of the first that fails.
    static bool FileChecks();

private:
    QStringList m_arguments;
    std::unique_ptr<DataModule> m_dm;
    std::unique_ptr<StatusWindow> m_window;
    int m_exitCode = 0;
};

} // namespace selfboard
