#include "FolderFile.h"

#include "EngineError.h"

#include <SQLiteCpp/Database.h>

#include <QFileInfo>

namespace engine::FolderFile {

void refuseLink(const QDir& folder, const QString& fileName)
{
    // isSymbolicLink() asks about the name itself, as lstat() does: a link to
    // a missing file is refused as well, before anything could create its target.
    if (QFileInfo(folder.filePath(fileName)).isSymbolicLink())
        throw EngineError(ErrorKind::Access, fileName,
                          QStringLiteral("the file is a symbolic link, not a file of the data "
                                         "folder; it is not opened"));
}

std::string sqlitePath(const QDir& folder, const QString& fileName)
{
    const QString canonical = folder.canonicalPath();
    const QString path =
        canonical.isEmpty() ? folder.filePath(fileName) : QDir(canonical).filePath(fileName);
    return path.toStdString();
}

int noFollowFlag()
{
    return SQLite::OPEN_NOFOLLOW;
}

} // namespace engine::FolderFile
