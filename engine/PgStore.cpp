#include "PgStore.h"

#include "Database.h"
#include "EngineError.h"
#include "PgConnection.h"
#include "PgListener.h"
#include "PgTable.h"
#include "PgWords.h"
#include "SqlWords.h"

namespace engine {

namespace {

// Where the index definitions live on a server: the table files' folder
// keeps them as small files, a server keeps them beside the tables.
const QString& indexTable()
{
    static const QString name = QStringLiteral("whereboard_index");
    return name;
}

QString columnType(const FieldDef& f)
{
    switch (f.type) {
    case FieldType::Text:
        return QStringLiteral("varchar(%1) COLLATE \"C\"").arg(std::max(1, f.size));
    case FieldType::Memo:
        return QStringLiteral("text COLLATE \"C\"");
    case FieldType::Date:
        return QStringLiteral("date");
    case FieldType::Time:
        return QStringLiteral("time(0)");
    case FieldType::DateTime:
        return QStringLiteral("timestamp(0)");
    case FieldType::Integer:
        return QStringLiteral("bigint");
    case FieldType::AutoInc:
        return QStringLiteral("bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY");
    }
    return QStringLiteral("text COLLATE \"C\"");
}

QString literal(const QString& text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

// One write: a transaction on the program's connection that holds its
// tables from the start.
class PgWrite final : public WriteScope
{
public:
    // tables: each table's quoted name and the file name its failure names.
    PgWrite(PgConnection& connection, const QList<QPair<QString, QString>>& tables)
        : m_connection(connection)
    {
        if (m_connection.inTransaction())
            throw EngineError(ErrorKind::Other, m_connection.where(),
                              QStringLiteral("a write is under way already"));
        // SHARE ROW EXCLUSIVE: one writer per table at a time, while readers
        // go on reading; the tables are taken in the order given, one
        // statement each, so a wait that runs out names the table that was
        // held; all of them go with the start of the write, in one trip.
        QList<QPair<QString, QString>> locks;
        for (const auto& [quoted, fileName] : tables)
            locks.append({QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(quoted),
                          fileName});
        m_connection.begin(locks);
        m_active = true;
    }
    ~PgWrite() override { rollback(); }

    void commit() override
    {
        if (!m_active)
            throw EngineError(ErrorKind::Other, m_connection.where(),
                              QStringLiteral("the write is over already"));
        m_active = false;
        if (!m_connection.inTransaction())
            throw EngineError(ErrorKind::Other, m_connection.where(),
                              QStringLiteral("the write was rolled back by an error"));
        m_connection.commit();
    }

    void rollback() noexcept override
    {
        if (!m_active)
            return;
        m_active = false;
        m_connection.rollback();
    }

private:
    PgConnection& m_connection;
    bool m_active = false;
};
} // namespace

bool PgPresence::isHeldByAnyone(const QString& tableName) const
{
    return !holders(tableName).isEmpty();
}

bool PgPresence::clearIfStale(const QString& tableName) const
{
    // A session's locks end with it: no mark outlives its program.
    return !isHeldByAnyone(tableName);
}

QStringList PgPresence::holders(const QString& tableName) const
{
    const QString stored = m_store.storedName(tableName);
    if (stored.isEmpty())
        return {};
    const QVector<Row> rows = m_store.connection().read(
        QStringLiteral(
            "SELECT DISTINCT a.application_name FROM pg_locks l "
            "JOIN pg_stat_activity a ON a.pid = l.pid "
            "WHERE l.locktype = 'advisory' AND l.granted AND l.objsubid = 1 "
            "AND l.classid = CAST(? AS oid) AND l.objid = CAST(CAST(? AS regclass) AS oid) "
            "AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
            "AND l.pid <> pg_backend_pid() ORDER BY 1"),
        {PgConnection::PresenceKey, sql::name(stored)});
    QStringList names;
    for (const Row& r : rows)
        names << r.value(0).toString();
    return names;
}

PgStore::PgStore(const QDir& folder, const ServerSettings& settings)
    : m_folder(folder), m_settings(settings),
      m_connection(std::make_shared<PgConnection>(settings, PgConnection::programName(),
                                                  Database::defaultBusyTimeoutMs() * 4)),
      m_presence(*this)
{
}

PgStore::~PgStore() = default;

QString PgStore::channelOf(const QString& tableName)
{
    return QStringLiteral("whereboard.") + tableName.toLower();
}

QString PgStore::storedName(const QString& tableName) const
{
    const QVector<Row> rows = m_connection->read(
        QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n "
                       "ON n.oid = c.relnamespace WHERE n.nspname = current_schema() "
                       "AND c.relkind IN ('r', 'p') AND lower(c.relname) = lower(?) "
                       "ORDER BY c.relname = ? DESC LIMIT 1"),
        {tableName, tableName});
    return rows.isEmpty() ? QString() : rows.first().value(0).toString();
}

std::shared_ptr<PgTable> PgStore::open(const QString& tableName)
{
    const QString key = tableName.toLower();
    if (auto it = m_tables.find(key); it != m_tables.end())
        if (auto table = it.value().lock())
            return table;
    auto table = std::make_shared<PgTable>(*this, m_connection, tableName);
    m_tables.insert(key, table);
    return table;
}

std::shared_ptr<TableStore> PgStore::table(const QString& tableName)
{
    return open(tableName);
}

bool PgStore::tableExists(const QString& tableName) const
{
    return !storedName(tableName).isEmpty();
}

bool PgStore::indexExists(const QString& indexFileName) const
{
    if (storedName(indexTable()).isEmpty())
        return false;
    return !m_connection
                ->select(QStringLiteral("SELECT 1 FROM %1 WHERE file_name = ?")
                             .arg(sql::name(indexTable())),
                         {indexFileName})
                .isEmpty();
}

void PgStore::createTable(const TableDef& table)
{
    if (tableExists(table.name))
        throw EngineError(ErrorKind::Other, table.fileName(),
                          QStringLiteral("table already exists"));
    QStringList columns;
    bool numbered = false;
    for (const FieldDef& f : table.fields) {
        columns << sql::name(f.name) + QLatin1Char(' ') + columnType(f);
        numbered = numbered || f.type == FieldType::AutoInc;
    }
    if (!numbered)
        columns << QStringLiteral("rowid bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY");
    const QString name = sql::name(table.name);
    auto write = beginWrite({});
    m_connection->execute(
        QStringLiteral("CREATE TABLE %1 (%2)").arg(name, columns.join(QStringLiteral(", "))));
    // Every commit that changes the table is told to the listening programs;
    // a statement that changes nothing, or a write rolled back, tells nothing
    // that matters (a rolled back notice is never sent).
    m_connection->execute(QStringLiteral(
        "CREATE OR REPLACE FUNCTION whereboard_notify() RETURNS trigger LANGUAGE plpgsql AS "
        "'BEGIN PERFORM pg_notify(TG_ARGV[0], ''''); RETURN NULL; END'"));
    m_connection->execute(
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON %2 "
                       "FOR EACH STATEMENT EXECUTE FUNCTION whereboard_notify(%3)")
            .arg(sql::name(table.name.toLower() + QStringLiteral("_changed")), name,
                 literal(channelOf(table.name))));
    write->commit();
}

