#include "Table.h"

#include "Database.h"
#include "EngineError.h"
#include "Filter.h"
#include "IndexFile.h"
#include "Values.h"

#include <algorithm>

namespace engine {

Table::Table(Database& db, const QString& tableName, const QString& indexFileName, QObject* parent)
    : QObject(parent), m_db(db), m_tableName(tableName), m_indexName(indexFileName),
      m_ids([this](qint64 offset, int limit, bool fromEnd) {
          return readIds(offset, limit, fromEnd);
      })
{
}

Table::~Table()
{
    close();
}

TableFile& Table::file() const
{
    requireActive();
    return *m_file;
}

void Table::requireActive() const
{
    if (!m_file)
        throw EngineError(ErrorKind::Other, fileName(), QStringLiteral("the table is not open"));
}

void Table::requireEditing(const char* operation) const
{
    requireActive();
    if (!isEditing())
        throw EngineError(
            ErrorKind::Other, fileName(),
            QStringLiteral("%1: the row is not being edited").arg(QLatin1String(operation)));
}

void Table::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged();
}

void Table::open()
{
    if (isActive())
        return;
    auto file = m_db.tableFile(m_tableName);
    file->addUser();
    m_file = file;
    try {
        const QString indexName = m_indexName;
        m_indexName.clear();
        setIndexName(indexName);
        if (m_filtered && !m_filterText.isEmpty())
            compileFilter(m_filterText, m_file->fields(), fileName());
    } catch (...) {
        m_file->removeUser();
        m_file.reset();
        throw;
    }
    m_db.registerCursor(this);
    m_selectRowSql.clear();
    QStringList columns;
    for (const FieldDef& f : m_file->fields())
        columns << TableFile::quoted(f.name);
    m_selectRowSql =
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
            .arg(columns.join(QStringLiteral(", ")), TableFile::quoted(m_file->tableName()));
    QStringList marks;
    for (int i = 0; i < RowsReadTogether; ++i)
        marks << QStringLiteral("?");
    m_selectRowsSql =
        QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid IN (%3)")
            .arg(columns.join(QStringLiteral(", ")), TableFile::quoted(m_file->tableName()),
                 marks.join(QStringLiteral(", ")));
    setState(State::Browse);
    m_currentId = -1;
    m_position = -1;
    invalidateIds();
    first();
}

void Table::close()
{
    if (!m_file)
        return;
    if (isEditing())
        cancel();
    m_db.unregisterCursor(this);
    m_file->removeUser();
    m_file.reset();
    m_ids.clear();
    m_rowCache.clear();
    m_current.clear();
    m_currentLoaded = false;
    m_currentId = -1;
    m_position = -1;
    m_eof = m_bof = true;
    setState(State::Inactive);
    emit rowsReset();
}

const QList<FieldDef>& Table::fields() const
{
    return file().fields();
}

bool Table::hasField(const QString& name) const
{
    return m_file && m_file->fieldIndex(name) >= 0;
}

const FieldDef& Table::fieldDef(const QString& name) const
{
    return file().field(name);
}

int Table::columnOf(const QString& field) const
{
    const int i = file().fieldIndex(field);
    if (i < 0)
        throw EngineError(ErrorKind::Other, fileName(), QStringLiteral("no field %1").arg(field));
    return i;
}

void Table::setIndexName(const QString& indexFileName)
{
    if (!m_file) {
        m_indexName = indexFileName;
        return;
    }
    checkBrowseMode();
    QStringList fields;
    bool caseInsensitive = false;
    if (!indexFileName.isEmpty()) {
        const IndexDef index = IndexFile::read(m_file->folder(), indexFileName);
        if (index.table.compare(m_tableName, Qt::CaseInsensitive) != 0)
            throw EngineError(ErrorKind::Corrupt, indexFileName,
                              QStringLiteral("the index belongs to table %1").arg(index.table));
        for (const QString& f : index.fields) {
            const int i = m_file->fieldIndex(f);
            if (i < 0)
                throw EngineError(ErrorKind::Corrupt, indexFileName,
                                  QStringLiteral("the index names an unknown field %1").arg(f));
            fields << m_file->fields().at(i).name;
        }
        caseInsensitive = index.caseInsensitive;
    }
    m_indexName = indexFileName;
    m_indexFields = fields;
    m_orderSql[0].clear();
    m_orderSql[1].clear();
    m_indexCaseInsensitive = caseInsensitive;
    invalidateIds();
    emit rowsReset();
}

