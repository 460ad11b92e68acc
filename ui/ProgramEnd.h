#pragma once

#include <exception>
#include <functional>
#include <initializer_list>
#include <vector>

namespace engine {
class Database;
}

namespace ui {

// How a program ends, the same in every program. Ending is asked for from
// many places (an error handler, an idle timer, a failed start-up step, the
// end of the session); the first request decides the exit code, and the
// message loop is left only if one is running. Asking a loop that is not
// running yet to exit would instead make the next loop, and with it every
// modal message still to be shown, return at once.
//
// It knows the program's connections, so that ending after an error closes
// every table the program has open without a list kept by hand. While it
// lives, it is also the program's route for errors that escape an event
// handler (see Application::notify).
class ProgramEnd
{
public:
    explicit ProgramEnd(std::initializer_list<engine::Database*> connections = {});
    ~ProgramEnd();
    ProgramEnd(const ProgramEnd&) = delete;
    ProgramEnd& operator=(const ProgramEnd&) = delete;

    void request(int exitCode);
    bool isRequested() const { return m_requested; }
    // The code of the first request; 0 while none was made.
    int exitCode() const { return m_exitCode; }
    // The program's exit code once its message loop returned loopResult.
    int result(int loopResult) const { return m_requested ? m_exitCode : loopResult; }

    // Closes every cursor of the program's connections, dropping unstored
    // changes, and disconnects them; never throws.
    void closeTables() noexcept;
    // The end after an error nobody else handled: the error's own text, every
    // table closed, exit code 1.
    void endAfterError(const std::exception& error);

    // Makes handler the application-wide error handler until another one is
    // routed or this object goes.
    void routeErrorsTo(std::function<void(const std::exception&)> handler);

private:
    std::vector<engine::Database*> m_connections;
    bool m_requested = false;
    int m_exitCode = 0;
    bool m_routed = false;
};

} // namespace ui
