/*
 * Turns the server's notices into changed() signals, at most about one per turn for each source. A
 * listener keeps one session that listens on the channels of the sources added to it; when its
 * socket has data, or a source asks for a sync, the waiting notices are drained and handed to the
 * sources that watch their channel. A source notes the notice and lets its one-shot timer decide
 * when to tell. A lost session is dropped and a repeating timer rebuilds it. Sources are held as
 * raw pointers, so each one adds itself when made and removes itself when destroyed.
 */
#include "PgListener.h"

#include "EngineError.h"
#include "PgConnection.h"
#include "SqlWords.h"

#include <QDateTime>
#include <QSocketNotifier>

namespace engine {

namespace {
constexpr int RetryMs = 2000;
} // namespace

PgListener::PgListener(const ServerSettings& settings) : m_settings(settings)
{
    m_retry.setInterval(RetryMs);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        try {
            connectAndListen();
            m_retry.stop();
            // Whatever was committed while the connection was down is told
            // now as one change.
            for (PgChangeSource* source : m_sources)
                source->notice();
        } catch (const EngineError&) {
            // Still away; the next turn tries again.
        }
    });
}

PgListener::~PgListener() = default;

void PgListener::connectAndListen()
{
    // The notifier goes before the connection whose socket it watches, since replacing the
    // connection closes that socket.
    m_notifier.reset();
    m_connection = std::make_unique<PgConnection>(
        m_settings, PgConnection::programName() + QStringLiteral(" listening"), 0);
    // LISTEN belongs to a session, so a new one must ask for every channel again.
    for (const QString& channel : std::as_const(m_listening))
        m_connection->execute(QStringLiteral("LISTEN ") + sql::name(channel));
    m_notifier = std::make_unique<QSocketNotifier>(m_connection->socket(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &PgListener::readNotices);
}

void PgListener::add(PgChangeSource* source)
{
    m_sources.append(source);
    QStringList fresh;
    for (const QString& channel : source->channels())
        if (!m_listening.contains(channel))
            fresh << channel;
    // Recorded before any connection is tried, so a later retry listens on these channels too.
    for (const QString& channel : fresh)
        m_listening.insert(channel);
    if (!m_connection) {
        if (!m_retry.isActive()) {
            try {
                connectAndListen();
            } catch (const EngineError&) {
                m_retry.start();
            }
        }
        return;
    }
    try {
        for (const QString& channel : fresh)
            m_connection->execute(QStringLiteral("LISTEN ") + sql::name(channel));
    } catch (const EngineError&) {
        lost();
    }
}

void PgListener::remove(PgChangeSource* source)
{
    m_sources.removeAll(source);
}

void PgListener::sync()
{
    if (!m_connection)
        return;
    try {
        // The answer is not used; the round trip brings in the notices sent before it.
        m_connection->execute(QStringLiteral("SELECT 1"));
    } catch (const EngineError&) {
        lost();
        return;
    }
    for (QString channel = m_connection->nextNotice(); !channel.isEmpty();
         channel = m_connection->nextNotice())
        dispatch(channel);
}

void PgListener::readNotices()
{
    if (!m_connection)
        return;
    if (!m_connection->consumeInput()) {
        lost();
        return;
    }
    // Drained to the end: the socket does not signal again for notices already read from it.
    for (QString channel = m_connection->nextNotice(); !channel.isEmpty();
         channel = m_connection->nextNotice())
        dispatch(channel);
}

void PgListener::dispatch(const QString& channel)
{
    for (PgChangeSource* source : std::as_const(m_sources))
        if (source->channels().contains(channel))
            source->notice();
}

// The windows' own timed refreshes go on meanwhile; the listener tries to
// come back every few seconds.
void PgListener::lost()
{
    m_notifier.reset();
    m_connection.reset();
    if (!m_retry.isActive())
        m_retry.start();
}

PgChangeSource::PgChangeSource(std::shared_ptr<PgListener> listener, const QStringList& channels,
                               QObject* parent)
    : ChangeSource(parent), m_listener(std::move(listener)), m_channels(channels)
{
    m_turn.setSingleShot(true);
    QObject::connect(&m_turn, &QTimer::timeout, this, [this] {
        if (m_active && (m_pending || m_remind))
            tell();
    });
    m_listener->add(this);
}

PgChangeSource::~PgChangeSource()
{
    m_listener->remove(this);
}

void PgChangeSource::start(int intervalMs)
{
    m_turn.setInterval(std::max(0, intervalMs));
    // While inactive, notice() ignores what the sync below dispatches to this source; other
    // sources still get theirs.
    m_active = false;
    // What was committed before the start is not told.
    m_listener->sync();
    m_pending = false;
    m_active = true;
}

void PgChangeSource::stop()
{
    m_active = false;
    m_pending = false;
    m_turn.stop();
}

void PgChangeSource::check()
{
    if (!m_active)
        return;
    m_listener->sync();
    if (m_pending || m_remind)
        tell();
}

void PgChangeSource::remindAtNextCheck()
{
    // The flag outlives stop() and start(); while inactive it just waits.
    m_remind = true;
    if (m_active && !m_turn.isActive())
        m_turn.start();
}

void PgChangeSource::notice()
{
    if (!m_active)
        return;
    m_pending = true;
    if (m_turn.isActive())
        return;
    // The first notice after a quiet spell is told at once; more within the
    // same turn wait for its end.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // With a turn of 2000 ms and the last telling 500 ms ago, the timer waits 1500 ms; a source
    // that never told waits 0, so it tells from the event loop.
    const qint64 since = m_lastToldMs < 0 ? m_turn.interval() : now - m_lastToldMs;
    m_turn.start(int(std::max<qint64>(0, m_turn.interval() - since)));
}

void PgChangeSource::tell()
{
    // Cleared before the signal, so a notice that arrives while changed() is handled counts
    // towards the next turn.
    m_pending = false;
    m_remind = false;
    m_turn.stop();
    m_lastToldMs = QDateTime::currentMSecsSinceEpoch();
    emit changed();
}

} // namespace engine
