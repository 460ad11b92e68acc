#pragma once

#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace engine {

class Database;
class Table;
class WriteScope;

// One write over one or more tables of a data folder that is stored as a
// whole or not at all: a write scope of the folder's store (Store::beginWrite).
// Every cursor of the process on those tables writes inside it. In a folder
// of table files the first file's connection carries it and the others are
// attached to it, and SQLite commits all of the files at once through a
// super-journal, so a process killed, or a disk that fails, between the
// writes leaves none of them behind.
//
// The write lock on every table is taken at the start, before anything is
// written, and waits up to the write deadline. Tables are always locked in
// the order given; callers list them in one fixed order (the history before
// the board) so two transactions never wait for each other.
class Transaction
{
public:
    // Over the tables of these cursors (open or not), in this order; the
    // cursors must be on one folder.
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
    std::unique_ptr<WriteScope> m_scope;
    std::vector<Table*> m_cursors;
    bool m_active = false;
};

} // namespace engine
