#pragma once

#include <exception>
#include <functional>

namespace ui {

// How a program ends, the same in every program. Ending is asked for from
// many places (an error handler, an idle timer, a failed start-up step, the
// end of the session); the first request decides the exit code, and the
// message loop is left only if one is running. Asking a loop that is not
// running yet to exit would instead make the next loop, and with it every
// modal message still to be shown, return at once.
//
// While it lives, the object is also the program's route for errors that
// escape an event handler (see Application::notify).
class ProgramEnd
{
public:
    ProgramEnd() = default;
    ~ProgramEnd();
    ProgramEnd(const ProgramEnd&) = delete;
    ProgramEnd& operator=(const ProgramEnd&) = delete;

    void request(int exitCode);
    bool isRequested() const { return m_requested; }
    // The code of the first request; 0 while none was made.
    int exitCode() const { return m_exitCode; }
    // The program's exit code once its message loop returned loopResult.
    int result(int loopResult) const { return m_requested ? m_exitCode : loopResult; }

    // Makes handler the application-wide error handler until another one is
    // routed or this object goes.
    void routeErrorsTo(std::function<void(const std::exception&)> handler);

private:
    bool m_requested = false;
    int m_exitCode = 0;
    bool m_routed = false;
};

} // namespace ui
