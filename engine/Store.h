#pragma once

#include "FieldDef.h"

#include <QDir>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <optional>
#include <vector>

namespace engine {

using Row = QVector<QVariant>;
class Condition;
class SqlWords;

// The order of a cursor's rows: by the key fields of its index (case ignored
// or not), then by row id; every row has one place in it.
struct RowOrder
{
    QStringList fields; // stored field names
    bool caseFree = false;
    bool descending = false;

    RowOrder reversed() const
    {
        RowOrder r = *this;
        r.descending = !descending;
        return r;
    }
};

// Where a row stands in an order: its key values as stored, then its id.
struct OrderKey
{
    Row keys; // one value per RowOrder::fields, as stored
    qint64 id = -1;
};

// One table of a store: what the cursors and statements of every program ask
// of a table, with no SQL in the question. Every call runs to its end; no
// read lock is held between calls. A guarded change (update, remove) acts
// only while the row still holds what the caller read in the identity
// columns, and says how many rows it changed, so "changed by another user"
// is found by the caller, not guessed.
class TableStore
{
public:
    virtual ~TableStore() = default;

    virtual const QString& tableName() const = 0;
    // What errors name: the table's file in a folder, the table on a server.
    virtual const QString& fileName() const = 0;
    virtual const QList<FieldDef>& fields() const = 0;
    int fieldIndex(const QString& name) const;        // -1 when unknown; case ignored
    const FieldDef& field(const QString& name) const; // throws Other when unknown
    // The columns that tell one row from another when a row id may have been
    // reused; every column of a table that has nothing better, none for a
    // table whose autoincrement key is never reused.
    virtual const QVector<int>& identityColumns() const = 0;
    // Fields that tell one row of a table from another besides the key fields
    // of its indexes, declared by whoever knows what the rows stand for (on
    // the board, the person's log-on name): a row that differs in one of them
    // is another row, even under the same row id. Applies to tables opened
    // after the declaration.
    static void declareIdentityFields(const QString& tableName, const QStringList& fields);
    static QStringList declaredIdentityFields(const QString& tableName);

    // Rows that meet the condition (null: every row).
    virtual qint64 count(const Condition* where) = 0;
    // Ids in the order, `limit` of them from `offset` rows after the first.
    virtual std::vector<qint64> idsByOffset(const RowOrder& order, const Condition* where,
                                            qint64 offset, int limit) = 0;
    // Ids in the order, `limit` of them after the row at `after`. For a big
    // table this is the cheap way on: no row before the key is counted.
    virtual std::vector<qint64> idsAfter(const RowOrder& order, const Condition* where,
                                         const OrderKey& after, int limit) = 0;
    // Whether reading on after a row's key (idsAfter) costs less than
    // counting rows to an offset, deep into a big table.
    virtual bool readsOnByKey() const { return false; }
    // How many rows that meet the condition come before the one at `at`.
    virtual qint64 rankOf(const RowOrder& order, const Condition* where, const OrderKey& at) = 0;
    // The first row in the order whose field equals the value exactly (an
    // invalid value: is empty).
    virtual std::optional<qint64> locate(const RowOrder& order, const Condition* where, int column,
                                         const QVariant& stored) = 0;
    // Values as stored, one per field.
    virtual std::optional<Row> row(qint64 id) = 0;
    // The rows of these ids that exist; ids below 0 are skipped.
    virtual QHash<qint64, Row> rows(const std::vector<qint64>& ids) = 0;

    // Adds a row with these columns set (the rest empty); returns its id.
    virtual qint64 insert(const QVector<int>& columns, const Row& values) = 0;
    // Sets columns of the row `id` while its identity columns still hold
    // what `shown` holds; returns the rows changed (0 or 1).
    virtual int update(qint64 id, const Row& shown, const QVector<int>& columns,
                       const Row& values) = 0;
    // Removes the row `id` on the same guard; returns the rows removed.
    virtual int remove(qint64 id, const Row& shown) = 0;
    // Removes every row; an autoincrement key keeps counting.
    virtual void removeAll() = 0;

    // This process uses the table (a cursor or a statement is open on it):
    // what the presence registry shows other programs.
    virtual void addUser() = 0;
    virtual void removeUser() = 0;