void PgStore::createIndex(const IndexDef& index)
{
    auto table = open(index.table);
    for (const QString& f : index.fields)
        table->field(f);
    const QString defs = sql::name(indexTable());
    auto write = beginWrite({});
    m_connection->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (file_name text "
                                         "PRIMARY KEY, table_name text NOT NULL, fields text NOT "
                                         "NULL, case_free boolean NOT NULL)")
                              .arg(defs));
    m_connection->execute(QStringLiteral("DELETE FROM %1 WHERE file_name = ?").arg(defs),
                          {index.fileName});
    m_connection->execute(
        QStringLiteral("INSERT INTO %1 (file_name, table_name, fields, case_free) VALUES (?, ?, "
                       "?, CAST(? AS boolean))")
            .arg(defs),
        {index.fileName, table->tableName(), index.fields.join(QLatin1Char('\n')),
         index.caseInsensitive ? QStringLiteral("true") : QStringLiteral("false")});
    write->commit();
    rebuildIndex(index.fileName);
}

// The keys in the order the cursors read them (empty first), then the row
// number, so an order's every step is a walk of the index; a case-blind
// index carries the text itself too, so a block of the history is read from
// the index alone.
void PgStore::rebuildIndex(const QString& indexFileName)
{
    const IndexDef def = index(indexFileName);
    auto table = open(def.table);
    QStringList keys;
    QStringList carried;
    for (const QString& f : def.fields) {
        const FieldDef& field = table->field(f);
        keys << PgTable::orderKeyOf(field, def.caseInsensitive) + QStringLiteral(" NULLS FIRST");
        if (def.caseInsensitive && (field.type == FieldType::Text || field.type == FieldType::Memo))
            carried << sql::name(field.name);
    }
    keys << table->idColumn();
    const QString name = sql::name(def.fileName);
    auto write = beginWrite({});
    m_connection->execute(QStringLiteral("DROP INDEX IF EXISTS ") + name);
    m_connection->execute(
        QStringLiteral("CREATE INDEX %1 ON %2 (%3)%4")
            .arg(name, sql::name(table->tableName()), keys.join(QStringLiteral(", ")),
                 carried.isEmpty()
                     ? QString()
                     : QStringLiteral(" INCLUDE (%1)").arg(carried.join(QStringLiteral(", ")))));
    write->commit();
    table->findIdentity(indexesOf(table->tableName()));
}

