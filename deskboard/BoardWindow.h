#pragma once

#include "deskboard/BoardControl.h"
#include "deskboard/ScreenColors.h"

#include <ui/MenuTable.h>

#include <QMainWindow>

#include <array>
#include <exception>

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QTabWidget;
class QTimer;

namespace platform {
class SessionEndWatcher;
class WindowAnnouncement;
} // namespace platform

namespace engine {
class ChangeSource;
}

namespace ui {
class DataGrid;
class LiveGridRefresh;
class LookupCombo;
struct CellStyle;
} // namespace ui

namespace deskboard {

class HelpCommands;
class HistoryCommands;
class NamesCommands;
class PreCheckCommands;
class SettingsCommands;
class StatusCommands;
class ViewCommands;
class DataModule;

// Program-wide state kept beside the main window, set when it is created.
struct BoardState
{
    bool tablesOpen = true;      // the end-of-session step has not closed the tables yet
    bool firstTick = true;       // the first delayed-save tick still has to run the first scan
    bool everyoneChange = false; // a mass status change is running
    ScreenColors colours;        // out rows, In rows, text
};

// Deskboard's main window: the board grid with its return-time list, the
// two status menus, the caption and the colours, and the four timers. The
// menus are data (BoardMenus); what the entries do lives in the command
// objects, which reach the window only through BoardControl. Tests find the
// controls, the timers (Timer1, Timer2, timerPreCheck, timerShutDown) and the
// command objects by their objectNames.
class BoardWindow : public QMainWindow, public BoardControl
{
    Q_OBJECT
public:
    // Opens the tables and reads the titles and colours. When the tables
    // cannot be opened the data module is told to end the program
    // (dm.end.isRequested()).
    explicit BoardWindow(DataModule& dm, QWidget* parent = nullptr);
    ~BoardWindow() override;

    const BoardState& state() const { return m_state; }

    // A menu entry by its objectName ("Exit1", "ShowOnlyWhosIn1", ...).
    QAction* menuAction(const QString& name) const;
    // The current title of event k (1..12): the caption of its pop-up entry.
    QString eventTitle(int k) const override;
    // The busy hint: shown when a refresh or a move met another program's
    // lock, gone after the next refresh that gets through.
    bool isShowingBusy() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // BoardControl, for the command objects.
    QWidget* dialogOwner() override;
    QString eventMenuCaption(int k) const override;
    bool reloadEventTitles() override;
    void reloadColours() override;
    void stopRefresh() override;
    void startRefresh() override;
    void stopDelayedSave() override;
    void startDelayedSave() override;
    void stopPreCheckScan() override;
    void startPreCheckScan() override;
    void stopIdleShutdown() override;
    void startIdleShutdown() override;
    bool everyoneChange() const override;
    void setEveryoneChange(bool on) override;
    void showBusy(bool busy) override;
    void selectField(const QString& field) override;
    void selectColumn(int visualColumn) override;
    void focusBoard() override;
    void commitPendingEdit() override;
    void discardPendingEdit() override;
    void repaintBoard() override;
    void setBoardPainting(bool on) override;
    void settleSelection() override;
    QStringList columnLayout() const override;
    void restoreColumnLayout(const QStringList& fields) override;

    void buildUi();
    void buildGrid();
    void buildCommands();
    void buildMenus();
    void buildTimers();
    void connectGrid();

    // Creation, opening and ending.
    void startUp();
    void placeOnScreen();
    // Stores what was typed and closes the tables, once.
    void closeTables();
    void sessionEnding();
    void handleError(const std::exception& error);
    void showFirstStartDialog();
    void watchBoard();

    // The timers' ticks.
    void refreshTick();
    void delayedSaveTick();
    void idleShutdownTick();
    void runPreCheckScan();
    // A change of the board's table seen by the watcher: the rows are read
    // again at once, keeping the current row and the scroll position.
    void boardTableChanged();

    // The board grid.
    void styleCell(int row, const QString& field, ui::CellStyle& style);
    bool gridKeyPressed(QKeyEvent* event);
    void gridDoubleClicked();
    void gridRightClicked(const QPoint& globalPos);
    void columnTitleClicked(const QString& field);
    void gridRowChanged();
    void fillReturnTimes();
    void returnTimesAboutToOpen();
    void returnTimesOpened();
    void returnTimesClosed();
    void returnDateChanged();

    void exitChosen();
    void openHistory();
    void pageChosen();

    BoardState m_state;

    QTabWidget* m_pages = nullptr;            // objectName PageControl1
    QWidget* m_boardPage = nullptr;           // "Main"
    QWidget* m_quickListPage = nullptr;       // "Emergency"
    QLabel* m_preparingLabel = nullptr;       // "Label1"
    QLabel* m_busyLabel = nullptr;            // in the status bar while the tables are held
    ui::DataGrid* m_grid = nullptr;           // "theGrid"
    ui::LookupCombo* m_returnTimes = nullptr; // "luBackAt"
    QMenu* m_statusPopup = nullptr;           // "PopupMenu1"
    std::array<QAction*, 12> m_popupEvents{}; // In2 ... No121
    std::array<QAction*, 12> m_menuEvents{};  // IN1 ... No122
    ui::MenuTable m_menus;

    StatusCommands* m_status = nullptr;
    NamesCommands* m_names = nullptr;
    HelpCommands* m_help = nullptr;
    PreCheckCommands* m_preCheck = nullptr;
    HistoryCommands* m_history = nullptr;
    ViewCommands* m_views = nullptr;
    SettingsCommands* m_settings = nullptr;

    QTimer* m_refreshTimer = nullptr;      // objectName Timer1
    QTimer* m_delayedSaveTimer = nullptr;  // Timer2: typed fields saved; the first scan
    QTimer* m_preCheckTimer = nullptr;     // timerPreCheck
    QTimer* m_idleShutdownTimer = nullptr; // timerShutDown: six idle hours end the program

    platform::SessionEndWatcher* m_sessionWatcher = nullptr;
    // Sees other programs' changes to the board's table within a fraction of
    // a second; the timed refresh stays as the fallback.
    engine::ChangeSource* m_boardWatcher = nullptr;
    ui::LiveGridRefresh* m_liveRefresh = nullptr;
    platform::WindowAnnouncement* m_announcement = nullptr;
    bool m_shown = false;
    bool m_closed = false;
    bool m_layoutLoaded = false; // the stored column layout was read
};

} // namespace deskboard
