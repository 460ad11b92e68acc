/*
 * Waits until one socket has data; false means the time ran out, and an error other than EINTR
 * gives true.
 */
#include "SocketWait.h"

#include <cerrno>
#include <poll.h>

namespace platform {

bool waitReadable(int socket, int timeoutMs)
{
    pollfd watched{socket, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&watched, 1, timeoutMs < 0 ? -1 : timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        return ready != 0;
    }
}

} // namespace platform
