#pragma once

#include <engine/Table.h>
#include <ui/MenuTable.h>

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenuBar;

namespace platform {
class WindowAnnouncement;
}

namespace ui {
class DataGrid;
class TableModel;
} // namespace ui

namespace deskboard {

class DataModule;
class HistoryComboBox;

// The history logs window (TfrmLogForm, "Event Log"): the history for
// everybody, one person or one department, read-only, with its printing,
// export and pruning. The list is a cursor over the whole history whose
// person and department are bound filter constants, never pasted text.
class HistoryWindow : public QDialog
{
    Q_OBJECT
public:
    explicit HistoryWindow(DataModule& dataModule, QWidget* parent = nullptr);
    ~HistoryWindow() override;

    // The three switches.
    bool departmentView() const { return m_departmentView; }
    bool personList() const { return m_personList; }
    bool deletePending() const { return m_deletePending; }
    // An export was answered Yes: the program ends once the window is closed.
    bool exportAttempted() const { return m_exportAttempted; }
    // The name list's text as shown: the chosen name, or "       Everyone".
    QString personListText() const;

    QAction* action(const QString& objectName) const { return m_menus.action(objectName); }

    static QString everyoneText() { return QStringLiteral("       Everyone"); }
    static constexpr int MostRowsAdvised = 20000;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void buildMenu();
    // Opens the list over the whole history and fills the name and status lists.
    void openLogs();
    // The names of the people on the board, then those who have left.
    void loadNames();
    // Each time the window becomes active: the size advice, once, and the
    // blank-row check.
    void activated();

    // The menu entries.
    void returnChosen();
    void resetListChosen();
    void byIndividualsChosen();
    void byDepartmentChosen();
    void emptyAllChosen();
    void emptyBeforeDateChosen();
    void repairChosen();
    void printByNamesChosen();
    void printByDepartmentChosen();
    void exportWorkbookChosen();
    void exportCsvChosen();

    // The controls.
    void personChosen();
    void departmentListClosed();
    // The delete date's calendar closed: asks, then deletes the older entries.
    void deleteDatePicked();
    void rangeChanged();

    void hideDeletePicker();
    // The cursor's filter from the view and the range and status chosen.
    void applyFilter();
    void reopenList();
    // The history cursor that the blank-row check and repair walk, open.
    engine::Table& historyCursor();
    void rereadHistory();
    void runReport();
    void showEmptyFailure();
    // Closes the list and withdraws the announcement, once.
    void closeLogs();

    DataModule& m_dm;
    // The list as shown: its cursor and its model (objectName wwDataSource1),
    // which the report and the export read.
    engine::Table m_logs;
    ui::TableModel* m_logModel = nullptr;

    ui::DataGrid* m_grid = nullptr;             // objectName theGrid
    QMenuBar* m_menuBar = nullptr;              // MainMenu1
    QLabel* m_personPrompt = nullptr;           // Label1: "To print an individual's report ..."
    HistoryComboBox* m_personBox = nullptr;     // cbxEmp
    HistoryComboBox* m_departmentBox = nullptr; // cbxDEPT
    QLabel* m_filterNote = nullptr;             // lblFilter
    QLabel* m_deleteDatePrompt = nullptr;       // lblDeleteDate
    QDateEdit* m_deleteDatePicker = nullptr;    // dpDatePicker2
    // Who was out when, and why: a range of days and a status over any view.
    QCheckBox* m_rangeCheck = nullptr; // chkRange
    QDateEdit* m_fromDate = nullptr;   // dtFrom
    QDateEdit* m_toDate = nullptr;     // dtTo
    QComboBox* m_statusBox = nullptr;  // cbxStatus
    // Says "TfrmLogForm" is open while the window is, so a second Deskboard
    // started meanwhile knows.
    platform::WindowAnnouncement* m_announcement = nullptr;
    ui::MenuTable m_menus;
    QString m_person;     // the name of the person view
    QString m_department; // the department of the department view
    bool m_departmentView = false;
    bool m_personList = false;
    bool m_deletePending = false;
    bool m_exportAttempted = false;
    bool m_sizeAdviceShown = false; // once per opening
    bool m_checking = false;        // the activation check is running
    bool m_closed = false;
};

} // namespace deskboard
