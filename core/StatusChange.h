#pragma once

#include "HistoryRow.h" // installNamelessHistoryGuard
#include "StatusRules.h"
#include "UserDialog.h"

#include <QDate>
#include <QString>

#include <optional>

namespace engine {
class Table;
}

namespace core {

// The return date of a "Gone For The Day" check-out: the next working day.
QDate nextWorkingDay(const QDate& today);
// The return date a check-out writes for a status under a program's rules.
QDate returnDateFor(const QString& status, const StatusRules& rules, const QDate& today);

// What a check-out did to the person's row, for the window that asked for it.
struct CheckOutOutcome
{
    // The return date stored with the new status; empty when the row was not
    // written.
    std::optional<QDate> returnDate;
    // The change was not stored (neither the history row nor the person's
    // row); its messages have been shown.
    bool inOutWriteFailed = false;
};

// Check-outs and returns to In of the person at the current row of the InOut
// cursor, by the rules of one program. Each call reports its own failures
// through the dialog and never lets an engine error escape.
class StatusChange
{
public:
    StatusChange(StatusRules rules, engine::Table& inOut, engine::Table& eventLog,
                 UserDialog& dialog);

    // The pre-check-out flag: while a PreCheck cursor is set, a check-out
    // takes the person and the planned departure from its current row and
    // leaves InOut alone (the scan has written it already).
    void setPreCheckOut(engine::Table* preCheck) { m_preCheck = preCheck; }
    bool preCheckOutFlag() const { return m_preCheck != nullptr; }
    // The everyone-change flag, set while a mass change runs.
    void setEveryoneChange(bool on) { m_everyoneChange = on; }
    bool everyoneChangeFlag() const { return m_everyoneChange; }

    // The title of event 1, which a return to In writes as the status. Set
    // whenever the program loads its event titles; "In" until then.
    void setEventOneTitle(const QString& title) { m_eventOneTitle = title; }
    QString eventOneTitle() const { return m_eventOneTitle; }
    // The log-on name by which a return finds the person's row again, where
    // the rules say so.
    void setLogonName(const QString& logon) { m_logonName = logon; }

    // In one write over both table files: a history row with the status,
    // then (unless the pre-check-out flag is set) the person's row. Either
    // failure stores neither and is reported.
    CheckOutOutcome checkOut(const QString& status);
    // The notes question first; then in one write a history row with the
    // title of event 1 and the person's row. False when nothing was stored.
    bool checkIn();

private:
    // The check-out's write of the person's row, inside checkOut's write;
    // returns the return date it stored. Throws on failure.
    QDate writeCheckOutRow(const QString& status);

    // A write that found the board busy, or the person's row replaced,
    // says so instead of blaming the folder's rights; false for any other
    // failure, which the messages below report.
    bool reportedAsBusyOrReplaced(const std::exception& e);
    void reportHistoryFailure(bool returning);
    void reportInOutFailure(bool returning, const QString& engineMessage);

    StatusRules m_rules;
    engine::Table& m_inOut;
    engine::Table& m_eventLog;
    UserDialog& m_dialog;
    engine::Table* m_preCheck = nullptr;
    bool m_everyoneChange = false;
    QString m_eventOneTitle;
    QString m_logonName;
};

} // namespace core
