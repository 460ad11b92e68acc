#include "TableFile.h"

#include "EngineError.h"
#include "FolderFile.h"
#include "LockWaitNotice.h"
#include "SqlWords.h"
#include "SqliteValues.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <QFileInfo>
#include <QSet>

#include <chrono>

namespace engine {

namespace {

void bindValue(SQLite::Statement& st, int position, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        st.bind(position);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        st.bind(position, static_cast<int64_t>(v.toLongLong()));
        return;
    case QMetaType::Double:
        st.bind(position, v.toDouble());
        return;
    default:
        st.bind(position, v.toString().toStdString());
    }
}

// Resets the statement whatever happens, so no lock outlives the call.
struct ResetOnExit
{
    SQLite::Statement& st;
    ~ResetOnExit()
    {
        try {
            st.reset();
            st.clearBindings();
        } catch (...) {
        }
    }
};

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// Sets how long the call now running may wait for another process's lock, on
// the connection that carries it, and ends the "waiting" notice when the call
// is over.
namespace {
// Calls running and writes open, over every table file of the process.
int callsAndWritesInProgress = 0;
} // namespace

bool TableFile::mayHoldLocks()
{
    return callsAndWritesInProgress > 0;
}

struct WaitScope
{
    TableFile& owner;
    WaitScope(TableFile& file, int limitMs) : owner(file.m_host ? *file.m_host : file)
    {
        owner.m_waitLimitMs = limitMs;
        owner.m_waitStartedMs = -1;
        ++callsAndWritesInProgress;
    }
    ~WaitScope()
    {
        --callsAndWritesInProgress;
        owner.m_waitStartedMs = -1;
        owner.m_waitLimitMs = owner.m_busyTimeoutMs;
        if (owner.m_waitAnnounced) {
            owner.m_waitAnnounced = false;
            LockWaitNotice::announce(false);
        }
    }
};

// SQLite's own busy timeout waits in silence. This one waits as long as the
// call allows (a write longer than a read), and after a second says that it
// is waiting, so the program can show it.
int TableFile::waitForLock(void* self, int count)
{
    auto* file = static_cast<TableFile*>(self);
    const qint64 now = steadyMs();
    if (file->m_waitStartedMs < 0)
        file->m_waitStartedMs = now;
    const qint64 waited = now - file->m_waitStartedMs;
    if (waited >= file->m_waitLimitMs)
        return 0;
    if (!file->m_waitAnnounced && waited >= 1000) {
        file->m_waitAnnounced = true;
        LockWaitNotice::announce(true);
    }
    // Short naps first, as the lock is usually let go within milliseconds;
    // then no more than 20 ms, so a waiting writer takes a freed lock soon.
    static constexpr int naps[] = {1, 2, 5, 10, 15, 20};
    const int nap = count < 6 ? naps[count] : 20;
    sqlite3_sleep(static_cast<int>(std::min<qint64>(nap, file->m_waitLimitMs - waited)));
    return 1;
}

TableFile::TableFile(const QDir& folder, const QString& tableName, int busyTimeoutMs)
    : m_folder(folder), m_tableName(tableName), m_fileName(fileNameOf(tableName)),
      m_busyTimeoutMs(busyTimeoutMs)
{
    const QString path = folder.filePath(m_fileName);
    FolderFile::refuseLink(folder, m_fileName);
    const QFileInfo info(path);
    if (!info.exists())
        throw EngineError(ErrorKind::Missing, m_fileName, QStringLiteral("table file not found"));
    if (!info.isFile())
        throw EngineError(ErrorKind::Corrupt, m_fileName, QStringLiteral("not a file"));
    try {
        // A file marked read-only is opened read-only even for an administrator,
        // who could otherwise write through the mark: the mark is the folder
        // owner's word that this table must not change.
        const auto writeBits =
            QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        const bool readOnly = !(info.permissions() & writeBits) || !info.isWritable();
        m_readOnly = readOnly;
        m_db = std::make_unique<SQLite::Database>(
            FolderFile::sqlitePath(folder, m_fileName),
            (readOnly ? SQLite::OPEN_READONLY : SQLite::OPEN_READWRITE) |
                FolderFile::noFollowFlag(),
            busyTimeoutMs);
        m_waitLimitMs = busyTimeoutMs;
        sqlite3_busy_handler(m_db->getHandle(), &TableFile::waitForLock, this);
        // Rollback journal: WAL needs shared memory, which a file share does not
        // give. EXTRA also syncs the folder after the journal is deleted: without
        // it a power cut at that moment leaves the journal's name behind and the
        // next open rolls a change back that the user was told had been stored.
        if (!readOnly)
            m_db->exec("PRAGMA journal_mode=DELETE");
        m_db->exec("PRAGMA synchronous=EXTRA");
        SQLite::Statement info(*m_db, "PRAGMA table_info(" + quoted(tableName).toStdString() + ")");
        while (info.executeStep()) {
            const QString name = QString::fromUtf8(info.getColumn(1).getText());
            const QString type = QString::fromUtf8(info.getColumn(2).getText());
            FieldDef f = fieldFromSql(name, type);
            if (info.getColumn(5).getInt() == 1 &&
                type.toUpper().startsWith(QLatin1String("INTEGER")))
                f.type = FieldType::AutoInc;
            m_fields << f;
        }
        findIdentity();
    } catch (const SQLite::Exception& e) {
        const int code = e.getExtendedErrorCode();
        m_db.reset();
        throwSqliteError(code, m_fileName, QString::fromUtf8(e.what()));
    }
    if (m_fields.isEmpty()) {
        m_db.reset();
        throw EngineError(ErrorKind::Corrupt, m_fileName,
                          QStringLiteral("the file holds no table %1").arg(tableName));
    }
}

// SQLite hands a deleted highest row id to the next row added, unless the
// table has an autoincrement key. For such a table the row is recognised by
// the key fields of its named indexes (the person's name and department on the
// board, the planned departure and name of a planned check-out) and by the
// fields declared to identify its rows (the person's log-on name): enough to
// tell a new person's row from the removed one, while a concurrent change of
// status or notes on the same person's row does not count as "another row".
// A table with no index has nothing better than all of its fields.
void TableFile::findIdentity()
{
    for (const FieldDef& f : m_fields)
        if (f.type == FieldType::AutoInc)
            return;
    m_identity.clear();
    QSet<int> keys;
    try {
        SQLite::Statement list(*m_db,
                               "PRAGMA index_list(" + quoted(m_tableName).toStdString() + ")");
        QStringList indexNames;
        while (list.executeStep())
            indexNames << QString::fromUtf8(list.getColumn(1).getText());
        for (const QString& index : indexNames) {
            SQLite::Statement info(*m_db, "PRAGMA index_info(" + quoted(index).toStdString() + ")");
            while (info.executeStep())
                if (const int column = info.getColumn(1).getInt(); column >= 0)
                    keys.insert(column);
        }
    } catch (const SQLite::Exception& e) {
        rethrow(e);
    }
    if (!keys.isEmpty())
        for (const QString& name : TableStore::declaredIdentityFields(m_tableName))
            for (int column = 0; column < m_fields.size(); ++column)
                if (m_fields.at(column).name.compare(name, Qt::CaseInsensitive) == 0)
                    keys.insert(column);
    for (int c = 0; c < m_fields.size(); ++c)
        if (keys.isEmpty() || keys.contains(c))
            m_identity << c;
}

TableFile::~TableFile()
{
    endHosting();
    detachAll();
    if (m_attachedTo)
        m_attachedTo->detach(this);
    m_hostedStatements.clear();
    m_statements.clear();
    m_db.reset();
    m_presence.release();
}

QString TableFile::fileNameOf(const QString& tableName)
{
    return tableName + QStringLiteral(".dat");
}

QString TableFile::quoted(const QString& identifier)
{
    return sql::name(identifier);
}

SQLite::Database& TableFile::connection() const
{
    return m_host ? *m_host->m_db : *m_db;
}

SQLite::Statement& TableFile::prepared(const QString& sql)
{
    auto& statements = m_host ? m_hostedStatements : m_statements;
    auto it = statements.find(sql);
    if (it == statements.end())
        it = statements.insert(
            sql, std::make_shared<SQLite::Statement>(connection(), sql.toStdString()));
    return *it.value();
}

void TableFile::beginHosting(const std::vector<TableFile*>& guests)
{
    for (const TableFile* file : guests)
        if (file->m_host || file->m_inTransaction || !file->m_guests.empty())
            throw EngineError(ErrorKind::Other, file->m_fileName,
                              QStringLiteral("the table is in another write already"));
    if (m_host || m_inTransaction)
        throw EngineError(ErrorKind::Other, m_fileName,
                          QStringLiteral("the table is in another write already"));
    // A file marked read-only stays so as a guest, whose attachment would
    // otherwise open it for writing.
    for (const TableFile* file : guests)
        if (file->m_readOnly)
            throw EngineError(ErrorKind::ReadOnly, file->m_fileName,
                              QStringLiteral("the table file is read-only"));
    WaitScope wait(*this, writeTimeoutMs());
    const TableFile* failing = this;
    try {
        for (TableFile* guest : guests) {
            failing = guest;
            if (guest->m_attachedTo != this) {
                if (guest->m_attachedTo)
                    guest->m_attachedTo->detach(guest);
                attach(guest);
            }
            m_guests.push_back(guest);
            guest->m_host = this;
        }
        // The write lock on every file now, one after the other in the order
        // given, before anything is read or written: a change then never
        // waits half-way, and a lock that does not come free names its file.
        runOnce(QStringLiteral("BEGIN"));
        m_inTransaction = true;
        ++callsAndWritesInProgress;
        failing = this;
        takeWriteLock();
        for (TableFile* guest : m_guests) {
            failing = guest;
            guest->takeWriteLock();
        }
    } catch (const SQLite::Exception& e) {
        const int code = e.getExtendedErrorCode();
        const QString fileName = failing->m_fileName;
        endHosting();
        throwSqliteError(code, fileName, QString::fromUtf8(e.what()));
    } catch (const EngineError&) {
        endHosting();
        throw;
    }
}

std::string TableFile::attach(TableFile* guest)
{
    // The guest was looked at when it was opened; a link put in its place
    // since is refused here, and by SQLite, as the attachment takes this
    // connection's refusal to follow links.
    FolderFile::refuseLink(guest->m_folder, guest->m_fileName);
    const std::string schema = "wb_guest" + std::to_string(m_nextGuestNumber++);
    SQLite::Statement attachment(*m_db, "ATTACH DATABASE ? AS " + schema);
    attachment.bind(1, FolderFile::sqlitePath(guest->m_folder, guest->m_fileName));
    attachment.exec();
    guest->m_attachedTo = this;
    guest->m_guestSchema = schema;
    m_attached.push_back(guest);
    // The board's own settings hold for its file while it is a guest.
    m_db->exec("PRAGMA " + schema + ".journal_mode=DELETE");
    m_db->exec("PRAGMA " + schema + ".synchronous=EXTRA");
    return schema;
}

void TableFile::detach(TableFile* guest) noexcept
{
    guest->m_hostedStatements.clear();
    guest->m_attachedTo = nullptr;
    std::erase(m_attached, guest);
    try {
        m_db->exec("DETACH DATABASE " + guest->m_guestSchema);
    } catch (...) {
    }
    guest->m_guestSchema.clear();
}

void TableFile::detachAll() noexcept
{
    while (!m_attached.empty())
        detach(m_attached.back());
}

// Runs a statement kept prepared on this file's connection (or its host's).
void TableFile::runOnce(const QString& sql)
{
    SQLite::Statement& st = prepared(sql);
    ResetOnExit guard{st};
    st.exec();
}

// A write that changes nothing still takes the file's write lock, waiting
// for it through the busy handler like any write.
void TableFile::takeWriteLock()
{
    const QString column = quoted(m_fields.first().name);
    const QString schema = m_host ? QString::fromStdString(m_guestSchema) : QStringLiteral("main");
    runOnce(QStringLiteral("UPDATE %1.%2 SET %3 = %3 WHERE 0")
                .arg(schema, quoted(m_tableName), column));
}

void TableFile::commitHosted()
{
    WaitScope wait(*this, writeTimeoutMs());
    try {
        runOnce(QStringLiteral("COMMIT"));
        m_inTransaction = false;
        --callsAndWritesInProgress;
    } catch (const std::exception& e) {
        rethrow(e);
    }
}

void TableFile::rollbackHosted() noexcept
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    --callsAndWritesInProgress;
    // A failed write may have ended the transaction already.
    if (sqlite3_get_autocommit(m_db->getHandle()))
        return;
    try {
        m_db->exec("ROLLBACK");
    } catch (...) {
    }
}

