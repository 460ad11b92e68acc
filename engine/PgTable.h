#pragma once

#include "Store.h"

#include <QHash>

#include <memory>

namespace engine {

class PgConnection;
class PgStore;
struct OrderTerm;

// A table of the server store: the statements that answer what the cursors
// ask, in PostgreSQL's words, sent over the store's one connection. A
// table's row id is its autoincrement key, or else the hidden "rowid"
// column the server numbers; neither is ever handed out twice.
class PgTable final : public TableStore
{
public:
    // Reads the table's fields from the server; throws Missing when the
    // database holds no such table.
    PgTable(PgStore& store, std::shared_ptr<PgConnection> connection, const QString& tableName);
    ~PgTable() override;

    const QString& tableName() const override { return m_tableName; }
    const QString& fileName() const override { return m_fileName; }
    const QList<FieldDef>& fields() const override { return m_fields; }
    const QVector<int>& identityColumns() const override { return m_identity; }
    // Reads the identity again, after an index was made or rebuilt.
    void findIdentity(const QList<IndexDef>& indexes);
    // The column that numbers the rows.
    const QString& idColumn() const { return m_idColumn; }

    bool readsOnByKey() const override { return true; }
    qint64 count(const Condition* where) override;
    std::vector<qint64> idsByOffset(const RowOrder& order, const Condition* where, qint64 offset,
                                    int limit) override;
    std::vector<qint64> idsAfter(const RowOrder& order, const Condition* where,
                                 const OrderKey& after, int limit) override;
    qint64 rankOf(const RowOrder& order, const Condition* where, const OrderKey& at) override;
    std::optional<qint64> locate(const RowOrder& order, const Condition* where, int column,
                                 const QVariant& stored) override;
    std::optional<Row> row(qint64 id) override;
    QHash<qint64, Row> rows(const std::vector<qint64>& ids) override;

    qint64 insert(const QVector<int>& columns, const Row& values) override;
    int update(qint64 id, const Row& shown, const QVector<int>& columns,
               const Row& values) override;
    int remove(qint64 id, const Row& shown) override;
    void removeAll() override;

    void addUser() override;
    void removeUser() override;

    QString orderedSelect(const RowOrder& order, const Condition* where, const QStringList& columns,
                          QVariantList& params) override;
    QVector<Row> select(const QString& sql, const QVariantList& params) override;
    int execute(const QString& sql, const QVariantList& params) override;
    QStringList columnNames(const QString& sql) override;

    // What the server reads for a row's field in an order: a case-blind key
    // folded, any other as it is.
    static QString orderKeyOf(const FieldDef& field, bool caseFree);

private:
    const QString& orderBy(const RowOrder& order);
    QString whereOf(const Condition* where, QVariantList& params) const;
    QString before(const RowOrder& order, const OrderKey& key, bool after,
                   QVariantList& params) const;
    QList<OrderTerm> orderTerms(const RowOrder& order) const;
    bool hasEveryKey(const RowOrder& order, const OrderKey& key) const;
    QString rowsAfter(const RowOrder& order, const OrderKey& key, QVariantList& params) const;
    QString sameRow(const Row& shown, QVariantList& params) const;
    QString column(int c) const;
    const FieldDef& orderField(const QString& name) const;
    std::vector<qint64> ids(const QString& sql, const QVariantList& params);

    std::shared_ptr<PgConnection> m_connection;
    QString m_tableName;
    QString m_fileName;
    QList<FieldDef> m_fields;
    QVector<int> m_identity;
    QString m_idColumn;
    QString m_quotedTable;
    QString m_selectRow;
    QString m_selectRows;
    QHash<QString, QString> m_orders;
    int m_users = 0;
};

} // namespace engine
