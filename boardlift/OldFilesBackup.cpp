/*
 * Finds a fixed list of old files at the folder's top level and renames them into a dated
 * subfolder. Nothing is cached: each call lists the folder again, so markersLeft() asked after
 * moveAll() tells what is really still there. backupFolderName() judges by the files present at
 * that moment, so it has to be asked before the move to name the folder the move will use.
 */
#include "OldFilesBackup.h"

#include <filesystem>
#include <system_error>

namespace boardlift {

namespace {

const QString kExe = QStringLiteral(".EXE");

bool nameMatches(const QString& entry, const QString& listed)
{
    if (entry.compare(listed, Qt::CaseInsensitive) == 0)
        return true;
    // The old programs carry no extension outside Windows.
    return listed.endsWith(kExe) &&
           entry.compare(listed.chopped(kExe.size()), Qt::CaseInsensitive) == 0;
}

QStringList topLevelEntries(const QDir& folder)
{
    // Programs are links outside Windows, and a link whose program is gone
    // still counts as a file of the folder.
    return folder.entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
}

std::filesystem::path fsPath(const QString& path)
{
    // UTF-16 lets std::filesystem convert to the platform's own path encoding, so accented letters
    // in a folder name survive.
    return std::filesystem::path(path.toStdU16String());
}

} // namespace

QStringList OldFilesBackup::listedNames()
{
    // The old tables with their index, memo and other companion files, the
    // old programs, and the index files a prepared folder renames besides.
    return {QStringLiteral("LOGONIDX1.IND"),  QStringLiteral("INIDX1.IND"),
            QStringLiteral("OUTIDX1.IND"),    QStringLiteral("NAMESIDX1.IND"),
            QStringLiteral("INOUT1.MMO"),     QStringLiteral("INOUT1.DAT"),
            QStringLiteral("EVENTLOG1.DAT"),  QStringLiteral("CHOICES1.DAT"),
            QStringLiteral("PRECHECK1.DAT"),  QStringLiteral("EVENTLOG1.ID"),
            QStringLiteral("EVENTLOG1.INR"),  QStringLiteral("IDXEMPLOGONDEPART1.IND"),
            QStringLiteral("DESKBOARD1.EXE"), QStringLiteral("SHORTCUT1.EXE"),
            QStringLiteral("SELFBOARD1.EXE"), QStringLiteral("WAKENOTE1.EXE"),
            QStringLiteral("ONOFF1.DAT"),     QStringLiteral("DEPTIDX1.IND"),
            QStringLiteral("IXPRCHCK1.IND")};
}

QStringList OldFilesBackup::present() const
{
    const QStringList entries = topLevelEntries(m_folder);
    QStringList found;
    // The outer loop gives list order. One listed program can match two entries, "Deskboard1" and
    // "Deskboard1.exe", and both are taken; the contains() test keeps an entry from being listed
    // twice.
    for (const QString& listed : listedNames())
        for (const QString& entry : entries)
            if (nameMatches(entry, listed) && !found.contains(entry))
                found << entry;
    return found;
}

QString OldFilesBackup::backupFolderName(const QDate& day) const
{
    const QString stem = QStringLiteral("Boardlift-backup-") + day.toString(Qt::ISODate);
    const QStringList files = present();
    // A dated folder that exists but holds none of the files is used again. If it already holds
    // InOut1.dat and that file is present once more, n goes to 2 and the name ends in "-2". The
    // isSymLink() test is needed because exists() follows a link and is false when its target is
    // gone.
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? stem : stem + QStringLiteral("-%1").arg(n);
        const QDir backup(m_folder.filePath(name));
        bool clash = false;
        for (const QString& f : files)
            clash = clash || QFileInfo(backup.filePath(f)).exists() ||
                    QFileInfo(backup.filePath(f)).isSymLink();
        if (!clash)
            return name;
    }
}

QStringList OldFilesBackup::moveAll(const QDate& day)
{
    const QStringList files = present();
    if (files.isEmpty())
        return {};
    const QString backupName = backupFolderName(day);
    // Without the folder nothing is touched, and every name is returned as not moved.
    if (!m_folder.mkpath(backupName))
        return files;
    QStringList notMoved;
    for (const QString& f : files) {
        // A plain rename moves a link itself, even one whose program is gone.
        std::error_code error;
        // The error_code form does not throw, so one file that cannot be moved does not keep the
        // rest from being tried.
        std::filesystem::rename(fsPath(m_folder.filePath(f)),
                                fsPath(m_folder.filePath(backupName + QLatin1Char('/') + f)),
                                error);
        if (error)
            notMoved << f;
    }
    return notMoved;
}

QStringList OldFilesBackup::markersLeft() const
{
    const QStringList entries = topLevelEntries(m_folder);
    QStringList left;
    for (const QString& marker : {QStringLiteral("InOut1.dat"), QStringLiteral("EventLog1.dat")})
        for (const QString& entry : entries)
            if (nameMatches(entry, marker))
                left << entry;
    return left;
}

} // namespace boardlift
