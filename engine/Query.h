#pragma once

#include "SqlWords.h"
#include "Store.h"

#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>

namespace engine {

class Database;

// One of the system's fixed SQL statements over one table, with every value
// bound as a parameter (? in the text). The table is the one the statement
// names after FROM, UPDATE or INTO. A SELECT's rows are read in chunks as the
// caller walks them: each chunk is one run of the statement that is reset at
// once, so the file is never held between calls and a million-row result
// costs only the chunk in memory. Rows another process adds or removes while
// a walk is under way may shift the later chunks. A computed column
// (max(...), count(*) …) is named "Column1", "Column2" … by its position.
class Query
{
public:
    explicit Query(Database& db);

    // How a SELECT's rows are read: in chunks as the walk goes on, or whole
    // in one run. A statement whose result is small by its nature but that
    // cannot say so with a LIMIT of its own (a recursive walk that stops by
    // itself) is read whole; running it again for each chunk would repeat
    // the walk from its start. A statement with a LIMIT is read whole anyway.
    enum class Reading
    {
        InChunks,
        Whole
    };

    void setSql(const QString& sql, Reading reading = Reading::InChunks);
    // One of the named fixed statements, in the words of this connection's store.
    void setStatement(const NamedStatement& statement, Reading reading = Reading::InChunks);
    const QString& sql() const { return m_sql; }
    void setParams(const QVariantList& params) { m_params = params; }
    void addParam(const QVariant& value) { m_params << value; }

    int execSql(); // a statement that changes rows; returns how many
    void open();   // a SELECT
    void close();
    bool isActive() const { return m_active; }

    bool eof() const { return m_row - m_chunkStart >= m_rows.size(); }
    void first();
    void next();
    // Counted with count(*) over the statement unless the first chunk held
    // every row.
    int recordCount() const;
    const QStringList& columns() const { return m_columns; }
    QVariant value(const QString& column) const;

    static QString tableNameOf(const QString& sql);

    // Rows read by the first run of a statement; later runs read more at a
    // time while the caller keeps walking.
    static constexpr int FirstChunkRows = 256;
    static constexpr int LargestChunkRows = 16384;

private:
    std::shared_ptr<TableStore> fileFor() const;
    void readChunk(qint64 start);

    Database& m_db;
    QString m_sql;
    Reading m_reading = Reading::InChunks;
    QString m_chunkSql; // the statement with LIMIT and OFFSET, or itself when it has a LIMIT
    QVariantList m_params;
    QStringList m_columns;
    QVector<Row> m_rows; // the chunk that holds the current row
    qint64 m_chunkStart = 0;
    qint64 m_row = 0;
    int m_chunkRows = FirstChunkRows;
    bool m_lastChunk = false; // the chunk in hand ends the result
    mutable std::optional<qint64> m_count;
    bool m_active = false;
};

} // namespace engine
