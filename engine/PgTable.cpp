/*
 * Turns requests about one server table into PostgreSQL statements and runs them over a shared
 * connection. The constructor reads the columns from the server's catalog and settles the row id
 * column, the quoted names and the two selects by id; afterwards only the identity columns, the
 * cached ORDER BY texts and the user count change. Reading is split in two: a filter and an order
 * give row ids, and the ids give rows. Placeholders are matched by position, so helpers that take
 * params must be called in the order their text appears in the statement.
 */
#include "PgTable.h"

#include "EngineError.h"
#include "Filter.h"
#include "PgConnection.h"
#include "PgStore.h"
#include "PgWords.h"
#include "RowConditions.h"
#include "SqlWords.h"
#include "SqliteCondition.h"

#include <QSet>

namespace engine {

namespace {
const QString& hiddenRowId()
{
    static const QString column = QStringLiteral("rowid");
    return column;
}

bool isText(const FieldDef& f)
{
    return f.type == FieldType::Text || f.type == FieldType::Memo;
}

bool isTyped(const FieldDef& f)
{
    return f.type == FieldType::Date || f.type == FieldType::Time || f.type == FieldType::DateTime;
}

// A date or time is compared as the ISO text the table files hold, so a
// filter means the same on both stores and a constant that is no date is
// simply unequal rather than an error.
class ServerDialect final : public ConditionDialect
{
public:
    QString ifNull() const override { return QStringLiteral("COALESCE"); }
    QString comparable(const FieldDef& field) const override
    {
        // PostgreSQL writes a date or timestamp as text by the session's DateStyle, so this
        // comparison relies on that setting being ISO.
        return isTyped(field) ? QStringLiteral("CAST(%1 AS text)").arg(sql::name(field.name))
                              : sql::name(field.name);
    }
    QString caseFreeEqual(const FieldDef& field, const QString& operand) const override
    {
        return QStringLiteral("lower(%1) = %2")
            .arg(comparable(field), PgWords::foldedOperand(operand));
    }
    bool typedEqualityIsText() const override { return false; }
};

// A field's type as the server reads it back ("character varying(30)").
FieldDef fieldOf(const QString& name, const QString& type, bool identity)
{
    // Tested before the type, because an identity column is also a bigint, integer or smallint and
    // would otherwise come out as a plain Integer.
    if (identity)
        return {name, FieldType::AutoInc, 0};
    if (type.startsWith(QLatin1String("character varying("))) {
        // For "character varying(30)" the bracket is at 17, the rest from 18 is "30)", and
        // dropping the last character leaves a size of 30.
        const int open = type.indexOf(QLatin1Char('('));
        return {name, FieldType::Text, type.mid(open + 1).chopped(1).toInt()};
    }
    if (type == QLatin1String("date"))
        return {name, FieldType::Date, 0};
    // The character after "time" is checked so that "timestamp without time zone" does not match
    // here and reaches the test below.
    if (type.startsWith(QLatin1String("time(")) || type.startsWith(QLatin1String("time ")) ||
        type == QLatin1String("time"))
        return {name, FieldType::Time, 0};
    if (type.startsWith(QLatin1String("timestamp")))
        return {name, FieldType::DateTime, 0};
    if (type == QLatin1String("bigint") || type == QLatin1String("integer") ||
        type == QLatin1String("smallint"))
        return {name, FieldType::Integer, 0};
    // Whatever is not matched above is handled as long text, including "text", "numeric" and a
    // "character varying" with no length.
    return {name, FieldType::Memo, 0};
}
} // namespace

PgTable::PgTable(PgStore& store, std::shared_ptr<PgConnection> connection, const QString& tableName)
    : m_connection(std::move(connection))
{
    m_tableName = store.storedName(tableName);
    // Set before the check below, since the error needs a name even when the server has no table
    // to take it from.
    m_fileName = (m_tableName.isEmpty() ? tableName : m_tableName) + QStringLiteral(".dat");
    if (m_tableName.isEmpty())
        throw EngineError(ErrorKind::Missing, m_fileName,
                          QStringLiteral("the server holds no such table"));
    // Dropped columns keep an entry in pg_attribute and system columns have negative numbers, so
    // both are filtered out. The cast to regclass parses its text as an identifier, which is why
    // the name is passed quoted: unquoted capitals would be folded to lower case.
    const QVector<Row> columns = m_connection->select(
        QStringLiteral("SELECT a.attname, format_type(a.atttypid, a.atttypmod), "
                       "a.attidentity <> '' FROM pg_attribute a "
                       "WHERE a.attrelid = CAST(? AS regclass) AND a.attnum > 0 "
                       "AND NOT a.attisdropped ORDER BY a.attnum"),
        {sql::name(m_tableName)}, m_fileName);
    for (const Row& c : columns) {
        const QString name = c.value(0).toString();
        const bool identity = c.value(2).toLongLong() != 0;
        // The hidden column becomes the row id but not a field, so callers never see it among the
        // fields. An identity column with another name is both an AutoInc field and the row id.
        if (identity && name == hiddenRowId()) {
            m_idColumn = hiddenRowId();
            continue;
        }
        m_fields << fieldOf(name, c.value(1).toString(), identity);
        if (identity)
            m_idColumn = sql::name(name);
    }
    if (m_idColumn.isEmpty())
        throw EngineError(ErrorKind::Corrupt, m_fileName,
                          QStringLiteral("the table has no row numbers"));
    m_quotedTable = sql::name(m_tableName);
    QStringList names;
    for (const FieldDef& f : m_fields)
        names << sql::name(f.name);
    const QString list = names.join(QStringLiteral(", "));
    // The columns are listed in the order of m_fields, so an index into a fetched row is also a
    // field index.
    m_selectRow =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(list, m_quotedTable, m_idColumn);
    m_selectRows = QStringLiteral("SELECT %4, %1 FROM %2 WHERE %3 = ANY(CAST(? AS bigint[]))")
                       .arg(list, m_quotedTable, m_idColumn, m_idColumn);
    findIdentity(store.indexesOf(m_tableName));
}

PgTable::~PgTable()
{
    // One release is enough however many users remain, because the table is held only once, for
    // the first of them. Nothing may be thrown out of a destructor.
    if (m_users > 0) {
        try {
            m_connection->releaseTable(m_tableName);
        } catch (...) {
            // The session's end lets go of it.
        }
    }
}

void PgTable::findIdentity(const QList<IndexDef>& indexes)
{
    // Chooses the fields that help tell one row from another. A table with an AutoInc field needs
    // none and the list stays empty. Otherwise it is the fields of all indexes plus the declared
    // ones, and with no indexed field it is every field. With fields Code, Name, Note and one
    // index on Name, and nothing declared, the result is [1]; without the index it is [0, 1, 2].
    m_identity.clear();
    for (const FieldDef& f : m_fields)
        if (f.type == FieldType::AutoInc)
            return;
    QSet<int> keys;
    for (const IndexDef& index : indexes)
        for (const QString& f : index.fields)
            if (const int c = fieldIndex(f); c >= 0)
                keys.insert(c);
    if (!keys.isEmpty())
        for (const QString& name : TableStore::declaredIdentityFields(m_tableName))
            if (const int c = fieldIndex(name); c >= 0)
                keys.insert(c);
    for (int c = 0; c < m_fields.size(); ++c)
        if (keys.isEmpty() || keys.contains(c))
            m_identity << c;
}

QString PgTable::column(int c) const
{
    return sql::name(m_fields.at(c).name);
}

const FieldDef& PgTable::orderField(const QString& name) const
{
    return field(name);
}

QString PgTable::orderKeyOf(const FieldDef& field, bool caseFree)
{
    // Only text is folded: the server has no lower() for numbers or dates and would reject the
    // statement.
    return caseFree && isText(field) ? PgWords::instance().caseFreeKey(field.name)
                                     : sql::name(field.name);
}

// Empty keys come first, as they do in the table files: the server's own
// default puts them last.
const QString& PgTable::orderBy(const RowOrder& order)
{
    // The key holds all that the text depends on besides the fixed columns: fields A and B,
    // case-blind and descending, give "A", a newline, then "Bcd". The returned reference points
    // into the hash, so use it before another order is added.
    const QString key = order.fields.join(QLatin1Char('\n')) + (order.caseFree ? u'c' : u'x') +
                        (order.descending ? u'd' : u'a');
    auto it = m_orders.find(key);
    if (it != m_orders.end())
        return it.value();
    // Descending also moves the empty keys to the end, which makes it the exact reverse of
    // ascending; idsAfter() and rankOf() depend on that.
    const QString direction =
        order.descending ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" NULLS FIRST");
    QStringList keys;
    for (const QString& f : order.fields)
        keys << orderKeyOf(orderField(f), order.caseFree) + direction;
    // The row id breaks ties between equal keys. Without it the server could return them in a
    // different order each time, and pages could repeat or miss rows.
    keys << m_idColumn + (order.descending ? QStringLiteral(" DESC") : QString());
    return m_orders.insert(key, QStringLiteral(" ORDER BY ") + keys.join(QStringLiteral(", ")))
        .value();
}

