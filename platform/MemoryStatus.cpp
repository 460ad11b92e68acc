/*
 * Works out total memory and the percentage in use from meminfo text, giving no result when a
 * needed figure is missing or unreadable.
 */
#include "platform/MemoryStatus.h"

#include <QByteArray>
#include <QList>

#include <cmath>

namespace platform {

namespace {
// Value of a "Key:   1234 kB" line, in bytes.
std::optional<quint64> meminfoBytes(const QList<QByteArray>& lines, const QByteArray& key)
{
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        // The whole key must match, and the first matching line decides the result.
        if (colon < 0 || line.left(colon).trimmed() != key)
            continue;
        const QList<QByteArray> parts = line.mid(colon + 1).simplified().split(' ');
        bool ok = false;
        const quint64 value = parts.value(0).toULongLong(&ok);
        if (!ok)
            return std::nullopt;
        const QByteArray unit = parts.value(1).toLower();
        if (unit.isEmpty())
            return value;
        if (unit == "kb")
            return value * 1024;
        // An unknown unit gives no value rather than one of the wrong scale.
        return std::nullopt;
    }
    return std::nullopt;
}
} // namespace

std::optional<MemoryStatus> memoryStatusFromMeminfo(QByteArrayView text)
{
    const QList<QByteArray> lines = text.toByteArray().split('\n');
    const auto total = meminfoBytes(lines, "MemTotal");
    auto available = meminfoBytes(lines, "MemAvailable");
    if (!available)
        available = meminfoBytes(lines, "MemFree");
    // A zero total would make the division below meaningless.
    if (!total || *total == 0 || !available)
        return std::nullopt;
    // The subtraction is unsigned and would wrap if available exceeded total. With 8000 kB total
    // and 6000 kB available, 2000 kB are used, giving 25 percent.
    const quint64 used = *available >= *total ? 0 : *total - *available;
    MemoryStatus status;
    status.totalPhysicalBytes = *total;
    status.memoryLoadPercent = int(std::lround(100.0 * double(used) / double(*total)));
    return status;
}

} // namespace platform
