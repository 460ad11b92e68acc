/*
 * Builds two pieces of WHERE text and appends the values they bind to the caller's params, in the
 * order their question marks appear. Anything bound earlier in the statement must be in params
 * before the call. Both pieces test empty fields with IS NULL, since in SQL an equality with null
 * is never true.
 */
#include "RowConditions.h"

#include "SqlWords.h"

namespace engine {

// A row id names "the same row" only while the row still holds what the
// caller read in its identifying fields: another program may have removed
// the row and added a different one under the same id.
QString sameRowCondition(const QList<FieldDef>& fields, const QVector<int>& identity,
                         const Row& shown, QVariantList& params)
{
    // The text starts with AND, so it has to follow another condition; with no identity columns it
    // stays empty.
    QString condition;
    for (int c : identity) {
        const QVariant v = shown.value(c);
        const QString column = sql::name(fields.at(c).name);
        if (!v.isValid() || v.isNull()) {
            condition += QStringLiteral(" AND %1 IS NULL").arg(column);
        } else {
            condition += QStringLiteral(" AND %1 = ?").arg(column);
            params << v;
        }
    }
    return condition;
}

// Each key adds an alternative: the earlier keys equal, this one past the place. After A = 5 with
// B empty, and "?" as operand, the result is (A > ?) OR (A = ? AND B IS NOT NULL) OR (A = ? AND B
// IS NULL AND id > ?), binding 5, 5, 5 and the id.
QString pastPlaceCondition(const QList<OrderTerm>& terms, const OrderKey& place, bool after,
                           const QString& idColumn, QVariantList& params)
{
    const QString less = after ? QStringLiteral(">") : QStringLiteral("<");
    QStringList alternatives;
    QString same;
    QVariantList sameParams;
    for (int i = 0; i < terms.size(); ++i) {
        const OrderTerm& t = terms.at(i);
        const QVariant v = place.keys.value(i);
        const bool empty = !v.isValid() || v.isNull();
        if (!after) {
            // Nothing sorts before an empty key, so going back from one adds no alternative.
            if (!empty) {
                alternatives << QStringLiteral("(%1(%2 IS NULL OR %3 < %4))")
                                    .arg(same, t.column, t.key, t.operand);
                params << sameParams << v;
            }
        } else if (empty) {
            alternatives << QStringLiteral("(%1%2 IS NOT NULL)").arg(same, t.column);
            params << sameParams;
        } else {
            alternatives << QStringLiteral("(%1%2 > %3)").arg(same, t.key, t.operand);
            params << sameParams << v;
        }
        if (empty) {
            same += t.column + QStringLiteral(" IS NULL AND ");
        } else {
            same += QStringLiteral("%1 = %2 AND ").arg(t.key, t.operand);
            sameParams << v;
        }
    }
    alternatives << QStringLiteral("(%1%2 %3 ?)").arg(same, idColumn, less);
    params << sameParams << place.id;
    return QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

} // namespace engine