QString PgTable::whereOf(const Condition* where, QVariantList& params) const
{
    // An empty result means no filter, and callers must then leave out WHERE or AND. Otherwise the
    // filter's values are appended to params, behind those already there.
    if (!where || where->isEmpty())
        return {};
    static const ServerDialect dialect;
    PrintedCondition printed = printCondition(*where, m_fields, dialect);
    params << printed.params;
    return printed.sql;
}

// Each field of an order as the server compares it: a case-blind text key
// folded on both sides.
QList<OrderTerm> PgTable::orderTerms(const RowOrder& order) const
{
    QList<OrderTerm> terms;
    for (const QString& name : order.fields) {
        const FieldDef& f = orderField(name);
        terms.append({sql::name(f.name), orderKeyOf(f, order.caseFree),
                      order.caseFree && isText(f) ? PgWords::foldedOperand(QStringLiteral("?"))
                                                  : QStringLiteral("?")});
    }
    return terms;
}

QString PgTable::before(const RowOrder& order, const OrderKey& key, bool after,
                        QVariantList& params) const
{
    // Here "after" is meant in ascending order whatever order.descending says, so callers with a
    // descending order must turn it round themselves.
    return pastPlaceCondition(orderTerms(order), key, after, m_idColumn, params);
}

bool PgTable::hasEveryKey(const RowOrder& order, const OrderKey& key) const
{
    for (int i = 0; i < order.fields.size(); ++i) {
        // value() gives an invalid variant when the key holds fewer values than the order has
        // fields, so a short key counts as unfilled and rowsAfter() can index it freely.
        const QVariant v = key.keys.value(i);
        if (!v.isValid() || v.isNull())
            return false;
    }
    return true;
}

