/*
 * Fixes the two sets of answers that steer StatusChange: one for the receptionist's board, one for
 * the individual user's window. Each set is built on the first call and returned as the same
 * constant object from then on.
 */
#include "StatusRules.h"

namespace core {

const StatusRules& StatusRules::deskboard()
{
    // Designated initialisers must keep the order in which the struct declares its fields.
    static const StatusRules rules{
        .failuresSpeakAs = Speaker::Receptionist,
        .historyFailureRepair = RepairAdvice::OwnToolsMenu,
        .checkOutFailureShowsDetails = false,
        .goneForTheDayAnyCase = false,
        .massCheckOutKeepsReturnTime = true,
        .massReturnKeepsNotes = true,
        .returnFindsRowByLogon = false,
    };
    return rules;
}

const StatusRules& StatusRules::selfboard()
{
    static const StatusRules rules{
        .failuresSpeakAs = Speaker::IndividualUser,
        .historyFailureRepair = RepairAdvice::AskTheReceptionist,
        .checkOutFailureShowsDetails = true,
        .goneForTheDayAnyCase = true,
        .massCheckOutKeepsReturnTime = false,
        .massReturnKeepsNotes = false,
        .returnFindsRowByLogon = true,
    };
    return rules;
}

} // namespace core
