#pragma once

#include "PlannedAbsence.h"

#include <optional>

namespace engine {
class Database;
} // namespace engine

namespace core {

// Rules a plan meets when a person saves it, shared by the receptionist's
// manager and the employee's wizard.
namespace PlanChecks {

// Asked when a plan is saved whose departure has already come: the scheduler
// would otherwise sign the person out at its next scan without them knowing.
inline const QString PastDepartureQuestion =
    QStringLiteral("This departure time has already passed. Sign out now?");

// Said when the return date lies before the departure date.
inline const QString ReturnBeforeDepartureWarning = QStringLiteral(
    "The  RETURN DATE  that you have selected is earlier than your departure date!  Please "
    "select again or click  CANCEL !");

// The departure of a dated plan has come: stored as it is, it would be
// applied at the next scan.
bool departurePassed(const PlannedAbsence& plan, const QDateTime& now);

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
// the plan's. The plan's own stored row (its row id; none for a new plan) is
// not counted. Reads the table through a cursor of its own, so the caller's
// cursor stays where it is, also while it holds an unsaved row.
std::optional<PlannedAbsence> findOverlap(engine::Database& db, const PlannedAbsence& plan);

// The warning that names the other plan.
QString overlapWarning(const PlannedAbsence& other);

} // namespace PlanChecks
} // namespace core
