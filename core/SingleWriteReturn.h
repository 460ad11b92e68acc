#pragma once

#include "UserDialog.h"

#include <functional>

namespace engine {
class Table;
}

namespace core {

// The reminder's return to In of the person at the current row of the InOut
// cursor: a history row, whose failure is dropped without a word, then one
// write of the person's row. That write's failure is not reported here: it
// is thrown to the caller, whose error handler ends the program.
class SingleWriteReturn
{
public:
    SingleWriteReturn(engine::Table& inOut, engine::Table& eventLog, UserDialog& dialog);

    // Appends the history row of the return.
    void UpdateEventLog();
    // Asks about clearing the comments when there are any, then writes the
    // row as In. stillWanted is asked after the question: false leaves the
    // row as it was (the question was withdrawn while it was open).
    void UpdateTableOutin(const std::function<bool()>& stillWanted);

private:
    engine::Table& m_inOut;
    engine::Table& m_eventLog;
    UserDialog& m_dialog;
};

} // namespace core
