/*
 * Finds the account name by looking up the effective user id in the user database, and falls back
 * to the USER variable when that yields no name.
 */
#include "OsAccount.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace platform::os {

QString accountName()
{
    long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf() gives -1 when it has no hint; 1024 is then the starting size.
    std::vector<char> buffer(suggested > 0 ? std::size_t(suggested) : 1024);
    passwd entry{};
    passwd* found = nullptr;
    int rc;
    // Some systems give a size hint too small for large directory entries.
    while ((rc = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found)) ==
               ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    // A return code of 0 with found still null means the id has no entry.
    if (rc == 0 && found && found->pw_name && *found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace platform::os
