#include "SingleWriteReturn.h"

#include "Clock.h"
#include "FixedTexts.h"
#include "HistoryRow.h"
#include "Schema.h"

#include <engine/Table.h>
#include <engine/Transaction.h>

namespace core {

SingleWriteReturn::SingleWriteReturn(engine::Table& inOut, engine::Table& eventLog,
                                     UserDialog& dialog)
    : m_inOut(inOut), m_eventLog(eventLog), m_dialog(dialog)
{
}

void SingleWriteReturn::UpdateEventLog()
{
    HistoryRow row{.timeOut = Clock::now(), .status = FixedTexts::In};
    try {
        row.name = m_inOut.value(Field::EmpName).toString();
        row.department = m_inOut.value(Field::AM_PM).toString();
    } catch (const std::exception&) {
    }
    row.append(m_eventLog);
}

void SingleWriteReturn::UpdateTableOutin()
{
    // Empty text counts as no comments: there is nothing to ask about.
    const bool hasComments = !m_inOut.value(Field::Job_Site).toString().isEmpty();
    const bool clearComments =
        hasComments &&
        m_dialog.askYesNo(QStringLiteral("Would you like to have your  \"Comments\"  cleared ?"));
    try {
        engine::Transaction write({&m_eventLog, &m_inOut});
        UpdateEventLog();
        m_inOut.edit();
        m_inOut.setValue(Field::Situation, FixedTexts::In);
        m_inOut.clear(Field::Back_At);
        m_inOut.clear(Field::Return_Date);
        if (clearComments)
            m_inOut.clear(Field::Job_Site);
        m_inOut.setValue(Field::SignOut, Clock::now());
        m_inOut.post();
        write.commit();
    } catch (...) {
        dropPendingEdit(m_inOut);
        throw;
    }
}

} // namespace core
