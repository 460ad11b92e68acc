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

    // The list as shown: its cursor (qryLogs) and its model (wwDataSource1),
    // which the report and the export read.
    engine::Table& qryLogs() { return m_logs; }
    ui::TableModel* wwDataSource1 = nullptr;

    // Controls, by their names.
    ui::DataGrid* theGrid = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QLabel* Label1 = nullptr; // "To print an individual's report select a name >"
    HistoryComboBox* cbxEmp = nullptr;
    HistoryComboBox* cbxDEPT = nullptr;
    QLabel* lblFilter = nullptr;
    QLabel* lblDeleteDate = nullptr;
    QDateEdit* dpDatePicker2 = nullptr;
    // Who was out when, and why: a range of days and a status over any view.
    QCheckBox* chkRange = nullptr;
    QDateEdit* dtFrom = nullptr;
    QDateEdit* dtTo = nullptr;
    QComboBox* cbxStatus = nullptr;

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

    // Handlers.
    void FormCreate();
    void FormActivate();
    void LoadTheTextBox();
    void Close1Click();
    void ResetList1Click();
    void ByIndividuals1Click();
    void ByDepartment1Click();
    void cbxEmpSelect();
    void cbxDEPTCloseUp();
    void EmptyDatabase1Click();
    void EmptyLogsPriorToselectdate1Click();
    void dpDatePicker2CloseUp();
    void RepairHistoryLogs1Click();
    void PrintReport1Click();
    void PrintReportSelectDept1Click();
    void ExportToExcel1Click();
    void ExportToCSV1Click();
    void RangeChanged();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void buildMenu();
    void hideDeletePicker();
    // The cursor's filter from the view and the range and status chosen.
    void applyFilter();
    void reopenList();
    // The history cursor that the blank-row check and repair walk, open.
    engine::Table& historyCursor();
    void rereadHistory();
    void runReport();
    void showEmptyFailure();
    void FormClose();

    DataModule& dm;
    engine::Table m_logs;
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