void Table::setFilter(const QString& text)
{
    if (m_file && m_filtered)
        compileFilter(text, m_file->fields(), fileName()); // reject a bad filter before taking it
    m_filterText = text;
    if (m_file && m_filtered) {
        checkBrowseMode();
        invalidateIds();
        emit rowsReset();
        first();
    }
}

void Table::setFiltered(bool on)
{
    if (m_filtered == on)
        return;
    if (m_file && on)
        compileFilter(m_filterText, m_file->fields(), fileName());
    if (m_file)
        checkBrowseMode();
    m_filtered = on;
    if (m_file) {
        invalidateIds();
        emit rowsReset();
        first();
    }
}

QString Table::orderSql(bool descending) const
{
    QString& sql = m_orderSql[descending ? 1 : 0];
    if (!sql.isEmpty())
        return sql;
    const QString direction = descending ? QStringLiteral(" DESC") : QString();
    QStringList keys;
    for (const QString& f : m_indexFields)
        keys << TableFile::quoted(f) +
                    (m_indexCaseInsensitive ? QStringLiteral(" COLLATE NOCASE") : QString()) +
                    direction;
    keys << QStringLiteral("rowid") + direction;
    sql = QStringLiteral(" ORDER BY ") + keys.join(QStringLiteral(", "));
    return sql;
}

QString Table::whereSql(QVariantList& params) const
{
    if (!m_filtered || m_filterText.trimmed().isEmpty())
        return {};
    const CompiledFilter f = compileFilter(m_filterText, m_file->fields(), fileName());
    params << f.params;
    return f.whereSql;
}

void Table::invalidateIds()
{
    m_ids.clear();
    m_rowCache.clear();
    m_position = UnknownPosition;
}

std::vector<qint64> Table::readIds(qint64 offset, int limit, bool fromEnd) const
{
    requireActive();
    QVariantList params;
    const QString where = whereSql(params);
    const QString sql = QStringLiteral("SELECT rowid FROM ") +
                        TableFile::quoted(m_file->tableName()) +
                        (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) +
                        orderSql(fromEnd) + QStringLiteral(" LIMIT ? OFFSET ?");
    params << limit << offset;
    return m_file->selectIds(sql, params);
}

