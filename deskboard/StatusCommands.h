#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace deskboard {

class BoardControl;

// The main window's status commands: the twelve events of the status pop-up
// menu and of the "Change-A-Status" menu, the two mass changes, "Send Email
// ...", and the copy of newly typed notes into the person's latest history
// row. The window's menu table runs these handlers; they reach the window
// only through BoardControl.
class StatusCommands : public QObject
{
    Q_OBJECT
public:
    explicit StatusCommands(BoardControl& board);
    ~StatusCommands() override;

    // Changes the person on the board's current row to the title: a return
    // to In when it is the title of event 1, a check-out otherwise.
    void changeStatus(const QString& title);

    // Event k (1..12) chosen from the pop-up menu (entries In2 ... No121)
    // or from the "Change-A-Status" menu (IN1 ... No122). Both act with the
    // current title of the pop-up entry.
    void popupEventChosen(int k);
    void menuEventChosen(int k);

    void explainStatusChange(); // objectName ChangeStatus1
    void signEveryoneOut();     // CheckEveryoneOut1
    void signEveryoneBackIn();  // SignEveryoneCurrentlyGoneForTheDayBackIn1
    void sendEmail();           // Email1

    // The change handler of the board's notes field: new notes that are not
    // empty go into the person's latest history row.
    void notesChanged();
    void copyNotesToHistory();

private:
    // changeStatus(status) for every row of the whole board whose status
    // matches, one after the other, with the everyone-change flag set.
    void changeEveryone(const std::function<bool(const QString&)>& matches, const QString& status);
    void setEveryoneChange(bool on);

    BoardControl& m_board;
};

} // namespace deskboard
