/*
 * Answers what cursors ask about one table by building SQL text with "?" marks and running it
 * through the table's TableFile. Reads are put together from shared pieces: whereOf prints the
 * filter, before picks the rows on one side of a given place, and orderBy gives the sort. The
 * marks are filled by position, so values must go into params in the order their marks appear in
 * the finished text. Changes to a single row add the guard from sameRow behind the row id, and the
 * changed-row count tells the caller whether a row still matched.
 */
#include "SqliteTable.h"

#include "EngineError.h"
#include "Filter.h"
#include "RowConditions.h"
#include "SqlWords.h"
#include "SqliteCondition.h"

namespace engine {

namespace {
const QString& rowIdColumn()
{
    static const QString column = QStringLiteral("rowid");
    return column;
}

// NOCASE folds only the 26 ASCII letters: "a" equals "A", but "ä" and "Ä" stay apart. orderBy and
// before both take the suffix from here; if they differed, idsAfter could skip or repeat rows.
QString collationOf(const RowOrder& order)
{
    return order.caseFree ? QStringLiteral(" COLLATE NOCASE") : QString();
}
} // namespace

SqliteTable::SqliteTable(const QDir& folder, const QString& tableName, int busyTimeoutMs)
    : m_file(std::make_unique<TableFile>(folder, tableName, busyTimeoutMs)),
      m_quotedTable(sql::name(m_file->tableName()))
{
    // The list follows the order of fields(), so value i of a row read with it belongs to field i.
    QStringList columns;
    for (const FieldDef& f : m_file->fields())
        columns << sql::name(f.name);
    const QString list = columns.join(QStringLiteral(", "));
    // Filling both places in one arg() call keeps a "%2" inside a column name from being taken for
    // a place.
    m_selectRow = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(list, m_quotedTable);
    QStringList marks;
    for (int i = 0; i < RowsReadTogether; ++i)
        marks << QStringLiteral("?");
    m_selectRows = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid IN (%3)")
                       .arg(list, m_quotedTable, marks.join(QStringLiteral(", ")));
}

QString SqliteTable::column(int c) const
{
    return sql::name(m_file->fields().at(c).name);
}

// Built once for each order a cursor uses: the text is also the key of the
// prepared statement, and building it for every block read would cost more
// than reading the block.
const QString& SqliteTable::orderBy(const RowOrder& order)
{
    // The line break keeps the fields "AB", "C" apart from "A", "BC". A case-free ascending order
    // by Name gets the key "Nameca".
    const QString key = order.fields.join(QLatin1Char('\n')) + (order.caseFree ? u'c' : u'x') +
                        (order.descending ? u'd' : u'a');
    auto it = m_orders.find(key);
    if (it != m_orders.end())
        return it.value();
    const QString direction = order.descending ? QStringLiteral(" DESC") : QString();
    QStringList keys;
    for (const QString& f : order.fields)
        keys << sql::name(f) + collationOf(order) + direction;
    // The row id settles ties and turns with the direction, so a descending order is the exact
    // reverse of the ascending one.
    keys << rowIdColumn() + direction;
    return m_orders.insert(key, QStringLiteral(" ORDER BY ") + keys.join(QStringLiteral(", ")))
        .value();
}

QString SqliteTable::whereOf(const Condition* where, QVariantList& params) const
{
    // An empty text means no filter and leaves params as they were; callers test for it to drop
    // the WHERE or the AND.
    if (!where || where->isEmpty())
        return {};
    PrintedCondition printed = printForSqlite(*where, m_file->fields());
    params << printed.params;
    return printed.sql;
}

// Builds the test for rows past the key (after is true) or ahead of it (after is false), measured
// in ascending order whatever order.descending says; the callers turn the flag themselves.
QString SqliteTable::before(const RowOrder& order, const OrderKey& key, bool after,
                            QVariantList& params) const
{
    QList<OrderTerm> terms;
    for (const QString& field : order.fields) {
        const QString name = sql::name(field);
        terms.append({name, name + collationOf(order), QStringLiteral("?")});
    }
    return pastPlaceCondition(terms, key, after, rowIdColumn(), params);
}

qint64 SqliteTable::count(const Condition* where)
{
    QVariantList params;
    const QString condition = whereOf(where, params);
    const QVector<Row> rows = m_file->select(
        QStringLiteral("SELECT count(*) FROM ") + m_quotedTable +
            (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition),
        params);
    return rows.isEmpty() ? 0 : rows.first().value(0).toLongLong();
}

std::vector<qint64> SqliteTable::idsByOffset(const RowOrder& order, const Condition* where,
                                             qint64 offset, int limit)
{
    QVariantList params;
    const QString condition = whereOf(where, params);
    // Both follow the filter's values, limit first, to match LIMIT ? OFFSET ? at the end of the
    // text.
    params << limit << offset;
    return m_file->selectIds(
        QStringLiteral("SELECT rowid FROM ") + m_quotedTable +
            (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition) +
            orderBy(order) + QStringLiteral(" LIMIT ? OFFSET ?"),
        params);
}

std::vector<qint64> SqliteTable::idsAfter(const RowOrder& order, const Condition* where,
                                          const OrderKey& after, int limit)
{
    QVariantList params;
    const QString condition = whereOf(where, params);
    // Descending, "after" is "before" in the ascending order.
    const QString past = before(order, after, !order.descending, params);
    params << limit;
    return m_file->selectIds(
        QStringLiteral("SELECT rowid FROM ") + m_quotedTable + QStringLiteral(" WHERE ") +
            (condition.isEmpty() ? QString() : QStringLiteral("(%1) AND ").arg(condition)) + past +
            orderBy(order) + QStringLiteral(" LIMIT ?"),
        params);
}

qint64 SqliteTable::rankOf(const RowOrder& order, const Condition* where, const OrderKey& at)
{
    QVariantList params;
    const QString condition = whereOf(where, params);
    // In a descending order the greater rows come first, so the flag is turned. With ids 1 to 5,
    // no key fields and a descending order, row 4 has just row 5 ahead of it and gets rank 1. The
    // first row has rank 0, so a rank can serve as an offset for idsByOffset.
    const QString earlier = before(order, at, order.descending, params);
    const QVector<Row> rows = m_file->select(
        QStringLiteral("SELECT count(*) FROM ") + m_quotedTable + QStringLiteral(" WHERE ") +
            (condition.isEmpty() ? QString() : QStringLiteral("(%1) AND ").arg(condition)) +
            earlier,
        params);
    return rows.isEmpty() ? 0 : rows.first().value(0).toLongLong();
}

std::optional<qint64> SqliteTable::locate(const RowOrder& order, const Condition* where, int c,
                                          const QVariant& stored)
{
    QVariantList params;
    QString condition;
    // In SQL "= ?" is never true for a null, so an empty value needs IS NULL and binds nothing.
    if (!stored.isValid() || stored.isNull()) {
        condition = column(c) + QStringLiteral(" IS NULL");
    } else {
        condition = column(c) + QStringLiteral(" = ?");
        params << stored;
    }
    const QString filter = whereOf(where, params);
    if (!filter.isEmpty())
        condition += QStringLiteral(" AND ") + filter;
    const std::vector<qint64> ids = m_file->selectIds(
        QStringLiteral("SELECT rowid FROM ") + m_quotedTable + QStringLiteral(" WHERE ") +
            condition + orderBy(order) + QStringLiteral(" LIMIT 1"),
        params);
    if (ids.empty())
        return std::nullopt;
    return ids.front();
}

std::optional<Row> SqliteTable::row(qint64 id)
{
    const QVector<Row> rows = m_file->select(m_selectRow, {id});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

QHash<qint64, Row> SqliteTable::rows(const std::vector<qint64>& ids)
{
    QHash<qint64, Row> found;
    const int fields = static_cast<int>(m_file->fields().size());
    // Each run binds exactly 64 ids so the statement text stays the same: 70 ids take two runs,
    // the second with 6 ids and 58 fillers. With no ids nothing is run.
    for (std::size_t start = 0; start < ids.size(); start += RowsReadTogether) {
        QVariantList params;
        for (std::size_t i = start; i < start + RowsReadTogether; ++i)
            params << (i < ids.size() ? ids[i] : qint64(-1)); // -1 matches no row
        // The row id comes first in the result and becomes the key; mid(1) drops it, which leaves
        // the same layout that row() returns. An id without a row is simply absent from the hash.
        for (const Row& row : m_file->select(m_selectRows, params))
            if (row.size() == fields + 1)
                found.insert(row.at(0).toLongLong(), row.mid(1));
    }
    return found;
}

qint64 SqliteTable::insert(const QVector<int>& columns, const Row& values)
{
    QString statement;
    // SQLite accepts no empty column list, so a row with nothing set needs this form.
    if (columns.isEmpty()) {
        statement = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_quotedTable);
    } else {
        QStringList names;
        QStringList marks;
        for (int c : columns) {
            names << column(c);
            marks << QStringLiteral("?");
        }
        statement = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(m_quotedTable, names.join(QStringLiteral(", ")),
                             marks.join(QStringLiteral(", ")));
    }
    m_file->execute(statement, QVariantList(values.begin(), values.end()));
    // The id is that of the connection's latest insert, so it must be read before another insert
    // runs there.
    return m_file->lastInsertRowId();
}

// The callers put this text directly behind "rowid = ?", so it must be empty or bring its own
// leading AND. Its values go in after the id.
QString SqliteTable::sameRow(const Row& shown, QVariantList& params) const
{
    return sameRowCondition(m_file->fields(), m_file->identityColumns(), shown, params);
}

int SqliteTable::update(qint64 id, const Row& shown, const QVector<int>& columns, const Row& values)
{
    QStringList sets;
    for (int c : columns)
        sets << column(c) + QStringLiteral(" = ?");
    // Setting two columns binds two new values, then the id, then the guard's values, as the marks
    // stand in the UPDATE. At least one column is needed, since SET cannot be empty.
    QVariantList params(values.begin(), values.end());
    params << id;
    const QString guard = sameRow(shown, params);
    return m_file->execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                               .arg(m_quotedTable, sets.join(QStringLiteral(", ")), guard),
                           params);
}

