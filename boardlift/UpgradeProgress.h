#pragma once

namespace boardlift {

// What the upgrade tells its window while it runs, so the bars move as rows
// are copied instead of the window freezing on a large folder. Every step is
// optional; a run without a window (a test, a dry run) listens to none.
class UpgradeProgress
{
public:
    virtual ~UpgradeProgress() = default;
    // Names and status: the number of rows to copy, then each copied row.
    virtual void namesStarted(int rows) { (void)rows; }
    virtual void nameCopied(int done) { (void)done; }
    virtual void namesDone() {}
    // The program files bar, stepped from 1 to its end.
    virtual void programFilesStep(int value) { (void)value; }
    virtual void programFilesDone() {}
    virtual void oldFilesDone() {}
    // A message was answered: the window may repaint what it covered.
    virtual void messageAnswered() {}
};

} // namespace boardlift
