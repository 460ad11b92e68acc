#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace deskboard {

class DataModule;

// What the main window's command objects may do to the board: pause and
// resume its timers, move the grid's selection, read the event titles and
// the colours again, and mark a mass change. They reach the tables through
// the data module, and nothing else of the window.
class BoardControl
{
public:
    explicit BoardControl(DataModule& dataModule) : dm(dataModule) {}
    virtual ~BoardControl() = default;
    BoardControl(const BoardControl&) = delete;
    BoardControl& operator=(const BoardControl&) = delete;

    // The tables the board shows.
    DataModule& dm;

    // The owner of the command's modal windows.
    virtual QWidget* dialogOwner() = 0;

    // The current title of event k (1..12), as the status pop-up menu shows it.
    virtual QString eventTitle(int k) const = 0;
    // The caption of event k's entry in the "Change-A-Status" menu, without
    // its access-key marks.
    virtual QString eventMenuCaption(int k) const = 0;
    // Reads the company name and the event titles into the caption and both
    // status menus; false when the tables could not be opened (the program
    // is then ending).
    virtual bool reloadEventTitles() = 0;
    // Reads the board's colours from this computer's settings again; the
    // colours in force stay when the file cannot be read.
    virtual void reloadColours() = 0;

    // The timers. A command pauses the ones that would disturb it and
    // resumes them when it is done, through a TimerPause.
    virtual void stopRefresh() = 0;
    virtual void startRefresh() = 0;
    virtual void stopDelayedSave() = 0;
    virtual void startDelayedSave() = 0;
    virtual void stopPreCheckScan() = 0;
    virtual void startPreCheckScan() = 0;
    virtual void stopIdleShutdown() = 0;
    virtual void startIdleShutdown() = 0;

    // True only while a mass change visits the board's rows.
    virtual bool everyoneChange() const = 0;
    virtual void setEveryoneChange(bool on) = 0;

    // The hint that another program holds the board's tables.
    virtual void showBusy(bool busy) = 0;

    // The board grid.
    virtual void selectField(const QString& field) = 0;
    virtual void selectColumn(int visualColumn) = 0;
    virtual void focusBoard() = 0;
    virtual void commitPendingEdit() = 0;
    virtual void discardPendingEdit() = 0;
    virtual void repaintBoard() = 0;
    // Off while a command changes many rows, so the grid paints once at the end.
    virtual void setBoardPainting(bool on) = 0;
    // A status write moves the selection by a queued call; this runs it now,
    // so the command's own choice of column comes last.
    virtual void settleSelection() = 0;
    // The fields of the grid's columns in the order shown, and putting them
    // back in such an order.
    virtual QStringList columnLayout() const = 0;
    virtual void restoreColumnLayout(const QStringList& fields) = 0;
};

} // namespace deskboard