IndexDef PgStore::index(const QString& indexFileName) const
{
    // Read at every ask: a definition another program removed must fail the
    // next cursor that opens on it, as a removed index file does.
    QVector<Row> rows;
    if (!storedName(indexTable()).isEmpty())
        rows = m_connection->select(
            QStringLiteral("SELECT table_name, fields, case_free FROM %1 WHERE file_name = ?")
                .arg(sql::name(indexTable())),
            {indexFileName});
    if (rows.isEmpty())
        throw EngineError(ErrorKind::Missing, indexFileName,
                          QStringLiteral("the server holds no such index"));
    const Row& r = rows.first();
    const IndexDef def{indexFileName, r.value(0).toString(),
                       r.value(1).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                       r.value(2).toLongLong() != 0};
    return def;
}

QList<IndexDef> PgStore::indexesOf(const QString& tableName) const
{
    QList<IndexDef> out;
    if (storedName(indexTable()).isEmpty())
        return out;
    const QVector<Row> rows = m_connection->select(
        QStringLiteral("SELECT file_name, fields, case_free FROM %1 WHERE lower(table_name) = "
                       "lower(?) ORDER BY file_name")
            .arg(sql::name(indexTable())),
        {tableName});
    for (const Row& r : rows)
        out << IndexDef{r.value(0).toString(), tableName,
                        r.value(1).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                        r.value(2).toLongLong() != 0};
    return out;
}

std::unique_ptr<WriteScope> PgStore::beginWrite(const QStringList& tableNames)
{
    QList<QPair<QString, QString>> tables; // quoted name, file name
    for (const QString& name : tableNames) {
        const auto table = open(name);
        const QPair<QString, QString> held(sql::name(table->tableName()), table->fileName());
        if (!tables.contains(held))
            tables << held;
    }
    if (tables.isEmpty()) {
        // A change of the schema: one transaction, no table to hold.
        struct SchemaWrite final : WriteScope
        {
            explicit SchemaWrite(PgConnection& c) : connection(c)
            {
                connection.begin();
                active = true;
            }
            ~SchemaWrite() override { rollback(); }
            void commit() override
            {
                active = false;
                connection.commit();
            }
            void rollback() noexcept override
            {
                if (active)
                    connection.rollback();
                active = false;
            }
            PgConnection& connection;
            bool active = false;
        };
        return std::make_unique<SchemaWrite>(*m_connection);
    }
    return std::make_unique<PgWrite>(*m_connection, tables);
}

ChangeSource* PgStore::watch(const QStringList& tableNames, QObject* parent)
{
    if (!m_listener)
        m_listener = std::make_shared<PgListener>(m_settings);
    QStringList channels;
    for (const QString& name : tableNames)
        channels << channelOf(name);
    return new PgChangeSource(m_listener, channels, parent);
}

const SqlWords& PgStore::words() const
{
    return PgWords::instance();
}

QVector<Row> PgStore::snapshot(const QString& tableName, const QStringList& fields,
                               const QStringList& orderBy)
{
    const QString stored = storedName(tableName);
    if (stored.isEmpty())
        throw EngineError(ErrorKind::Missing, tableName + QStringLiteral(".dat"),
                          QStringLiteral("the server holds no such table"));
    QStringList columns;
    for (const QString& f : fields)
        columns << sql::name(f);
    // The order of the table files: the fields without case, empty first,
    // then the stored order. A server keeps rows in no order of its own (a
    // changed row moves), so the row number is always the last key; a
    // viewer that takes the first row for the first stored one relies on it.
    const auto table = open(stored);
    QStringList order;
    for (const QString& f : orderBy)
        order << PgTable::orderKeyOf(table->field(f), true) + QStringLiteral(" NULLS FIRST");
    order << table->idColumn();
    return m_connection->select(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                    .arg(columns.join(QStringLiteral(", ")), sql::name(stored),
                                         order.join(QStringLiteral(", "))),
                                {}, table->fileName());
}

} // namespace engine
