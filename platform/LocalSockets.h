#pragma once

// Private to the platform library: the operating-system part of the window
// registry.

#include <QString>

namespace platform::os {

// The folder for this user's local sockets: one no other user can write to
// (the per-user runtime folder, or a folder made for this user with mode
// 0700). Empty where the system names local servers itself and guards them by
// their own access list (Windows named pipes), or when no such folder can be
// had.
QString privateSocketFolder();

// The desktop session this process shows its windows in, as text for a
// server name: the same for every program of one session, different for a
// second session of the same user (another display, a remote session).
// Empty when the system gives no such name (no display at all).
QString desktopSessionName();

// True when the process at the other end of a connected local socket runs as
// the same user as this one.
bool peerIsSameUser(qintptr socketDescriptor);

} // namespace platform::os
