#include "Transaction.h"

#include "Database.h"
#include "EngineError.h"
#include "Store.h"
#include "Table.h"

namespace engine {

namespace {
std::function<void()>& beforeCommitHook()
{
    static std::function<void()> hook;
    return hook;
}
} // namespace

Transaction::Transaction(std::initializer_list<Table*> cursors)
{
    if (cursors.size() == 0)
        throw EngineError(ErrorKind::Other, QString(), QStringLiteral("a write over no table"));
    Store& store = (*cursors.begin())->database().store();
    QStringList names;
    for (Table* cursor : cursors) {
        // One store per folder: cursors of two connections on one folder
        // share it, cursors on two folders cannot share a write.
        if (&cursor->database().store() != &store)
            throw EngineError(ErrorKind::Other, cursor->fileName(),
                              QStringLiteral("a write over two data folders"));
        // The connection keeps the table open after the write, as it would
        // for a cursor: the next write does not open it again.
        cursor->database().table(cursor->tableName());
        names << cursor->tableName();
        m_cursors.push_back(cursor);
    }
    m_scope = store.beginWrite(names);
    m_active = true;
}

Transaction::Transaction(Database& db, const QStringList& tableNames)
{
    for (const QString& name : tableNames)
        db.table(name);
    m_scope = db.store().beginWrite(tableNames);
    m_active = true;
}

Transaction::~Transaction()
{
    rollback();
}

void Transaction::setBeforeCommit(std::function<void()> hook)
{
    beforeCommitHook() = std::move(hook);
}

void Transaction::commit()
{
    if (!m_active)
        throw EngineError(ErrorKind::Other, QString(), QStringLiteral("the write is over already"));
    if (beforeCommitHook())
        beforeCommitHook()();
    m_active = false;
    try {
        m_scope->commit();
    } catch (...) {
        for (Table* cursor : m_cursors)
            cursor->rereadCurrent();
        throw;
    }
}

void Transaction::rollback() noexcept
{
    if (!m_active)
        return;
    m_active = false;
    m_scope->rollback();
    for (Table* cursor : m_cursors)
        cursor->rereadCurrent();
}

} // namespace engine
