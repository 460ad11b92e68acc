/*
 * Runs SQL on a PostgreSQL server through libpq and gives back rows, counts or an EngineError. A
 * statement passes through run(), which checks the session, numbers the placeholders, turns values
 * into text, waits for the answer and wraps it in a PgResult that frees it. select(), read() and
 * execute() build on run(), while lockTable(), columnNames() and a begin() with first statements
 * use libpq directly. Failed statements end in fail(), which frees the result and throws. Prepared
 * names and table locks belong to one server session, so a reconnect has to forget the former and
 * take the latter again.
 */
#include "PgConnection.h"

#include "EngineError.h"
#include "LockWaitNotice.h"
#include "SqlWords.h"

#include <platform/SocketWait.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSysInfo>

#include <libpq-fe.h>

#include <vector>

namespace engine {

namespace {
// Type numbers of the server's built-in types, fixed for every server.
constexpr Oid kBool = 16;
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kFloat4 = 700;
constexpr Oid kFloat8 = 701;
constexpr Oid kNumeric = 1700;

// Parameters travel in text format, so each type is spelled in a form the server reads whatever
// the desk's locale. Times are cut to whole seconds.
QByteArray textOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss")).toUtf8();
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    // The server reads 1 and 0 for a boolean as well as for an integer column, which true and
    // false would not allow.
    case QMetaType::Bool:
        return value.toBool() ? "1" : "0";
    case QMetaType::Double:
    case QMetaType::Float:
        // Seventeen significant digits bring back the same double when read again: 0.1 is sent as
        // 0.10000000000000001.
        return QByteArray::number(value.toDouble(), 'g', 17);
    case QMetaType::QByteArray:
        return value.toByteArray();
    default:
        return value.toString().toUtf8();
    }
}

// The kind of a failure by its SQLSTATE class and code.
ErrorKind kindOfState(const QByteArray& state)
{
    // Lock not available, deadlock, cancelled statement (statement_timeout ends one this way) and
    // serialization failure.
    if (state == "55P03" || state == "40P01" || state == "57014" || state == "40001")
        return ErrorKind::Locked;
    // Class 08 is a connection exception; the three 57P codes are a server shutting down, crashing
    // or not yet accepting connections.
    if (state.startsWith("08") || state == "57P01" || state == "57P02" || state == "57P03")
        return ErrorKind::Unreachable;
    // A missing privilege, or a login refused (class 28).
    if (state == "42501" || state.startsWith("28"))
        return ErrorKind::Access;
    if (state == "42P01")
        return ErrorKind::Missing;
    if (state == "25006")
        return ErrorKind::ReadOnly;
    // An error libpq raised itself carries no SQLSTATE, so its empty state lands here; fail() then
    // looks at the connection as well.
    return ErrorKind::Other;
}
} // namespace

// PQclear() accepts null, so a result that was moved from can be destroyed too.
PgResult::~PgResult()
{
    PQclear(m_result);
}

PgResult& PgResult::operator=(PgResult&& other) noexcept
{
    // Without this test, assigning a result to itself would free it and leave it empty.
    if (this != &other) {
        PQclear(m_result);
        m_result = other.m_result;
        other.m_result = nullptr;
    }
    return *this;
}

int PgResult::rowCount() const
{
    return m_result ? PQntuples(m_result) : 0;
}

int PgResult::columnCount() const
{
    return m_result ? PQnfields(m_result) : 0;
}

QString PgResult::columnName(int column) const
{
    return QString::fromUtf8(PQfname(m_result, column));
}

