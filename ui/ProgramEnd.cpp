/*
 * Records the first request to end and leaves a running message loop; after an error the message
 * is shown first, then the tables are closed, then the end is requested with code 1.
 */
#include "ui/ProgramEnd.h"

#include "ui/Application.h"
#include "ui/BusyCursor.h"
#include "ui/MessageBox.h"

#include <engine/Database.h>

#include <QCoreApplication>
#include <QThread>

namespace ui {

ProgramEnd::ProgramEnd(std::initializer_list<engine::Database*> connections)
    : m_connections(connections)
{
}

ProgramEnd::~ProgramEnd()
{
    // The handler is cleared only if this object routed one; the application may already be gone.
    if (m_routed)
        if (auto* app = Application::instance())
            app->setExceptionHandler({});
}

void ProgramEnd::request(int exitCode)
{
    // Requests for 1 and then 0 keep code 1, though the second still exits a running loop.
    if (!m_requested)
        m_exitCode = exitCode;
    m_requested = true;
    restoreNormalCursor();
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(m_exitCode);
}

void ProgramEnd::closeTables() noexcept
{
    for (engine::Database* db : m_connections)
        db->closeQuietly();
}

void ProgramEnd::endAfterError(const std::exception& error)
{
    MessageBox::error(QString::fromUtf8(error.what()));
    closeTables();
    request(1);
}

void ProgramEnd::routeErrorsTo(std::function<void(const std::exception&)> handler)
{
    if (auto* app = Application::instance()) {
        app->setExceptionHandler(std::move(handler));
        m_routed = true;
    }
}

} // namespace ui
