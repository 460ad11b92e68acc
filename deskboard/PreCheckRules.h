#pragma once

#include <core/PlannedAbsence.h>

#include <QString>

#include <optional>

namespace deskboard {

// The checks the manager's Accept makes, in their order and with their texts.
// What both the manager and the wizard ask about a plan (an overlap, a
// departure already past) is in core::PlanChecks.
class PreCheckRules
{
public:
    // The first failing check of an entry, in the order they are made;
    // std::nullopt when the entry may be saved.
    enum class Failure
    {
        NoSituation,
        MissingDateOrTime,
        NoEmployee,
        ReturnBeforeDeparture
    };
    static std::optional<Failure> check(const core::PlannedAbsence& plan);
    static QString message(Failure failure);
};

} // namespace deskboard