    // A statement that gives `columns` of the rows that meet the condition,
    // in the order: for a walk over every row of a cursor read in chunks by
    // a Query, rather than row by row.
    virtual QString orderedSelect(const RowOrder& order, const Condition* where,
                                  const QStringList& columns, QVariantList& params) = 0;

    // A fixed statement over this table (see Query): its rows, its changed
    // row count, its result column names.
    virtual QVector<Row> select(const QString& sql, const QVariantList& params = {}) = 0;
    virtual int execute(const QString& sql, const QVariantList& params = {}) = 0;
    virtual QStringList columnNames(const QString& sql) = 0;
};

// One write over one or more tables, stored as a whole or not at all, with
// the write lock of every table taken at its start in the order given.
class WriteScope
{
public:
    virtual ~WriteScope() = default;
    // A failure rolls back and throws; the write is over either way.
    virtual void commit() = 0;
    virtual void rollback() noexcept = 0;
};

// Says, soon after, that another program committed a change to one of the
// watched tables. A write rolled back is no change. Changes made before
// start() are not reported.
class ChangeSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    static constexpr int DefaultIntervalMs = 250;

    virtual void start(int intervalMs = DefaultIntervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    // Looks now rather than at the next turn (tests; a window coming back).
    virtual void check() = 0;
    // Says changed() again at the next turn without a new change: for a
    // window that saw a change at a moment it could not read it again.
    virtual void remindAtNextCheck() = 0;

signals:
    void changed();
};

// Who has a table open, across programs and computers.
class PresenceRegistry
{
public:
    virtual ~PresenceRegistry() = default;
    // Whether some live program has the table open.
    virtual bool isHeldByAnyone(const QString& tableName) const = 0;
    // Clears a mark left by a program that ended without letting go; true
    // when no mark is left, false when the table is held or the mark cannot
    // be cleared.
    virtual bool clearIfStale(const QString& tableName) const = 0;
    // Clears every stale mark of the store.
    virtual void clearStale() const = 0;
    // The programs that hold the table ("Deskboard@DESK-7"), where the store
    // can name them; empty where it cannot, even while the table is held.
    virtual QStringList holders(const QString& tableName) const
    {
        Q_UNUSED(tableName);
        return {};
    }
};

// One data folder's tables as this process reaches them: one per folder and
// process, shared by every Database on that folder, so a write over several
// tables is one write of one store.
class Store
{
public:
    virtual ~Store() = default;

    // The shared store of a folder, made at the first ask: the folder's own
    // table files, or the server its settings file names. Throws
    // Unreachable when that server cannot be reached.
    static std::shared_ptr<Store> of(const QDir& folder);

    virtual const QDir& folder() const = 0;
    // Opens the table (or gives the one open already).
    virtual std::shared_ptr<TableStore> table(const QString& tableName) = 0;
    // Whether the folder holds the table.
    virtual bool tableExists(const QString& tableName) const = 0;
    // Whether the folder holds the index definition.
    virtual bool indexExists(const QString& indexFileName) const = 0;

    // Makes a table; refuses to replace one.
    virtual void createTable(const TableDef& table) = 0;
    // Writes the index definition and makes the index.
    virtual void createIndex(const IndexDef& index) = 0;
    // Makes the index again from its definition.
    virtual void rebuildIndex(const QString& indexFileName) = 0;
    // The index definition (fields, case).
    virtual IndexDef index(const QString& indexFileName) const = 0;

    // Begins a write over these tables, in this order.
    virtual std::unique_ptr<WriteScope> beginWrite(const QStringList& tableNames) = 0;
    // Watches tables for other programs' committed changes.
    virtual ChangeSource* watch(const QStringList& tableNames, QObject* parent) = 0;
    virtual const PresenceRegistry& presence() const = 0;
    // The words of this store's SQL, for the fixed statements.
    virtual const SqlWords& words() const = 0;

    // Some fields of every row, read without being counted as a user of the
    // table and without writing anything: for a viewer that must leave the
    // data exactly as it found it. The rows come in the order of the orderBy
    // fields, case ignored and empty first, then in stored order.
    virtual QVector<Row> snapshot(const QString& tableName, const QStringList& fields,
                                  const QStringList& orderBy) = 0;
};

} // namespace engine
