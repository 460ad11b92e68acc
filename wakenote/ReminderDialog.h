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
// (FormCreate); a user who is In, or who is not on the board, ends the program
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
    static QString WinUserName();

    void FormCreate();
    void FindTheUser();
    void BitBtn2Click(); // "Ok"
    void BitBtn1Click(); // "Cancel"
    void FormClose();
    void Timer1Timer();
    // The session is ending: as when the time runs out, nothing is written.
    void WMQueryEndSession();

    // Nobody will answer (WHEREBOARD_UNATTENDED): prints what the window
    // would ask to the error stream, then acts as "Cancel".
    void answerUnattended();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    void closeWindow();
    void giveUp();

    DataModule& m_dm;
    QFrame* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QTimer* Timer1 = nullptr;
};

} // namespace wakenote
