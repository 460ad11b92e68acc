/*
 * Works on the row where the caller has left the board cursor; nothing here moves it. The question
 * is settled before the transaction opens, so neither table is held while the dialog waits, and
 * its answer decides only whether the comments are cleared.
 */
#include "SingleWriteReturn.h"

#include "Clock.h"
#include "FixedTexts.h"
#include "Schema.h"

#include <engine/Table.h>
#include <engine/Transaction.h>

namespace core {

SingleWriteReturn::SingleWriteReturn(engine::Table& inOut, engine::Table& eventLog,
                                     UserDialog& dialog)
    : m_inOut(inOut), m_eventLog(eventLog), m_dialog(dialog)
{
}

HistoryRow::Stored SingleWriteReturn::appendHistoryRow()
{
    const HistoryRow row{.name = m_inOut.value(Field::EmpName).toString(),
                         .timeOut = Clock::now(),
                         .status = FixedTexts::In,
                         .department = m_inOut.value(Field::AM_PM).toString()};
    return row.append(m_eventLog);
}

HistoryRow::Stored SingleWriteReturn::returnToIn()
{
    // Empty text counts as no comments: there is nothing to ask about.
    const bool hasComments = !m_inOut.value(Field::Job_Site).toString().isEmpty();
    const bool clearComments =
        hasComments &&
        m_dialog.askYesNo(QStringLiteral("Would you like to have your  \"Comments\"  cleared ?"));
    try {
        // The history comes before the board, the same order as the plan scheduler's write, so the
        // two cannot block each other.
        engine::Transaction write({&m_eventLog, &m_inOut});
        const HistoryRow::Stored history = appendHistoryRow();
        m_inOut.edit();
        m_inOut.setValue(Field::Situation, FixedTexts::In);
        m_inOut.clear(Field::Back_At);
        m_inOut.clear(Field::Return_Date);
        if (clearComments)
            m_inOut.clear(Field::Job_Site);
        m_inOut.setValue(Field::SignOut, Clock::now());
        m_inOut.post();
        write.commit();
        return history;
    } catch (...) {
        // An exception between edit() and post() would leave the caller's cursor with a half-made
        // edit.
        dropPendingEdit(m_inOut);
        throw;
    }
}

} // namespace core
