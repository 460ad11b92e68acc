/*
 * Writes and removes Windows shortcuts to the programs in the data folder. Each public function
 * builds its paths from a known folder of the user and an absolute form of the data folder, and
 * the writing ones hand them to writeShortcut, which does the COM work. Each result carries a
 * success flag and lines of text that tell the person what happened to each shortcut.
 */
#include "platform/Launchers.h"

#include "platform/ProgramFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <windows.h>

#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace platform {

namespace {

const QString reminderFileName = QStringLiteral("Whereboard reminder.lnk");

// Gives the folder with forward slashes, as Qt's path functions expect, and creates it if it is
// missing. The result is empty when Windows cannot supply it.
QString knownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path)))
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    // The buffer belongs to the caller even after a failed call, and freeing a null pointer does
    // nothing.
    CoTaskMemFree(path);
    return folder;
}

// COM for the calling thread while a shortcut is written; a thread that has
// it already keeps it.
class ComScope
{
public:
    ComScope() : m_hr(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComScope()
    {
        // Each successful CoInitializeEx, including S_FALSE on a thread that already has COM,
        // needs one CoUninitialize. A failure, such as a thread already in another COM mode, must
        // not be balanced, or the thread would lose COM that it still uses.
        if (SUCCEEDED(m_hr))
            CoUninitialize();
    }

private:
    HRESULT m_hr;
};

// A shortcut file (".lnk") to the program, started in the data folder, with
// the program's own icon. Says what it did.
bool writeShortcut(const QString& linkPath, const QString& program, const QString& folder,
                   const QString& description, QStringList& lines)
{
    // Declared first so that it is destroyed last: both interfaces must be released before COM is
    // closed.
    ComScope com;
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link)))) {
        lines << QStringLiteral("Cannot make shortcuts on this computer.");
        return false;
    }
    const std::wstring target = QDir::toNativeSeparators(program).toStdWString();
    const std::wstring startIn = QDir::toNativeSeparators(folder).toStdWString();
    const std::wstring text = description.toStdWString();
    link->SetPath(target.c_str());
    link->SetWorkingDirectory(startIn.c_str());
    link->SetDescription(text.c_str());
    link->SetIconLocation(target.c_str(), 0);
    IPersistFile* file = nullptr;
    bool ok = SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)));
    if (ok) {
        // Save does not create missing folders, and the program's own folder in the Start menu may
        // not exist yet.
        QDir().mkpath(QFileInfo(linkPath).path());
        const std::wstring where = QDir::toNativeSeparators(linkPath).toStdWString();
        ok = SUCCEEDED(file->Save(where.c_str(), TRUE));
        file->Release();
    }
    link->Release();
    lines << (ok ? QStringLiteral("Wrote %1").arg(QDir::toNativeSeparators(linkPath))
                 : QStringLiteral("Cannot write %1.").arg(QDir::toNativeSeparators(linkPath)));
    return ok;
}

// A relative folder would be stored in the shortcut as it stands and depend on where the shell
// starts, so it is made absolute first.
QString absoluteFolder(const QString& folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

} // namespace

QString launcherFolder()
{
    return knownFolder(FOLDERID_Programs) + QStringLiteral("/Whereboard");
}

QString reminderFolder()
{
    return knownFolder(FOLDERID_Startup);
}

LauncherResult writeLaunchers(const QString& dataFolder)
{
    const QString folder = absoluteFolder(dataFolder);
    LauncherResult result;
    result.ok = true;
    for (const QString& program : {QStringLiteral("Deskboard"), QStringLiteral("Selfboard")}) {
        // The call stands before result.ok so that && cannot skip it: if the first shortcut fails,
        // the second is still tried and the result stays false.
        result.ok =
            writeShortcut(launcherFolder() + QLatin1Char('/') + program + QStringLiteral(".lnk"),
                          QDir(folder).filePath(programFileName(program)), folder, program,
                          result.lines) &&
            result.ok;
    }
    return result;
}

LauncherResult installReminder(const QString& dataFolder)
{
    const QString folder = absoluteFolder(dataFolder);
    LauncherResult result;
    result.ok = writeShortcut(reminderFolder() + QLatin1Char('/') + reminderFileName,
                              QDir(folder).filePath(programFileName(QStringLiteral("Wakenote"))),
                              folder, QStringLiteral("Whereboard reminder"), result.lines);
    return result;
}

LauncherResult removeReminder()
{
    const QString path = reminderFolder() + QLatin1Char('/') + reminderFileName;
    LauncherResult result;
    // A missing shortcut counts as success, so removing twice is no error.
    if (!QFileInfo::exists(path)) {
        result.ok = true;
        result.lines << QStringLiteral("No reminder to remove: %1 does not exist.")
                            .arg(QDir::toNativeSeparators(path));
        return result;
    }
    result.ok = QFile::remove(path);
    result.lines << (result.ok
                         ? QStringLiteral("Removed %1").arg(QDir::toNativeSeparators(path))
                         : QStringLiteral("Cannot remove %1.").arg(QDir::toNativeSeparators(path)));
    return result;
}

} // namespace platform
