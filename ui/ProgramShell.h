#pragma once

#include "ui/ProgramEnd.h"

#include <QApplication>

#include <memory>

namespace ui {

// What every program's Program holds beside its own start-up steps: the data
// module and the main window made during start-up (the window goes first, as
// it works on the data module's cursors), the message loop, and the exit
// code, which the data module's end decides once there is one.
//
// The data module and window types may be incomplete where a Program is only
// used; the members that need them are instantiated in the Program's own
// source file.
template <class DataModule, class Window> class ProgramShell
{
public:
    ProgramShell() = default;
    ProgramShell(const ProgramShell&) = delete;
    ProgramShell& operator=(const ProgramShell&) = delete;

    // Runs the message loop until the program ends; returns its exit code.
    int exec()
    {
        m_exitCode = QApplication::exec();
        return exitCode();
    }
    int exitCode() const { return m_end ? m_end->result(m_exitCode) : m_exitCode; }

    DataModule* dataModule() const { return m_dm.get(); }
    Window* mainWindow() const { return m_window.get(); }

protected:
    ~ProgramShell() { dropAll(); }

    // Makes the data module; from now on its end decides the exit code.
    DataModule& makeDataModule()
    {
        m_dm = std::make_unique<DataModule>();
        m_end = &m_dm->end;
        return *m_dm;
    }
    // The last start-up step: the window shows, unless the program ended
    // while it was made (the tables could not be opened, the person is not
    // on the board ...), which has been said already.
    bool showMainWindow()
    {
        if (m_end && m_end->isRequested()) {
            m_window.reset();
            return false;
        }
        m_exitCode = 0;
        m_window->show();
        return true;
    }
    void dropAll()
    {
        m_window.reset();
        m_end = nullptr;
        m_dm.reset();
    }

    std::unique_ptr<DataModule> m_dm;
    std::unique_ptr<Window> m_window;
    // The code when no data module decides it: a failed start (1) or none.
    int m_exitCode = 0;

private:
    const ProgramEnd* m_end = nullptr;
};

} // namespace ui
