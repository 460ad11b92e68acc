/*
 * Writes the per-user desktop files and icons that start the programs from the desktop's menu, and
 * adds or removes the one that starts the reminder at log-on. Each target path begins with an XDG
 * base folder resolved by xdgFolder(), and each write goes through writeFile(), which adds a line
 * of text saying what happened. The public functions hand these lines back in a LauncherResult
 * along with one overall ok flag, so failures are reported there rather than thrown.
 */
#include "platform/Launchers.h"

#include "platform/DesktopEntry.h"
#include "platform/ProgramFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

namespace {

// The board: a panel of name rows, each with its in (green) or out (red) mark.
const char* const deskboardIcon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <rect x="6" y="6" width="52" height="52" rx="6" fill="#f4f1e8" stroke="#3b4a5a" stroke-width="3"/>
  <rect x="6" y="6" width="52" height="11" rx="6" fill="#3b4a5a"/>
  <circle cx="16" cy="27" r="4" fill="#2e9e44"/><rect x="24" y="25" width="26" height="4" rx="2" fill="#3b4a5a"/>
  <circle cx="16" cy="38" r="4" fill="#c8372d"/><rect x="24" y="36" width="22" height="4" rx="2" fill="#3b4a5a"/>
  <circle cx="16" cy="49" r="4" fill="#2e9e44"/><rect x="24" y="47" width="24" height="4" rx="2" fill="#3b4a5a"/>
</svg>
)";

// One's own status: a person beside an in/out switch.
const char* const selfboardIcon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <circle cx="22" cy="20" r="10" fill="#3b4a5a"/>
  <path d="M6 56c0-12 7-20 16-20s16 8 16 20z" fill="#3b4a5a"/>
  <rect x="40" y="14" width="18" height="36" rx="9" fill="#f4f1e8" stroke="#3b4a5a" stroke-width="3"/>
  <circle cx="49" cy="24" r="6" fill="#2e9e44"/>
  <circle cx="49" cy="40" r="4" fill="#c8372d" opacity="0.35"/>
</svg>
)";

// Install and removal share this name, so removal finds exactly the file that installation wrote.
const QString reminderFileName = QStringLiteral("whereboard-wakenote.desktop");

// An absolute $XDG_... folder, or the default under the home folder when the
// variable is unset, empty or relative.
QString xdgFolder(const char* variable, const QString& fallback)
{
    // A relative value is ignored, as the XDG base directory rules require: XDG_DATA_HOME=share
    // still gives .local/share under the home folder, whatever the current folder is.
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + fallback);
}

QString dataHome()
{
    return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

// Writes the file whole, or leaves it as it was. Says which it did.
bool writeFile(const QString& path, const QByteArray& content, QStringList& lines)
{
    // Identical content is left untouched, so running the setup again rewrites nothing and still
    // counts as success.
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == content) {
        lines << QStringLiteral("Already in place: %1").arg(path);
        return true;
    }
    current.close();
    if (!QDir().mkpath(QFileInfo(path).path())) {
        lines << QStringLiteral("Cannot make the folder %1.").arg(QFileInfo(path).path());
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit(). After a short
    // write the && chain never reaches commit(), so the old file survives.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.commit()) {
        lines << QStringLiteral("Cannot write %1 (%2).").arg(path, file.errorString());
        return false;
    }
    lines << QStringLiteral("Wrote %1").arg(path);
    return true;
}

// The desktop starts the program from a folder of its own choosing, so a relative folder is
// resolved now, against the current folder of this process.
QString absoluteFolder(const QString& folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

DesktopEntry programEntry(const QString& folder, const QString& program)
{
    DesktopEntry entry;
    entry.command = {QDir(folder).filePath(programFileName(program))};
    entry.workingFolder = folder;
    return entry;
}

} // namespace

QString launcherFolder()
{
    return dataHome() + QStringLiteral("/applications");
}

QString reminderFolder()
{
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/autostart");
}

// A failure for one program does not stop the other from being written; ok is true only when all
// the files are in place.
LauncherResult writeLaunchers(const QString& dataFolder)
{
    const QString folder = absoluteFolder(dataFolder);
    const QString icons = dataHome() + QStringLiteral("/icons/hicolor/scalable/apps");
    struct Launcher
    {
        QString program;
        QString comment;
        const char* icon;
    };
    const Launcher launchers[] = {
        {QStringLiteral("Deskboard"), QStringLiteral("The receptionist's in/out board"),
         deskboardIcon},
        {QStringLiteral("Selfboard"), QStringLiteral("Check yourself in and out"), selfboardIcon},
    };
    LauncherResult result;
    result.ok = true;
    for (const Launcher& l : launchers) {
        // "Deskboard" gives whereboard-deskboard, used for both the .svg and the .desktop file.
        const QString base = QStringLiteral("whereboard-") + l.program.toLower();
        const QString iconPath = icons + QLatin1Char('/') + base + QStringLiteral(".svg");
        DesktopEntry entry = programEntry(folder, l.program);
        entry.name = l.program;
        entry.comment = l.comment;
        entry.icon = iconPath;
        entry.categories = QStringLiteral("Office;");
        // The order matters: the icon comes first, and without it the desktop file that names it
        // is not written. The earlier result.ok stands last, so it cannot short-circuit the writes
        // yet keeps a failure. If Deskboard fails and Selfboard succeeds, the second round gives
        // true && true && false.
        result.ok =
            writeFile(iconPath, QByteArray(l.icon), result.lines) &&
            writeFile(launcherFolder() + QLatin1Char('/') + base + QStringLiteral(".desktop"),
                      entry.text().toUtf8(), result.lines) &&
            result.ok;
    }
    return result;
}

// Installing again with another data folder replaces the earlier entry, since the file name is
// fixed.
LauncherResult installReminder(const QString& dataFolder)
{
    DesktopEntry entry = programEntry(absoluteFolder(dataFolder), QStringLiteral("Wakenote"));
    entry.name = QStringLiteral("Whereboard reminder");
    entry.comment = QStringLiteral("Offers to check you back in when you log on");
    entry.hidden = true;
    LauncherResult result;
    result.ok = writeFile(reminderFolder() + QLatin1Char('/') + reminderFileName,
                          entry.text().toUtf8(), result.lines);
    return result;
}

LauncherResult removeReminder()
{
    const QString path = reminderFolder() + QLatin1Char('/') + reminderFileName;
    LauncherResult result;
    // exists() follows links and reports false for a link whose target is gone. The isSymLink()
    // test catches that case, so a dangling link is still removed. A reminder that is already
    // absent counts as success.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
        result.ok = true;
        result.lines << QStringLiteral("No reminder to remove: %1 does not exist.").arg(path);
        return result;
    }
    result.ok = QFile::remove(path);
    result.lines << (result.ok ? QStringLiteral("Removed %1").arg(path)
                               : QStringLiteral("Cannot remove %1.").arg(path));
    return result;
}

} // namespace platform
