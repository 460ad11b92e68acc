#pragma once

namespace core {

// How one program's status changes differ from the others'. Every program
// changes a status by the same two writes (a history row, then the person's
// row); each field here names one way in which they do not agree, and each
// program has one constant.
struct StatusRules
{
    // Whom a failed write of the person's row names as the program that failed.
    enum class Speaker
    {
        Receptionist,
        IndividualUser
    };
    // Where a failed history append sends the person for the repair: to the
    // program's own Tools menu, or to the receptionist, whose program has it.
    enum class RepairAdvice
    {
        OwnToolsMenu,
        AskTheReceptionist
    };

    Speaker failuresSpeakAs;
    RepairAdvice historyFailureRepair;
    // A failed check-out write of the person's row also points to the repair
    // file and shows the engine's own text, for whoever has to fix it.
    bool checkOutFailureShowsDetails;
    // "Gone For The Day" in any mix of capital and small letters earns the
    // next working day as return date; otherwise only the exact text does.
    bool goneForTheDayAnyCase;
    // While a mass change runs, a check-out leaves the return time as it is.
    bool massCheckOutKeepsReturnTime;
    // While a mass change runs, a return to In asks nothing about the notes.
    bool massReturnKeepsNotes;
    // A return to In finds the person's row again by the log-on name before
    // writing it, since the user's cursor may have moved; otherwise it writes
    // the current row, storing first what was being typed into it.
    bool returnFindsRowByLogon;

    // The receptionist's board, which changes anybody on the board.
    static const StatusRules& deskboard();
    // The individual user's own status window.
    static const StatusRules& selfboard();
};

} // namespace core
