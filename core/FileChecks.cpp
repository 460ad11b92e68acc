/*
 * Runs a program's list of data folder checks in order and stops at the first failure, so the
 * order decides what is reported when several things are wrong. Repair markers and program files
 * are looked for in the folder itself, tables and indexes through the engine's store, which is
 * opened on first need. The lists put the repair markers first, so a folder under repair is turned
 * away before that happens.
 */
#include "FileChecks.h"

#include "Schema.h"

#include <engine/EngineError.h>
#include <engine/Store.h>

#include <QFileInfo>

namespace core {

namespace FileCheckOrder {
QList<FileCheck> deskboard()
{
    return {FileCheck::RepairMarkerInOut,
            FileCheck::RepairMarkerEventLog,
            FileCheck::ProgramFileAndInOutMissing,
            FileCheck::NamesIndexMissing,
            FileCheck::EventLogMissing,
            FileCheck::InOutMissing};
}

QList<FileCheck> selfboard()
{
    return {FileCheck::RepairMarkerInOut,  FileCheck::RepairMarkerEventLog,
            FileCheck::ProgramFileMissing, FileCheck::NamesIndexMissing,
            FileCheck::EventLogMissing,    FileCheck::InOutMissing};
}

// With both markers present this list reports the event log's, where the other two report InOut's.
// It checks no program file, so programFile can be left out.
QList<FileCheck> wakenote()
{
    return {FileCheck::RepairMarkerEventLog, FileCheck::RepairMarkerInOut, FileCheck::InOutMissing,
            FileCheck::EventLogMissing};
}
} // namespace FileCheckOrder

std::optional<FileCheck> firstFailedCheck(const QDir& folder, const QList<FileCheck>& order,
                                          const QString& programFile, QString* reason)
{
    const auto exists = [&](const QString& name) {
        return QFileInfo::exists(folder.filePath(name));
    };
    // The store is reached only when a check asks about a table: a folder
    // under repair is refused without a word to its server.
    std::shared_ptr<engine::Store> store;
    const auto storeOf = [&]() -> engine::Store& {
        if (!store)
            store = engine::Store::of(folder);
        return *store;
    };
    const auto hasTable = [&](const QString& table) { return storeOf().tableExists(table); };
    try {
        for (FileCheck check : order) {
            bool failed = false;
            switch (check) {
            case FileCheck::RepairMarkerInOut:
                failed = exists(Files::InOutOld);
                break;
            case FileCheck::RepairMarkerEventLog:
                failed = exists(Files::EventLogOld);
                break;
            case FileCheck::ProgramFileAndInOutMissing:
                // A program file that exists settles this check without asking the store; a
                // missing table is then left to InOutMissing at the end of Deskboard's list.
                failed = !exists(programFile) && !hasTable(TableName::InOut);
                break;
            case FileCheck::ProgramFileMissing:
                failed = !exists(programFile);
                break;
            case FileCheck::NamesIndexMissing:
                failed = !storeOf().indexExists(Files::NamesIdx);
                break;
            case FileCheck::EventLogMissing:
                failed = !hasTable(TableName::EventLog);
                break;
            case FileCheck::InOutMissing:
                failed = !hasTable(TableName::InOut);
                break;
            // Nothing is tested for this value; it is the result of the catch block below.
            case FileCheck::ServerUnreachable:
                break;
            }
            if (failed)
                return check;
        }
    } catch (const engine::EngineError& e) {
        // Other engine errors go on to the caller, since they do not mean that a check failed.
        if (e.kind() != engine::ErrorKind::Unreachable)
            throw;
        if (reason)
            *reason = e.message();
        return FileCheck::ServerUnreachable;
    }
    return std::nullopt;
}

} // namespace core
