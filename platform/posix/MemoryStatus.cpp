/*
 * Reads memory figures from /proc/meminfo, or works them out from page counts when that file
 * cannot be opened or parsed.
 */
#include "platform/MemoryStatus.h"

#include <QFile>

#include <unistd.h>

#include <cmath>

namespace platform {

MemoryStatus memoryStatus()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (meminfo.open(QIODevice::ReadOnly)) {
        if (auto status = memoryStatusFromMeminfo(meminfo.readAll()))
            return *status;
    }
    // Systems without /proc: the page counts sysconf gives.
    MemoryStatus status;
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    if (pageSize <= 0 || pages <= 0)
        return status;
    // Widened before multiplying, so the product cannot overflow a 32-bit long.
    status.totalPhysicalBytes = quint64(pageSize) * quint64(pages);
#ifdef _SC_AVPHYS_PAGES
    const long freePages = ::sysconf(_SC_AVPHYS_PAGES);
    // Rejects the -1 of a failed query; 250 free of 1000 pages gives 75.
    if (freePages >= 0 && freePages <= pages)
        status.memoryLoadPercent =
            int(std::lround(100.0 * double(pages - freePages) / double(pages)));
#endif
    return status;
}

} // namespace platform
