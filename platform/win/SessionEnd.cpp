#include "platform/SessionEnd.h"

#include <QGuiApplication>
#include <QSessionManager>

namespace platform {

// Windows tells about the end of a session only through the session manager.
SessionEndWatcher::SessionEndWatcher(QObject* parent) : QObject(parent)
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager&) { emit sessionEnding(); });
}

SessionEndWatcher::~SessionEndWatcher() = default;

void SessionEndWatcher::simulateForTests()
{
    emit sessionEnding();
}

} // namespace platform
