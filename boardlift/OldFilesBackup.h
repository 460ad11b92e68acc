#pragma once

#include <QDate>
#include <QDir>
#include <QStringList>

namespace boardlift {

// Takes the previous version's files out of the data folder's top level into
// a dated backup folder inside it ("Boardlift-backup-2026-12-13"). Moving
// rather than deleting keeps the old history, which the upgrade does not
// copy; leaving the top level is what lets the other programs start again.
//
// The list is matched without regard to case, and the old programs also
// without ".EXE", so "INOUT1.DAT" finds "InOut1.dat" on a case-sensitive
// file system and "DESKBOARD1.EXE" finds "Deskboard1".
class OldFilesBackup
{
public:
    explicit OldFilesBackup(const QDir& folder) : m_folder(folder) {}

    // The names looked for, in the order they are moved.
    static QStringList listedNames();
    // The folder's top-level entries that the list names, in list order.
    QStringList present() const;
    // The backup folder a move on that day uses: the dated name, with "-2",
    // "-3" ... when an earlier run's folder already holds one of the files.
    QString backupFolderName(const QDate& day) const;
    // Moves every present file; returns the names that could not be moved.
    QStringList moveAll(const QDate& day);
    // "InOut1.dat" and "EventLog1.dat", in any case, still at the top level:
    // while one is there, the other programs refuse to start.
    QStringList markersLeft() const;

private:
    QDir m_folder;
};

} // namespace boardlift
