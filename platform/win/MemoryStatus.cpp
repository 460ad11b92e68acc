/*
 * Reports physical memory size and load, or a default MemoryStatus when Windows gives no answer.
 */
#include "platform/MemoryStatus.h"

#include <windows.h>

namespace platform {

MemoryStatus memoryStatus()
{
    MEMORYSTATUSEX raw{};
    // The call fails unless dwLength is set first.
    raw.dwLength = sizeof raw;
    MemoryStatus status;
    if (::GlobalMemoryStatusEx(&raw)) {
        status.totalPhysicalBytes = raw.ullTotalPhys;
        status.memoryLoadPercent = int(raw.dwMemoryLoad);
    }
    return status;
}

} // namespace platform
