#pragma once

#include "FieldDef.h"
#include "Store.h"

#include <QVariant>

namespace engine {

// The parts of a table store's statements that every store writes alike,
// only the words of a key differing: which row is still the row a caller
// read, and which rows lie past a place in an order.

// " AND col = ? AND other IS NULL …" over the identity columns, with the
// values the caller read bound in order.
QString sameRowCondition(const QList<FieldDef>& fields, const QVector<int>& identity,
                         const Row& shown, QVariantList& params);

// One field of an order as a store compares it: its quoted name (for the
// test of an empty field), the key it sorts by, and the operand a bound
// value becomes beside that key.
struct OrderTerm
{
    QString column;
    QString key;
    QString operand;
};

// The rows before (or after) a place in the order: a smaller first key, or
// an equal first key and a smaller second, … and last equal keys and a
// smaller row id. An empty key sorts first.
QString pastPlaceCondition(const QList<OrderTerm>& terms, const OrderKey& place, bool after,
                           const QString& idColumn, QVariantList& params);

} // namespace engine
