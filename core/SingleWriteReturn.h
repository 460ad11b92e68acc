#pragma once

#include "HistoryRow.h"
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

    // Asks about clearing the comments, then writes the history row and the
    // row as In together. A question withdrawn by the time limit counts as
    // unanswered: the comments stay and the return goes ahead, as the user
    // asked with "Ok". Tells whether the history row is stored: the guard
    // leaves out a row without a name, and the person is still back In.
    HistoryRow::Stored returnToIn();

private:
    // Throws when the person's name cannot be read: a history row never
    // goes out without one because a read failed.
    HistoryRow::Stored appendHistoryRow();

    engine::Table& m_inOut;
    engine::Table& m_eventLog;
    UserDialog& m_dialog;
};

} // namespace core