// Needs a result and a row and column within its counts. SQL NULL becomes an invalid QVariant,
// which keeps it apart from an empty text.
QVariant PgResult::value(int row, int column) const
{
    if (PQgetisnull(m_result, row, column))
        return {};
    const char* text = PQgetvalue(m_result, row, column);
    const int length = PQgetlength(m_result, row, column);
    switch (PQftype(m_result, column)) {
    case kInt8:
    case kInt4:
    case kInt2:
        // fromRawData() borrows libpq's bytes without copying; the number is parsed at once, so
        // nothing refers to them after PQclear().
        return QByteArray::fromRawData(text, length).toLongLong();
    case kFloat4:
    case kFloat8:
    // A numeric becomes a double too, so about 15 significant digits of it are kept.
    case kNumeric:
        return QByteArray::fromRawData(text, length).toDouble();
    case kBool:
        // Booleans come out as qint64 1 or 0, the same type as the integer columns.
        return qint64(text[0] == 't' ? 1 : 0);
    default:
        // Other types stay text; dates arrive as year-month-day because connect() sets DateStyle.
        return QString::fromUtf8(text, length);
    }
}

Row PgResult::row(int r) const
{
    Row values;
    const int columns = columnCount();
    values.reserve(columns);
    for (int c = 0; c < columns; ++c)
        values << value(r, c);
    return values;
}

int PgResult::changed() const
{
    // PQcmdTuples() gives an empty text for statements without a row count, such as BEGIN, and
    // that turns into 0.
    return m_result ? QByteArray(PQcmdTuples(m_result)).toInt() : 0;
}

// Connects at once, so a constructed object has had a session; an unreachable server makes the
// constructor throw.
PgConnection::PgConnection(const ServerSettings& settings, const QString& what, int lockTimeoutMs)
    : m_settings(settings), m_what(what), m_where(settings.describe()),
      m_lockTimeoutMs(lockTimeoutMs)
{
    connect();
}

// Ending the session also makes the server drop its advisory locks and undo an open transaction.
PgConnection::~PgConnection()
{
    PQfinish(m_conn);
}

QString PgConnection::programName()
{
    QString program =
        QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
    if (program.isEmpty())
        program = QStringLiteral("Whereboard");
    return program + QLatin1Char('@') + QSysInfo::machineHostName();
}

void PgConnection::connect()
{
    // Keepalives end the session of a desk that was unplugged, and with it
    // any lock it held; the timeouts end one that hangs mid-write.
    const int idleInWriteMs = std::max(10000, m_lockTimeoutMs * 3);
    // With a lock timeout of 5000 ms, a statement may run 120000 ms and a transaction may idle
    // 15000 ms. The statement limit is at least twice the lock limit, so a wait for a single lock
    // ends by lock_timeout first.
    const QByteArray options = QStringLiteral("-c DateStyle=ISO,YMD -c lock_timeout=%1 "
                                              "-c statement_timeout=%2 "
                                              "-c idle_in_transaction_session_timeout=%3")
                                   .arg(m_lockTimeoutMs)
                                   .arg(std::max(120000, m_lockTimeoutMs * 2))
                                   .arg(idleInWriteMs)
                                   .toUtf8();
    QList<QPair<QByteArray, QByteArray>> pairs = m_settings.keywords();
    // libpq takes the last value of a repeated keyword, so the pairs appended from here on win
    // over the same keywords in the settings. The server keeps at most 63 bytes of an application
    // name.
    pairs.append(qMakePair(QByteArray("application_name"), QByteArray(m_what.toUtf8().left(63))));
    pairs.append(qMakePair(QByteArray("client_encoding"), QByteArray("UTF8")));
    pairs.append(qMakePair(QByteArray("options"), QByteArray(options)));
    pairs.append(qMakePair(QByteArray("connect_timeout"), QByteArray("10")));
    pairs.append(qMakePair(QByteArray("keepalives"), QByteArray("1")));
    pairs.append(qMakePair(QByteArray("keepalives_idle"), QByteArray("30")));
    pairs.append(qMakePair(QByteArray("keepalives_interval"), QByteArray("10")));
    pairs.append(qMakePair(QByteArray("keepalives_count"), QByteArray("3")));
    std::vector<const char*> keys;
    std::vector<const char*> values;
    // The arrays only point into the byte arrays of pairs, which must stay alive and unchanged
    // until PQconnectdbParams() returns.
    for (const auto& [k, v] : pairs) {
        keys.push_back(k.constData());
        values.push_back(v.constData());
    }
    // libpq finds the end of the arrays by a null keyword.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PQfinish(m_conn);
    m_prepared.clear(); // they lived in the session that ended
    m_conn = PQconnectdbParams(keys.data(), values.data(), 0);
    // The server's notices ("index … does not exist, skipping") are for a
    // person at a console, not for a program's error stream.
    PQsetNoticeProcessor(
        m_conn, [](void*, const char*) {}, nullptr);
    if (PQstatus(m_conn) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish() frees it.
        const QString why = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
        PQfinish(m_conn);
        // Null tells read() that connecting itself failed. When the constructor is the caller, the
        // destructor will not run, so the connection has to be freed here.
        m_conn = nullptr;
        throw EngineError(ErrorKind::Unreachable, m_where, why);
    }
}

