#include "FileChecks.h"

#include "Schema.h"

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

QList<FileCheck> wakenote()
{
    return {FileCheck::RepairMarkerEventLog, FileCheck::RepairMarkerInOut, FileCheck::InOutMissing,
            FileCheck::EventLogMissing};
}
} // namespace FileCheckOrder

std::optional<FileCheck> firstFailedCheck(const QDir& folder, const QList<FileCheck>& order,
                                          const QString& programFile)
{
    const auto exists = [&](const QString& name) {
        return QFileInfo::exists(folder.filePath(name));
    };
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
            failed = !exists(programFile) && !exists(Files::InOut);
            break;
        case FileCheck::ProgramFileMissing:
            failed = !exists(programFile);
            break;
        case FileCheck::NamesIndexMissing:
            failed = !exists(Files::NamesIdx);
            break;
        case FileCheck::EventLogMissing:
            failed = !exists(Files::EventLog);
            break;
        case FileCheck::InOutMissing:
            failed = !exists(Files::InOut);
            break;
        }
        if (failed)
            return check;
    }
    return std::nullopt;
}

} // namespace core
