#pragma once

// What a table file's SQLite library hands back, in the engine's terms: the
// value of a result column, and a failure as an EngineError. For the engine's
// own sources only; nothing above the engine sees SQLite.

#include <QString>
#include <QVariant>

#include <exception>

namespace SQLite {
class Column;
}

namespace engine {

// A stored column as a QVariant: qint64, double, QString, or invalid for
// null. Binary values come back as their bytes (QByteArray): the board's own
// fields never hold one, but a row some other program wrote that way is
// still shown, compared and written back as it is rather than as nothing.
QVariant valueOfColumn(const SQLite::Column& column);

// Throws what was caught as an EngineError naming the file: an SQLite
// failure by its result code, an EngineError as it is, anything else as
// Other. Call it from within a catch block only.
[[noreturn]] void rethrowAsEngineError(const std::exception& caught, const QString& fileName);

} // namespace engine
