#pragma once

#include "PlannedAbsence.h"

namespace engine {
class Table;
}

namespace core {

// The one way a program changes the stored plans. A plan on screen may be
// stale: another program may have deleted it, or replaced it with a
// different plan under the same row and even the same departure and name.
// So every change to a stored plan acts on it only as it was shown: the row
// is read again under the table's write lock and changed only while it
// still holds every value that was shown; otherwise nothing is written and
// the caller hears false. Engine failures (a lock held past the wait, a
// file that cannot be written) are thrown and leave the table as it was.
class PlanStore
{
public:
    // The plans' cursor; it ends on the row acted on (the row that followed
    // it after a removal).
    explicit PlanStore(engine::Table& plans);

    // Stores a new plan, together with who made it, and gives it back as
    // stored, with its row id. A row the cursor was already inserting (a
    // plan shown at the foot of a listing while it is being made) becomes
    // that plan.
    PlannedAbsence add(const PlannedAbsence& plan, const QString& madeBy);
    // Writes the edited plan over the shown one; who made it stays.
    bool replace(const PlannedAbsence& shown, const PlannedAbsence& edited);
    // Deletes the shown plan.
    bool remove(const PlannedAbsence& shown);
    // The scheduler's claim: deletes the plan as it was read, inside the
    // caller's write, which already holds the plans' write lock together
    // with the tables the plan is applied to.
    bool claim(const PlannedAbsence& read);

private:
    // Puts the cursor on the shown plan's row, read afresh; false when the
    // row is gone or holds other values. Called under the write lock.
    bool findAsShown(const PlannedAbsence& shown);
    // Deletes the row found; false when the engine finds it changed after all.
    bool removeFound();

    engine::Table& m_plans;
};

} // namespace core
