#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace engine {
class Table;
}

namespace core {

// One row of the history as a status change appends it.
struct HistoryRow
{
    QString name;
    QDateTime timeOut;
    QString status;
    QString department;
    QVariant notes; // left unset when invalid

    // Opens the history cursor, appends and stores the row and closes the
    // cursor again. Throws when any step failed; the unstored row is dropped
    // with the cursor, so a later open cannot store it after all.
    void append(engine::Table& eventLog) const;
};

// Drops the pending edit of a cursor whose post failed. The failed post left
// nothing half-stored in the file; without this a later move of the cursor
// would try to post the row again.
void dropPendingEdit(engine::Table& table) noexcept;

} // namespace core
