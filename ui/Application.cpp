/*
 * Routes exceptions thrown during event delivery from notify() into handleException, whose own
 * failures go no further than the log.
 */
#include "ui/Application.h"

#include "ui/MessageBox.h"
#include "ui/ProgramEnd.h"

#include <stdexcept>

namespace ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

Application::~Application() = default;

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        handleException(error);
    } catch (...) {
        handleException(std::runtime_error("Unknown error"));
    }
    // Reports the event as not handled; the event loop carries on.
    return false;
}

void Application::setExceptionHandler(std::function<void(const std::exception&)> handler)
{
    m_handler = std::move(handler);
}

Application* Application::instance()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

void Application::handleException(const std::exception& error)
{
    try {
        if (m_handler) {
            m_handler(error);
            return;
        }
        MessageBox::error(QString::fromUtf8(error.what()));
    } catch (const std::exception& nested) {
        // The handler itself failed: nothing is left that could report it.
        qCritical("Error while handling \"%s\": %s", error.what(), nested.what());
    } catch (...) {
        qCritical("Error while handling \"%s\"", error.what());
    }
    // Tested again after the try block, so the program also ends when showing the message itself
    // threw. With a handler installed it keeps running, even if that handler failed.
    if (!m_handler)
        ProgramEnd().request(1);
}

} // namespace ui
