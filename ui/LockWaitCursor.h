#pragma once

namespace ui {

// Shows the wait cursor while any table call has waited more than a second
// for another program's lock, so nobody waits without a sign. Installed once
// by each program's data module.
void showBusyWhileWaitingForLocks();

} // namespace ui
