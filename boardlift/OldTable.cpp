/*
 * Opens an old table file with the engine's default busy timeout and finds its fields by name,
 * ignoring case.
 */
#include "OldTable.h"

#include <engine/Database.h>

namespace boardlift {

OldTable::OldTable(const QDir& folder, const QString& fileName)
    : m_file(folder, fileName, engine::Database::defaultBusyTimeoutMs())
{
}

int OldTable::fieldIndex(const QString& name) const
{
    const QList<engine::FieldDef>& all = fields();
    for (int i = 0; i < all.size(); ++i)
        if (all.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace boardlift
