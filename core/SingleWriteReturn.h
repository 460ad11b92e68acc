#pragma once

#include "UserDialog.h"

namespace engine {
class Table;
}

namespace core {

// The reminder's return to In of the person at the current row of the InOut
// cursor: the comments question when there are comments, then in one write
// over both table files a history row and one write of the person's row. A
// failure of either stores neither and is thrown to the caller, whose error
// handler reports it and ends the program.
class SingleWriteReturn
{
public:
    SingleWriteReturn(engine::Table& inOut, engine::Table& eventLog, UserDialog& dialog);

    // Asks about clearing the comments, then writes the history row
    // (UpdateEventLog) and the row as In together. A question withdrawn by
    // the time limit counts as unanswered: the comments stay and the return
    // goes ahead, as the user asked with "Ok".
    void UpdateTableOutin();

private:
    void UpdateEventLog();

    engine::Table& m_inOut;
    engine::Table& m_eventLog;
    UserDialog& m_dialog;
};

} // namespace core
