#pragma once

#include <engine/FieldDef.h>
#include <engine/TableFileReader.h>

#include <QDir>
#include <QVariant>
#include <QVector>

#include <functional>

namespace boardlift {

// A table file of the previous version, read once from start to end. Such a
// file holds one table in an older field list; a folder prepared by renaming
// still names that table after the current file ("InOut1.dat" holds `InOut`),
// so whatever the single table is called, it is the one read. The file is
// opened read-only: the old data is never changed.
class OldTable
{
public:
    // Throws engine::EngineError (Missing, Corrupt ...) naming the file when it
    // is not a readable table file.
    OldTable(const QDir& folder, const QString& fileName);

    const QString& fileName() const { return m_file.fileName(); }
    const QString& tableName() const { return m_file.tableName(); }
    const QList<engine::FieldDef>& fields() const { return m_file.fields(); }
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    int fieldIndex(const QString& name) const; // case-insensitive; -1 when absent

    int rowCount() { return m_file.rowCount(); }
    // Every row in stored order, values as stored (text, number, bytes or null),
    // in the order of fields(); stops after limit rows when limit >= 0.
    void forEachRow(const std::function<void(const QVector<QVariant>& row)>& visit, int limit = -1)
    {
        m_file.forEachRow(visit, limit);
    }

private:
    engine::TableFileReader m_file;
};

} // namespace boardlift