void PgConnection::ensureConnected()
{
    if (m_conn && PQstatus(m_conn) == CONNECTION_OK)
        return;
    // A transaction that was under way died with the connection; whoever
    // holds it hears so from the statement that fails.
    m_inTransaction = false;
    connect();
    // The new session holds nothing yet: the tables in use are marked again
    // before anything else is done on it.
    for (auto it = m_held.cbegin(); it != m_held.cend(); ++it)
        lockTable(it.key(), true);
}

// Puts the board's number in the upper 32 bits and the table's oid in the lower: a number of 1 and
// an oid of 16384 would give 4294983680. The parameters are that number, then the table name.
// Whoever tests for these locks must build the key the same way.
const QString& PgConnection::presenceLockKey()
{
    static const QString key =
        QStringLiteral("(CAST(? AS int8) << 32) | CAST(CAST(CAST(? AS regclass) AS oid) AS int8)");
    return key;
}

// Calls libpq directly rather than run(), because run() may reconnect and reconnecting calls this
// method. The lock belongs to the session, not to a transaction, so it outlasts COMMIT and
// ROLLBACK.
void PgConnection::lockTable(const QString& tableName, bool take)
{
    const QString sql = QStringLiteral("SELECT %1(%2)")
                            .arg(take ? QStringLiteral("pg_advisory_lock_shared")
                                      : QStringLiteral("pg_advisory_unlock_shared"),
                                 presenceLockKey());
    const QByteArray text = numbered(sql).toUtf8();
    const QByteArray key = QByteArray::number(PresenceKey);
    const QByteArray table = sql::name(tableName).toUtf8();
    const char* values[] = {key.constData(), table.constData()};
    pg_result* result =
        PQexecParams(m_conn, text.constData(), 2, nullptr, values, nullptr, nullptr, 0);
    if (!result || PQresultStatus(result) != PGRES_TUPLES_OK)
        fail(result, sql);
    PQclear(result);
}

// One advisory key per table: the board's own half, then the table's
// number on the server.
void PgConnection::holdTable(const QString& tableName)
{
    // Comes before the table is entered in m_held. A reconnect locks the entered tables, and
    // session locks add up: entered first, this one would be locked twice and a single unlock
    // would not free it.
    ensureConnected();
    int& users = m_held[tableName];
    // Only the first user asks the server; a second just raises the count to 2.
    if (users++ > 0)
        return;
    try {
        lockTable(tableName, true);
    } catch (...) {
        // With the entry gone, the next holdTable() asks the server again instead of counting on a
        // lock that was not granted.
        m_held.remove(tableName);
        throw;
    }
}

// Unknown names are ignored. The entry is erased before the unlock, so a reconnect no longer takes
// the lock; if the session is already lost, the server has dropped the lock itself.
void PgConnection::releaseTable(const QString& tableName)
{
    auto it = m_held.find(tableName);
    if (it == m_held.end() || --it.value() > 0)
        return;
    m_held.erase(it);
    if (m_conn && PQstatus(m_conn) == CONNECTION_OK)
        lockTable(tableName, false);
}

// Turns a = ? AND b = 'x?' AND c = ? into a = $1 AND b = 'x?' AND c = $2. A doubled quote closes
// and reopens the quoted part, so 'O''Brien?' is passed over correctly. Outside quotes, every
// question mark counts as a placeholder.
QString PgConnection::numbered(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    QChar quote;
    int n = 0;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'?') {
            out += QLatin1Char('$') + QString::number(++n);
            continue;
        }
        out += c;
    }
    return out;
}