qint64 Table::countRows() const
{
    requireActive();
    QVariantList params;
    const QString where = whereSql(params);
    const QString sql = QStringLiteral("SELECT count(*) FROM ") +
                        TableFile::quoted(m_file->tableName()) +
                        (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
    const QVector<Row> rows = m_file->select(sql, params);
    return rows.isEmpty() ? 0 : rows.first().value(0).toLongLong();
}

// The number of rows that come before a row in the cursor's order, from the
// row's key values as stored: its position, if it is among the rows at all.
// NULL sorts first, as in the cursor's ORDER BY.
qint64 Table::rankOf(qint64 id, const Row& stored) const
{
    QVariantList params;
    const QString where = whereSql(params);
    const QString collate = m_indexCaseInsensitive ? QStringLiteral(" COLLATE NOCASE") : QString();
    // Before the row: a smaller first key, or an equal first key and a
    // smaller second, … and last an equal key and a smaller row id.
    QStringList terms;
    QString same;
    QVariantList sameParams;
    for (const QString& field : m_indexFields) {
        const int c = m_file->fieldIndex(field);
        const QVariant v = c < stored.size() ? stored.at(c) : QVariant();
        const QString column = TableFile::quoted(field);
        if (v.isValid() && !v.isNull()) {
            terms << QStringLiteral("(%1(%2 IS NULL OR %2%3 < ?))").arg(same, column, collate);
            params << sameParams << v;
            same += QStringLiteral("%1%2 = ? AND ").arg(column, collate);
            sameParams << v;
        } else {
            same += column + QStringLiteral(" IS NULL AND ");
        }
    }
    terms << QStringLiteral("(%1rowid < ?)").arg(same);
    params << sameParams << id;
    const QString sql = QStringLiteral("SELECT count(*) FROM ") +
                        TableFile::quoted(m_file->tableName()) + QStringLiteral(" WHERE ") +
                        (where.isEmpty() ? QString() : QStringLiteral("(%1) AND ").arg(where)) +
                        QStringLiteral("(") + terms.join(QStringLiteral(" OR ")) +
                        QStringLiteral(")");
    const QVector<Row> rows = m_file->select(sql, params);
    return rows.isEmpty() ? 0 : rows.first().value(0).toLongLong();
}

qint64 Table::idAt(int position)
{
    requireActive();
    return m_ids.idAt(position);
}

int Table::findPosition()
{
    if (m_currentId < 0)
        return -1;
    if (const qint64 cached = m_ids.cachedPositionOf(m_currentId); cached >= 0)
        return static_cast<int>(cached);
    loadCurrent();
    const qint64 rank = rankOf(m_currentId, m_current);
    // A row that no longer matches the filter, or whose keys another process
    // changed, is not where its values say: then it is not among the rows.
    return idAt(static_cast<int>(rank)) == m_currentId ? static_cast<int>(rank) : -1;
}

std::optional<Row> Table::readRow(qint64 id) const
{
    const QVector<Row> rows = m_file->select(m_selectRowSql, {id});
    if (rows.isEmpty())
        return std::nullopt;
    // Values stay as stored until someone reads them: a cursor moving over
    // rows converts only the fields that are looked at.
    return rows.first();
}

Row Table::typed(const Row& stored) const
{
    Row row = stored;
    const QList<FieldDef>& defs = m_file->fields();
    for (int i = 0; i < row.size(); ++i)
        row[i] = fromStored(defs.at(i), row.at(i));
    return row;
}

void Table::loadCurrent() const
{
    if (m_currentLoaded)
        return;
    m_currentLoaded = true;
    if (m_currentId < 0) {
        m_current = Row(m_file->fields().size());
        return;
    }
    auto row = readRow(m_currentId);
    // A row deleted by another process reads as empty until the next refresh.
    m_current = row ? *row : Row(m_file->fields().size());
}

// A row id names "the same row" only while the row still holds what the
// cursor read in its identifying fields: another program may have removed the
// row and added a different one under the same id.
bool Table::sameIdentity(const Row& read, const Row& now) const
{
    for (int c : m_file->identityColumns()) {
        const QVariant& a = read.at(c);
        const QVariant& b = now.at(c);
        if (a.isNull() != b.isNull() || (!a.isNull() && a != b))
            return false;
    }
    return true;
}

QString Table::identityCondition(const Row& read, QVariantList& params) const
{
    QString sql;
    for (int c : m_file->identityColumns()) {
        sql += QStringLiteral(" AND %1 IS ?").arg(TableFile::quoted(m_file->fields().at(c).name));
        params << read.at(c);
    }
    return sql;
}

void Table::throwChanged()
{
    // What the cursor shows is no longer what is in the file: read it again so
    // the cursor stays usable, and let the caller report the failure.
    if (isEditing())
        cancel();
    m_rowCache.remove(m_currentId);
    m_currentLoaded = false;
    loadCurrent();
    emit currentChanged();
    throw EngineError(ErrorKind::Changed, fileName(),
                      QStringLiteral("the row was changed or removed by another user"));
}

void Table::setCurrent(qint64 id, int position)
{
    m_currentId = id;
    // A row made current without its place (located, just added) finds its
    // place when someone asks.
    m_position = id < 0 ? -1 : position < 0 ? UnknownPosition : position;
    // Read now, while moving: a field read later must not meet another
    // process's lock at some unexpected moment.
    m_currentLoaded = false;
    loadCurrent();
    emit currentChanged();
}

void Table::checkBrowseMode()
{
    if (isEditing())
        post();
}

void Table::first()
{
    requireActive();
    checkBrowseMode();
    // Only the first block is read: on a history of a million rows the index
    // gives it at once, and the count waits until someone needs it.
    const qint64 id = idAt(0);
    m_bof = true;
    m_eof = id < 0;
    setCurrent(id, id < 0 ? -1 : 0);
}

void Table::last()
{
    requireActive();
    checkBrowseMode();
    int count = recordCount();
    qint64 id = count > 0 ? idAt(count - 1) : -1;
    if (count > 0 && id < 0) {
        // Rows went away since they were counted.
        invalidateIds();
        count = recordCount();
        id = count > 0 ? idAt(count - 1) : -1;
    }
    m_eof = true;
    m_bof = id < 0;
    setCurrent(id, id < 0 ? -1 : count - 1);
}

void Table::next()
{
    requireActive();
    checkBrowseMode();
    const int pos = position();
    const qint64 id = pos < 0 && m_currentId >= 0 ? -1 : idAt(pos + 1);
    if (id >= 0) {
        m_bof = false;
        m_eof = false;
        setCurrent(id, pos + 1);
    } else {
        m_eof = true;
    }
}

void Table::prior()
{
    requireActive();
    checkBrowseMode();
    const int pos = position();
    const qint64 id = pos > 0 ? idAt(pos - 1) : -1;
    if (id >= 0) {
        m_bof = false;
        m_eof = false;
        setCurrent(id, pos - 1);
    } else {
        m_bof = true;
    }
}

bool Table::isEmpty()
{
    requireActive();
    if (m_ids.hasCount())
        return *m_ids.count() == 0;
    return idAt(0) < 0;
}

int Table::recordCount()
{
    requireActive();
    if (!m_ids.hasCount())
        m_ids.setCount(countRows());
    return static_cast<int>(*m_ids.count());
}

int Table::position()
{
    requireActive();
    if (m_position == UnknownPosition)
        m_position = findPosition();
    return m_position;
}

void Table::moveTo(int pos)
{
    requireActive();
    checkBrowseMode();
    if (pos < 0)
        return;
    const qint64 id = idAt(pos);
    if (id < 0)
        return;
    m_bof = m_eof = false;
    if (id == m_currentId && m_position == pos)
        return;
    const qint64 oldId = m_currentId;
    const int oldPosition = m_position;
    const Row oldValues = m_current;
    try {
        setCurrent(id, pos);
    } catch (...) {
        // A move that cannot read its row does not happen: the cursor stays
        // on the row whose values it holds.
        m_currentId = oldId;
        m_position = oldPosition;
        m_current = oldValues;
        throw;
    }
}

bool Table::locate(const QString& field, const QVariant& value)
{
    requireActive();
    checkBrowseMode();
    const FieldDef& def = m_file->fields().at(columnOf(field));
    const QVariant stored = toStored(def, value);
    QVariantList params;
    QString condition;
    if (!stored.isValid()) {
        condition = TableFile::quoted(def.name) + QStringLiteral(" IS NULL");
    } else {
        condition = TableFile::quoted(def.name) + QStringLiteral(" = ?");
        params << stored;
    }
    const QString where = whereSql(params);
    if (!where.isEmpty())
        condition += QStringLiteral(" AND ") + where;
    const QString sql = QStringLiteral("SELECT rowid FROM ") +
                        TableFile::quoted(m_file->tableName()) + QStringLiteral(" WHERE ") +
                        condition + orderSql() + QStringLiteral(" LIMIT 1");
    const QVector<Row> rows = m_file->select(sql, params);
    if (rows.isEmpty())
        return false;
    m_bof = m_eof = false;
    setCurrent(rows.first().at(0).toLongLong(), -1);
    return true;
}

void Table::refresh()
{
    requireActive();
    checkBrowseMode();
    // The count is read before the old ids are let go: a refresh that meets
    // another program's lock leaves the cursor as it was. The ids themselves
    // are read again only where someone looks.
    const qint64 count = countRows();
    invalidateIds();
    m_ids.setCount(count);
    try {
        m_currentLoaded = false;
        const int pos = count > 0 ? position() : -1;
        if (count == 0) {
            m_bof = m_eof = true;
            setCurrent(-1, -1);
        } else if (pos >= 0) {
            setCurrent(m_currentId, pos);
        } else {
            // The current row went away: the row now at its old place in
            // stored order, or the last; the first in an index's order.
            qint64 at = 0;
            if (m_currentId >= 0 && m_indexFields.isEmpty())
                at = std::min(rankOf(m_currentId, {}), count - 1);
            const qint64 id = idAt(static_cast<int>(at));
            m_bof = m_eof = id < 0;
            setCurrent(id, static_cast<int>(at));
        }
    } catch (...) {
        // The current row could not be read; views still follow the new list.
        emit rowsReset();
        throw;
    }
    emit rowsReset();
}

void Table::rereadCurrent() noexcept
{
    if (!m_file)
        return;
    if (isEditing())
        cancel();
    invalidateIds();
    m_currentLoaded = false;
    try {
        loadCurrent();
    } catch (...) {
        m_currentLoaded = false;
    }
    emit rowsReset();
    emit currentChanged();
}

QVariant Table::value(const QString& field) const
{
    const int c = columnOf(field);
    if (isEditing())
        return c < m_buffer.size() ? m_buffer.at(c) : QVariant();
    loadCurrent();
    return c < m_current.size() ? fromStored(m_file->fields().at(c), m_current.at(c)) : QVariant();
}

QString Table::asString(const QString& field) const
{
    const int c = columnOf(field);
    return displayText(m_file->fields().at(c), value(field));
}

QDate Table::asDate(const QString& field) const
{
    const QVariant v = value(field);
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

QDateTime Table::asDateTime(const QString& field) const
{
    const QVariant v = value(field);
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

qint64 Table::asInteger(const QString& field) const
{
    return value(field).toLongLong();
}

bool Table::isNull(const QString& field) const
{
    const QVariant v = value(field);
    return !v.isValid() || v.isNull();
}

void Table::setValue(const QString& field, const QVariant& v)
{
    requireEditing("setValue");
    const int c = columnOf(field);
    const FieldDef& def = m_file->fields().at(c);
    m_buffer[c] = fromStored(def, toStored(def, v));
    m_modified[c] = true;
    if (onFieldChange)
        onFieldChange(*this, def.name);
}

void Table::clear(const QString& field)
{
    setValue(field, QVariant());
}

QVariant Table::valueAt(int pos, const QString& field)
{
    const qint64 id = idAt(pos);
    if (id < 0)
        return {};
    const int c = columnOf(field);
    // A row being appended is at no position yet: the current row shows what
    // is stored, not the new row's values.
    if (id == m_currentId && m_state != State::Insert)
        return value(field);
    auto it = m_rowCache.find(id);
    if (it == m_rowCache.end()) {
        readRowsAround(pos);
        it = m_rowCache.find(id);
        if (it == m_rowCache.end())
            it = m_rowCache.insert(id, Row(m_file->fields().size()));
    }
    return fromStored(m_file->fields().at(c), it->at(c));
}

// A view asks for the rows it shows one cell at a time: the rows around the
// one asked for come in one statement.
void Table::readRowsAround(int pos)
{
    if (m_rowCache.size() > 4096)
        m_rowCache.clear();
    const int start = pos - pos % RowsReadTogether;
    QVariantList params;
    for (int p = start; p < start + RowsReadTogether; ++p)
        params << m_ids.idAt(p); // -1 past the end matches no row
    const QVector<Row> rows = m_file->select(m_selectRowsSql, params);
    const int fields = static_cast<int>(m_file->fields().size());
    for (const Row& row : rows) {
        if (row.size() != fields + 1)
            continue;
        m_rowCache.insert(row.at(0).toLongLong(), row.mid(1));
    }
    // A row another process deleted reads as empty until the next refresh.
    for (const QVariant& id : std::as_const(params))
        if (id.toLongLong() >= 0 && !m_rowCache.contains(id.toLongLong()))
            m_rowCache.insert(id.toLongLong(), Row(fields));
}

void Table::edit()
{
    requireActive();
    if (isEditing())
        return;
    if (m_currentId < 0)
        throw EngineError(ErrorKind::Other, fileName(), QStringLiteral("there is no row to edit"));
    // Start from what is in the file now, not from what was read earlier, as
    // long as it is still the row the cursor was showing.
    loadCurrent();
    auto fresh = readRow(m_currentId);
    if (!fresh || !sameIdentity(m_current, *fresh))
        throwChanged();
    m_current = *fresh;
    m_currentLoaded = true;
    m_buffer = typed(m_current);
    m_modified = QVector<bool>(m_buffer.size(), false);
    setState(State::Edit);
}

bool Table::append()
{
    requireActive();
    checkBrowseMode();
    m_buffer = Row(m_file->fields().size());
    m_modified = QVector<bool>(m_buffer.size(), false);
    setState(State::Insert);
    for (auto* handler : {&onNewRecord, &onAfterInsert}) {
        if (*handler && (*handler)(*this) == Decision::Cancel) {
            cancel();
            return false;
        }
    }
    return true;
}

bool Table::post()
{
    requireActive();
    if (!isEditing())
        return true;
    if (onBeforePost && onBeforePost(*this) == Decision::Cancel) {
        cancel();
        return false;
    }
    const QList<FieldDef>& defs = m_file->fields();
    const QString table = TableFile::quoted(m_file->tableName());
    QStringList columns;
    QVariantList params;
    bool orderTouched = m_filtered;
    for (int c = 0; c < defs.size(); ++c) {
        if (!m_modified.at(c) || defs.at(c).type == FieldType::AutoInc)
            continue;
        columns << TableFile::quoted(defs.at(c).name);
        params << toStored(defs.at(c), m_buffer.at(c));
        orderTouched = orderTouched || m_indexFields.contains(defs.at(c).name);
    }
    if (m_state == State::Insert) {
        QString sql;
        if (columns.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
        } else {
            QStringList marks;
            for (int i = 0; i < columns.size(); ++i)
                marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, columns.join(QStringLiteral(", ")),
                           marks.join(QStringLiteral(", ")));
        }
        m_file->execute(sql, params);
        const qint64 id = m_file->lastInsertRowId();
        setState(State::Browse);
        invalidateIds();
        m_bof = m_eof = false;
        setCurrent(id, -1);
        emit rowsReset();
        return true;
    }
    if (!columns.isEmpty()) {
        QStringList sets;
        for (const QString& c : columns)
            sets << c + QStringLiteral(" = ?");
        params << m_currentId;
        const QString sameRow = identityCondition(m_current, params);
        const int changed =
            m_file->execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                                .arg(table, sets.join(QStringLiteral(", ")), sameRow),
                            params);
        if (changed == 0)
            throwChanged();
    }
    setState(State::Browse);
    m_rowCache.remove(m_currentId);
    if (orderTouched && !columns.isEmpty()) {
        invalidateIds();
        setCurrent(m_currentId, -1);
        emit rowsReset();
    } else {
        setCurrent(m_currentId, m_position);
    }
    return true;
}

void Table::cancel()
{
    if (!isEditing())
        return;
    m_buffer.clear();
    m_modified.clear();
    setState(State::Browse);
    emit currentChanged();
}

void Table::remove()
{
    requireActive();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (isEditing())
        cancel();
    if (m_currentId < 0)
        throw EngineError(ErrorKind::Other, fileName(),
                          QStringLiteral("there is no row to delete"));
    const int pos = position();
    loadCurrent();
    QVariantList params{m_currentId};
    const QString sameRow = identityCondition(m_current, params);
    if (m_file->execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?%2")
                            .arg(TableFile::quoted(m_file->tableName()), sameRow),
                        params) == 0)
        throwChanged();
    const std::optional<qint64> countBefore = m_ids.count();
    invalidateIds();
    if (countBefore)
        m_ids.setCount(pos >= 0 ? *countBefore - 1 : *countBefore);
    m_position = -1; // the deleted row is among the rows no more
    emit rowsReset();
    const int count = recordCount();
    if (count == 0) {
        m_bof = m_eof = true;
        setCurrent(-1, -1);
    } else {
        const int next = std::min(std::max(pos, 0), count - 1);
        m_eof = pos >= count;
        setCurrent(idAt(next), next);
    }
}

} // namespace engine