int SqliteTable::remove(qint64 id, const Row& shown)
{
    QVariantList params{id};
    const QString guard = sameRow(shown, params);
    return m_file->execute(
        QStringLiteral("DELETE FROM %1 WHERE rowid = ?%2").arg(m_quotedTable, guard), params);
}

void SqliteTable::removeAll()
{
    // Counts this process as a user of the table while the rows go. The call stands before the
    // try, so a failure in it is not answered with a removeUser; a failed DELETE is, and then
    // reaches the caller.
    m_file->addUser();
    try {
        m_file->execute(QStringLiteral("DELETE FROM ") + m_quotedTable);
    } catch (...) {
        m_file->removeUser();
        throw;
    }
    m_file->removeUser();
}

// Builds the text without running it; the caller must pass the filled params along when it does.
QString SqliteTable::orderedSelect(const RowOrder& order, const Condition* where,
                                   const QStringList& columns, QVariantList& params)
{
    QStringList names;
    for (const QString& c : columns)
        names << sql::name(c);
    const QString condition = whereOf(where, params);
    return QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
           m_quotedTable +
           (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition) +
           orderBy(order);
}

QVector<Row> SqliteTable::select(const QString& sql, const QVariantList& params)
{
    return m_file->select(sql, params);
}

// The statement goes through as given: no identity guard is added, unlike in update and remove.
int SqliteTable::execute(const QString& sql, const QVariantList& params)
{
    return m_file->execute(sql, params);
}

QStringList SqliteTable::columnNames(const QString& sql)
{
    return m_file->columnNames(sql);
}

} // namespace engine
