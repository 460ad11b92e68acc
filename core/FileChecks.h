#pragma once

#include <QDir>
#include <QList>
#include <optional>

namespace core {

// The tests a program makes on its data folder before it touches a table.
// Each program runs its own list, in its own order; the first failure decides
// which messages it shows.
enum class FileCheck
{
    RepairMarkerInOut,          // "InOut1.dat" exists: a repair or upgrade is under way
    RepairMarkerEventLog,       // "EventLog1.dat" exists
    ProgramFileAndInOutMissing, // the own program file and "InOut.dat" are both missing
    ProgramFileMissing,         // the own program file is missing
    NamesIndexMissing,          // "Namesidx.ind" is missing
    EventLogMissing,            // "EventLog.dat" is missing
    InOutMissing,               // "InOut.dat" is missing
    ServerUnreachable           // the folder's tables are on a server that cannot be reached
};

namespace FileCheckOrder {
QList<FileCheck> deskboard();
QList<FileCheck> selfboard();
QList<FileCheck> wakenote();
} // namespace FileCheckOrder

// Runs the checks in the given order; returns the first that fails.
// programFile is the bare name of the program ("Deskboard", "Deskboard.exe").
// The tables and indexes are looked for where the folder keeps them: as
// files, or on the server its settings name. A server that cannot be reached
// fails every check of a table at once (ServerUnreachable), with the reason,
// naming the server, in `reason`.
std::optional<FileCheck> firstFailedCheck(const QDir& folder, const QList<FileCheck>& order,
                                          const QString& programFile = {},
                                          QString* reason = nullptr);

} // namespace core
