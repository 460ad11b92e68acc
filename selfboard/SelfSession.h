#pragma once

#include <QDate>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <core/StatusChange.h>

#include <functional>
#include <optional>

namespace engine {
class Table;
class ChangeSource;
} // namespace engine

namespace selfboard {

class DataModule;

// What the person's own row holds, as the window shows it.
struct PersonRow
{
    QString name;
    QString situation;
    QString backAt;
    QString notes;
    QString returnDateText; // as the field reads, for the label
    QDate returnDate;
};

// The person's session with the tables, without a window: finds the person's
// own InOut row, lets go of every table after a quiet spell and takes them
// again for the next command, tries again while another program holds a
// table, follows what other programs write into the row, and stores the
// person's changes. What the window is to show it says through signals.
class SelfSession : public QObject
{
    Q_OBJECT
public:
    // arguments: the command line after the program name; the first one, if
    // any, is a log-on name.
    SelfSession(DataModule& dm, const QStringList& arguments, QObject* parent = nullptr);
    ~SelfSession() override;

    enum class Reconnect
    {
        Done,
        Busy, // another program holds a table: busyShown(true), nothing ended
        Ended
    };
    enum class Save
    {
        Saved,
        NotFound, // the row cannot be found now: worth another try
        Busy,     // another program held a table: worth another try
        Failed
    };

    // Opens the tables, finds the person's row and reads the event titles;
    // false when the program ended on the way.
    bool start();
    // Watches InOut for other programs' changes from now on.
    void watchRow();
    bool isRunning() const { return m_running; }
    bool userFound() const { return m_userFound; }
    // Upper case, as the row was found; empty until then.
    const QString& logon() const { return m_logon; }
    // The title of event 1, the one status that is In.
    const QString& inTitle() const { return m_inTitle; }
    // A status change is asking or writing.
    bool isChangingStatus() const { return m_changingStatus; }
    // Set by the Everyone window when the session ended while it was open.
    bool& endedDuringEveryone() { return m_endedDuringEveryone; }
    // The session ended while a status change was asking: the change
    // completes, then the program ends.
    void endAfterChange() { m_endAfterChange = true; }

    // Finds the person's row and shows it; when the person cannot be found,
    // asks for the log-on name and, failing that, ends the program.
    bool findPerson();
    // Reopens what is closed and finds the person's row again, which brings
    // what is shown in step with it.
    Reconnect reconnect();
    // The reconnect at the start of a command the person gave; when another
    // program holds a table the command reports failureText and does nothing.
    bool reconnectForCommand(const QString& failureText);

    // The quiet spell before the tables are let go (objectName TimerMain).
    void startIdleCountdown() { m_idleTimer.start(); }
    void stopIdleCountdown() { m_idleTimer.stop(); }
    // Lets go of every table and the connection; the window goes on showing
    // the person's state.
    void releaseTables();
    // Reads the row again after another program held a table.
    void retryAfterBusy();
    // Reads the row again a little later (objectName BusyRetry), as often as it
    // is still held.
    void retryLater() { m_busyRetryTimer.start(); }
    // A change another program wrote to InOut.
    void storedRowChanged();
    // Whether a change from elsewhere may be shown now; the window says no
    // while the person is in the middle of something.
    void setChangeMayShow(std::function<bool()> mayShow) { m_changeMayShow = std::move(mayShow); }

    // The stored row as the cursor holds it now; throws when it cannot be read.
    PersonRow storedRow() const;
    bool hasRow() const;
    // Shows the stored row; false when it cannot be read now.
    bool showStoredRow();

    // The status changes. checkIn() returns false when the session ended
    // while it asked, and the program must end now.
    bool checkIn();
    core::CheckOutOutcome checkOut(const QString& title);
    // Writes a chosen return time; the stored text, or nothing when the
    // write failed (busyShown(true) then).
    std::optional<QString> writeReturnTime(const QString& text);
    // Saves a typed return time; "?" is never written.
    Save saveTypedReturnTime(const QString& typed);
    // Writes a picked return date. Busy, or throws for any other failure.
    Save writeReturnDate(const QDate& picked);
    // Writes the message into the row and, while out, into the absence's
    // history row. False when the row's write failed.
    bool writeMessage(const QString& text, bool* rowSaved);
    // Clears the message. Busy, or throws for any other failure.
    Save removeMessage();

    // Stops the watch, the idle countdown and the busy retry; the tables stay as they are.
    void stop();
    // Stops, closes what is open and lets go of the connection for good.
    void closeAll();
    // Ends the program after a failure that was reported.
    void endProgram();

signals:
    // The person's own row as stored, each time the cursor comes to it.
    void rowRead(const PersonRow& row);
    // The person was found: the name and the width of the return time.
    void personFound(const QString& name, int returnTimeWidth);
    // The organisation's name and the twelve event titles.
    void eventTitlesRead(const QString& company, const QStringList& titles);
    // Another program holds a table (true), or no longer (false).
    void busyShown(bool shown);
    // The tables were let go; what is shown stays, from the row when it
    // could be read.
    void tablesReleased(const std::optional<PersonRow>& lastRow);
    // The row was read again after another program had held a table.
    void readAgain();
    // The program ends: hide.
    void ended();

private:
    // One change to the person's row, stored at once; a table another
    // program holds is Busy, any other failure goes to the error handler.
    Save storeInRow(const std::function<void(engine::Table&)>& change);
    bool locatePerson(const QString& key);
    void personWasFound();
    void readEventTitles();
    void cursorMoved();
    bool openNewestHistoryRow();
    void closeHistory();

    DataModule& m_dm;
    QStringList m_arguments;
    QString m_logon;
    QString m_inTitle;
    bool m_userFound = false;
    bool m_running = false;
    bool m_changingStatus = false;
    bool m_endAfterChange = false;
    bool m_endedDuringEveryone = false;
    QTimer m_idleTimer{this};      // objectName TimerMain
    QTimer m_busyRetryTimer{this}; // objectName BusyRetry
    // Sees other programs' changes to InOut (the receptionist changing this
    // person's status, a reminder on another computer) within a fraction of
    // a second, also while the tables are closed.
    engine::ChangeSource* m_rowWatcher = nullptr;
    std::function<bool()> m_changeMayShow;
};

} // namespace selfboard
