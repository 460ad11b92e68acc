#pragma once

#include <ui/ProgramShell.h>

#include <QStringList>

namespace selfboard {

class DataModule;
class StatusWindow;

// Selfboard's start: the title, the single-instance test, the file checks,
// then the data module and the main window. Every refusal shows its messages
// and ends the program before any table is touched.
class Program : public ui::ProgramShell<DataModule, StatusWindow>
{
public:
    // arguments: the command line after the program name.
    explicit Program(const QStringList& arguments);
    ~Program();

    // Runs the start-up steps and shows the main window. False when the
    // program ended during them; exitCode() then tells how.
    bool start();

    // True when no other main window (TfrmMainMenu) and no Everyone or
    // Deskboard window (TfrmSummary) is open; otherwise shows the two
    // messages, brings an open TfrmMainMenu forward when it is alone, and
    // returns false.
    static bool noOtherInstanceOpen();
    // True when every file check passes in the current folder; otherwise
    // shows the messages of the first that fails.
    static bool fileChecksPass();

private:
    QStringList m_arguments;
};

} // namespace selfboard
