#pragma once

#include "deskboard/PreCheckRules.h"

#include <engine/Table.h>
#include <ui/MenuTable.h>

#include <QDialog>
#include <QTimer>

#include <functional>

class QLabel;
class QPushButton;

namespace engine {
class ChangeSource;
}

namespace deskboard {

class DataModule;
class PreCheckGrid;
class PreCheckListModel;

// The receptionist's pre-check-out manager (TfrmPreCheckOuts): every planned
// absence of everybody in one grid, where the receptionist adds, edits and
// deletes them, prints them and sees them on the calendar. An entry being
// added or edited stays in the window until Accept has checked it; only then
// is it written, and an edit or a deletion acts only on the plan exactly as
// the receptionist saw it.
class PreCheckManager : public QDialog
{
    Q_OBJECT
public:
    enum class Mode
    {
        Idle,
        Adding,
        Editing
    };

    // signOutNow applies the plans that are due now (the scan); it is asked
    // for when a plan saved here has already begun.
    PreCheckManager(DataModule& dm, std::function<void()> signOutNow = {},
                    QWidget* parent = nullptr);
    ~PreCheckManager() override;

    // Opens the window modally at its size for the screen and frees it.
    static void open(DataModule& dm, std::function<void()> signOutNow, QWidget* parent);

    Mode mode() const { return m_mode; }
    // The log-on name and department that Accept writes into the entry.
    const QString& rememberedLogon() const { return m_logon; }
    const QString& rememberedDept() const { return m_dept; }

    QAction* menuAction(const QString& name) const { return m_menu.action(name); }

    // The idle hour is up (timerShutDown): the window closes as its close box does.
    void idleTimeout();

    // Another program changed the plans: the list is read again, unless an
    // entry or an editor is open, a pick list or a message is up; then at the
    // first poll after that.
    void plansChangedElsewhere();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildUi();
    // Opens the plans in index order and reads the pick lists (FormCreate).
    void openPlans();
    // Lets go of everything the window opened (FormClose).
    void closePlans();
    // Whether the window may close now (FormCloseQuery); says why not.
    bool mayClose();

    // Menu commands and buttons.
    void returnChosen();
    void addNewChosen();
    void editEntryChosen();
    void deleteEntryChosen();
    void printReportChosen();
    void calendarViewChosen();
    void acceptClicked();
    void cancelClicked();
    // The Employee list closed on this name (wwDBLookupCombo1CloseUp).
    void employeeListClosed(const QString& pickedName);
    // The Situation list closed (wwDBLookupCombo2CloseUp).
    void situationListClosed();

    void readLists();
    // Reads the plans again; the plan of that row stays current if it is still there.
    void reloadPlans(qint64 keepRowId = -1);
    int currentRow() const;
    void selectCell(int row, int column);
    void setEntryOpen(bool open);
    void showHint(bool shown);
    void goIdle(qint64 keepRowId);
    // The person of that name becomes the one whose log-on name and
    // department the entry takes.
    void rememberPerson(const QString& name);
    // Stores the entry; false when nothing was stored (and says why).
    bool store(const core::PlannedAbsence& plan, qint64& storedId);
    // Another program got to the plan first: says so and shows the plans as they are.
    void planGone();
    // The plans are busy past the wait: says so.
    void plansBusy();
    void stopIdleTimer() { m_idleTimer.stop(); }
    void startIdleTimer() { m_idleTimer.start(); }

    PreCheckGrid* m_grid = nullptr; // objectName theGrid
    PreCheckListModel* m_plansModel = nullptr;
    QPushButton* m_acceptButton = nullptr; // objectName btnAccept
    QPushButton* m_cancelButton = nullptr; // objectName btnCancel
    QLabel* m_hint = nullptr;              // objectName lblHint
    QTimer m_idleTimer{this};              // objectName timerShutDown
    DataModule& m_dm;
    engine::Table& m_pre;
    engine::Table m_inOut;
    engine::Table m_choices;
    std::function<void()> m_signOutNow;
    ui::MenuTable m_menu;
    Mode m_mode = Mode::Idle;
    QString m_logon;
    QString m_dept;
    core::PlannedAbsence m_original; // the stored plan an edit started from
    bool m_closed = false;
    engine::ChangeSource* m_planWatcher = nullptr;
};

} // namespace deskboard