// The rows after a place whose keys are all filled, in ascending order, as
// one comparison of rows: the server walks the order's index from that place
// on, where the spelled-out form of before() makes it filter every row from
// the first. A row with an empty key sorts first and compares as unknown, so
// it is left out as it should be.
QString PgTable::rowsAfter(const RowOrder& order, const OrderKey& key, QVariantList& params) const
{
    // For an order by Name and No the text is ((Name, No, id) > (?, ?, ?)). From the place "b", 5,
    // id 9, the row "b", 5, id 10 follows and id 9 itself does not, so the place is not returned
    // again.
    QStringList mine;
    QStringList theirs;
    const QList<OrderTerm> terms = orderTerms(order);
    for (int i = 0; i < terms.size(); ++i) {
        mine << terms.at(i).key;
        theirs << terms.at(i).operand;
        params << key.keys.at(i);
    }
    mine << m_idColumn;
    theirs << QStringLiteral("?");
    params << key.id;
    return QStringLiteral("((%1) > (%2))")
        .arg(mine.join(QStringLiteral(", ")), theirs.join(QStringLiteral(", ")));
}

std::vector<qint64> PgTable::ids(const QString& sql, const QVariantList& params)
{
    const QVector<Row> rows = m_connection->read(sql, params, m_fileName);
    std::vector<qint64> out;
    out.reserve(rows.size());
    for (const Row& r : rows)
        out.push_back(r.value(0).toLongLong());
    return out;
}

qint64 PgTable::count(const Condition* where)
{
    QVariantList params;
    const QString condition = whereOf(where, params);
    const QVector<Row> rows = m_connection->read(
        QStringLiteral("SELECT count(*) FROM ") + m_quotedTable +
            (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition),
        params, m_fileName);
    return rows.isEmpty() ? 0 : rows.first().value(0).toLongLong();
}

std::vector<qint64> PgTable::idsByOffset(const RowOrder& order, const Condition* where,
                                         qint64 offset, int limit)
{
    QVariantList params;
    const QString condition = whereOf(where, params);
    // The limit and offset are bound after the filter's values because their marks end the
    // statement. Limit 20 with offset 40 gives the 41st to the 60th row.
    params << limit << offset;
    return ids(QStringLiteral("SELECT %1 FROM %2").arg(m_idColumn, m_quotedTable) +
                   (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition) +
                   orderBy(order) + QStringLiteral(" LIMIT ? OFFSET ?"),
               params);
}

