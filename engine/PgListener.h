#pragma once

#include "ServerSettings.h"
#include "Store.h"

#include <QObject>
#include <QSet>
#include <QTimer>

#include <memory>

class QSocketNotifier;

namespace engine {

class PgConnection;
class PgChangeSource;

// The second connection of a program on a server, the one that only
// listens: each table's commits are told on its channel (a trigger sends
// pg_notify), and the server sends them the moment they commit. One per
// store, shared by every window's change source, so a program costs the
// server one listening session however many windows it shows.
class PgListener : public QObject
{
    Q_OBJECT
public:
    explicit PgListener(const ServerSettings& settings);
    ~PgListener() override;

    void add(PgChangeSource* source);
    void remove(PgChangeSource* source);
    // Reads what has arrived, after a round trip that lets the server send
    // what was committed before now.
    void sync();

private:
    void connectAndListen();
    void readNotices();
    void dispatch(const QString& channel);
    void lost();

    ServerSettings m_settings;
    std::unique_ptr<PgConnection> m_connection;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QSet<QString> m_listening;
    QList<PgChangeSource*> m_sources;
    QTimer m_retry;
};

// A window's watch over some tables of a server store: says changed() once
// for the notices that arrive within one turn, so a burst of commits is one
// re-read, and at most one re-read per turn however busy the office. It
// shares the listener with the store that made it and keeps it while it
// lives: a window that lets go of its tables while idle (the store ends
// with the last of them) still hears of other programs' commits, as a
// table file's watcher does.
class PgChangeSource final : public ChangeSource
{
    Q_OBJECT
public:
    PgChangeSource(std::shared_ptr<PgListener> listener, const QStringList& channels,
                   QObject* parent);
    ~PgChangeSource() override;

    void start(int intervalMs = DefaultIntervalMs) override;
    void stop() override;
    bool isActive() const override { return m_active; }
    void check() override;
    void remindAtNextCheck() override;

    const QStringList& channels() const { return m_channels; }
    // A notice on one of the channels arrived (or the listener came back
    // after a break, when anything may have changed).
    void notice();

private:
    void tell();

    std::shared_ptr<PgListener> m_listener;
    QStringList m_channels;
    QTimer m_turn;
    qint64 m_lastToldMs = -1;
    bool m_active = false;
    bool m_pending = false;
    bool m_remind = false;
};

} // namespace engine
