#pragma once

#include <QApplication>

#include <exception>
#include <functional>

namespace ui {

// The application object of every program. An exception that escapes an event
// handler (a slot, a timer, a paint or key handler) is caught in notify() and
// handed to the installed handler, the program's application-wide error
// handler. With no handler installed the error text is shown through
// MessageBox::error and the program ends with exit code 1 (see ProgramEnd). Exceptions that are
// not std::exception arrive as std::runtime_error("Unknown error").
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    ~Application() override;

    bool notify(QObject* receiver, QEvent* event) override;

    void setExceptionHandler(std::function<void(const std::exception&)> handler);

    // The running Application, or nullptr when the application object is of
    // another type or not made yet.
    static Application* instance();

private:
    void handleException(const std::exception& error);

    std::function<void(const std::exception&)> m_handler;
};

} // namespace ui
