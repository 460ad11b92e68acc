#pragma once

#include "deskboard/BoardControl.h"

#include <ui/MenuTable.h>

#include <QColor>
#include <QMainWindow>
#include <QTimer>

#include <array>
#include <exception>

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QTabWidget;

namespace platform {
class SessionEndWatcher;
class WindowAnnouncement;
} // namespace platform

namespace engine {
class TableChangeWatcher;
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
class StatusCommands;
class DataModule;

// Program-wide state kept beside the main window, set when it is created.
struct BoardState
{
    bool tablesOpen = true;      // the end-of-session step has not closed the tables yet
    bool firstTick = true;       // the first Timer2 tick still has to run the first scan
    bool everyoneChange = false; // a mass status change is running
    bool outView = true;         // "Show Out Only" chose the filter in force
    QColor HighlightBrushColor{0, 255, 255};        // rows that are out
    QColor HighlightBackGroundColor{192, 192, 192}; // rows that are In
    QColor HighlightFontColor{0, 0, 0};             // text of all rows
};

// Deskboard's main window: the board with its menus, views and timers.
class BoardWindow : public QMainWindow, public BoardControl
{
    Q_OBJECT
public:
    // Runs FormCreate. When the tables cannot be opened the data module is
    // told to end the program (dm.end.isRequested()).
    explicit BoardWindow(DataModule& dm, QWidget* parent = nullptr);
    ~BoardWindow() override;

    // The widgets, the timers and the state stay in sight for the tests that
    // drive them; the command objects go through BoardControl instead.
    BoardState state;

    QTabWidget* PageControl1 = nullptr;
    QWidget* Main = nullptr;
    QWidget* Emergency = nullptr;
    QLabel* lblPreparing = nullptr;
    // The small hint in the status bar while another program holds the tables.
    QLabel* lblBusy = nullptr;
    ui::DataGrid* theGrid = nullptr;
    ui::LookupCombo* luBackAt = nullptr;
    QMenu* PopupMenu1 = nullptr;
    std::array<QAction*, 12> popupEvents{};    // In2 ... No121
    std::array<QAction*, 12> mainMenuEvents{}; // IN1 ... No122
    QAction* Email1 = nullptr;
    // The status commands of both status menus and the mass changes.
    StatusCommands* statusCommands = nullptr;
    // Adding, removing, renaming and finding people.
    NamesCommands* namesCommands = nullptr;
    // The help pages, the About box and the emergency quick list.
    HelpCommands* helpCommands = nullptr;
    // The pre-check-out scan.
    PreCheckCommands* preCheckCommands = nullptr;
    HistoryCommands* historyCommands = nullptr;

    QTimer Timer1;        // board refresh
    QTimer Timer2;        // delayed save of typed fields; the first scan
    QTimer timerPreCheck; // pre-check-out scan
    QTimer timerShutDown; // ends the program after six idle hours

    platform::SessionEndWatcher* sessionWatcher = nullptr;
    // Sees other programs' changes to the board's table within a fraction of
    // a second; Timer1 stays as the fallback.
    engine::TableChangeWatcher* boardWatcher = nullptr;
    ui::LiveGridRefresh* liveRefresh = nullptr;

    // A menu entry by its name ("Exit1", "ShowOnlyWhosIn1", ...).
    QAction* menuAction(const QString& name) const;
    // The current title of event k (1..12): the caption of its pop-up entry.
    QString eventTitle(int k) const override;

    // Creation, opening and ending.
    void FormCreate();
    void FormShow();
    void FormClose();
    void WMQueryEndSession();
    void AppException(const std::exception& error);

    // Reads the company name and the event titles; false when the tables
    // could not be opened.
    bool UpdateEventTitles();

    void Timer1Timer();
    // A change of the board's table seen by boardWatcher: the rows are read
    // again at once, keeping the current row and the scroll position.
    void boardTableChanged();
    // The busy hint: shown when a refresh or a move met another program's
    // lock, gone after the next refresh that gets through.
    void showBusy(bool busy);
    bool isShowingBusy() const;
    void Timer2Timer();
    void timerPreCheckTimer();
    void timerShutDownTimer();
    void StartPreCheckOuts();

    // The board grid.
    void theGridCalcCellColors(int row, const QString& field, ui::CellStyle& style);
    bool theGridKeyDown(QKeyEvent* event);
    void theGridDblClick();
    void theGridMouseDown(const QPoint& globalPos);
    void theGridTitleButtonClick(const QString& field);
    void theGridRowChanged();
    void theGridColumnMoved();
    void luBackAtBeforeDropDown();
    void luBackAtDropDown();
    void luBackAtCloseUp();
    void mainTblInOut1Return_DateChange();

    // Sign-out choices and screen colours.
    void EventList1Click();
    void ChangeSceenColors1Click();
    // Reads the board's colours from this computer's "ScreenOptions.ini";
    // the colours in force stay when the file cannot be read.
    void GetColors();

    // Views.
    void WhosNotIn1Click();
    void ShowOnlyWhosIn1Click();
    void ShowThisDept1Click();
    void ShowAllDepartments1Click();
    void ShowEveryone1Click();

    void Exit1Click();
    void PageControl1Change();

    // The grid's column layout in "Column_Settings.ini".
    void saveColumnLayout();
    void loadColumnLayout();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // BoardControl, for the command objects.
    QWidget* dialogOwner() override;
    QString eventMenuCaption(int k) const override;
    void stopRefresh() override;
    void startRefresh() override;
    void stopDelayedSave() override;
    void stopPreCheckScan() override;
    void startPreCheckScan() override;
    void stopIdleShutdown() override;
    void startIdleShutdown() override;
    bool everyoneChange() const override;
    void setEveryoneChange(bool on) override;
    void selectField(const QString& field) override;
    void selectColumn(int visualColumn) override;
    void focusBoard() override;
    void discardPendingEdit() override;
    void setBoardPainting(bool on) override;
    void settleSelection() override;

    void buildUi();
    void buildMainMenu();
    void buildPopupMenu();
    void buildTimers();
    void setBoardFilter(const QString& filterText);
    void fillBackAtList();
    void showFirstStartDialog();
    void watchBoard();

    ui::MenuTable m_menus;
    platform::WindowAnnouncement* m_announcement = nullptr;
    bool m_shown = false;
    bool m_closed = false;
    bool m_layoutLoaded = false; // the stored column layout was read
};

} // namespace deskboard
