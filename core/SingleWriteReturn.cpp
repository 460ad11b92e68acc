#include "SingleWriteReturn.h"

#include "Clock.h"
#include "FixedTexts.h"
#include "HistoryRow.h"
#include "Schema.h"

#include <engine/Table.h>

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
    row.appendTo(m_eventLog);
}

void SingleWriteReturn::UpdateTableOutin(const std::function<bool()>& stillWanted)
{
    const bool hasComments = !m_inOut.isNull(Field::Job_Site);
    const bool clearComments =
        hasComments &&
        m_dialog.askYesNo(QStringLiteral("Would you like to have your  \"Comments\"  cleared ?"));
    if (stillWanted && !stillWanted())
        return;
    try {
        m_inOut.edit();
        m_inOut.setValue(Field::Situation, FixedTexts::In);
        m_inOut.clear(Field::Back_At);
        m_inOut.clear(Field::Return_Date);
        if (clearComments)
            m_inOut.clear(Field::Job_Site);
        m_inOut.setValue(Field::SignOut, Clock::now());
        m_inOut.post();
    } catch (...) {
        dropPendingEdit(m_inOut);
        throw;
    }
}

} // namespace core
