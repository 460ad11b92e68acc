#include "Table.h"

#include "Database.h"
#include "EngineError.h"
#include "Filter.h"
#include "IndexFile.h"
#include "Values.h"

#include <algorithm>

namespace engine {

Table::Table(Database& db, const QString& tableName, const QString& indexFileName, QObject* parent)
    : QObject(parent), m_db(db), m_tableName(tableName), m_indexName(indexFileName)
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
    m_idsLoaded = false;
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
    m_orderSql.clear();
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

QString Table::orderSql() const
{
    if (!m_orderSql.isEmpty())
        return m_orderSql;
    QStringList keys;
    for (const QString& f : m_indexFields)
        keys << TableFile::quoted(f) +
                    (m_indexCaseInsensitive ? QStringLiteral(" COLLATE NOCASE") : QString());
    keys << QStringLiteral("rowid");
    m_orderSql = QStringLiteral(" ORDER BY ") + keys.join(QStringLiteral(", "));
    return m_orderSql;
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
    m_idsLoaded = false;
    m_ids.clear();
    m_rowCache.clear();
    m_position = -1;
}

void Table::ensureIds()
{
    requireActive();
    if (m_idsLoaded)
        return;
    m_ids = readIds();
    m_idsLoaded = true;
    m_position = indexOfId(m_currentId);
}

std::vector<qint64> Table::readIds() const
{
    QVariantList params;
    const QString where = whereSql(params);
    const QString sql =
        QStringLiteral("SELECT rowid FROM ") + TableFile::quoted(m_file->tableName()) +
        (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) + orderSql();
    return m_file->selectIds(sql, params);
}

int Table::indexOfId(qint64 id) const
{
    if (id < 0)
        return -1;
    const auto it = std::find(m_ids.begin(), m_ids.end(), id);
    return it == m_ids.end() ? -1 : static_cast<int>(it - m_ids.begin());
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
    m_position = position;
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
    if (!m_idsLoaded) {
        // Only the first row is needed: on a history of a million rows the
        // index gives it at once, and the full list waits until someone walks.
        QVariantList params;
        const QString where = whereSql(params);
        const QString sql = QStringLiteral("SELECT rowid FROM ") +
                            TableFile::quoted(m_file->tableName()) +
                            (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) +
                            orderSql() + QStringLiteral(" LIMIT 1");
        const QVector<Row> rows = m_file->select(sql, params);
        m_bof = true;
        m_eof = rows.isEmpty();
        setCurrent(rows.isEmpty() ? -1 : rows.first().at(0).toLongLong(), rows.isEmpty() ? -1 : 0);
        return;
    }
    m_bof = true;
    m_eof = m_ids.empty();
    if (m_ids.empty())
        setCurrent(-1, -1);
    else
        setCurrent(m_ids.front(), 0);
}

void Table::last()
{
    requireActive();
    checkBrowseMode();
    ensureIds();
    m_eof = true;
    m_bof = m_ids.empty();
    if (m_ids.empty())
        setCurrent(-1, -1);
    else
        setCurrent(m_ids.back(), static_cast<int>(m_ids.size()) - 1);
}

void Table::next()
{
    requireActive();
    checkBrowseMode();
    ensureIds();
    const int pos = position();
    if (pos + 1 < static_cast<int>(m_ids.size()) && !(pos < 0 && m_currentId >= 0)) {
        m_bof = false;
        m_eof = false;
        setCurrent(m_ids.at(pos + 1), pos + 1);
    } else {
        m_eof = true;
    }
}

void Table::prior()
{
    requireActive();
    checkBrowseMode();
    ensureIds();
    const int pos = position();
    if (pos > 0) {
        m_bof = false;
        m_eof = false;
        setCurrent(m_ids.at(pos - 1), pos - 1);
    } else {
        m_bof = true;
    }
}

bool Table::isEmpty()
{
    return recordCount() == 0;
}

int Table::recordCount()
{
    ensureIds();
    return static_cast<int>(m_ids.size());
}

int Table::position()
{
    ensureIds();
    if (m_position < 0 || m_position >= static_cast<int>(m_ids.size()) ||
        m_ids.at(m_position) != m_currentId)
        m_position = indexOfId(m_currentId);
    return m_position;
}

void Table::moveTo(int pos)
{
    requireActive();
    checkBrowseMode();
    ensureIds();
    if (pos < 0 || pos >= static_cast<int>(m_ids.size()))
        return;
    m_bof = m_eof = false;
    if (m_ids.at(pos) == m_currentId && m_position == pos)
        return;
    const qint64 oldId = m_currentId;
    const int oldPosition = m_position;
    const Row oldValues = m_current;
    try {
        setCurrent(m_ids.at(pos), pos);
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
    // The new list is read before the old one is let go: a refresh that
    // meets another program's lock leaves the cursor as it was.
    auto ids = readIds();
    invalidateIds();
    m_ids = std::move(ids);
    m_idsLoaded = true;
    m_position = indexOfId(m_currentId);
    try {
        if (m_ids.empty()) {
            m_bof = m_eof = true;
            setCurrent(-1, -1);
        } else if (m_position >= 0) {
            setCurrent(m_currentId, m_position);
        } else {
            // The current row went away: the row now at its old place, or the last.
            int pos = 0;
            if (m_currentId >= 0) {
                const auto it = std::lower_bound(m_ids.begin(), m_ids.end(), m_currentId);
                pos = std::min<int>(static_cast<int>(it - m_ids.begin()),
                                    static_cast<int>(m_ids.size()) - 1);
                if (!m_indexFields.isEmpty())
                    pos = 0;
            }
            m_bof = m_eof = false;
            setCurrent(m_ids.at(pos), pos);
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
    m_rowCache.clear();
    m_idsLoaded = false;
    m_ids.clear();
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
    ensureIds();
    if (pos < 0 || pos >= static_cast<int>(m_ids.size()))
        return {};
    const qint64 id = m_ids.at(pos);
    const int c = columnOf(field);
    if (id == m_currentId)
        return value(field);
    auto it = m_rowCache.find(id);
    if (it == m_rowCache.end()) {
        if (m_rowCache.size() > 4096)
            m_rowCache.clear();
        auto row = readRow(id);
        it = m_rowCache.insert(id, row ? *row : Row(m_file->fields().size()));
    }
    return fromStored(m_file->fields().at(c), it->at(c));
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
    ensureIds();
    const int pos = position();
    loadCurrent();
    QVariantList params{m_currentId};
    const QString sameRow = identityCondition(m_current, params);
    if (m_file->execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?%2")
                            .arg(TableFile::quoted(m_file->tableName()), sameRow),
                        params) == 0)
        throwChanged();
    if (pos >= 0)
        m_ids.erase(m_ids.begin() + pos);
    m_rowCache.remove(m_currentId);
    emit rowsReset();
    if (m_ids.empty()) {
        m_bof = m_eof = true;
        setCurrent(-1, -1);
    } else {
        const int next = std::min<int>(std::max(pos, 0), static_cast<int>(m_ids.size()) - 1);
        m_eof = pos >= static_cast<int>(m_ids.size());
        setCurrent(m_ids.at(next), next);
    }
}

} // namespace engine
