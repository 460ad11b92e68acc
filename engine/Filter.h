#pragma once

#include "FieldDef.h"

#include <QVariant>

namespace engine {

// A filter text such as  Situation <> 'In' AND (AM_PM = 'O''Brien' OR AM_PM = "x")
// parsed into a WHERE clause with placeholders. Field names must be fields of
// the table; constants are always bound, never pasted, so nothing typed into a
// filter can change what the statement does.
struct CompiledFilter
{
    QString whereSql; // e.g.  (IFNULL("Situation",'') <> ?)
    QVariantList params;
};

// Throws EngineError(Other) naming the table file on a malformed filter.
CompiledFilter compileFilter(const QString& text, const QList<FieldDef>& fields,
                             const QString& fileName);

// Builds the text of a filter constant: quotes it and doubles any quote inside.
QString filterConstant(const QString& value);

} // namespace engine
