#pragma once

#include <QDir>

#include <memory>

namespace deskboard {

class DataModule;
class BoardWindow;

// The start of Deskboard up to its message loop: title, single-instance test,
// start-up file checks, data module, main window. Each step that fails shows
// its messages and leaves nothing open.
class Program
{
public:
    Program();
    ~Program(); // the main window goes before the data module

    // True when the main window exists and the message loop should run.
    // folder is the data folder (the current directory).
    bool start(const QDir& folder = QDir::current());

    DataModule* dataModule() const { return m_dm.get(); }
    BoardWindow* mainWindow() const { return m_form.get(); }
    // Hands the window over (the caller then destroys it before this object).
    std::unique_ptr<BoardWindow> takeMainWindow();
    int exitCode() const;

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

    std::unique_ptr<DataModule> m_dm;
    std::unique_ptr<BoardWindow> m_form;
    int m_exitCode = 0;
};

} // namespace deskboard
