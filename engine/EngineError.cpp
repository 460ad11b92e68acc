/*
 * Turns failures into one exception type that carries a kind, a file name and a readable message.
 * SQLite result codes are mapped to a kind first and then thrown through the same constructor, so
 * callers can branch on the kind without knowing SQLite. The kind also picks the sentence of the
 * message.
 */
#include "EngineError.h"

#include <sqlite3.h>

namespace engine {

namespace {
// Locked with "InOut.dat" and no detail gives: Table file "InOut.dat" is locked by another user. A
// detail follows after a colon.
QString composeMessage(ErrorKind kind, const QString& fileName, const QString& detail)
{
    QString text;
    switch (kind) {
    case ErrorKind::Locked:
        text = QStringLiteral("Table file \"%1\" is locked by another user");
        break;
    case ErrorKind::Missing:
        text = QStringLiteral("File \"%1\" does not exist");
        break;
    case ErrorKind::ReadOnly:
        text = QStringLiteral("Table file \"%1\" is read-only");
        break;
    case ErrorKind::Access:
        text = QStringLiteral("Access to \"%1\" was denied");
        break;
    case ErrorKind::Corrupt:
        text = QStringLiteral("Table file \"%1\" is damaged or not a table");
        break;
    case ErrorKind::Changed:
        text = QStringLiteral("A row of \"%1\" was changed by another user");
        break;
    case ErrorKind::Unreachable:
        text = QStringLiteral("Cannot reach the server that holds the tables (%1)");
        break;
    case ErrorKind::Other:
        text = QStringLiteral("Error on \"%1\"");
        break;
    }
    // The name is filled in before the detail is added, so a "%1" inside the detail stays as it
    // is.
    text = text.arg(fileName);
    if (!detail.isEmpty())
        text += QStringLiteral(": ") + detail;
    return text;
}
} // namespace

// The text is stored as UTF-8, which message() relies on when it reads what() back.
EngineError::EngineError(ErrorKind kind, const QString& fileName, const QString& detail)
    : std::runtime_error(composeMessage(kind, fileName, detail).toStdString()), m_kind(kind),
      m_fileName(fileName)
{
}

// The names are fixed words, apart from the message texts. A new kind needs a case here and in
// composeMessage; without one the name comes back empty.
QString EngineError::kindName(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::Locked:
        return QStringLiteral("Locked");
    case ErrorKind::Missing:
        return QStringLiteral("Missing");
    case ErrorKind::ReadOnly:
        return QStringLiteral("ReadOnly");
    case ErrorKind::Access:
        return QStringLiteral("Access");
    case ErrorKind::Corrupt:
        return QStringLiteral("Corrupt");
    case ErrorKind::Changed:
        return QStringLiteral("Changed");
    case ErrorKind::Unreachable:
        return QStringLiteral("Unreachable");
    case ErrorKind::Other:
        return QStringLiteral("Other");
    }
    return {};
}

void throwSqliteError(int extendedCode, const QString& fileName, const QString& detail)
{
    ErrorKind kind = ErrorKind::Other;
    // SQLite keeps the primary code in the low byte of an extended one: SQLITE_BUSY_SNAPSHOT is
    // 517, and 517 & 0xff is 5, SQLITE_BUSY. The cases below therefore cover the extended forms
    // too.
    switch (extendedCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        kind = ErrorKind::Locked;
        break;
    case SQLITE_READONLY:
        kind = ErrorKind::ReadOnly;
        break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
    // A file that cannot be opened counts as Access; this mapping does not produce Missing, so a
    // caller that needs that kind cannot get it from here.
    case SQLITE_CANTOPEN:
        kind = ErrorKind::Access;
        break;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
        kind = ErrorKind::Corrupt;
        break;
    case SQLITE_IOERR:
        // A short read is what a truncated file gives.
        kind = (extendedCode == SQLITE_IOERR_SHORT_READ) ? ErrorKind::Corrupt : ErrorKind::Other;
        break;
    default:
        break;
    }
    // SQLite's own word for a link in the file's place says only that it
    // could not open the file.
    if (extendedCode == SQLITE_CANTOPEN_SYMLINK)
        throw EngineError(kind, fileName,
                          QStringLiteral("the file is a symbolic link, not a file of the data "
                                         "folder; it is not opened"));
    throw EngineError(kind, fileName, detail);
}

} // namespace engine
