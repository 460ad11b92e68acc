#pragma once

#include "FieldDef.h"
#include "Filter.h"

#include <QVariant>

namespace engine {

// A condition as a WHERE clause of the SQLite files, with a "?" for each
// constant and the constants in their order.
struct PrintedCondition
{
    QString sql; // empty for the empty condition
    QVariantList params;
};

// `fields` are the fields the condition was parsed against. Text fields
// compare an empty field as empty text, as a person reading the board
// expects ("not In" includes a row with no status at all). Dates, times and
// date-times are stored as text but never as the empty text, so an empty
// one compares as '' without the column ever being compared with '': a
// comparison with the empty constant becomes a test for null, and one with
// another constant says outright how an empty field answers.
PrintedCondition printForSqlite(const Condition& condition, const QList<FieldDef>& fields);

} // namespace engine
