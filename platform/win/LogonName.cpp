#include "OsAccount.h"

#include <windows.h>

#include <lmcons.h>

namespace platform::os {

QString accountName()
{
    wchar_t buffer[UNLEN + 1];
    DWORD size = UNLEN + 1;
    if (!::GetUserNameW(buffer, &size) || size == 0)
        return {};
    // size counts the terminating zero.
    return QString::fromWCharArray(buffer, int(size) - 1);
}

} // namespace platform::os
