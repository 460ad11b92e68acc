#include "deskboard/StatusCommands.h"

#include "deskboard/BoardControl.h"
#include "deskboard/DataModule.h"

#include <core/FixedTexts.h>
#include <core/HistoryQueries.h>
#include <core/Schema.h>
#include <engine/Values.h>
#include <platform/ShellOpen.h>
#include <ui/BusyCursor.h>
#include <ui/MessageBox.h>

#include <QWidget>

namespace deskboard {

namespace {

namespace Field = core::Field;

// The notes a history row can hold, in characters.
int historyNotesSize()
{
    for (const engine::FieldDef& field : core::Schema::eventLog().fields) {
        if (field.name == Field::Job_Site)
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

StatusCommands::StatusCommands(BoardControl& board) : QObject(board.dialogOwner()), f(board)
{
    setObjectName(QStringLiteral("StatusCommands"));
}

StatusCommands::~StatusCommands()
{
    // The data module outlives the window; a mass change cut short by the
    // window's end must not leave its flag behind.
    f.dm.statusChange().setEveryoneChange(false);
}

void StatusCommands::setEveryoneChange(bool on)
{
    f.setEveryoneChange(on);
    f.dm.statusChange().setEveryoneChange(on);
}

void StatusCommands::ChangeStatus(const QString& title)
{
    f.stopRefresh();
    {
        ui::BusyCursor busy;
        core::StatusChange& change = f.dm.statusChange();
        // After a failed write of the person's row the board refreshes again
        // at once, so the receptionist sees the row as it is stored and can
        // repeat the command.
        if (title != f.eventTitle(1)) {
            if (change.checkOut(title).inOutWriteFailed)
                f.startRefresh();
            f.settleSelection();
            // The receptionist picks the return time next, from the drop-down.
            if (!f.everyoneChange())
                f.selectField(Field::Back_At);
        } else {
            if (!change.checkIn())
                f.startRefresh();
            f.settleSelection();
            if (!f.everyoneChange()) {
                f.selectField(Field::EmpName);
                f.dm.CheckEventLogs();
            }
        }
    }
    f.startRefresh();
}

void StatusCommands::popupEventClick(int k)
{
    ChangeStatus(f.eventTitle(k));
    if (k == 1)
        f.selectColumn(4);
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
    f.stopRefresh();
    f.stopPreCheckScan();
    ui::BusyCursor busy;
    engine::Table& board = f.dm.inOutTable;
    // Every person is visited, whatever view is in force, and the board shows
    // everyone afterwards.
    board.setFiltered(false);
    board.refresh();
    board.first();
    f.setBoardPainting(false);
    {
        const EveryoneChangeEnd flagOff{[this] {
            setEveryoneChange(false);
            f.setBoardPainting(true);
        }};
        while (!board.eof()) {
            if (matches(board.asString(Field::Situation))) {
                f.stopRefresh();
                f.stopPreCheckScan();
                setEveryoneChange(true);
                ChangeStatus(status);
            }
            board.next();
        }
    }
    board.first();
    f.selectColumn(0);
    f.startRefresh();
    f.startPreCheckScan();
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
    const QString address = f.dm.inOutTable.asString(Field::EmailAddress);
    if (address.isEmpty()) {
        ui::MessageBox::information(QStringLiteral(
            "No email address has been added for this individual yet!\r\rPlease scroll over to "
            "the  \"Email Address\"  column and enter an email address for this\rindividual.   "
            "Please be accurate!"));
    } else {
        f.stopIdleShutdown();
        // The address is percent-encoded as a whole, so nothing typed into it
        // can add recipients or headers; a mail program that cannot be
        // started shows nothing.
        platform::shellOpen(platform::mailtoUrl(address, QStringLiteral("Re: ")));
    }
    f.startIdleShutdown();
}

void StatusCommands::mainTblInOut1Job_SiteChange()
{
    if (!f.dm.inOutTable.asString(Field::Job_Site).isEmpty())
        InsertCommentInLogs();
}

void StatusCommands::InsertCommentInLogs()
{
    f.stopRefresh();
    f.stopIdleShutdown();
    f.stopDelayedSave();
    engine::Table& board = f.dm.inOutTable;
    const QString name = board.asString(Field::EmpName);
    const QString notes = board.asString(Field::Job_Site);

    // The name and the notes are bound as values, so any quote or backslash
    // in them is stored as typed. Errors are left to the error handler.
    engine::Query& sql = f.dm.oneOffStatement;
    sql.close();
    // The person's latest history row by an index search; 0 when there is none.
    const qint64 latest = core::HistoryQueries::latestRecNo(f.dm.mainConnection, name);
    sql.setSql(QStringLiteral("Update EventLog Set Job_Site = ?\nWHERE EventLog.TheRecNo = ?"));
    sql.addParam(engine::cutToSize(notes, historyNotesSize()));
    sql.addParam(latest);
    sql.execSql();
    sql.close();

    // Timer2 stays off: the next key typed in the board arms it again.
    f.startRefresh();
    f.startIdleShutdown();
}

} // namespace deskboard
