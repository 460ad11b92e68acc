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
class TableChangeWatcher;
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

    PreCheckGrid* theGrid = nullptr;
    PreCheckListModel* model = nullptr;
    QPushButton* btnAccept = nullptr;
    QPushButton* btnCancel = nullptr;
    QLabel* lblHint = nullptr;
    QTimer timerShutDown{this};

    QAction* menuAction(const QString& name) const { return m_menu.action(name); }

    // Menu commands and buttons.
    void Return1Click();
    void AddNew1Click();
    void EditExistin1Click();
    void DeleteEntry1Click();
    void PrintReport1Click();
    void Calendar1Click();
    void btnAcceptClick();
    void btnCancelClick();
    // The pick lists closed.
    void wwDBLookupCombo1CloseUp(const QString& pickedName);
    void wwDBLookupCombo2CloseUp();
    void timerShutDownTimer();

    // Whether the window may close now (FormCloseQuery); says why not.
    bool FormCloseQuery();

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
    void FormCreate();
    void FormClose();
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
    // Moves the cursor to the plan's row; false when the row is gone or no
    // longer holds what was shown.
    bool locateUnchanged(const PreCheckPlan& shown);
    // Stores the entry; false when nothing was stored (and says why).
    bool store(const PreCheckPlan& plan, qint64& storedId);
    void planGone();
    void stopIdleTimer() { timerShutDown.stop(); }
    void startIdleTimer() { timerShutDown.start(); }

    DataModule& m_dm;
    engine::Table& m_pre;
    engine::Table m_inOut;
    engine::Table m_choices;
    std::function<void()> m_signOutNow;
    ui::MenuTable m_menu;
    Mode m_mode = Mode::Idle;
    QString m_logon;
    QString m_dept;
    PreCheckPlan m_original; // the stored plan an edit started from
    bool m_closed = false;
    engine::TableChangeWatcher* m_planWatcher = nullptr;
};

} // namespace deskboard
