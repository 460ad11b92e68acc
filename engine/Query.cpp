/*
 * Runs one SQL statement against the table it names and lets the caller walk the result row by
 * row. Setting the text clears the parameters, so they must be bound after it and before open() or
 * execSql(). open() picks the chunked or whole form and the column names, then reads the first
 * rows; next() fetches a further chunk when the walk leaves the one in memory. The current row is
 * counted from the start of the result, so m_chunkStart is subtracted to find it in m_rows.
 */
#include "Query.h"

#include "Database.h"
#include "EngineError.h"

#include <QRegularExpression>

namespace engine {

Query::Query(Database& db) : m_db(db) {}

void Query::setSql(const QString& sql, Reading reading)
{
    close();
    m_sql = sql;
    m_reading = reading;
    m_params.clear();
}

void Query::setStatement(const NamedStatement& statement, Reading reading)
{
    setSql(statement.text(m_db.words()), reading);
}

QString Query::tableNameOf(const QString& sql)
{
    static const QRegularExpression table(
        QStringLiteral("\\b(?:FROM|UPDATE|INTO)\\s+\"?([A-Za-z_][A-Za-z0-9_]*)\"?"),
        QRegularExpression::CaseInsensitiveOption);
    // The first match wins, so "DELETE FROM Items" gives Items; with no match the result is empty
    // and fileFor() throws.
    return table.match(sql).captured(1);
}

std::shared_ptr<TableStore> Query::fileFor() const
{
    const QString table = tableNameOf(m_sql);
    if (table.isEmpty())
        throw EngineError(ErrorKind::Other, QStringLiteral("(statement)"),
                          QStringLiteral("the statement names no table: %1").arg(m_sql));
    return m_db.table(table);
}

namespace {
// The table file's presence lasts while the statement runs.
struct Presence
{
    TableStore& file;
    explicit Presence(TableStore& f) : file(f) { file.addUser(); }
    ~Presence() { file.removeUser(); }
};

QString withoutTrailingSemicolon(const QString& sql)
{
    QString s = sql.trimmed();
    while (s.endsWith(QLatin1Char(';')))
        s = s.chopped(1).trimmed();
    return s;
}
} // namespace

int Query::execSql()
{
    auto file = fileFor();
    // Declared after file, so it is destroyed first and the table still exists when its use is
    // given up.
    Presence presence(*file);
    return file->execute(m_sql, m_params);
}

void Query::open()
{
    close();
    auto file = fileFor();
    Presence presence(*file);
    // A statement that limits itself is small by its own word and is read
    // whole, as is one its caller said to read whole; any other gets its
    // chunk bounds appended, so its own ORDER BY still decides the order of
    // every chunk.
    static const QRegularExpression limit(QStringLiteral("\\bLIMIT\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString statement = withoutTrailingSemicolon(m_sql);
    m_chunkSql = m_reading == Reading::Whole || limit.match(statement).hasMatch()
                     ? statement
                     : statement + QStringLiteral(" LIMIT ? OFFSET ?");
    m_columns.clear();
    const QStringList names = file->columnNames(m_sql);
    for (int i = 0; i < names.size(); ++i) {
        QString name = names.at(i);
        if (const int dot = name.lastIndexOf(QLatin1Char('.')); dot >= 0)
            name = name.mid(dot + 1);
        // A result column "t.name" loses its prefix and takes the field's own spelling; one that
        // matches no field, second in the list, becomes "Column2".
        const int field = file->fieldIndex(name);
        m_columns << (field >= 0 ? file->fields().at(field).name
                                 : QStringLiteral("Column%1").arg(i + 1));
    }
    m_chunkRows = FirstChunkRows;
    readChunk(0);
    m_row = 0;
    // Set last, so a statement that fails to run leaves the query inactive.
    m_active = true;
}

void Query::readChunk(qint64 start)
{
    auto file = fileFor();
    Presence presence(*file);
    if (m_chunkSql == withoutTrailingSemicolon(m_sql)) {
        // Read whole: only the first chunk exists.
        m_rows = start == 0 ? file->select(m_chunkSql, m_params) : QVector<Row>();
        m_chunkStart = start;
        m_lastChunk = true;
        if (start == 0)
            m_count = m_rows.size();
        return;
    }
    QVariantList params = m_params;
    params << m_chunkRows << start;
    m_rows = file->select(m_chunkSql, params);
    m_chunkStart = start;
    // A short chunk ends the result. If exactly 256 rows exist, the first chunk is full, the next
    // comes back empty, and the count is 256 + 0.
    m_lastChunk = m_rows.size() < m_chunkRows;
    if (m_lastChunk)
        m_count = start + m_rows.size();
}

void Query::first()
{
    if (!m_active)
        return;
    m_row = 0;
    if (m_chunkStart != 0) {
        m_chunkRows = FirstChunkRows;
        readChunk(0);
    }
}

void Query::next()
{
    ++m_row;
    if (!m_active || m_row - m_chunkStart < m_rows.size() || m_lastChunk)
        return;
    // A caller walking on reads more per run: a long walk costs few runs.
    m_chunkRows = std::min(m_chunkRows * 4, LargestChunkRows);
    // Chunks grow from 256 rows to 1024, 4096 and 16384, then stay there. The second starts at row
    // 256, just past the rows in hand.
    readChunk(m_chunkStart + m_rows.size());
}

int Query::recordCount() const
{
    if (!m_active)
        return 0;
    // The count is kept until close(), so the extra statement runs at most once per open().
    if (!m_count) {
        auto file = fileFor();
        Presence presence(*file);
        const QVector<Row> rows =
            file->select(QStringLiteral("SELECT count(*) FROM (%1) AS \"counted\"")
                             .arg(withoutTrailingSemicolon(m_sql)),
                         m_params);
        m_count = rows.isEmpty() ? 0 : rows.first().value(0).toLongLong();
    }
    return static_cast<int>(*m_count);
}

void Query::close()
{
    m_rows.clear();
    m_columns.clear();
    m_chunkSql.clear();
    m_chunkStart = 0;
    m_row = 0;
    m_count.reset();
    m_lastChunk = false;
    m_active = false;
}

QVariant Query::value(const QString& column) const
{
    const int c = static_cast<int>(m_columns.indexOf(column));
    // An unknown column or a place past the end gives an invalid variant; the name must match the
    // case in columns().
    if (c < 0 || eof())
        return {};
    return m_rows.at(static_cast<int>(m_row - m_chunkStart)).at(c);
}

} // namespace engine
