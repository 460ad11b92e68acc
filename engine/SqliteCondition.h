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

// What one store's SQL writes differently in a condition.
class ConditionDialect
{
public:
    virtual ~ConditionDialect() = default;
    // The function that gives its second argument for a null first.
    virtual QString ifNull() const = 0;
    // A typed field (date, time) as it is compared with a constant's text.
    virtual QString comparable(const FieldDef& field) const = 0;
    // A text field equal to the operand without case.
    virtual QString caseFreeEqual(const FieldDef& field, const QString& operand) const = 0;
    // Whether a typed field's equality also takes the case-blind test (a
    // store whose dates are text), or is the plain comparison.
    virtual bool typedEqualityIsText() const = 0;
};

// The condition in a dialect's words.
PrintedCondition printCondition(const Condition& condition, const QList<FieldDef>& fields,
                                const ConditionDialect& dialect);

// `fields` are the fields the condition was parsed against. Text fields
// compare an empty field as empty text, as a person reading the board
// expects ("not In" includes a row with no status at all). Dates, times and
// date-times are stored as text but never as the empty text, so an empty
// one compares as '' without the column ever being compared with '': a
// comparison with the empty constant becomes a test for null, and one with
// another constant says outright how an empty field answers.
PrintedCondition printForSqlite(const Condition& condition, const QList<FieldDef>& fields);

} // namespace engine
