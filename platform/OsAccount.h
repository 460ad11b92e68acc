#pragma once

// Private to the platform library: the operating-system part of logonName().

#include <QString>

namespace platform::os {

// The account name of the effective user; empty when it cannot be found.
QString accountName();

} // namespace platform::os
