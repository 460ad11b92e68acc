/*
 * Waits until one socket has data; false means the time ran out, and an error gives true.
 */
#include "SocketWait.h"

#include <winsock2.h>

namespace platform {

bool waitReadable(int socket, int timeoutMs)
{
    WSAPOLLFD watched{};
    watched.fd = static_cast<SOCKET>(socket);
    watched.events = POLLRDNORM;
    return WSAPoll(&watched, 1, timeoutMs < 0 ? -1 : timeoutMs) != 0;
}

} // namespace platform
