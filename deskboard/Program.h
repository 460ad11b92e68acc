#pragma once

#include <ui/ProgramShell.h>

#include <QDir>

namespace deskboard {

class DataModule;
class BoardWindow;

// One run of Deskboard: title, single-instance test, start-up file checks,
// data module, main window, then the message loop. Each start-up step that
// fails shows its messages and leaves nothing open. Every program has a
// Program with these verbs.
class Program : public ui::ProgramShell<DataModule, BoardWindow>
{
public:
    Program();
    ~Program();

    // Runs the start-up steps and shows the main window; false when the
    // program ended during them (exitCode() tells how). folder is the data
    // folder (the current directory).
    bool start(const QDir& folder = QDir::current());

    // The messages of the start-up checks, in the order they are shown.
    static QStringList repairUnderWayMessages();
    static QStringList filesNotReachableMessages(); // all five
    static QStringList namesIndexMissingMessages(); // the first, second, third and fifth
    static QString eventLogMissingMessage();
    static QString inOutMissingMessage();
    static QString logsOpenMessage();
    static QStringList summaryOpenMessages();
    static QString networkMessage();

private:
    bool singleInstance();
    bool fileChecks(const QDir& folder);
};

} // namespace deskboard