std::vector<qint64> PgTable::idsAfter(const RowOrder& order, const Condition* where,
                                      const OrderKey& after, int limit)
{
    // The single row comparison serves only an ascending order with all keys filled. An empty key
    // would make it unknown for the rows that share it, so that case and the descending one use
    // before().
    QVariantList params;
    const QString condition = whereOf(where, params);
    // Descending, "after" is "before" in the ascending order.
    const QString past = !order.descending && hasEveryKey(order, after)
                             ? rowsAfter(order, after, params)
                             : before(order, after, !order.descending, params);
    params << limit;
    return ids(QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(m_idColumn, m_quotedTable) +
                   (condition.isEmpty() ? QString() : QStringLiteral("(%1) AND ").arg(condition)) +
                   past + orderBy(order) + QStringLiteral(" LIMIT ?"),
               params);
}

qint64 PgTable::rankOf(const RowOrder& order, const Condition* where, const OrderKey& at)
{
    QVariantList params;
    const QString condition = whereOf(where, params);
    // Counts the rows that precede the place, so the rank starts at 0. In a descending order those
    // are the rows with greater keys, hence order.descending is passed as "after".
    const QString earlier = before(order, at, order.descending, params);
    const QVector<Row> rows = m_connection->read(
        QStringLiteral("SELECT count(*) FROM ") + m_quotedTable + QStringLiteral(" WHERE ") +
            (condition.isEmpty() ? QString() : QStringLiteral("(%1) AND ").arg(condition)) +
            earlier,
        params, m_fileName);
    return rows.isEmpty() ? 0 : rows.first().value(0).toLongLong();
}

std::optional<qint64> PgTable::locate(const RowOrder& order, const Condition* where, int c,
                                      const QVariant& stored)
{
    QVariantList params;
    QString condition;
    // In SQL "= NULL" is never true, so an empty value needs its own test and binds no parameter.
    if (!stored.isValid() || stored.isNull()) {
        condition = column(c) + QStringLiteral(" IS NULL");
    } else {
        condition = column(c) + QStringLiteral(" = ?");
        params << stored;
    }
    const QString filter = whereOf(where, params);
    if (!filter.isEmpty())
        condition += QStringLiteral(" AND ") + filter;
    const std::vector<qint64> found =
        ids(QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(m_idColumn, m_quotedTable) + condition +
                orderBy(order) + QStringLiteral(" LIMIT 1"),
            params);
    if (found.empty())
        return std::nullopt;
    return found.front();
}

std::optional<Row> PgTable::row(qint64 id)
{
    const QVector<Row> rows = m_connection->read(m_selectRow, {id}, m_fileName);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

// One statement for any number of ids: the ids go as one array value.
QHash<qint64, Row> PgTable::rows(const std::vector<qint64>& wanted)
{
    QHash<qint64, Row> found;
    // Negative ids are dropped, so 4, -1 and 9 are sent as "{4,9}". Ids with no row are simply
    // absent from the result, and the hash is needed because the server promises no order.
    QStringList list;
    for (qint64 id : wanted)
        if (id >= 0)
            list << QString::number(id);
    if (list.isEmpty())
        return found;
    const QString array = QLatin1Char('{') + list.join(QLatin1Char(',')) + QLatin1Char('}');
    for (const Row& row : m_connection->read(m_selectRows, {array}, m_fileName))
        found.insert(row.at(0).toLongLong(), row.mid(1));
    return found;
}

qint64 PgTable::insert(const QVector<int>& columns, const Row& values)
{
    QStringList names;
    QStringList marks;
    QVariantList params;
    bool numbered = false; // an autoincrement value given outright
    for (int i = 0; i < columns.size(); ++i) {
        const int c = columns.at(i);
        const QVariant& v = values.value(i);
        if (m_fields.at(c).type == FieldType::AutoInc) {
            // An empty number is the next one, as in the table files.
            if (!v.isValid() || v.isNull())
                continue;
            numbered = true;
        }
        names << column(c);
        marks << QStringLiteral("?");
        params << v;
    }
    // When each column was skipped, DEFAULT VALUES is needed, as PostgreSQL does not accept an
    // empty column list. OVERRIDING SYSTEM VALUE lets a given number into a column declared
    // GENERATED ALWAYS.
    QString statement;
    if (names.isEmpty())
        statement = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_quotedTable);
    else
        statement = QStringLiteral("INSERT INTO %1 (%2)%3 VALUES (%4)")
                        .arg(m_quotedTable, names.join(QStringLiteral(", ")),
                             numbered ? QStringLiteral(" OVERRIDING SYSTEM VALUE") : QString(),
                             marks.join(QStringLiteral(", ")));
    // Sent with select() and not read(), because read() may run a statement again after a lost
    // connection and the row could be inserted twice.
    const QVector<Row> id = m_connection->select(
        statement + QStringLiteral(" RETURNING ") + m_idColumn, params, m_fileName);
    // The sequence is moved to the greatest of the highest id, its own last value and 1. If both
    // stood at 12, inserting 7 leaves it at 12, while inserting 40 moves it to 40 and the next row
    // gets 41. An unused sequence has no last value, hence COALESCE. pg_get_serial_sequence parses
    // the table name but takes the column name literally, so only the column loses its quotes.
    if (numbered) {
        // A number given outright is never handed out again later.
        m_connection->select(
            QStringLiteral("SELECT setval(q.s, GREATEST((SELECT max(%1) FROM %2), "
                           "COALESCE(pg_sequence_last_value(q.s), 0), 1)) FROM "
                           "(SELECT CAST(pg_get_serial_sequence(?, ?) AS regclass) AS s) AS q")
                .arg(m_idColumn, m_quotedTable),
            {m_quotedTable, m_idColumn.mid(1).chopped(1)}, m_fileName);
    }
    return id.isEmpty() ? -1 : id.first().value(0).toLongLong();
}

