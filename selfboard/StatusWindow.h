#pragma once

#include <core/WindowNames.h>
#include <platform/WindowRegistry.h>

#include <QDate>
#include <QMainWindow>
#include <QTimer>

#include <array>
#include <optional>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace platform {
class SessionEndWatcher;
}

namespace ui {
class DatePicker;
}

namespace selfboard {

class DataModule;
class CommandRadioButton;
class ReturnTimeButtons;
class QuickStartGuide;
class SelfSession;
struct PersonRow;

// Selfboard's main window: the person's name, the twelve event buttons, the
// return time and date, the message, and the menu. The person's session with
// the tables (SelfSession, a child of this window) finds the row and stores
// the changes; this window shows the row and takes the person's commands.
// Tests reach the controls by their objectNames.
class StatusWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Starts the session. When the program ends during it (InOut cannot be
    // opened, the person is not found, an error) dm.end.isRequested() tells,
    // and the window must not be shown. arguments: the command line after
    // the program name; the first one, if any, is a log-on name.
    StatusWindow(DataModule& dm, const QStringList& arguments, QWidget* parent = nullptr);
    ~StatusWindow() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    QWidget* buildEventGroup();
    QWidget* buildReturnTimeGroup();
    QWidget* buildMessageGroup();
    QWidget* buildReturnDateGroup();
    void buildMenu();
    void connectSession();

    // Start-up.
    void startSession();
    void prepareFirstShow();

    // What the session reads.
    void showPerson(const QString& name, int returnTimeWidth);
    void showEventTitles(const QString& company, const QStringList& titles);
    // Puts the person's row into the controls.
    void showRow(const PersonRow& row);
    void showReleased(const std::optional<PersonRow>& lastRow);
    void showBusy(bool shown);
    void hideForEnd();
    void showInLook();
    void showOutLook();
    // The event button and look of a status, and the return date shown while out.
    void showStatus(const QString& situation, const QString& returnDate);
    // The status of the person's row as the cursor holds it after a command.
    void showStoredStatus();
    void syncEventButtons();
    void clearReturnFields();
    // Whether a change another program wrote may be shown now: not while the
    // person types a time or a question, list or other window is open.
    bool changeMayShow() const;

    // The status entry.
    void inChosen();
    void eventChosen(CommandRadioButton* button);
    void changeStatus(const QString& title);
    void returnTimeChosen(const QString& text);
    void returnTimeKeyDown();
    void returnTimeKeyUp(int key);
    void saveTypedReturnTime(); // objectName Timer2
    void hideHints();           // objectName Timer3
    void returnDatePicked();
    void editMessage();
    void removeMessage();

    // Menu and closing.
    void exitChosen();
    // Opens the Everyone window with this window's tables closed and the
    // window minimised; reconnects when it closes, or ends the program when
    // the session ended meanwhile.
    void everyoneChosen();
    // Opens the pre-check-out wizard modally, the tables held open for it.
    void preCheckOutChosen();
    void instructionsChosen();
    void instructionsLeft();
    void sessionEnding();
    // The end of the session: every table closed, the connection let go.
    void closeTablesAndEnd();
    void saveTypedTimeIfPending();

    DataModule& m_dm;
    SelfSession* m_session = nullptr;

    QAction* m_exitAction = nullptr;         // objectName Exit1
    QAction* m_everyoneAction = nullptr;     // objectName Summary1
    QAction* m_preCheckOutAction = nullptr;  // objectName PreCheckOut1
    QAction* m_instructionsAction = nullptr; // objectName QuickStartGuide1

    QLabel* m_nameLabel = nullptr; // objectName pnlShowName
    QLabel* m_busyLabel = nullptr; // objectName Label1: "Database is busy ..."
    // rbIN, rbLUNCH, rbTAKEmsg, rbCUSTOMER, rbMEDICAL, rbVACATION, rbOTHER,
    // rbBREAK, rbDISTURB, rbHOME, rbGONE, rbMEETING: event 1 to 12.
    std::array<CommandRadioButton*, 12> m_eventButtons{};
    CommandRadioButton* m_inButton = nullptr;
    QGroupBox* m_returnTimeGroup = nullptr; // objectName GroupBox3: " Return Time "
    QLineEdit* m_returnTimeBox = nullptr;   // objectName pnlShowTheTime
    ReturnTimeButtons* m_timeButtons = nullptr;
    QLabel* m_returnTimeHint = nullptr;           // objectName lblReturnTime
    ui::DatePicker* m_returnDatePicker = nullptr; // objectName wwDBDateTimePicker1
    QLabel* m_returnDateLabel = nullptr;          // objectName pnlReturnDate
    QLabel* m_todayLabel = nullptr;               // objectName lblToday
    QLineEdit* m_messageField = nullptr;          // objectName boxComments
    QLineEdit* m_focusSink = nullptr;             // objectName topper
    QuickStartGuide* m_instructions = nullptr;

    QTimer m_typedTimeTimer{this}; // objectName Timer2: saves a typed return time
    QTimer m_hintTimer{this};      // objectName Timer3: hides the hint and busy labels

    QStackedWidget* m_clientArea = nullptr;
    platform::WindowAnnouncement m_announcement{core::RegistryName::MainMenu};
    platform::SessionEndWatcher* m_sessionWatcher = nullptr;
    // A message whose save failed, offered again by the next " Create or View".
    std::optional<QString> m_unsavedMessage;
    // What the person's row held when last read.
    QString m_shownSituation;
    QDate m_rowReturnDate;
};

} // namespace selfboard
