#pragma once

#include <QString>

namespace platform {

// The file name of a program as it sits in the data folder: "Deskboard.exe" on
// Windows, "Deskboard" elsewhere. Start-up checks look for this name.
QString programFileName(const QString& baseName);

} // namespace platform