// Takes ownership of the result, which may be null, and always throws. The state and the message
// are copied before PQclear() because they live in the result.
void PgConnection::fail(pg_result* result, const QString& sql, const QString& naming)
{
    const QByteArray state =
        result ? QByteArray(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QByteArray();
    QString why =
        QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(m_conn)).trimmed();
    PQclear(result);
    ErrorKind kind = kindOfState(state);
    // A broken connection outranks the SQLSTATE: whatever the statement reported, the caller hears
    // Unreachable, named after the server instead of the table.
    if (PQstatus(m_conn) != CONNECTION_OK) {
        kind = ErrorKind::Unreachable;
        why = QStringLiteral("the connection to the server was lost: ") + why;
    }
    if (m_inTransaction && kind != ErrorKind::Unreachable) {
        // The server refuses every later statement of a failed transaction.
        PQclear(PQexec(m_conn, "ROLLBACK"));
    }
    // The transaction is over either way, so a later rollback() by the caller does nothing.
    m_inTransaction = false;
    Q_UNUSED(sql);
    throw EngineError(kind, kind == ErrorKind::Unreachable || naming.isEmpty() ? m_where : naming,
                      why);
}

PgResult PgConnection::run(const QString& sql, const QVariantList& params, const QString& naming)
{
    // Inside a transaction a lost session is reported, not replaced: on a new one the remaining
    // statements would run without the earlier ones and outside any transaction.
    if (m_inTransaction) {
        if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
            m_inTransaction = false;
            throw EngineError(ErrorKind::Unreachable, m_where,
                              QStringLiteral("the connection to the server was lost mid-write"));
        }
    } else {
        ensureConnected();
    }
    std::vector<QByteArray> texts;
    std::vector<const char*> values;
    texts.reserve(params.size());
    for (const QVariant& p : params) {
        // A null pointer is how libpq is told NULL; an empty string goes as a pointer to an empty
        // text and stays an empty string.
        if (!p.isValid() || p.isNull()) {
            texts.emplace_back();
            values.push_back(nullptr);
        } else {
            // The pointers in values refer to the bytes held in texts, so texts must live until
            // the statement has been sent.
            texts.push_back(textOf(p));
            values.push_back(texts.back().constData());
        }
    }
    const QByteArray text = numbered(sql).toUtf8();
    const QByteArray name = preparedName(sql, text, naming);
    // Sending without waiting leaves awaitResult() free to announce a long wait, which a blocking
    // PQexecParams() would not allow.
    const bool sent = name.isEmpty()
                          ? PQsendQueryParams(m_conn, text.constData(), int(values.size()), nullptr,
                                              values.data(), nullptr, nullptr, 0)
                          : PQsendQueryPrepared(m_conn, name.constData(), int(values.size()),
                                                values.data(), nullptr, nullptr, 0);
    if (!sent)
        fail(nullptr, sql);
    pg_result* result = awaitResult();
    // No result at all counts as a fatal error, and so does any status other than rows or a
    // completed command.
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        fail(result, sql, naming);
    return PgResult(result);
}

