#include "deskboard/StatusCommands.h"

#include "deskboard/BoardWindow.h"
#include "deskboard/DataModule.h"

#include <core/FixedTexts.h>
#include <core/Schema.h>
#include <engine/Values.h>
#include <platform/ShellOpen.h>
#include <ui/BusyCursor.h>
#include <ui/DataGrid.h>
#include <ui/MessageBox.h>

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>

namespace deskboard {

namespace {

// The notes a history row can hold, in characters.
int historyNotesSize()
{
    for (const engine::FieldDef& field : core::Schema::eventLog().fields) {
        if (field.name == core::Field::Job_Site)
            return field.size;
    }
    return 0;
}

// Clears the everyone-change flag however a mass change ends.
struct EveryoneChangeEnd
{
    std::function<void()> end;
    ~EveryoneChangeEnd() { end(); }
};

} // namespace

StatusCommands::StatusCommands(BoardWindow& form) : QObject(&form), f(form)
{
    setObjectName(QStringLiteral("StatusCommands"));
    for (int k = 1; k <= 12; ++k) {
        QAction* popup = f.popupEvents[k - 1];
        QAction* main = f.mainMenuEvents[k - 1];
        connect(popup, &QAction::triggered, this, [this, k] { popupEventClick(k); });
        connect(main, &QAction::triggered, this, [this, k] { mainMenuEventClick(k); });
        popup->setEnabled(true);
        main->setEnabled(true);
    }
    connect(f.Email1, &QAction::triggered, this, &StatusCommands::Email1Click);
    f.Email1->setEnabled(true);

    if (QAction* changeStatus = f.menuAction(QStringLiteral("ChangeStatus1"));
        changeStatus && changeStatus->menu())
        connect(changeStatus->menu(), &QMenu::aboutToShow, this,
                &StatusCommands::ChangeStatus1Click);
    if (QAction* out = f.menuAction(QStringLiteral("CheckEveryoneOut1"))) {
        connect(out, &QAction::triggered, this, &StatusCommands::CheckEveryoneOut1Click);
        out->setEnabled(true);
    }
    if (QAction* in = f.menuAction(QStringLiteral("SignEveryoneCurrentlyGoneForTheDayBackIn1"))) {
        connect(in, &QAction::triggered, this,
                &StatusCommands::SignEveryoneCurrentlyGoneForTheDayBackIn1Click);
        in->setEnabled(true);
    }
}

StatusCommands::~StatusCommands()
{
    // The data module outlives the window; a mass change cut short by the
    // window's end must not leave its flag behind.
    f.dm.statusChange().setEveryoneChange(false);
}

void StatusCommands::settleSelection()
{
    QCoreApplication::sendPostedEvents(&f, QEvent::MetaCall);
}

void StatusCommands::setEveryoneChange(bool on)
{
    f.state.everyoneChange = on;
    f.dm.statusChange().setEveryoneChange(on);
}

void StatusCommands::ChangeStatus(const QString& title)
{
    f.Timer1.stop();
    {
        ui::BusyCursor busy;
        core::StatusChange& change = f.dm.statusChange();
        // After a failed write of the person's row the board refreshes again
        // at once, so the receptionist sees the row as it is stored and can
        // repeat the command.
        if (title != f.eventTitle(1)) {
            if (change.Check_OUT(title).inOutWriteFailed)
                f.Timer1.start();
            settleSelection();
            // The receptionist picks the return time next, from the drop-down.
            if (!f.state.everyoneChange)
                f.theGrid->selectField(core::Field::Back_At);
        } else {
            if (!change.Check_IN())
                f.Timer1.start();
            settleSelection();
            if (!f.state.everyoneChange) {
                f.theGrid->selectField(core::Field::EmpName);
                f.dm.CheckEventLogs();
            }
        }
    }
    f.Timer1.start();
}

void StatusCommands::popupEventClick(int k)
{
    ChangeStatus(f.eventTitle(k));
    if (k == 1)
        f.theGrid->selectVisualColumn(4);
}

void StatusCommands::mainMenuEventClick(int k)
{
    ChangeStatus(f.eventTitle(k));
}

void StatusCommands::ChangeStatus1Click()
{
    ui::MessageBox::information(QStringLiteral(
        "To change a person's status simply click your RIGHT mouse button on the appropriate "
        "name !"));
}

void StatusCommands::changeEveryone(const std::function<bool(const QString&)>& matches,
                                    const QString& status)
{
    f.Timer1.stop();
    f.timerPreCheck.stop();
    ui::BusyCursor busy;
    engine::Table& board = f.dm.mainTblInOut1;
    // Every person is visited, whatever view is in force, and the board shows
    // everyone afterwards.
    board.setFiltered(false);
    board.refresh();
    board.first();
    f.theGrid->setUpdatesEnabled(false);
    {
        const EveryoneChangeEnd flagOff{[this] {
            setEveryoneChange(false);
            f.theGrid->setUpdatesEnabled(true);
        }};
        while (!board.eof()) {
            if (matches(board.asString(core::Field::Situation))) {
                f.Timer1.stop();
                f.timerPreCheck.stop();
                setEveryoneChange(true);
                ChangeStatus(status);
            }
            board.next();
        }
    }
    board.first();
    f.theGrid->selectVisualColumn(0);
    f.Timer1.start();
    f.timerPreCheck.start();
}

void StatusCommands::CheckEveryoneOut1Click()
{
    if (!ui::MessageBox::confirmYesNo(
            QStringLiteral("This will change everyone currently \"In\" as \"Gone For The "
                           "Day\".\rOK to continue?")))
        return;
    // Only the exact "In": other spellings are left as they are.
    changeEveryone([](const QString& situation) { return situation == core::FixedTexts::In; },
                   core::FixedTexts::GoneForTheDay);
}

void StatusCommands::SignEveryoneCurrentlyGoneForTheDayBackIn1Click()
{
    if (!ui::MessageBox::confirmYesNo(
            QStringLiteral("This will change everyone currently  \"Gone For The Day\"  back to  "
                           "\"In\".\rOK to continue?")))
        return;
    // Any mix of capital and small letters counts as "Gone For The Day".
    changeEveryone(
        [](const QString& situation) {
            return situation.toUpper() == core::FixedTexts::GoneForTheDay.toUpper();
        },
        core::FixedTexts::In);
}

void StatusCommands::Email1Click()
{
    const QString address = f.dm.mainTblInOut1.asString(core::Field::EmailAddress);
    if (address.isEmpty()) {
        ui::MessageBox::information(QStringLiteral(
            "No email address has been added for this individual yet!\r\rPlease scroll over to "
            "the  \"Email Address\"  column and enter an email address for this\rindividual.   "
            "Please be accurate!"));
    } else {
        f.timerShutDown.stop();
        // The address is percent-encoded as a whole, so nothing typed into it
        // can add recipients or headers; a mail program that cannot be
        // started shows nothing.
        platform::shellOpen(platform::mailtoUrl(address, QStringLiteral("Re: ")));
    }
    f.timerShutDown.start();
}

void StatusCommands::mainTblInOut1Job_SiteChange()
{
    if (!f.dm.mainTblInOut1.asString(core::Field::Job_Site).isEmpty())
        InsertCommentInLogs();
}

void StatusCommands::InsertCommentInLogs()
{
    f.Timer1.stop();
    f.timerShutDown.stop();
    f.Timer2.stop();
    engine::Table& board = f.dm.mainTblInOut1;
    const QString name = board.asString(core::Field::EmpName);
    const QString notes = board.asString(core::Field::Job_Site);

    // The name and the notes are bound as values, so any quote or backslash
    // in them is stored as typed. Errors are left to the error handler.
    engine::Query& sql = f.dm.sqlUpDate;
    sql.close();
    sql.setSql(QStringLiteral("SELECT max(TheRecNo) FROM EventLog\nWhere EventLog.Logon = ?"));
    sql.addParam(name);
    sql.open();
    const qint64 latest = sql.value(QStringLiteral("Column1")).toLongLong(); // 0: no history
    sql.close();
    sql.setSql(QStringLiteral("Update EventLog Set Job_Site = ?\nWHERE EventLog.TheRecNo = ?"));
    sql.addParam(engine::cutToSize(notes, historyNotesSize()));
    sql.addParam(latest);
    sql.execSql();
    sql.close();

    // Timer2 stays off: the next key typed in the board arms it again.
    f.Timer1.start();
    f.timerShutDown.start();
}

} // namespace deskboard
