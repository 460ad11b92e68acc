#pragma once

#include <engine/Database.h>
#include <engine/Table.h>

#include <QList>
#include <QVariantMap>

namespace testsupport {

// Every row of a table in stored order, each as field name → value, read
// through its own connection so a test sees what is in the file.
inline QList<QVariantMap> tableRows(const QString& table)
{
    engine::Database db;
    engine::Table t(db, table);
    t.open();
    QList<QVariantMap> rows;
    for (t.first(); !t.eof(); t.next()) {
        QVariantMap row;
        for (const auto& f : t.fields())
            row.insert(f.name, t.value(f.name));
        rows << row;
    }
    return rows;
}

} // namespace testsupport
