#pragma once

#include <ui/ProgramShell.h>

#include <QDir>
#include <QStringList>

namespace boardlift {

class DataModule;
class UpgradeWindow;

// One run of the upgrade tool in the current folder: the window waits for its
// one command; closing it, after the run or instead of it, ends the program.
class Program : public ui::ProgramShell<DataModule, UpgradeWindow>
{
public:
    Program();
    ~Program();

    // Makes and shows the window; false when the program ended already.
    bool start();

    // --dry-run: what a run would copy, move and clear, changing nothing.
    static QStringList dryRun(const QDir& folder);
};

} // namespace boardlift