void TableFile::endHosting() noexcept
{
    rollbackHosted();
    for (TableFile* guest : m_guests)
        guest->m_host = nullptr;
    m_guests.clear();
}

void TableFile::rethrow(const std::exception& e) const
{
    rethrowAsEngineError(e, m_fileName);
}

QVector<Row> TableFile::select(const QString& sql, const QVariantList& params)
{
    QVector<Row> rows;
    WaitScope wait(*this, readTimeoutMs());
    try {
        SQLite::Statement& st = prepared(sql);
        ResetOnExit guard{st};
        for (int i = 0; i < params.size(); ++i)
            bindValue(st, i + 1, params.at(i));
        const int columns = st.getColumnCount();
        while (st.executeStep()) {
            Row row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c)
                row << valueOfColumn(st.getColumn(c));
            rows << std::move(row);
        }
    } catch (const EngineError&) {
        throw;
    } catch (const std::exception& e) {
        rethrow(e);
    }
    return rows;
}

std::vector<qint64> TableFile::selectIds(const QString& sql, const QVariantList& params)
{
    std::vector<qint64> ids;
    WaitScope wait(*this, readTimeoutMs());
    try {
        SQLite::Statement& st = prepared(sql);
        ResetOnExit guard{st};
        for (int i = 0; i < params.size(); ++i)
            bindValue(st, i + 1, params.at(i));
        while (st.executeStep())
            ids.push_back(st.getColumn(0).getInt64());
    } catch (const EngineError&) {
        throw;
    } catch (const std::exception& e) {
        rethrow(e);
    }
    return ids;
}

