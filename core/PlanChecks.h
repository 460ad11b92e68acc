#pragma once

#include "PreCheckScheduler.h"

#include <QVariantList>

#include <optional>

namespace engine {
class Database;
class Table;
} // namespace engine

namespace core {

// Rules a plan meets when a person saves it, shared by the receptionist's
// manager and the employee's wizard.
namespace PlanChecks {

// Asked when a plan is saved whose departure has already come: the scheduler
// would otherwise sign the person out at its next scan without them knowing.
inline const QString PastDepartureQuestion =
    QStringLiteral("This departure time has already passed. Sign out now?");

// The stretch of time a plan keeps the person away: from the departure
// (start of the day without a time) to the return (end of the day without a
// time; the departure day when there is no return date).
struct PlanSpan
{
    QDateTime from;
    QDateTime until;
    static PlanSpan of(const PlannedAbsence& plan);
    bool overlaps(const PlanSpan& other) const;
};

// The first other plan of the same person (the same log-on name, not minding
// case, or the same name when the plan has no log-on name) whose time overlaps
// the plan's. Reads the table through a cursor of its own, so the caller's
// cursor stays where it is, also while it holds an unsaved row.
// exceptRowId: the plan's own stored row, or -1 for a new one.
std::optional<PlannedAbsence> findOverlap(engine::Database& db, const PlannedAbsence& plan,
                                          const QString& logon, qint64 exceptRowId);

// The warning that names the other plan.
QString overlapWarning(const PlannedAbsence& other);

// Every stored value of a plan as a person saw it, so a command acts on that
// plan or on none: another program may have deleted it, or replaced it with a
// different plan that has the same departure and name (and even the same row).
class PlanSnapshot
{
public:
    // The cursor's current row.
    static PlanSnapshot take(const engine::Table& preCheck);

    qint64 rowId() const { return m_rowId; }

    // Deletes the cursor's current row only if it is still the row and still
    // holds every value seen; checked and deleted under the table's write
    // lock. False when it is not (nothing is deleted then). Engine failures
    // (a lock held past the wait) are thrown.
    bool removeIfUnchanged(engine::Table& preCheck) const;

private:
    qint64 m_rowId = -1;
    QVariantList m_values;
};

} // namespace PlanChecks
} // namespace core
