#include "deskboard/StatusCommands.h"

#include "deskboard/BoardControl.h"
#include "deskboard/DataModule.h"
#include "deskboard/TimerPause.h"

#include <core/FixedTexts.h>
#include <core/HistoryQueries.h>
#include <core/Schema.h>
#include <core/Statements.h>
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

StatusCommands::StatusCommands(BoardControl& board) : QObject(board.dialogOwner()), m_board(board)
{
    setObjectName(QStringLiteral("StatusCommands"));
}

StatusCommands::~StatusCommands()
{
    // The data module outlives the window; a mass change cut short by the
    // window's end must not leave its flag behind.
    m_board.dm.statusChange().setEveryoneChange(false);
}

void StatusCommands::setEveryoneChange(bool on)
{
    m_board.setEveryoneChange(on);
    m_board.dm.statusChange().setEveryoneChange(on);
}

void StatusCommands::changeStatus(const QString& title)
{
    const TimerPause pause(m_board, BoardTimer::Refresh);
    {
        ui::BusyCursor busy;
        core::StatusChange& change = m_board.dm.statusChange();
        // After a failed write of the person's row the board refreshes again
        // at once, so the receptionist sees the row as it is stored and can
        // repeat the command.
        if (title != m_board.eventTitle(1)) {
            if (change.checkOut(title).inOutWriteFailed)
                m_board.startRefresh();
            m_board.settleSelection();
            // The receptionist picks the return time next, from the drop-down.
            if (!m_board.everyoneChange())
                m_board.selectField(Field::Back_At);
        } else {
            if (!change.checkIn())
                m_board.startRefresh();
            m_board.settleSelection();
            if (!m_board.everyoneChange()) {
                m_board.selectField(Field::EmpName);
                m_board.dm.checkHistorySize();
            }
        }
    }
}

void StatusCommands::popupEventChosen(int k)
{
    changeStatus(m_board.eventTitle(k));
    if (k == 1)
        m_board.selectColumn(4);
}

void StatusCommands::menuEventChosen(int k)
{
    changeStatus(m_board.eventTitle(k));
}

void StatusCommands::explainStatusChange()
{
    ui::MessageBox::information(QStringLiteral(
        "To change a person's status simply click your RIGHT mouse button on the appropriate "
        "name !"));
}

void StatusCommands::changeEveryone(const std::function<bool(const QString&)>& matches,
                                    const QString& status)
{
    const TimerPause pause(m_board, BoardTimer::Refresh | BoardTimer::PreCheckScan);
    ui::BusyCursor busy;
    engine::Table& board = m_board.dm.inOutTable;
    // Every person is visited, whatever view is in force, and the board shows
    // everyone afterwards.
    board.setFiltered(false);
    board.refresh();
    board.first();
    m_board.setBoardPainting(false);
    {
        const EveryoneChangeEnd flagOff{[this] {
            setEveryoneChange(false);
            m_board.setBoardPainting(true);
        }};
        while (!board.eof()) {
            if (matches(board.asString(Field::Situation))) {
                // Each change resumes the refresh when it is done; it waits
                // again until the last row has been visited.
                m_board.stopRefresh();
                m_board.stopPreCheckScan();
                setEveryoneChange(true);
                changeStatus(status);
            }
            board.next();
        }
    }
    board.first();
    m_board.selectColumn(0);
}

void StatusCommands::signEveryoneOut()
{
    if (!ui::MessageBox::confirmYesNo(
            QStringLiteral("This will change everyone currently \"In\" as \"Gone For The "
                           "Day\".\rOK to continue?")))
        return;
    // Only the exact "In": other spellings are left as they are.
    changeEveryone([](const QString& situation) { return situation == core::FixedTexts::In; },
                   core::FixedTexts::GoneForTheDay);
}

void StatusCommands::signEveryoneBackIn()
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

void StatusCommands::sendEmail()
{
    const QString address = m_board.dm.inOutTable.asString(Field::EmailAddress);
    if (address.isEmpty()) {
        ui::MessageBox::information(QStringLiteral(
            "No email address has been added for this individual yet!\r\rPlease scroll over to "
            "the  \"Email Address\"  column and enter an email address for this\rindividual.   "
            "Please be accurate!"));
        // The six idle hours count from now.
        m_board.startIdleShutdown();
        return;
    }
    const TimerPause pause(m_board, BoardTimer::IdleShutdown);
    // The address is percent-encoded as a whole, so nothing typed into it can
    // add recipients or headers; a mail program that cannot be started shows
    // nothing.
    platform::shellOpen(platform::mailtoUrl(address, QStringLiteral("Re: ")));
}

void StatusCommands::notesChanged()
{
    if (!m_board.dm.inOutTable.asString(Field::Job_Site).isEmpty())
        copyNotesToHistory();
}

void StatusCommands::copyNotesToHistory()
{
    // The delayed save stays off: the next key typed in the board arms it again.
    const TimerPause pause(m_board,
                           BoardTimer::Refresh | BoardTimer::IdleShutdown | BoardTimer::DelayedSave,
                           BoardTimer::Refresh | BoardTimer::IdleShutdown);
    engine::Table& board = m_board.dm.inOutTable;
    const QString name = board.asString(Field::EmpName);
    const QString notes = board.asString(Field::Job_Site);

    // The name and the notes are bound as values, so any quote or backslash
    // in them is stored as typed. Errors are left to the error handler.
    engine::Query& sql = m_board.dm.oneOffStatement;
    sql.close();
    // The person's latest history row by an index search; 0 when there is none.
    const qint64 latest = core::HistoryQueries::latestRecNo(m_board.dm.mainConnection, name);
    sql.setStatement(core::statement::historyNotesOfRow);
    sql.addParam(engine::cutToSize(notes, historyNotesSize()));
    sql.addParam(latest);
    sql.execSql();
    sql.close();
}

} // namespace deskboard
