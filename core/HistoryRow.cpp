#include "HistoryRow.h"

#include "Schema.h"

#include <engine/Table.h>

namespace core {

bool HistoryRow::appendTo(engine::Table& eventLog) const
{
    try {
        eventLog.open();
        eventLog.append();
        eventLog.setValue(Field::Logon, name);
        eventLog.setValue(Field::Time_Out, timeOut);
        eventLog.setValue(Field::Situation, status);
        eventLog.setValue(Field::AM_PM, department);
        if (notes.isValid())
            eventLog.setValue(Field::Job_Site, notes);
        eventLog.post();
        eventLog.close();
        return true;
    } catch (const std::exception&) {
        try {
            eventLog.close();
        } catch (...) {
        }
        return false;
    }
}

void dropPendingEdit(engine::Table& table) noexcept
{
    try {
        if (table.isEditing())
            table.cancel();
    } catch (...) {
    }
}

} // namespace core
