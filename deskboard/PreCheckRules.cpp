/*
 * Tests a planned absence one rule at a time and stops at the first that fails, so a caller learns
 * of one problem per attempt; a second function turns that problem into its text. Neither keeps
 * state or shows anything.
 */
#include "deskboard/PreCheckRules.h"

#include <core/PlanChecks.h>

namespace deskboard {

std::optional<PreCheckRules::Failure> PreCheckRules::check(const core::PlannedAbsence& p)
{
    if (p.status.isEmpty())
        return Failure::NoSituation;
    // The date comparison further down relies on this test: both dates are valid by the time it
    // runs.
    if (!p.departDate.isValid() || !p.departTime.isValid() || !p.returnDate.isValid() ||
        !p.backAt.isValid())
        return Failure::MissingDateOrTime;
    if (p.name.isEmpty())
        return Failure::NoEmployee;
    // Dates only: a return earlier on the same day is the receptionist's call.
    if (p.returnDate < p.departDate)
        return Failure::ReturnBeforeDeparture;
    return std::nullopt;
}

QString PreCheckRules::message(Failure failure)
{
    switch (failure) {
    case Failure::NoSituation:
        return QStringLiteral("You must select a sign out status (example: Lunch, Vacation, "
                              "etc.) !\"\r\rYou can also click the CANCEL button !");
    case Failure::MissingDateOrTime:
        return QStringLiteral("Please fill in all Depart Dates && Times and Return Dates && "
                              "Times !\"\r\rYou can also click the CANCEL button !");
    case Failure::NoEmployee:
        return QStringLiteral(
            "You must select an employee's name !\"\r\rYou can also click the CANCEL button !");
    case Failure::ReturnBeforeDeparture:
        return core::PlanChecks::ReturnBeforeDepartureWarning;
    }
    // Reached only with a value outside the enumeration, since each enumerator returns above.
    return {};
}

} // namespace deskboard
