#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

namespace platform {

struct MemoryStatus
{
    quint64 totalPhysicalBytes = 0;
    int memoryLoadPercent = 0; // share of physical memory in use, 0..100
};

// Total physical memory and how much of it is in use (for the About box).
// Both are 0 when the system does not tell.
MemoryStatus memoryStatus();

// Reads the text of Linux's /proc/meminfo (MemTotal, MemAvailable, or MemFree
// when MemAvailable is missing). Used by the POSIX implementation.
std::optional<MemoryStatus> memoryStatusFromMeminfo(QByteArrayView text);

} // namespace platform