// A statement the program sends again and again is parsed and planned by the
// server once per session, not at every run: most of what a status change
// costs the server is otherwise that. Only reads and row changes can be
// kept so; the rest (BEGIN, LOCK, DDL) is sent as it is, with an empty name.
QByteArray PgConnection::preparedName(const QString& sql, const QByteArray& text,
                                      const QString& naming)
{
    static const QStringList preparable{QStringLiteral("SELECT"), QStringLiteral("INSERT"),
                                        QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
                                        QStringLiteral("WITH")};
    // The key is the text with its question marks, before numbering, so the same statement with
    // other values finds the same name.
    if (const auto it = m_prepared.constFind(sql); it != m_prepared.constEnd())
        return it.value();
    // The verb ends at the first space; a SELECT followed by a line break is therefore not
    // recognised and is sent unprepared.
    const QString verb = sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    if (!preparable.contains(verb))
        return {};
    if (m_prepared.size() >= MostPrepared) {
        // A program that builds many different texts (filters, orders) starts
        // over rather than keeping every one for the session's life.
        PQclear(PQexec(m_conn, "DEALLOCATE ALL"));
        m_prepared.clear();
    }
    // The counter is not reset when the map is cleared, so a new name cannot meet one the server
    // still holds.
    const QByteArray name = "wb" + QByteArray::number(++m_preparedCount);
    // Syntax errors and missing tables already show up here, hence the caller's naming is passed
    // on. Prepared statements are not part of a transaction, so the name stays valid after a
    // rollback.
    pg_result* made = PQprepare(m_conn, name.constData(), text.constData(), 0, nullptr);
    if (!made || PQresultStatus(made) != PGRES_COMMAND_OK)
        fail(made, sql, naming);
    PQclear(made);
    m_prepared.insert(sql, name);
    return name;
}

// Waits for the statement's result. A statement still running after a
// second (as a write waiting for another program's lock is) is told to the
// lock-wait listener, so the program shows that it is busy, as it does for
// a table file.
std::vector<pg_result*> PgConnection::awaitResults()
{
    constexpr int NoticeAfterMs = 1000;
    QElapsedTimer waited;
    waited.start();
    bool announced = false;
    std::vector<pg_result*> results;
    for (;;) {
        while (PQisBusy(m_conn)) {
            // After 300 ms the wait gets 700 ms. The floor of 0 matters: at 1001 ms the difference
            // would be -1, the value passed once the notice is out and there is no deadline left.
            const int left =
                announced ? -1 : int(std::max<qint64>(0, NoticeAfterMs - waited.elapsed()));
            if (!platform::waitReadable(PQsocket(m_conn), left)) {
                LockWaitNotice::announce(true);
                announced = true;
                continue;
            }
            // If reading fails, the inner loop is left and PQgetResult() turns the lost connection
            // into an error result.
            if (!PQconsumeInput(m_conn))
                break;
        }
        // Must be called until it returns null, or the connection refuses the next statement. The
        // results gathered belong to the caller.
        pg_result* next = PQgetResult(m_conn);
        if (!next)
            break;
        results.push_back(next);
    }
    // Pairs with the earlier true, so a listener that shows the program as busy can stop.
    if (announced)
        LockWaitNotice::announce(false);
    return results;
}

// One statement gives one result; an error, if any, is the one kept.
pg_result* PgConnection::awaitResult()
{
    pg_result* kept = nullptr;
    for (pg_result* next : awaitResults()) {
        const bool failed = PQresultStatus(next) == PGRES_FATAL_ERROR;
        // Keeps the first result until an error comes, then the first error: of success, error,
        // error the second is kept and the others are freed.
        if (!kept || (failed && PQresultStatus(kept) != PGRES_FATAL_ERROR)) {
            PQclear(kept);
            kept = next;
        } else {
            PQclear(next);
        }
    }
    return kept;
}

QVector<Row> PgConnection::select(const QString& sql, const QVariantList& params,
                                  const QString& naming)
{
    const PgResult result = run(sql, params, naming);
    QVector<Row> rows;
    const int n = result.rowCount();
    rows.reserve(n);
    for (int r = 0; r < n; ++r)
        rows << result.row(r);
    return rows;
}

// Runs the query again, once, on a new session if the old one broke. Use it only for statements
// that may run twice: a write whose answer was lost may already have taken effect.
QVector<Row> PgConnection::read(const QString& sql, const QVariantList& params,
                                const QString& naming)
{
    try {
        return select(sql, params, naming);
    } catch (const EngineError& e) {
        // m_conn is null when connecting failed just now, so a server that cannot be reached is
        // not tried a second time.
        if (e.kind() != ErrorKind::Unreachable || m_inTransaction || !m_conn ||
            PQstatus(m_conn) == CONNECTION_OK)
            throw;
    }
    return select(sql, params, naming);
}

int PgConnection::execute(const QString& sql, const QVariantList& params, const QString& naming)
{
    return run(sql, params, naming).changed();
}

