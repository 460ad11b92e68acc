#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// What a launcher or reminder command did, in words for the person who ran it.
struct LauncherResult
{
    bool ok = false;
    QStringList lines; // one per file written, left alone or removed; or the failure
    QString report() const { return lines.join(QLatin1Char('\n')); }
};

// Menu entries that start Deskboard and Selfboard with the data folder as
// their working folder, with the board's icons: on Linux and other freedesktop
// systems ".desktop" files in the user's applications folder
// ($XDG_DATA_HOME/applications), on Windows Start-menu shortcuts whose
// "Start in" is the data folder. The programs started are the ones the data
// folder holds. Running it again rewrites the same files.
LauncherResult writeLaunchers(const QString& dataFolder);

// Wakenote started at log-on in the data folder: an XDG autostart entry
// ($XDG_CONFIG_HOME/autostart), on Windows a shortcut in the Startup folder.
// Running it twice leaves one entry.
LauncherResult installReminder(const QString& dataFolder);
// Removes that entry; says so when there was none.
LauncherResult removeReminder();

// Where the entries go, for messages and tests.
QString launcherFolder();
QString reminderFolder();

} // namespace platform
