#pragma once

#include <ui/ProgramEnd.h>

#include <QDir>

#include <memory>

namespace boardlift {

class UpgradeWindow;

// One run of the upgrade tool in the current folder: the window waits for its
// one command; closing it, after the run or instead of it, ends the program.
class Program
{
public:
    Program();
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Makes and shows the window; false when the program ended already.
    bool start();
    int exec();
    int exitCode() const { return m_end.result(0); }

    UpgradeWindow* mainWindow() const { return m_window.get(); }

    // --dry-run: what a run would copy, move and clear, changing nothing.
    static QStringList dryRun(const QDir& folder);

private:
    ui::ProgramEnd m_end;
    std::unique_ptr<UpgradeWindow> m_window;
    int m_loopResult = 0;
};

} // namespace boardlift
