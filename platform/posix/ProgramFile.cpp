/*
 * Programs have no file suffix here, so the name passes through unchanged.
 */
#include "platform/ProgramFile.h"

namespace platform {

QString programFileName(const QString& baseName)
{
    return baseName;
}

} // namespace platform
