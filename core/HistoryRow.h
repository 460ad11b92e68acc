#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace engine {
class Table;
}

namespace core {

// The before-post guard of a history cursor: a row without a name is not
// stored. Deskboard and the reminder keep such rows out of the history.
void installNamelessHistoryGuard(engine::Table& eventLog);

// One row of the history as a status change appends it.
struct HistoryRow
{
    QString name;
    QDateTime timeOut;
    QString status;
    QString department;
    QVariant notes; // left unset when invalid

    // What append() did with the row.
    enum class Stored
    {
        Written,
        // The cursor's guard refused a row without a name: nothing is in the
        // history, as that guard wants, and nothing needs saying.
        LeftOutNameless
    };

    // Opens the history cursor, appends and stores the row and closes the
    // cursor again. Throws when any step failed, a row with a name that the
    // cursor refused to store included; the unstored row is dropped with the
    // cursor, so a later open cannot store it after all.
    Stored append(engine::Table& eventLog) const;
};

// Drops the pending edit of a cursor whose post failed. The failed post left
// nothing half-stored in the file; without this a later move of the cursor
// would try to post the row again.
void dropPendingEdit(engine::Table& table) noexcept;

} // namespace core
