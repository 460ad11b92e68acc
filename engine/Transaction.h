#pragma once

#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace engine {

class Database;
class Table;
class TableFile;

// One write over one or more table files that is stored as a whole or not at
// all. The first file's connection carries it: the other files are attached
// to that connection for as long as the transaction lasts, and every
// statement of their cursors goes through it. SQLite then commits all of the
// files at once through a super-journal (rollback-journal mode), so a process
// killed, or a disk that fails, between the writes leaves none of them behind.
//
// The write lock on every file is taken at the start, before anything is
// written, and waits up to the write deadline (Database::writeTimeoutMs()).
// Files are always locked in the order given; callers list them in one fixed
// order (the history before the board) so two transactions never wait for
// each other.
class Transaction
{
public:
    // Over the table files of these cursors (open or not), the first hosting.
    explicit Transaction(std::initializer_list<Table*> cursors);
    // Over tables of one connection, by name.
    Transaction(Database& db, const QStringList& tableNames);
    // Rolls back what was not committed.
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Stores every write made since the start. A failure rolls everything
    // back and throws; the transaction is over either way.
    void commit();
    // Drops every write made since the start; the cursors read their current
    // rows again so they show what is stored.
    void rollback() noexcept;
    bool isActive() const { return m_active; }

    // Runs right before each commit. For tests that stop a process between
    // the writes and the commit; empty otherwise.
    static void setBeforeCommit(std::function<void()> hook);

private:
    void begin();
    void end() noexcept;

    std::vector<std::shared_ptr<TableFile>> m_files;
    std::vector<Table*> m_cursors;
    bool m_active = false;
};

} // namespace engine
