#pragma once

#include "UserDialog.h"

#include <QDate>
#include <QString>

#include <functional>

namespace engine {
class Table;
}

namespace core {

// The programs change a status by the same two writes (a history row, then the
// person's row) but differ in details: which messages, which comparisons,
// whether a history failure is told. The variant names the program.
enum class StatusVariant
{
    Deskboard,
    Selfboard,
    Wakenote
};

// The return date of a "Gone For The Day" check-out: the next working day.
QDate nextWorkingDay(const QDate& today);
// The return date a check-out writes for a status in a program's variant.
QDate returnDateFor(const QString& status, StatusVariant variant, const QDate& today);

// The before-post guard of a history cursor: a row without a name is not stored.
void installNamelessHistoryGuard(engine::Table& eventLog);

// Check-outs and returns to In of the person at the current row of the InOut
// cursor. Each call reports its own failures through the dialog and never lets
// an engine error escape, except the Wakenote return's status write, whose
// failure ends that program through its error handler.
class StatusChange
{
public:
    StatusChange(StatusVariant variant, engine::Table& inOut, engine::Table& eventLog,
                 UserDialog& dialog);

    // Deskboard: while set, a check-out takes the person from the current row
    // of this PreCheck cursor and does not write InOut.
    void setPreCheckOut(engine::Table* preCheck) { m_preCheck = preCheck; }
    bool preCheckOutFlag() const { return m_preCheck != nullptr; }
    // Deskboard's mass changes: Back_At is kept and no notes question is asked.
    void setEveryoneChange(bool on) { m_everyoneChange = on; }
    bool everyoneChangeFlag() const { return m_everyoneChange; }

    // The title of event 1, as the program's first status entry shows it.
    std::function<QString()> eventOneTitle;
    // Selfboard: the log-on name by which a return finds the row again.
    QString logonName;
    // Deskboard: after a failed InOut write (the board's refresh goes on).
    std::function<void()> afterInOutWriteFailure;
    // Selfboard: the return date just written, as short-date text.
    std::function<void(const QString&)> onReturnDateWritten;
    // Wakenote: asked after the comments question; false abandons the status
    // write (the question was withdrawn by the time limit).
    std::function<bool()> stillWanted;

    void Check_OUT(const QString& status);
    void Check_IN();
    void UpdateInOutTable(const QString& status);

private:
    bool appendHistoryRow(const QString& name, const QDateTime& timeOut, const QString& status,
                          const QString& department, const QVariant& notes);
    void reportHistoryFailure(bool returning);
    void reportInOutFailure(bool returning, const QString& engineMessage);
    void cancelPendingEdit();
    QString titleOfEventOne() const;

    StatusVariant m_variant;
    engine::Table& m_inOut;
    engine::Table& m_eventLog;
    UserDialog& m_dialog;
    engine::Table* m_preCheck = nullptr;
    bool m_everyoneChange = false;
};

} // namespace core
