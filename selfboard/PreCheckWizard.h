#pragma once

#include <core/PlannedAbsence.h>

#include <QDialog>
#include <QTimer>

#include <array>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;

namespace ui {
class DatePicker;
class TimePicker;
} // namespace ui

namespace selfboard {

class DataModule;
class PlanListing;
class StepLook;

// The person who plans, as their board row names them when the wizard opens.
struct PlanMaker
{
    QString name;       // EmpName
    QString department; // AM_PM
    QString logon;      // Logon
};

// The pre-check-out wizard: the person plans an absence step by step (event,
// leave date and time, return date and time, an optional comment) and sees
// every plan of the board in the listing (PlanListing). The person may
// delete only their own plans. Plans are written through the data module's
// PreCheck cursor, which stays open while the wizard is.
class PreCheckWizard : public QDialog
{
    Q_OBJECT
public:
    // Reads the event titles and opens the plans. When the plans cannot be
    // opened twice in a row the application-wide error handler ends the
    // program and dm.end.isRequested() tells; the wizard must not be shown then.
    PreCheckWizard(DataModule& dm, const PlanMaker& maker, QWidget* parent = nullptr);
    ~PreCheckWizard() override;

    const PlanMaker& maker() const { return m_maker; }
    const QString& chosenEvent() const { return m_chosenEvent; }
    const QString& entryComment() const { return m_entryComment; }

    // The idle hour is up (Timer1): the wizard closes, unless a plan is open.
    void idleTimeout();

    // Closing by any way (menu, close box, the idle hour) ends here.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void buildMenu();

    // The menu commands and the buttons.
    void closeChosen();
    void newEntryChosen();
    void deleteEntryChosen();
    void calendarViewChosen();
    void howToChosen();
    void saveClicked();
    void cancelClicked();

    // The steps of a new plan: an event, the leave date, then the rest.
    void eventChosen(QRadioButton* button);
    void leaveDateSettled();
    void returnDateSettled();
    // Every step closed, no event chosen, Save and Cancel hidden.
    void endSteps();
    // Asks for the comment and stores the plan being made.
    void storeNewPlan(core::PlannedAbsence plan);

    // The titles of the twelve events from the Choices table.
    void readEventTitles();
    void openPlans();
    // The pickers show the plan the listing points at, and stay blank for a new one.
    void showCurrentPlan();
    void dropUnsavedRow();
    bool isShown(const QWidget* w) const;
    bool returnBeforeLeave() const;
    void warnReturnBeforeLeave();
    void signOutNow();

    DataModule& m_dm;
    QMenuBar* m_menuBar = nullptr; // objectName MainMenu1
    QAction* m_closeAction = nullptr;
    QAction* m_newEntryAction = nullptr;
    QAction* m_deleteEntryAction = nullptr;
    QAction* m_calendarViewAction = nullptr;
    QAction* m_howToAction = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    ui::DatePicker* m_leaveDate = nullptr;  // objectName wwDBDateTimePicker3
    ui::TimePicker* m_leaveTime = nullptr;  // objectName wwDBDateTimePicker1
    ui::DatePicker* m_returnDate = nullptr; // objectName wwDBDateTimePicker4
    ui::TimePicker* m_returnTime = nullptr; // objectName wwDBDateTimePicker2
    QGroupBox* m_eventsBox = nullptr;       // objectName GroupBox1
    // rbIN1, rbLUNCH1, rbMEETING1, rbTAKEmsg1, rbCUSTOMER1, rbMEDICAL1,
    // rbGONE1, rbVACATION1, rbOTHER1, rbDND, rbGONEFORDAY, rbLASTONE.
    std::array<QRadioButton*, 12> m_eventButtons{};
    PlanListing* m_listing = nullptr;
    std::unique_ptr<StepLook> m_stepLook;
    QLineEdit* m_focusTarget = nullptr; // objectName Topper; takes the keys no step needs

    QTimer m_idleTimer{this}; // objectName Timer1: an hour without a finished command

    PlanMaker m_maker;
    QString m_chosenEvent;
    QString m_entryComment;
    bool m_stepFlag = false;
    bool m_closed = false;
};

} // namespace selfboard