QString PgTable::sameRow(const Row& shown, QVariantList& params) const
{
    return sameRowCondition(m_fields, m_identity, shown, params);
}

int PgTable::update(qint64 id, const Row& shown, const QVector<int>& columns, const Row& values)
{
    QStringList sets;
    for (int c : columns)
        sets << column(c) + QStringLiteral(" = ?");
    // Values are bound in the order of the text: the new values, the id, then those of the guard,
    // which follows the id's mark directly. There must be one value per column and at least one
    // column, since SET cannot be empty. A result of 0 means no row had this id and passed the
    // guard.
    QVariantList params(values.begin(), values.end());
    params << id;
    const QString guard = sameRow(shown, params);
    return m_connection->execute(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?%4")
            .arg(m_quotedTable, sets.join(QStringLiteral(", ")), m_idColumn, guard),
        params, m_fileName);
}

int PgTable::remove(qint64 id, const Row& shown)
{
    QVariantList params{id};
    const QString guard = sameRow(shown, params);
    return m_connection->execute(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?%3").arg(m_quotedTable, m_idColumn, guard),
        params, m_fileName);
}

void PgTable::removeAll()
{
    // The table is held while it is emptied, and a failed delete must give up its use too, or the
    // count would never return to 0.
    addUser();
    try {
        m_connection->execute(QStringLiteral("DELETE FROM ") + m_quotedTable, {}, m_fileName);
    } catch (...) {
        removeUser();
        throw;
    }
    removeUser();
}

void PgTable::addUser()
{
    // The hold comes before the count, so if it throws, the table is not counted as in use.
    if (m_users == 0)
        m_connection->holdTable(m_tableName);
    ++m_users;
}

void PgTable::removeUser()
{
    if (m_users <= 0)
        return;
    if (--m_users == 0)
        m_connection->releaseTable(m_tableName);
}

QString PgTable::orderedSelect(const RowOrder& order, const Condition* where,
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

// A Query's statement: read again after a lost connection only when it is
// a plain SELECT, which changes nothing.
QVector<Row> PgTable::select(const QString& sql, const QVariantList& params)
{
    // Only the first word and the blank after it are looked at: "select a" is read with read(),
    // while SELECT followed by a line break takes the path below, which still works.
    const QString start = sql.trimmed().left(7).toUpper();
    if (start.startsWith(QLatin1String("SELECT ")) || start.startsWith(QLatin1String("WITH ")))
        return m_connection->read(sql, params, m_fileName);
    return m_connection->select(sql, params, m_fileName);
}

int PgTable::execute(const QString& sql, const QVariantList& params)
{
    return m_connection->execute(sql, params, m_fileName);
}

QStringList PgTable::columnNames(const QString& sql)
{
    return m_connection->columnNames(sql, m_fileName);
}

} // namespace engine
