#include "HistoryRow.h"

#include "Schema.h"

#include <engine/Table.h>

namespace core {

void HistoryRow::append(engine::Table& eventLog) const
{
    try {
        eventLog.open();
        eventLog.append();
        eventLog.setValue(Field::Logon, name);
        eventLog.setValue(Field::Time_Out, timeOut);
        eventLog.setValue(Field::Situation, status);
        eventLog.setValue(Field::AM_PM, department);
        // No notes are stored as no value, never as empty text.
        if (notes.isValid() && !notes.toString().isEmpty())
            eventLog.setValue(Field::Job_Site, notes);
        eventLog.post();
        eventLog.close();
    } catch (...) {
        try {
            eventLog.close();
        } catch (...) {
        }
        throw;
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
