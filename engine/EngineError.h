#pragma once

#include <QString>
#include <stdexcept>

namespace engine {

// The kinds of failure a caller may want to tell apart; every caller reports
// them with its own message, so the kind matters more than the text.
enum class ErrorKind
{
    Locked,      // another process holds the file: the busy timeout ran out
    Missing,     // a table file or an index file is absent
    ReadOnly,    // the table file cannot be written
    Access,      // the folder or file refuses access (journal cannot be made, …)
    Corrupt,     // not a database, damaged, or not holding its table
    Changed,     // the cursor's row was changed or removed by another user since it was read
    Unreachable, // the server that holds the tables cannot be reached, or the connection broke
    Other
};

class EngineError : public std::runtime_error
{
public:
    EngineError(ErrorKind kind, const QString& fileName, const QString& detail);

    ErrorKind kind() const { return m_kind; }
    const QString& fileName() const { return m_fileName; }
    QString message() const { return QString::fromUtf8(what()); }

    static QString kindName(ErrorKind kind);

private:
    ErrorKind m_kind;
    QString m_fileName;
};

// The kind of any failure a caller caught: Other for one that did not come
// from the engine.
inline ErrorKind kindOf(const std::exception& e)
{
    const auto* engineError = dynamic_cast<const EngineError*>(&e);
    return engineError ? engineError->kind() : ErrorKind::Other;
}

// Maps an SQLite result code to our kind, naming the file in the message.
[[noreturn]] void throwSqliteError(int extendedCode, const QString& fileName,
                                   const QString& detail);

} // namespace engine
