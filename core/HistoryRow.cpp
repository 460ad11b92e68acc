#include "HistoryRow.h"

#include "Schema.h"

#include <engine/EngineError.h>
#include <engine/Table.h>

namespace core {

void installNamelessHistoryGuard(engine::Table& eventLog)
{
    eventLog.onBeforePost = [](engine::Table& t) {
        return t.asString(Field::Logon).isEmpty() ? engine::Table::Decision::Cancel
                                                  : engine::Table::Decision::Proceed;
    };
}

HistoryRow::Stored HistoryRow::append(engine::Table& eventLog) const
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
        const bool nameless = eventLog.asString(Field::Logon).isEmpty();
        const bool stored = eventLog.post();
        eventLog.close();
        if (stored)
            return Stored::Written;
        if (nameless)
            return Stored::LeftOutNameless;
        // A refusal of a row that has a name is a history write that failed:
        // the caller must not go on as if the history said so.
        throw engine::EngineError(engine::ErrorKind::Other, eventLog.fileName(),
                                  QStringLiteral("the history row was refused"));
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
