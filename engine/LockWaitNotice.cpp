/*
 * Keeps one program-wide callback in a function-local static; announce() calls it directly and
 * does nothing while it is empty.
 */
#include "LockWaitNotice.h"

namespace engine::LockWaitNotice {

namespace {
std::function<void(bool)>& listener()
{
    static std::function<void(bool)> told;
    return told;
}
} // namespace

void setListener(std::function<void(bool waiting)> newListener)
{
    listener() = std::move(newListener);
}

void announce(bool waiting)
{
    if (listener())
        listener()(waiting);
}

} // namespace engine::LockWaitNotice
