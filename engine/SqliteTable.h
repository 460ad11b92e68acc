#pragma once

#include "Store.h"
#include "TableFile.h"

#include <QHash>

#include <memory>

namespace engine {

// A table of the SQLite store: its file (TableFile: the connection, the
// prepared statements, the write lock) and the statements that answer what
// the cursors ask, in SQLite's words.
class SqliteTable final : public TableStore
{
public:
    SqliteTable(const QDir& folder, const QString& tableName, int busyTimeoutMs);

    TableFile& file() { return *m_file; }

    const QString& tableName() const override { return m_file->tableName(); }
    const QString& fileName() const override { return m_file->fileName(); }
    const QList<FieldDef>& fields() const override { return m_file->fields(); }
    const QVector<int>& identityColumns() const override { return m_file->identityColumns(); }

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

    void addUser() override { m_file->addUser(); }
    void removeUser() override { m_file->removeUser(); }

    QString orderedSelect(const RowOrder& order, const Condition* where, const QStringList& columns,
                          QVariantList& params) override;
    QVector<Row> select(const QString& sql, const QVariantList& params) override;
    int execute(const QString& sql, const QVariantList& params) override;
    QStringList columnNames(const QString& sql) override;

    // Ids are read this many at a time by rows(): one statement text, kept
    // prepared, for every run.
    static constexpr int RowsReadTogether = 64;

private:
    const QString& orderBy(const RowOrder& order);
    QString whereOf(const Condition* where, QVariantList& params) const;
    QString before(const RowOrder& order, const OrderKey& key, bool after,
                   QVariantList& params) const;
    QString sameRow(const Row& shown, QVariantList& params) const;
    QString column(int c) const;

    std::unique_ptr<TableFile> m_file;
    QString m_quotedTable;
    QString m_selectRow;
    QString m_selectRows;
    QHash<QString, QString> m_orders; // ORDER BY clauses by their key
};

} // namespace engine
