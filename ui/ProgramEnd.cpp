#include "ui/ProgramEnd.h"

#include "ui/Application.h"
#include "ui/BusyCursor.h"

#include <QCoreApplication>
#include <QThread>

namespace ui {

ProgramEnd::~ProgramEnd()
{
    if (m_routed)
        if (auto* app = Application::instance())
            app->setExceptionHandler({});
}

void ProgramEnd::request(int exitCode)
{
    if (!m_requested)
        m_exitCode = exitCode;
    m_requested = true;
    restoreNormalCursor();
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(m_exitCode);
}

void ProgramEnd::routeErrorsTo(std::function<void(const std::exception&)> handler)
{
    if (auto* app = Application::instance()) {
        app->setExceptionHandler(std::move(handler));
        m_routed = true;
    }
}

} // namespace ui
