#pragma once

#include <functional>

namespace engine::LockWaitNotice {

// Who is told when a table call has waited a second for another program's
// lock (true) and when that call is over (false), so the program can show
// that it is busy. Nobody by default.
void setListener(std::function<void(bool waiting)> listener);

// Tells the listener, if there is one.
void announce(bool waiting);

} // namespace engine::LockWaitNotice
