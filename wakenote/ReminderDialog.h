#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace wakenote {

class DataModule;

// The reminder's only window: tells the user what they are signed out as and
// offers to check them back In. Creating it opens InOut and looks the user up
// (openAndFindUser); a user who is In, or who is not on the board, ends the program
// before the window is ever shown.
class ReminderDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kTimeLimitMs = 120000;
    // The most characters the log-on name may have: room for 25 with the
    // terminating zero.
    static constexpr int kLogonNameRoom = 24;

    explicit ReminderDialog(DataModule& dm, QWidget* parent = nullptr);
    ~ReminderDialog() override;

    // The logged-on user's name; empty when it is longer than the room given
    // for it, so such a user is treated as not found.
    static QString readLogonName();

    // The session is ending: as when the time runs out, nothing is written.
    void sessionEnding();

    // Nobody will answer (WHEREBOARD_UNATTENDED): prints what the window
    // would ask to the error stream, then acts as "Cancel".
    void answerUnattended();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    void openAndFindUser();
    void findTheUser();
    void okChosen();
    void cancelChosen();
    void timeLimitReached();
    void closeWindow();
    void closeTablesAndEnd();
    void giveUp();

    DataModule& m_dm;
    QFrame* m_panel = nullptr;             // objectName Panel1
    QLabel* m_questionIcon = nullptr;      // Image1
    QLabel* m_heading = nullptr;           // Label1
    QLabel* m_statusLabel = nullptr;       // Label2
    QLabel* m_okHint = nullptr;            // Label3
    QLabel* m_cancelHint = nullptr;        // Label4
    QPushButton* m_okButton = nullptr;     // BitBtn2
    QPushButton* m_cancelButton = nullptr; // BitBtn1
    QTimer* m_timeLimit = nullptr;         // Timer1
};

} // namespace wakenote