int TableFile::execute(const QString& sql, const QVariantList& params)
{
    WaitScope wait(*this, writeTimeoutMs());
    try {
        SQLite::Statement& st = prepared(sql);
        ResetOnExit guard{st};
        for (int i = 0; i < params.size(); ++i)
            bindValue(st, i + 1, params.at(i));
        return st.exec();
    } catch (const EngineError&) {
        throw;
    } catch (const std::exception& e) {
        rethrow(e);
    }
}

QStringList TableFile::columnNames(const QString& sql)
{
    QStringList names;
    try {
        SQLite::Statement& st = prepared(sql);
        for (int c = 0; c < st.getColumnCount(); ++c)
            names << QString::fromUtf8(st.getColumnName(c));
    } catch (const std::exception& e) {
        rethrow(e);
    }
    return names;
}

qint64 TableFile::lastInsertRowId() const
{
    return connection().getLastInsertRowid();
}

void TableFile::addUser()
{
    if (m_users == 0) {
        const QString netName = m_tableName + QStringLiteral(".net");
        if (!m_presence.acquire(m_folder.filePath(netName), m_busyTimeoutMs))
            throw EngineError(m_presence.failure() == platform::PresenceLock::Failure::Busy
                                  ? ErrorKind::Locked
                                  : ErrorKind::Access,
                              netName, m_presence.errorText());
    }
    ++m_users;
}

void TableFile::removeUser()
{
    if (m_users > 0 && --m_users == 0)
        m_presence.release();
}

} // namespace engine
