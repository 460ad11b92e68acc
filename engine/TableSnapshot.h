#pragma once

#include "TableFile.h"

#include <QDir>
#include <QStringList>

namespace engine {

// Reads some fields of every row of one table file through a read-only SQLite
// connection that is closed again before the call returns. Nothing is written
// (no journal, no presence file), no lock outlives the call, and the reader is
// never counted as a user of the table: for a viewer that must leave the
// folder exactly as it found it.
class TableSnapshot
{
public:
    // fields and orderBy are field names of the table (never user text); the
    // rows come in the order of the orderBy fields, case ignored, then stored
    // order. Throws EngineError (Missing, Locked, Corrupt …).
    static QVector<Row> read(const QDir& folder, const QString& tableName,
                             const QStringList& fields, const QStringList& orderBy = {},
                             int busyTimeoutMs = 2000);
};

} // namespace engine
