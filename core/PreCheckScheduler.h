#pragma once

#include "UserDialog.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace engine {
class Table;
}

namespace core {

// One planned absence as the PreCheck table holds it, read into values so
// that nothing depends on the cursor once the row is claimed.
struct PlannedAbsence
{
    QString name;
    QString status;
    QString department;
    QString comment;
    QDate departDate; // invalid: no date, counts as long past
    QTime departTime; // invalid: no time, counts as the start of the day
    QDate returnDate; // invalid: the person's return date stays
    QTime backAt;     // invalid: the person's return time stays

    static PlannedAbsence read(const engine::Table& preCheck);

    // Whether the departure has come at this moment.
    bool isDueAt(const QDateTime& now) const;
    // The moment the history records as the departure.
    QDateTime departureAt(const QDateTime& now) const;
    // The moment the board shows as "Status Updated": the planned one when
    // both date and time are given, otherwise the moment it is applied.
    QDateTime signOutAt(const QDateTime& now) const;
};

// The board's return-time text of a time: "hh:mm AM/PM", always 8 characters.
QString returnTimeText(const QTime& time);

// What became of one due plan.
enum class PlanOutcome
{
    Applied,      // the person's row and a history row were written
    NotOnBoard,   // nobody on the board has the name: the plan was dropped
    TakenByOther, // another program removed or changed the row first
    Kept,         // the tables were busy past the wait: tried again next scan
    Dropped       // the plan could not be applied and was removed
};

// Turns planned absences into check-outs when their moment has come. A plan
// is claimed by deleting its row in the same write as the person's row and
// the history row, and the delete only succeeds while the row still holds
// what was read: two programs scanning the same plan apply it once, and a
// plan is never half applied.
class PreCheckScheduler
{
public:
    // preCheck must be ordered by "ixPrChck.ind"; inOut unfiltered.
    PreCheckScheduler(engine::Table& preCheck, engine::Table& inOut, engine::Table& eventLog,
                      UserDialog& dialog);

    struct ScanResult
    {
        int applied = 0;
        int notOnBoard = 0;
        int takenByOther = 0;
        int kept = 0;
        int dropped = 0;
    };

    // Applies every plan due at this moment, in index order. The table is
    // read afresh first, so plans other programs added since are seen.
    // Failures of one plan are reported and the scan goes on; a failure to
    // read the plans at all is thrown.
    ScanResult scan(const QDateTime& now);

    // Applies the plan at the cursor's current row, claiming it first.
    PlanOutcome applyCurrent(const QDateTime& now);

private:
    void dropPlan(qint64 rowId, int position) noexcept;

    engine::Table& m_preCheck;
    engine::Table& m_inOut;
    engine::Table& m_eventLog;
    UserDialog& m_dialog;
};

} // namespace core
