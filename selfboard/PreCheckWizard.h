#pragma once

#include <core/PlanChecks.h>

#include <QDialog>
#include <QTimer>

#include <array>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;

namespace engine {
class TableChangeWatcher;
}

namespace ui {
class DataGrid;
class DatePicker;
class LiveGridRefresh;
class TableModel;
class TimePicker;
} // namespace ui

namespace selfboard {

class DataModule;

// The person who plans, as their board row names them when the wizard opens.
struct PlanMaker
{
    QString name;       // EmpName
    QString department; // AM_PM
    QString logon;      // Logon
};

// The pre-check-out wizard: the person plans an absence step by step (event,
// leave date and time, return date and time, an optional comment) and sees
// every plan of the board in the listing, which re-reads itself every 20
// seconds and whenever another program changes the plans. The person may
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

    DataModule& dm;

    QMenuBar* MainMenu1 = nullptr;
    QAction* Close1 = nullptr;
    QAction* NewEntry1 = nullptr;
    QAction* DeleteEntry1 = nullptr;
    QAction* CalendarView1 = nullptr;
    QAction* HowTo1 = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
    ui::DatePicker* wwDBDateTimePicker3 = nullptr; // leave date
    ui::TimePicker* wwDBDateTimePicker1 = nullptr; // leave time
    ui::DatePicker* wwDBDateTimePicker4 = nullptr; // return date
    ui::TimePicker* wwDBDateTimePicker2 = nullptr; // return time
    QGroupBox* GroupBox1 = nullptr;                // the events
    // rbIN1, rbLUNCH1, rbMEETING1, rbTAKEmsg1, rbCUSTOMER1, rbMEDICAL1,
    // rbGONE1, rbVACATION1, rbOTHER1, rbDND, rbGONEFORDAY, rbLASTONE.
    std::array<QRadioButton*, 12> events{};
    ui::DataGrid* theGrid = nullptr;
    ui::TableModel* dsPreCheck = nullptr;
    QLineEdit* Topper = nullptr; // focus target only

    QTimer Timer1;         // one hour without a finished command: closes the wizard
    QTimer ListingRefresh; // re-reads the listing, the fallback of the watcher
    engine::TableChangeWatcher* planWatcher = nullptr;
    ui::LiveGridRefresh* liveRefresh = nullptr;

    const PlanMaker& maker() const { return m_maker; }
    const QString& chosenEvent() const { return m_chosenEvent; }
    const QString& entryComment() const { return m_entryComment; }

    void SetUpEvents();
    void DisableBoxes();
    void FontsToColor(const QColor& colour);
    void DoSecondStep(QRadioButton* button);
    void DoThirdStep();
    void PostTheRecord();

    void Close1Click();
    void NewEntry1Click();
    void DeleteEntry1Click();
    void CalendarView1Click();
    void HowTo1Click();
    void btnSaveClick();
    void btnCancelClick();
    void Timer1Timer();
    void ListingRefreshTimer();

    // The picker colours: white, and yellow while it is the current step.
    static QColor pickerColour(const QWidget* picker);

    // Closing by any way (menu, close box, Timer1) ends here.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void buildMenu();
    void openPlans();
    // Re-reads the listing unless a plan is being made or a question is
    // open; quiet about failures (another program's lock passes).
    void refreshListing();
    bool listingMustWait() const;
    void showCurrentPlan();
    void setPickerColour(QWidget* picker, bool current);
    void setEventsActive(bool choosing);
    void dropUnsavedRow();
    bool isShown(const QWidget* w) const;
    bool returnBeforeLeave() const;
    void warnReturnBeforeLeave();
    void signOutNow();

    PlanMaker m_maker;
    QString m_chosenEvent;
    QString m_entryComment;
    bool m_stepFlag = false;
    bool m_closed = false;
};

} // namespace selfboard
