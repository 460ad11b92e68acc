#include "Query.h"

#include "Database.h"
#include "EngineError.h"

#include <QRegularExpression>

namespace engine {

Query::Query(Database& db) : m_db(db) {}

void Query::setSql(const QString& sql)
{
    close();
    m_sql = sql;
    m_params.clear();
}

QString Query::tableNameOf(const QString& sql)
{
    static const QRegularExpression table(
        QStringLiteral("\\b(?:FROM|UPDATE|INTO)\\s+\"?([A-Za-z_][A-Za-z0-9_]*)\"?"),
        QRegularExpression::CaseInsensitiveOption);
    return table.match(sql).captured(1);
}

std::shared_ptr<TableFile> Query::fileFor()
{
    const QString table = tableNameOf(m_sql);
    if (table.isEmpty())
        throw EngineError(ErrorKind::Other, QStringLiteral("(statement)"),
                          QStringLiteral("the statement names no table: %1").arg(m_sql));
    return m_db.tableFile(table);
}

namespace {
// The table file's presence lasts while the statement runs.
struct Presence
{
    TableFile& file;
    explicit Presence(TableFile& f) : file(f) { file.addUser(); }
    ~Presence() { file.removeUser(); }
};
} // namespace

int Query::execSql()
{
    auto file = fileFor();
    Presence presence(*file);
    return file->execute(m_sql, m_params);
}

void Query::open()
{
    close();
    auto file = fileFor();
    Presence presence(*file);
    m_rows = file->select(m_sql, m_params);
    m_columns.clear();
    const QStringList names = file->columnNames(m_sql);
    for (int i = 0; i < names.size(); ++i) {
        QString name = names.at(i);
        if (const int dot = name.lastIndexOf(QLatin1Char('.')); dot >= 0)
            name = name.mid(dot + 1);
        const int field = file->fieldIndex(name);
        m_columns << (field >= 0 ? file->fields().at(field).name
                                 : QStringLiteral("Column%1").arg(i + 1));
    }
    m_row = 0;
    m_active = true;
}

void Query::close()
{
    m_rows.clear();
    m_columns.clear();
    m_row = 0;
    m_active = false;
}

QVariant Query::value(const QString& column) const
{
    const int c = static_cast<int>(m_columns.indexOf(column));
    if (c < 0 || eof())
        return {};
    return m_rows.at(m_row).at(c);
}

} // namespace engine
