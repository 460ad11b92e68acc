#include "Table.h"

#include "Database.h"
#include "EngineError.h"
#include "Filter.h"
#include "Query.h"
#include "Values.h"

#include <algorithm>

namespace engine {

Table::Table(Database& db, const QString& tableName, const QString& indexFileName, QObject* parent)
    : QObject(parent), m_db(db), m_tableName(tableName), m_indexName(indexFileName),
      m_ids([this](qint64 offset, int limit, bool fromEnd, qint64 before) {
          return readIds(offset, limit, fromEnd, before);
      })
{
}

Table::~Table()
{
    close();
}

TableStore& Table::file() const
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
    auto file = m_db.table(m_tableName);
    file->addUser();
    m_file = file;
    try {
        const QString indexName = m_indexName;
        m_indexName.clear();
        setIndexName(indexName);
        m_condition = m_filtered ? parsedFilter(m_filterText) : Condition();
    } catch (...) {
        m_file->removeUser();
        m_file.reset();
        throw;
    }
    m_db.registerCursor(this);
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
        const IndexDef index = m_db.store().index(indexFileName);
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
    m_order = RowOrder{fields, caseInsensitive, false};
    invalidateIds();
    emit rowsReset();
}

void Table::setFilter(const QString& text)
{
    // A bad filter is refused before it is taken.
    Condition parsed = m_file && m_filtered ? parsedFilter(text) : Condition();
    m_filterText = text;
    m_condition = std::move(parsed);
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
        m_condition = parsedFilter(m_filterText);
    if (m_file)
        checkBrowseMode();
    m_filtered = on;
    if (m_file) {
        invalidateIds();
        emit rowsReset();
        first();
    }
}

std::unique_ptr<Query> Table::walk(const QStringList& fields) const
{
    requireActive();
    QStringList columns;
    for (const QString& f : fields)
        columns << m_file->field(f).name;
    QVariantList params;
    auto query = std::make_unique<Query>(m_db);
    query->setSql(m_file->orderedSelect(m_order, condition(), columns, params));
    query->setParams(params);
    return query;
}

Condition Table::parsedFilter(const QString& text) const
{
    return Condition::parse(text, m_file->fields(), fileName());
}

const Condition* Table::condition() const
{
    return m_filtered && !m_condition.isEmpty() ? &m_condition : nullptr;
}

void Table::invalidateIds()
{
    m_ids.clear();
    m_rowCache.clear();
    m_position = UnknownPosition;
}

// Where the store reads on from a row's key more cheaply than it counts
// rows (a server, over a million history rows), a block that follows one
// already read is read after its last row; the row gone meanwhile, or any
// other store, counts the offset.
std::vector<qint64> Table::readIds(qint64 offset, int limit, bool fromEnd, qint64 before) const
{
    requireActive();
    const RowOrder order = fromEnd ? m_order.reversed() : m_order;
    if (before >= 0 && m_file->readsOnByKey()) {
        if (const std::optional<Row> row = m_file->row(before)) {
            OrderKey key{{}, before};
            for (const QString& field : m_order.fields) {
                const int c = m_file->fieldIndex(field);
                key.keys << (c >= 0 && c < row->size() ? row->at(c) : QVariant());
            }
            return m_file->idsAfter(order, condition(), key, limit);
        }
    }
    return m_file->idsByOffset(order, condition(), offset, limit);
}

qint64 Table::countRows() const
{
    requireActive();
    return m_file->count(condition());
}

// The number of rows that come before a row in the cursor's order, from the
// row's key values as stored: its position, if it is among the rows at all.
qint64 Table::rankOf(qint64 id, const Row& stored) const
{
    OrderKey key{{}, id};
    for (const QString& field : m_order.fields) {
        const int c = m_file->fieldIndex(field);
        key.keys << (c < stored.size() ? stored.at(c) : QVariant());
    }
    return m_file->rankOf(m_order, condition(), key);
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
    // Values stay as stored until someone reads them: a cursor moving over
    // rows converts only the fields that are looked at.
    return m_file->row(id);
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
    const int c = columnOf(field);
    const std::optional<qint64> id =
        m_file->locate(m_order, condition(), c, toStored(m_file->fields().at(c), value));
    if (!id)
        return false;
    m_bof = m_eof = false;
    setCurrent(*id, -1);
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
            if (m_currentId >= 0 && m_order.fields.isEmpty())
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
    std::vector<qint64> ids;
    ids.reserve(RowsReadTogether);
    for (int p = start; p < start + RowsReadTogether; ++p)
        ids.push_back(m_ids.idAt(p)); // -1 past the end
    const QHash<qint64, Row> rows = m_file->rows(ids);
    const int fields = static_cast<int>(m_file->fields().size());
    for (auto it = rows.begin(); it != rows.end(); ++it)
        m_rowCache.insert(it.key(), it.value());
    // A row another process deleted reads as empty until the next refresh.
    for (qint64 id : ids)
        if (id >= 0 && !m_rowCache.contains(id))
            m_rowCache.insert(id, Row(fields));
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
    QVector<int> columns;
    Row values;
    bool orderTouched = m_filtered;
    for (int c = 0; c < defs.size(); ++c) {
        if (!m_modified.at(c) || defs.at(c).type == FieldType::AutoInc)
            continue;
        columns << c;
        values << toStored(defs.at(c), m_buffer.at(c));
        orderTouched = orderTouched || m_order.fields.contains(defs.at(c).name);
    }
    if (m_state == State::Insert) {
        const qint64 id = m_file->insert(columns, values);
        setState(State::Browse);
        invalidateIds();
        m_bof = m_eof = false;
        setCurrent(id, -1);
        emit rowsReset();
        return true;
    }
    if (!columns.isEmpty() && m_file->update(m_currentId, m_current, columns, values) == 0)
        throwChanged();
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
    if (m_file->remove(m_currentId, m_current) == 0)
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
