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
class TableChangeWatcher;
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
    // Builds the window and runs FormCreate. When the cursor cannot be opened
    // the messages are shown, the application-wide error handler ends the
    // program and dm.end.isRequested() tells; the window must not be shown then.
    // closeAfterEveryone: the main window's flag, set when the session ends
    // while this window is open.
    EveryoneWindow(DataModule& dm, bool& closeAfterEveryone, QWidget* parent = nullptr);
    ~EveryoneWindow() override;

    DataModule& dm;

    QMenuBar* MainMenu1 = nullptr;
    QAction* Return1 = nullptr;
    QAction* Top1 = nullptr;
    QAction* Bottom1 = nullptr;
    QMenu* Views1 = nullptr;
    QAction* ShowOnlyWhosIn1 = nullptr; // "Show  IN only"
    QAction* WhosNotIn1 = nullptr;      // "Show  OUT  only"
    QAction* ShowEveryone1 = nullptr;
    QAction* ShowThisDept1 = nullptr; // "Show A Selected Dept Only"
    QAction* ShowAllDepartments1 = nullptr;
    QAction* GoToFirstName1 = nullptr;
    QAction* GoToLastName1 = nullptr;
    ui::DataGrid* theGrid = nullptr;
    ui::TableModel* dssummaryTblInOut1 = nullptr;

    QTimer Timer1; // refresh, the fallback of the watcher
    // Sees other programs' changes to InOut within a fraction of a second.
    engine::TableChangeWatcher* everyoneWatcher = nullptr;
    ui::LiveGridRefresh* liveRefresh = nullptr;
    QTimer Timer3; // idle close

    bool running = false; // until the end-of-session step has run
    bool outView = true;  // "Show  OUT  only" chose the filter in force

    void FormCreate();
    void FormShow();
    void Timer1Timer();
    // A change seen by the watcher: the rows are read again at once, quietly.
    void everyoneTableChanged();
    void Timer3Timer();
    void theGridCalcCellColors(int row, const QString& field, ui::CellStyle& style);
    void theGridDblClick();
    void theGridTitleButtonClick(const QString& field);
    void theGridMouseUp();
    void Top1Click();
    void Bottom1Click();
    void ShowOnlyWhosIn1Click();
    void WhosNotIn1Click();
    void ShowEveryone1Click();
    void ShowThisDept1Click();
    void ShowAllDepartments1Click();
    void WMQueryEndSession();

    // Closing by any way (menu, close box, idle timer, session end) ends here.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void buildMenu();
    void restartIdleTimer();
    // A view: the out-view flag (unchanged when null), name order and the
    // filter (none when empty).
    void applyView(std::optional<bool> outViewFlag, const QString& filterText);
    void showNotes();
    void FormClose();

    bool& m_closeAfterEveryone;
    bool m_closed = false;
    platform::WindowAnnouncement m_announcement{core::RegistryName::Summary};
    platform::SessionEndWatcher* m_sessionWatcher = nullptr;
};

} // namespace selfboard
