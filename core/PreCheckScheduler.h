#pragma once

#include "PlannedAbsence.h"
#include "UserDialog.h"

namespace engine {
class Table;
}

namespace core {

// The board's return-time text of a time: "hh:mm AM/PM", always 8 characters.
QString returnTimeText(const QTime& time);

// What became of one due plan.
enum class PlanOutcome
{
    Applied,      // the person's row and a history row were written
    NotOnBoard,   // nobody on the board has the name: the plan was dropped
    TakenByOther, // another program removed or changed the row first
    Kept,         // not applied and still stored (the tables busy past the wait, or a
                  // plan that failed could not be removed either): tried again next scan
    Dropped       // the plan could not be applied and was removed
};

// Turns planned absences into check-outs when their moment has come. A plan
// is claimed by deleting its row in the same write as the person's row and
// the history row, through the plan store's claim, which succeeds only while
// the row still holds what was read: two programs scanning the same plan
// apply it once, and a plan is never half applied.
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
    // Gives up a plan whose application failed for good, if it is still as
    // read; the outcome tells whether it went.
    PlanOutcome dropPlan(const PlannedAbsence& plan);

    engine::Table& m_preCheck;
    engine::Table& m_inOut;
    engine::Table& m_eventLog;
    UserDialog& m_dialog;
};

} // namespace core
