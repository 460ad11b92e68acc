#include "TableChangeWatcher.h"

#include "TableFile.h"

#include <QFile>

#include <utility>

namespace engine {

namespace {
constexpr qint64 kCounterOffset = 24;
constexpr qint64 kCounterBytes = 4;
} // namespace

TableChangeWatcher::TableChangeWatcher(const QDir& folder, const QStringList& tableNames,
                                       QObject* parent)
    : ChangeSource(parent)
{
    timerWatch.setObjectName(QStringLiteral("timerWatch"));
    timerWatch.setInterval(DefaultIntervalMs);
    for (const QString& name : tableNames)
        m_files.push_back({folder.absoluteFilePath(TableFile::fileNameOf(name)), std::nullopt});
    connect(&timerWatch, &QTimer::timeout, this, &TableChangeWatcher::timerWatchTimer);
}

void TableChangeWatcher::start(int intervalMs)
{
    m_remind = false;
    m_needBaseline = true;
    takeBaseline();
    timerWatch.start(intervalMs);
}

void TableChangeWatcher::takeBaseline()
{
    if (TableFile::mayHoldLocks())
        return;
    for (Watched& w : m_files) {
        w.counter = readChangeCounter(w.path);
        ++m_reads;
    }
    m_needBaseline = false;
}

void TableChangeWatcher::stop()
{
    timerWatch.stop();
    m_remind = false;
}

void TableChangeWatcher::timerWatchTimer()
{
    // A poll that comes while a table call or a write is under way (a
    // message shown from within it runs the event loop) waits for the next
    // one: closing the file now would drop the locks that call holds.
    if (TableFile::mayHoldLocks())
        return;
    if (m_needBaseline) {
        takeBaseline();
        return;
    }
    bool moved = std::exchange(m_remind, false);
    for (Watched& w : m_files) {
        const std::optional<quint32> now = readChangeCounter(w.path);
        ++m_reads;
        if (now != w.counter) {
            w.counter = now;
            moved = true;
        }
    }
    if (moved)
        emit changed();
}

std::optional<quint32> TableChangeWatcher::readChangeCounter(const QString& path)
{
    // Unbuffered and opened anew each time: a cached copy of the header would
    // hide the very change being looked for. The poll runs from the event loop,
    // never inside a table call, and the engine holds no lock between calls:
    // on POSIX, closing any descriptor of a file drops every lock the process
    // holds on it, SQLite's included.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    if (!file.seek(kCounterOffset))
        return std::nullopt;
    const QByteArray bytes = file.read(kCounterBytes);
    if (bytes.size() != kCounterBytes)
        return std::nullopt;
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

} // namespace engine
