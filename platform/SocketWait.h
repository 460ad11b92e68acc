#pragma once

namespace platform {

// Waits until the socket has something to read, at most `timeoutMs`
// (negative: without limit). True when it has, false when the time ran out.
// A failure of the wait itself counts as readable, so the caller reads and
// finds out what happened.
bool waitReadable(int socket, int timeoutMs);

} // namespace platform
