#include "LocalSockets.h"

#include <windows.h>

namespace platform::os {

QString privateSocketFolder()
{
    // Named pipes have no folder; the server's access list (user access only)
    // keeps other users out.
    return {};
}

QString desktopSessionName()
{
    // Pipe names are seen by every session of the computer; a user logged on
    // twice (console and remote desktop) has a window list in each.
    DWORD session = 0;
    if (!::ProcessIdToSessionId(::GetCurrentProcessId(), &session))
        return {};
    return QStringLiteral("session%1").arg(session);
}

bool peerIsSameUser(qintptr)
{
    // Only the same user can open a pipe made with user access only.
    return true;
}

} // namespace platform::os
