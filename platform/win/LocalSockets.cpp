#include "LocalSockets.h"

namespace platform::os {

QString privateSocketFolder()
{
    // Named pipes have no folder; the server's access list (user access only)
    // keeps other users out.
    return {};
}

bool peerIsSameUser(qintptr)
{
    // Only the same user can open a pipe made with user access only.
    return true;
}

} // namespace platform::os
