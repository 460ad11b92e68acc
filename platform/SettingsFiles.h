#pragma once

#include <QSettings>
#include <QString>

#include <memory>

namespace platform {

// Per-computer settings files ("ScreenOptions.ini", "Column_Settings.ini")
// live in the configuration folder (QStandardPaths::AppConfigLocation), never
// in the shared data folder, so each workstation keeps its own screen layout.

// Full path of the file; creates the folder if needed. bareName must be a plain
// file name: empty names, path separators, drive colons and ".." throw
// std::invalid_argument.
QString settingsFilePath(const QString& bareName);

// The file opened as an INI file. Same rules for bareName.
std::unique_ptr<QSettings> openSettingsFile(const QString& bareName);

} // namespace platform
