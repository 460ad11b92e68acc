#pragma once

#include "FieldDef.h"
#include "Filter.h"
#include "RowIdCache.h"
#include "Store.h"

#include <QDateTime>
#include <QObject>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Database;
class Query;

// A cursor over one table: ordered by a named index (or stored order),
// optionally filtered, with one current row that can be edited, appended,
// posted, cancelled and deleted. It keeps the ordered row ids in blocks around
// the places looked at, counts its rows with count(*) and reads row contents
// when asked, so a cursor over a million rows is cheap to open, jump in and
// refresh, and it holds no lock between calls.
class Table : public QObject
{
    Q_OBJECT
public:
    enum class State
    {
        Inactive,
        Browse,
        Edit,
        Insert
    };
    enum class Decision
    {
        Proceed,
        Cancel
    };

    Table(Database& db, const QString& tableName, const QString& indexFileName = {},
          QObject* parent = nullptr);
    ~Table() override;

    Database& database() const { return m_db; }
    const QString& tableName() const { return m_tableName; }
    QString fileName() const { return m_tableName + QStringLiteral(".dat"); }

    void open();
    void close();
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }

    // Named index by file name ("Namesidx.ind"); empty means stored order.
    // Switchable while open: the current row stays current.
    void setIndexName(const QString& indexFileName);
    const QString& indexName() const { return m_indexName; }

    // Filter text (see Filter.h), applied while filtered is on.
    void setFilter(const QString& text);
    const QString& filter() const { return m_filterText; }
    void setFiltered(bool on);
    bool isFiltered() const { return m_filtered; }

    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty();
    int recordCount();
    int position(); // 0-based position of the current row; -1 when none
    void moveTo(int position);
    qint64 rowId() const { return m_currentId; }
    // Locates the first row (in index order) whose field equals the value
    // exactly; case-sensitive. The cursor stays where it was when nothing matches.
    bool locate(const QString& field, const QVariant& value);
    // Re-reads the rows from the file; the current row stays current if it still exists.
    void refresh();
    // Forgets the rows read so far and reads the current row again, after a
    // write that was rolled back; a failure leaves the row to be read later.
    void rereadCurrent() noexcept;

    const QList<FieldDef>& fields() const;
    bool hasField(const QString& name) const;
    const FieldDef& fieldDef(const QString& name) const;

    QVariant value(const QString& field) const;
    QString asString(const QString& field) const; // text as stored; dates shown in locale form
    QDate asDate(const QString& field) const;
    QDateTime asDateTime(const QString& field) const;
    qint64 asInteger(const QString& field) const;
    bool isNull(const QString& field) const;
    void setValue(const QString& field, const QVariant& value);
    void clear(const QString& field);

    // A statement over the cursor's rows in its order and filter, giving
    // these fields: a walk over every row read in chunks (Query), for a
    // listing of a million rows that a walk by position would read one by one.
    std::unique_ptr<Query> walk(const QStringList& fields) const;

    // Values of the row at a position, for views over the cursor.
    QVariant valueAt(int position, const QString& field);

    void edit();
    bool append(); // false when a new-record or after-insert handler cancelled it
    bool post();   // false when the before-post handler cancelled it
    void cancel();
    void remove(); // deletes the current row

    // Notifications through which a handler may cancel the pending change.
    std::function<Decision(Table&)> onBeforePost;
    std::function<Decision(Table&)> onNewRecord;
    std::function<Decision(Table&)> onAfterInsert;
    std::function<void(Table&, const QString& field)> onFieldChange;

signals:
    void rowsReset();      // the list of rows was re-read or re-ordered
    void currentChanged(); // another row became current, or its values changed
    void stateChanged();

private:
    TableStore& file() const;
    void requireActive() const;
    void requireEditing(const char* operation) const;
    void checkBrowseMode();
    std::vector<qint64> readIds(qint64 offset, int limit, bool fromEnd, qint64 before) const;
    qint64 countRows() const;
    qint64 rankOf(qint64 id, const Row& stored) const; // rows before it in order
    qint64 idAt(int position);
    void invalidateIds();
    // The filter as it applies now: none while filtering is off.
    const Condition* condition() const;
    Condition parsedFilter(const QString& text) const;
    std::optional<Row> readRow(qint64 id) const; // values as stored
    Row typed(const Row& stored) const;
    void loadCurrent() const;
    void setCurrent(qint64 id, int position);
    int findPosition();
    void readRowsAround(int position);
    static constexpr int RowsReadTogether = 64;
    bool sameIdentity(const Row& read, const Row& now) const;
    [[noreturn]] void throwChanged();
    int columnOf(const QString& field) const;
    void setState(State s);

    Database& m_db;
    QString m_tableName;
    QString m_indexName;
    RowOrder m_order; // the index's keys, then the row id
    QString m_filterText;
    Condition m_condition; // m_filterText parsed, while the table is open
    bool m_filtered = false;

    std::shared_ptr<TableStore> m_file;
    State m_state = State::Inactive;
    RowIdCache m_ids;
    qint64 m_currentId = -1;
    static constexpr int UnknownPosition = -2;
    int m_position = UnknownPosition; // -1: the current row is not among the rows
    bool m_eof = true;
    bool m_bof = true;
    mutable Row m_current; // current row as stored in the file
    mutable bool m_currentLoaded = false;
    Row m_buffer; // the row being edited or inserted
    QVector<bool> m_modified;
    QHash<qint64, Row> m_rowCache;
};

} // namespace engine
