#pragma once

#include <platform/WindowRegistry.h>

#include <QDialog>
#include <QTimer>

#include <core/WindowNames.h>
#include <optional>

class QAction;
class QMenu;
class QMenuBar;

namespace platform {
class SessionEndWatcher;
}

namespace engine {
class ChangeSource;
}

namespace ui {
class DataGrid;
class LiveGridRefresh;
class TableModel;
struct CellStyle;
} // namespace ui

namespace selfboard {

class DataModule;

// The Everyone window: every person on the board with status, return time and
// date, message, department and phone, read through the data module's second
// InOut cursor and re-read every 20 seconds. It only reads. While it is open
// it answers for the class TfrmSummary, so neither Deskboard nor a second
// Selfboard starts beside it.
class EveryoneWindow : public QDialog
{
    Q_OBJECT
public:
    // Builds the window and runs openList. When the cursor cannot be opened
    // the messages are shown, the application-wide error handler ends the
    // program and dm.end.isRequested() tells; the window must not be shown then.
    // closeAfterEveryone: the main window's flag, set when the session ends
    // while this window is open.
    EveryoneWindow(DataModule& dm, bool& closeAfterEveryone, QWidget* parent = nullptr);
    ~EveryoneWindow() override;

    // Closing by any way (menu, close box, idle timer, session end) ends here.
    void done(int result) override;

    // "Show  OUT  only" chose the filter in force, so out rows take its colours.
    bool outColoursChosen() const { return m_outView; }
    // From the opening until the end-of-session step has run.
    bool isRunning() const { return m_running; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openList();
    void placeOnScreen();
    void refreshTick();
    // A change seen by the watcher: the rows are read again at once, quietly.
    void changedElsewhere();
    void idleCloseTick();
    void styleCell(int row, const QString& field, ui::CellStyle& style);
    void gridDoubleClicked();
    void titleClicked(const QString& field);
    void gridMouseReleased();
    void goToFirst();
    void goToLast();
    void showInOnly();
    void showOutOnly();
    void showEveryone();
    void explainDepartmentView();
    void explainAllDepartments();
    void sessionEnding();
    void buildUi();
    void buildMenu();
    void restartIdleTimer();
    // A view: the out-view flag (unchanged when null), name order and the
    // filter (none when empty).
    void applyView(std::optional<bool> outViewFlag, const QString& filterText);
    void showNotes();
    void closeList();

    DataModule& m_dm;

    // The menu keeps its objectNames: MainMenu1, Return1, Top1, Bottom1, Views1,
    // ShowOnlyWhosIn1, WhosNotIn1, ShowEveryone1, ShowThisDept1,
    // ShowAllDepartments1, GoToFirstName1, GoToLastName1.
    QMenuBar* m_menuBar = nullptr;
    QAction* m_returnAction = nullptr;
    QAction* m_topAction = nullptr;
    QAction* m_bottomAction = nullptr;
    QMenu* m_viewsMenu = nullptr;
    QAction* m_inOnlyAction = nullptr;  // "Show  IN only"
    QAction* m_outOnlyAction = nullptr; // "Show  OUT  only"
    QAction* m_everyoneAction = nullptr;
    QAction* m_departmentAction = nullptr; // "Show A Selected Dept Only"
    QAction* m_allDepartmentsAction = nullptr;
    QAction* m_firstNameAction = nullptr;
    QAction* m_lastNameAction = nullptr;
    ui::DataGrid* m_grid = nullptr;    // objectName theGrid
    ui::TableModel* m_model = nullptr; // objectName dssummaryTblInOut1

    QTimer m_refreshTimer{this}; // objectName Timer1: refresh, the fallback of the watcher
    // Sees other programs' changes to InOut within a fraction of a second.
    engine::ChangeSource* m_changeWatcher = nullptr;
    ui::LiveGridRefresh* m_liveRefresh = nullptr;
    QTimer m_idleCloseTimer{this}; // objectName Timer3: idle close

    bool m_running = false; // until the end-of-session step has run
    bool m_outView = true;  // "Show  OUT  only" chose the filter in force

    bool& m_closeAfterEveryone;
    bool m_closed = false;
    platform::WindowAnnouncement m_announcement{core::RegistryName::Summary};
    platform::SessionEndWatcher* m_sessionWatcher = nullptr;
};

} // namespace selfboard
