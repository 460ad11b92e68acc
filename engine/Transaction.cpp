#include "Transaction.h"

#include "Database.h"
#include "EngineError.h"
#include "Table.h"
#include "TableFile.h"

#include <algorithm>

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
    for (Table* cursor : cursors) {
        auto file = cursor->database().tableFile(cursor->tableName());
        if (std::find(m_files.begin(), m_files.end(), file) == m_files.end())
            m_files.push_back(file);
        m_cursors.push_back(cursor);
    }
    begin();
}

Transaction::Transaction(Database& db, const QStringList& tableNames)
{
    for (const QString& name : tableNames) {
        auto file = db.tableFile(name);
        if (std::find(m_files.begin(), m_files.end(), file) == m_files.end())
            m_files.push_back(file);
    }
    begin();
}

Transaction::~Transaction()
{
    rollback();
}

void Transaction::setBeforeCommit(std::function<void()> hook)
{
    beforeCommitHook() = std::move(hook);
}

void Transaction::begin()
{
    if (m_files.empty())
        throw EngineError(ErrorKind::Other, QString(), QStringLiteral("a write over no table"));
    std::vector<TableFile*> guests;
    for (std::size_t i = 1; i < m_files.size(); ++i)
        guests.push_back(m_files[i].get());
    m_files.front()->beginHosting(guests);
    m_active = true;
}

void Transaction::commit()
{
    if (!m_active)
        throw EngineError(ErrorKind::Other, m_files.front()->fileName(),
                          QStringLiteral("the write is over already"));
    if (beforeCommitHook())
        beforeCommitHook()();
    try {
        m_files.front()->commitHosted();
    } catch (...) {
        rollback();
        throw;
    }
    end();
}

void Transaction::rollback() noexcept
{
    if (!m_active)
        return;
    m_files.front()->rollbackHosted();
    end();
    for (Table* cursor : m_cursors)
        cursor->rereadCurrent();
}

void Transaction::end() noexcept
{
    m_files.front()->endHosting();
    m_active = false;
}

} // namespace engine
