/*
 * Has the engine's lock-wait notice create a BusyCursor when waiting starts and destroy it when
 * waiting ends.
 */
#include "ui/LockWaitCursor.h"

#include "ui/BusyCursor.h"

#include <engine/Database.h>

#include <optional>

namespace ui {

void showBusyWhileWaitingForLocks()
{
    engine::Database::setLockWaitNotice([](bool waiting) {
        // Static, because start and end arrive in separate calls.
        static std::optional<BusyCursor> busy;
        if (waiting)
            busy.emplace();
        else
            busy.reset();
    });
}

} // namespace ui
