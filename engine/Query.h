#pragma once

#include "TableFile.h"

#include <QStringList>
#include <QVariant>
#include <QVector>

namespace engine {

class Database;

// One of the system's fixed SQL statements over one table, with every value
// bound as a parameter (? in the text). The table is the one the statement
// names after FROM, UPDATE or INTO. A SELECT's rows are read in full when it
// is opened, so the file is never held between calls. A computed column
// (max(...), count(*) …) is named "Column1", "Column2" … by its position.
class Query
{
public:
    explicit Query(Database& db);

    void setSql(const QString& sql);
    const QString& sql() const { return m_sql; }
    void setParams(const QVariantList& params) { m_params = params; }
    void addParam(const QVariant& value) { m_params << value; }

    int execSql(); // a statement that changes rows; returns how many
    void open();   // a SELECT
    void close();
    bool isActive() const { return m_active; }

    bool eof() const { return m_row >= m_rows.size(); }
    void first() { m_row = 0; }
    void next() { ++m_row; }
    int recordCount() const { return static_cast<int>(m_rows.size()); }
    const QStringList& columns() const { return m_columns; }
    QVariant value(const QString& column) const;

    static QString tableNameOf(const QString& sql);

private:
    std::shared_ptr<TableFile> fileFor();

    Database& m_db;
    QString m_sql;
    QVariantList m_params;
    QStringList m_columns;
    QVector<Row> m_rows;
    int m_row = 0;
    bool m_active = false;
};

} // namespace engine