// Prepares and describes the statement without running it, so no row is read and placeholders need
// no values. The unnamed statement is used, which the next one replaces, so nothing piles up in
// the session.
QStringList PgConnection::columnNames(const QString& sql, const QString& naming)
{
    ensureConnected();
    const QByteArray text = numbered(sql).toUtf8();
    pg_result* prepared = PQprepare(m_conn, "", text.constData(), 0, nullptr);
    if (!prepared || PQresultStatus(prepared) != PGRES_COMMAND_OK)
        fail(prepared, sql, naming);
    PQclear(prepared);
    pg_result* described = PQdescribePrepared(m_conn, "");
    if (!described || PQresultStatus(described) != PGRES_COMMAND_OK)
        fail(described, sql, naming);
    const PgResult result(described);
    QStringList names;
    for (int c = 0; c < result.columnCount(); ++c)
        names << result.columnName(c);
    return names;
}

// Each pair holds a statement and the name to report if it fails. The texts are sent as they are,
// without numbering, so they cannot contain placeholders.
void PgConnection::begin(const QList<QPair<QString, QString>>& first)
{
    if (first.isEmpty()) {
        run(QStringLiteral("BEGIN"));
        m_inTransaction = true;
        return;
    }
    // The start and the first statements travel together, in one trip: the
    // simple protocol takes several statements without values in one text,
    // runs them in order and stops at the first that fails, whose result
    // tells which one it was.
    ensureConnected();
    QString all = QStringLiteral("BEGIN");
    for (const auto& statement : first)
        all += QStringLiteral("; ") + statement.first;
    if (!PQsendQuery(m_conn, all.toUtf8().constData()))
        fail(nullptr, all);
    // Set before the answers are read, so that fail() rolls back if one of the first statements
    // fails.
    m_inTransaction = true;
    std::vector<pg_result*> results = awaitResults();
    for (std::size_t i = 0; i < results.size(); ++i) {
        const ExecStatusType status = PQresultStatus(results[i]);
        if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
            continue;
        // fail() frees only the result it is given and does not return, so the others are freed
        // before it is called.
        for (std::size_t j = i + 1; j < results.size(); ++j)
            PQclear(results[j]);
        for (std::size_t j = 0; j < i; ++j)
            PQclear(results[j]);
        // Result 0 is the BEGIN.
        fail(results[i], all,
             i >= 1 && i - 1 < std::size_t(first.size()) ? first.at(int(i - 1)).second : QString());
    }
    for (pg_result* r : results)
        PQclear(r);
    if (results.empty())
        fail(nullptr, all);
}

void PgConnection::commit()
{
    run(QStringLiteral("COMMIT"));
    // Reached only on success; when COMMIT fails, run() has already cleared the flag and thrown.
    m_inTransaction = false;
}

// Can be called after any failure: without an open transaction it does nothing, and on a lost
// connection the server undoes the work itself.
void PgConnection::rollback() noexcept
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    if (m_conn && PQstatus(m_conn) == CONNECTION_OK)
        PQclear(PQexec(m_conn, "ROLLBACK"));
}

// Gives -1 without a connection. A reconnect opens a new socket, so whoever watches this one must
// ask again.
int PgConnection::socket() const
{
    return m_conn ? PQsocket(m_conn) : -1;
}

// Takes in what has arrived without waiting for more; false means there is no connection or
// reading failed. Call it when the socket is readable, then nextNotice() until it returns an empty
// text.
bool PgConnection::consumeInput()
{
    return m_conn && PQconsumeInput(m_conn) == 1;
}

QString PgConnection::nextNotice()
{
    if (!m_conn)
        return {};
    // PQnotifies() only hands out notices already taken in. Those can also arrive while run()
    // reads an answer, so it is worth asking after a statement too.
    PGnotify* notice = PQnotifies(m_conn);
    if (!notice)
        return {};
    const QString channel = QString::fromUtf8(notice->relname);
    // libpq allocated the notice and the caller must free it, after the channel name has been
    // copied.
    PQfreemem(notice);
    return channel;
}

} // namespace engine
