#pragma once

#include <platform/WindowRegistry.h>

#include <QMainWindow>
#include <QTimer>

#include <QDate>

#include <array>
#include <core/WindowNames.h>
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

namespace engine {
class TableChangeWatcher;
}

namespace ui {
class DatePicker;
}

namespace selfboard {

class DataModule;
class CommandRadioButton;
class ReturnTimeButtons;
class QuickStartGuide;

// Program-wide state kept beside the main window.
struct SelfboardState
{
    QString currentLogon;            // upper case, as the row was found; empty until then
    bool userFound = false;          // the person's row has been found once
    bool closeAfterEveryone = false; // Windows ended the session while Everyone was open
    bool running = false;            // from creation until the close-down step has run
    bool changingStatus = false;     // a status change is asking or writing
    bool closeAfterChange = false;   // the session ended while it was
};

// Selfboard's main window: the person's name, the twelve event buttons, the
// return time and date, the message, and the menu. Everything it writes goes
// to the person's own row, found by the log-on match.
class StatusWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Runs FormCreate. When the program ends during it (InOut cannot be
    // opened, the person is not found, an error) dm.end.isRequested() tells, and
    // the window must not be shown. arguments: the command line after the
    // program name; the first one, if any, is a log-on name.
    StatusWindow(DataModule& dm, const QStringList& arguments, QWidget* parent = nullptr);
    ~StatusWindow() override;

    DataModule& dm;
    SelfboardState state;

    QAction* Exit1 = nullptr;
    QAction* Summary1 = nullptr;
    QAction* PreCheckOut1 = nullptr;
    QAction* QuickStartGuide1 = nullptr;

    QLabel* pnlShowName = nullptr;
    QLabel* Label1 = nullptr; // "Database is busy ..."
    QGroupBox* GroupBox1 = nullptr;
    // rbIN, rbLUNCH, rbTAKEmsg, rbCUSTOMER, rbMEDICAL, rbVACATION, rbOTHER,
    // rbBREAK, rbDISTURB, rbHOME, rbGONE, rbMEETING: event 1 to 12.
    std::array<CommandRadioButton*, 12> events{};
    CommandRadioButton* rbIN = nullptr;
    QGroupBox* GroupBox3 = nullptr; // " Return Time "
    QLineEdit* pnlShowTheTime = nullptr;
    ReturnTimeButtons* timeButtons = nullptr;
    QLabel* lblReturnTime = nullptr; // the hint
    QGroupBox* GroupBox4 = nullptr;  // " Return Date "
    ui::DatePicker* wwDBDateTimePicker1 = nullptr;
    QLabel* pnlReturnDate = nullptr;
    QLabel* lblToday = nullptr;
    QGroupBox* GroupBox5 = nullptr; // "  Post A Message "
    QPushButton* btnPost = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QLineEdit* boxComments = nullptr;
    QLineEdit* topper = nullptr; // focus target only
    QuickStartGuide* pnlInstructions = nullptr;

    QTimer TimerMain; // idle disconnect
    QTimer Timer2;    // saves a typed return time
    QTimer Timer3;    // hides the hint and busy labels
    QTimer BusyRetry; // reads the row again after another program held a table
    // Sees other programs' changes to InOut (the receptionist changing this
    // person's status, a reminder on another computer) within a fraction of a
    // second, also while the tables are closed.
    engine::TableChangeWatcher* rowWatcher = nullptr;

    // Start-up and identification.
    void FormCreate();
    void FormShow();
    bool OpenTables();
    // Finds the person's row and shows the name; false when the person was
    // not found and the program ended.
    bool FindTheUser();
    static QString WinUserName();
    // Reopens what is closed and finds the person's row again, which brings
    // the buttons, return time and date in step with it; false when the
    // program ended or another program holds a table, and the calling command
    // must then do nothing.
    bool DoShortReconnect();
    enum class Reconnect
    {
        Done,
        Busy, // another program holds a table: the busy label shows, nothing ended
        Ended
    };
    Reconnect reconnect();
    void TimerMainTimer();
    void BusyRetryTimer();
    // A change seen by rowWatcher: the buttons, return time, date and message
    // follow the stored row at once, unless the person is in the middle of
    // something (typing a time, a question or dialog open), when it waits.
    void storedRowChanged();

    // The status entry.
    void SetUpEvents();
    void SyncRadioButtons();
    void ChangeStatus_New(const QString& title);
    void ProcessReturnTime(const QString& text);
    void ClearTimes();
    void ClearAll();
    // Opens the history on the person's rows, at the newest; false when the
    // person has none.
    bool FilterAndGoToEnd();
    void Timer2Timer();
    void Timer3Timer();
    void btnPostClick();
    void BitBtn2Click();
    void wwDBDateTimePicker1CloseUp();
    void rbINMouseDown();
    void eventMouseUp(CommandRadioButton* button);
    void pnlShowTheTimeKeyDown();
    void pnlShowTheTimeKeyUp(int key);

    // Menu and closing.
    void Exit1Click();
    // Opens the Everyone window with this window's tables closed and the
    // window minimised; reconnects when it closes, or ends the program when
    // the session ended meanwhile.
    void Summary1Click();
    // Opens the pre-check-out wizard modally, the tables held open for it.
    void PreCheckOut1Click();
    void QuickStartGuide1Click();
    void Button1Click();
    void WMQueryEndSession();

    // Puts the person's row into the data-aware controls.
    void dsmainTblInOut1DataChange();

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
    void ShowInAppearance();
    void ShowOutAppearance();
    // The event button and appearance of a status, and the return date shown while out.
    void showStatus(const QString& situation, const QString& returnDate);
    // The status of the person's row as the cursor holds it after a command.
    void showStoredStatus();
    // The reconnect at the start of a command the user gave; when another
    // program holds a table the command reports failureText and does nothing.
    bool reconnectForCommand(const QString& failureText);
    void userWasFound();
    bool locatePerson(const QString& key);
    void closeHistory();
    void endProgram();
    // The end of the session: every table closed, both connections let go.
    void closeTablesAndEnd();

    QStringList m_arguments;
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
