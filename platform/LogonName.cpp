/*
 * Takes the logon name from the first source that has one, asking again on every call.
 */
#include "platform/LogonName.h"

#include "OsAccount.h"

namespace platform {

namespace {
std::optional<QString>& overrideName()
{
    static std::optional<QString> name;
    return name;
}
} // namespace

QString logonName()
{
    // An override holding an empty string still wins, whereas an empty environment variable is
    // passed over.
    if (overrideName())
        return *overrideName();
    const QString fromEnvironment = qEnvironmentVariable("WHEREBOARD_LOGON_NAME");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return os::accountName();
}

void setLogonNameOverride(std::optional<QString> name)
{
    overrideName() = std::move(name);
}

} // namespace platform
