#include "StatusChange.h"

#include "Clock.h"
#include "FixedTexts.h"
#include "HistoryRow.h"
#include "Schema.h"

#include <engine/EngineError.h>
#include <engine/Table.h>
#include <engine/Transaction.h>

#include <optional>

namespace core {

namespace {

const QString kRightsAdvice = QStringLiteral(
    "Please make sure your computer person has given you full rights and permissions to ALL of "
    "the files in the in/out program folder!");

QString toolsMenuRepairAdvice(bool returning)
{
    // The check-out's text has two blanks before FIRST, the return's one.
    return QStringLiteral("Please click TOOLS on the menu bar and select \"Fix My Program - Try "
                          "Me%1FIRST\".\r\r"
                          "If the repair is not successful please visit ")
               .arg(returning ? QStringLiteral(" ") : QStringLiteral("  ")) +
           FixedTexts::RepairFilePage;
}

const QString kAskTheReceptionistRepairAdvice =
    QStringLiteral("Please do the following:\r\r1. Close your Whereboard program.\r\r2. Have your "
                   "\"receptionist\" "
                   "click TOOLS on the menu bar and select \"Fix My Program - Try Me FIRST\".");

// A write that waited out its deadline for another program's lock failed
// because the board was busy, not for want of rights, and stored nothing.
const QString kBoardBusy = QStringLiteral(
    "The in/out board is busy: another program is writing to it right now, and your change could "
    "not wait any longer.\r\rNothing was changed.  Please try again in a moment.");

// The row read was removed and another put in its place (or the person's name,
// department or log-on name was changed) by another program meanwhile.
const QString kRowReplaced = QStringLiteral(
    "This person was changed or removed by another user in the meantime, so nothing was "
    "changed.\r\rPlease look at the person as they are now and try again.");

// Whether a failure came from the given table's file (a write that could not
// even start names the file whose lock it could not take).
bool failedOn(const std::exception& e, const engine::Table& table)
{
    const auto* engineError = dynamic_cast<const engine::EngineError*>(&e);
    return engineError && engineError->fileName() == table.fileName();
}

} // namespace

QDate nextWorkingDay(const QDate& today)
{
    switch (today.dayOfWeek()) {
    case Qt::Friday:
        return today.addDays(3);
    case Qt::Saturday:
        return today.addDays(2);
    default:
        return today.addDays(1);
    }
}

QDate returnDateFor(const QString& status, const StatusRules& rules, const QDate& today)
{
    const bool gone = rules.goneForTheDayAnyCase
                          ? status.toUpper() == FixedTexts::GoneForTheDay.toUpper()
                          : status == FixedTexts::GoneForTheDay;
    return gone ? nextWorkingDay(today) : today;
}

StatusChange::StatusChange(StatusRules rules, engine::Table& inOut, engine::Table& eventLog,
                           UserDialog& dialog)
    : m_rules(rules), m_inOut(inOut), m_eventLog(eventLog), m_dialog(dialog),
      m_eventOneTitle(FixedTexts::In)
{
}

bool StatusChange::reportedAsBusyOrReplaced(const std::exception& e)
{
    const engine::ErrorKind kind = engine::kindOf(e);
    if (kind != engine::ErrorKind::Locked && kind != engine::ErrorKind::Changed)
        return false;
    m_dialog.restoreNormalCursor();
    m_dialog.information(kind == engine::ErrorKind::Locked ? kBoardBusy : kRowReplaced);
    return true;
}

void StatusChange::reportHistoryFailure(bool returning)
{
    m_dialog.restoreNormalCursor();
    const QString first =
        returning
            ? QStringLiteral(
                  "An error occurred in the \"Receptionist\" module in the checkIn routine "
                  "posting to the EventLog table!\r\r") +
                  kRightsAdvice
            : QStringLiteral("An error occurred in the \"Receptionist\" module posting to the "
                             "\"EventLog\" database table.\r\r") +
                  kRightsAdvice;
    m_dialog.information(first);
    m_dialog.information(m_rules.historyFailureRepair == StatusRules::RepairAdvice::OwnToolsMenu
                             ? toolsMenuRepairAdvice(returning)
                             : kAskTheReceptionistRepairAdvice);
}

void StatusChange::reportInOutFailure(bool returning, const QString& engineMessage)
{
    m_dialog.restoreNormalCursor();
    const bool receptionist = m_rules.failuresSpeakAs == StatusRules::Speaker::Receptionist;
    if (returning) {
        m_dialog.information(
            QStringLiteral(
                "An error occurred in the \"%1\" module posting to the \"InOut\" database "
                "table while checking an individual back \"In\".\r\r")
                .arg(receptionist ? QStringLiteral("Receptionist")
                                  : QStringLiteral("Individual User")) +
            kRightsAdvice);
        m_dialog.information(FixedTexts::repairFileVisitText());
        return;
    }
    m_dialog.information(
        QStringLiteral("In the \"%1\" program an error occurred posting the record in the "
                       "\"UpDate InOut Table\" routine.  Please try again .. ")
            .arg(receptionist ? QStringLiteral("Receptionist")
                              : QStringLiteral("individual user")));
    if (m_rules.checkOutFailureShowsDetails) {
        m_dialog.information(FixedTexts::repairFileVisitText());
        m_dialog.error(engineMessage);
    }
}

// Everything a check-out stores goes in one write over the history and the
// board: a failure of either, a lock that does not come free, or a process
// stopped before the commit leaves both as they were, so the board never
// says "out" without the history saying so too, nor the other way round.
CheckOutOutcome StatusChange::checkOut(const QString& status)
{
    HistoryRow row{.timeOut = Clock::now(), .status = status};
    try {
        if (m_preCheck) {
            row.name = m_preCheck->asString(Field::EmpName);
            row.notes = m_preCheck->value(Field::Comment);
            row.department = m_preCheck->asString(Field::AM_PM);
            const QDate day = m_preCheck->asDate(Field::DepartDate);
            const QTime time = m_preCheck->value(Field::DepartTime).toTime();
            row.timeOut = QDateTime(day, time.isValid() ? time : QTime(0, 0));
        } else {
            row.name = m_inOut.value(Field::EmpName).toString();
            row.department = m_inOut.value(Field::AM_PM).toString();
            row.notes = m_inOut.value(Field::Job_Site);
        }
    } catch (const std::exception&) {
        reportHistoryFailure(false);
        return {.inOutWriteFailed = !m_preCheck};
    }
    // Past the history step: its row stored, or a nameless one left out by
    // the guard. A failure after it is the person's row's.
    bool pastHistory = false;
    try {
        std::optional<engine::Transaction> write;
        if (m_preCheck)
            write.emplace(std::initializer_list<engine::Table*>{&m_eventLog});
        else
            write.emplace(std::initializer_list<engine::Table*>{&m_eventLog, &m_inOut});
        row.append(m_eventLog);
        pastHistory = true;
        if (m_preCheck) {
            write->commit();
            return {};
        }
        const QDate returnDate = writeCheckOutRow(status);
        write->commit();
        return {.returnDate = returnDate};
    } catch (const std::exception& e) {
        dropPendingEdit(m_inOut);
        if (reportedAsBusyOrReplaced(e))
            return {.inOutWriteFailed = !m_preCheck};
        if ((!pastHistory && !failedOn(e, m_inOut)) || m_preCheck) {
            reportHistoryFailure(false);
        } else {
            const auto* engineError = dynamic_cast<const engine::EngineError*>(&e);
            reportInOutFailure(false,
                               engineError ? engineError->message() : QString::fromUtf8(e.what()));
        }
        return {.inOutWriteFailed = !m_preCheck};
    }
}

QDate StatusChange::writeCheckOutRow(const QString& status)
{
    m_inOut.edit();
    m_inOut.setValue(Field::Situation, status);
    m_inOut.setValue(Field::SignOut, Clock::now());
    if (!(m_everyoneChange && m_rules.massCheckOutKeepsReturnTime))
        m_inOut.setValue(Field::Back_At, FixedTexts::ReturnTimeNotGiven);
    const QDate returnDate = returnDateFor(status, m_rules, Clock::today());
    m_inOut.setValue(Field::Return_Date, returnDate);
    m_inOut.post();
    return returnDate;
}

// The notes question comes before anything is written, so a question that is
// withdrawn (a time limit, the end of the session) cannot leave the history
// saying "In" while the board still says out: an unanswered question keeps
// the notes, and the return goes ahead as the user asked.
bool StatusChange::checkIn()
{
    HistoryRow row{.timeOut = Clock::now(), .status = m_eventOneTitle};
    try {
        row.name = m_inOut.value(Field::EmpName).toString();
        row.department = m_inOut.value(Field::AM_PM).toString();
    } catch (const std::exception&) {
        // Without the name the history row would go out nameless: the
        // return is a failed history write, as for a check-out.
        reportHistoryFailure(true);
        return false;
    }

    bool rowGone = false;
    bool clearNotes = false;
    try {
        if (m_rules.returnFindsRowByLogon)
            rowGone = !m_inOut.locate(Field::Logon, m_logonName.trimmed());
        if (!rowGone) {
            // Empty text counts as no notes: there is nothing to clear.
            const bool hasNotes = !m_inOut.value(Field::Job_Site).toString().isEmpty();
            const bool ask = hasNotes && !(m_everyoneChange && m_rules.massReturnKeepsNotes);
            clearNotes = ask && m_dialog.askYesNo(QStringLiteral(
                                    "Do you wish to have the notes or comments cleared?"));
        }
    } catch (const std::exception& e) {
        dropPendingEdit(m_inOut);
        if (!reportedAsBusyOrReplaced(e))
            reportInOutFailure(true, QString::fromUtf8(e.what()));
        return false;
    }

    // Past the history step: its row stored, or a nameless one left out by
    // the guard. A failure after it is the person's row's.
    bool pastHistory = false;
    try {
        std::optional<engine::Transaction> write;
        if (rowGone)
            write.emplace(std::initializer_list<engine::Table*>{&m_eventLog});
        else
            write.emplace(std::initializer_list<engine::Table*>{&m_eventLog, &m_inOut});
        row.append(m_eventLog);
        pastHistory = true;
        if (!rowGone) {
            // What the receptionist was typing into the row is stored with it.
            m_inOut.edit();
            if (clearNotes)
                m_inOut.clear(Field::Job_Site);
            m_inOut.clear(Field::Back_At);
            m_inOut.clear(Field::Return_Date);
            m_inOut.setValue(Field::SignOut, Clock::now());
            m_inOut.setValue(Field::Situation, m_eventOneTitle);
            m_inOut.post();
        }
        write->commit();
        return true;
    } catch (const std::exception& e) {
        dropPendingEdit(m_inOut);
        if (reportedAsBusyOrReplaced(e))
            return false;
        if ((!pastHistory && !failedOn(e, m_inOut)) || rowGone)
            reportHistoryFailure(true);
        else
            reportInOutFailure(true, QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace core
