#pragma once

#include <QString>

#include <optional>

namespace platform {

// The logged-on user's name, as the board knows its people by it.
//
// Order of precedence:
//   1. an override set with setLogonNameOverride() (in-process tests);
//   2. the environment variable WHEREBOARD_LOGON_NAME, when set and not empty,
//      so a test can start real program processes as a given user;
//   3. the operating system's account name (POSIX: the password entry of the
//      effective user; Windows: GetUserNameW);
//   4. POSIX only: $USER, when the password entry cannot be read.
// Returns an empty string when none of these gives a name.
QString logonName();

// Replaces the name logonName() returns; std::nullopt goes back to the real one.
void setLogonNameOverride(std::optional<QString> name);

} // namespace platform
