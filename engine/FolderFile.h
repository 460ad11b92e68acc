#pragma once

#include <QDir>
#include <QString>

#include <string>

namespace engine::FolderFile {

// Table files and index files are used only as plain files of the data folder
// itself. A symbolic link in a table's place would send every program's
// writes, and SQLite's journal beside them, to wherever the link points: a
// file that whoever placed the link may not be allowed to write. Throws an
// Access error naming the file when the name is a link (a dangling one too).
void refuseLink(const QDir& folder, const QString& fileName);

// The path by which SQLite opens a file of the folder: the folder with its own
// links resolved (a data folder reached through a link is fine), so that
// SQLite's refusal to follow links (openFlags()) applies to the file alone.
std::string sqlitePath(const QDir& folder, const QString& fileName);

// SQLite's open flag that refuses a link in the file's place, for every open
// and, as attached files take their host's flags, every ATTACH too. It closes
// the moment between refuseLink() and the open.
int noFollowFlag();

} // namespace engine::FolderFile
