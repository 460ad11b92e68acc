/*
 * Turns an index definition into a small key=value text file and back, and derives the name the
 * index has inside SQLite. read() refuses links, then answers from a static cache while the file's
 * time and size are unchanged; otherwise readFile() parses and checks the text and the result is
 * cached. write() leaves the cache alone, since the changed time or size makes the next read()
 * load the file anew.
 */
#include "IndexFile.h"

#include "EngineError.h"
#include "FolderFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>

namespace engine::IndexFile {

namespace {
// Accepts AM_PM or _x1; refuses an empty name, 1st and Emp Name.
bool isPlainName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}
} // namespace

IndexDef readFile(const QDir& folder, const QString& fileName);

IndexDef read(const QDir& folder, const QString& fileName)
{
    // Cursors open their index on every use; the file is read again only
    // when it has changed since the last reading.
    struct Cached
    {
        QDateTime modified;
        qint64 size = -1;
        IndexDef index;
    };
    static QHash<QString, Cached> cache;
    const QString path = folder.filePath(fileName);
    // Asked before the cache is consulted, so a link put in place of a file already read is still
    // refused.
    FolderFile::refuseLink(folder, fileName);
    const QFileInfo info(path);
    if (!info.exists())
        throw EngineError(ErrorKind::Missing, fileName, QStringLiteral("index file not found"));
    if (const auto it = cache.constFind(path);
        it != cache.constEnd() && it->modified == info.lastModified() && it->size == info.size())
        return it->index;
    IndexDef index = readFile(folder, fileName);
    cache.insert(path, Cached{info.lastModified(), info.size(), index});
    return index;
}

// Parses without the cache; a file that vanished since read() looked is reported as Missing here
// too.
IndexDef readFile(const QDir& folder, const QString& fileName)
{
    QFile file(folder.filePath(fileName));
    if (!file.exists())
        throw EngineError(ErrorKind::Missing, fileName, QStringLiteral("index file not found"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EngineError(ErrorKind::Access, fileName, file.errorString());
    IndexDef index;
    index.fileName = fileName;
    // Only the first 64 KiB are looked at; anything beyond is ignored.
    const QByteArray content = file.read(64 * 1024);
    for (const QByteArray& rawLine : content.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        // Splits at the first equals sign, so "Fields = AM_PM, EmpName" gives the key fields and
        // two trimmed names. Lines without the sign and unknown keys are skipped.
        const int eq = line.indexOf(QLatin1Char('='));
        if (line.isEmpty() || eq < 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("table"))
            index.table = value;
        else if (key == QLatin1String("fields"))
            for (const QString& f : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                index.fields << f.trimmed();
        else if (key == QLatin1String("case"))
            index.caseInsensitive =
                value.compare(QLatin1String("insensitive"), Qt::CaseInsensitive) == 0;
    }
    // An empty or cut-off file ends here as Corrupt, because it lacks a table or a field.
    bool valid = isPlainName(index.table) && !index.fields.isEmpty();
    for (const QString& f : index.fields)
        valid = valid && isPlainName(f);
    if (!valid)
        throw EngineError(ErrorKind::Corrupt, fileName, QStringLiteral("index file is unreadable"));
    return index;
}

void write(const QDir& folder, const IndexDef& index)
{
    // The saved file would replace the link's target, not the link.
    FolderFile::refuseLink(folder, index.fileName);
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed write
    // leaves the old definition as it was.
    QSaveFile file(folder.filePath(index.fileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw EngineError(ErrorKind::Access, index.fileName, file.errorString());
    QString text = QStringLiteral("table=%1\nfields=%2\ncase=%3\n")
                       .arg(index.table, index.fields.join(QLatin1Char(',')),
                            index.caseInsensitive ? QStringLiteral("insensitive")
                                                  : QStringLiteral("sensitive"));
    file.write(text.toUtf8());
    if (!file.commit())
        throw EngineError(ErrorKind::Access, index.fileName, file.errorString());
}

QString sqliteIndexName(const IndexDef& index)
{
    // Takes the name up to its first dot: in-out.v2.idx becomes ix_in_out. The prefix also keeps a
    // stem that starts with a digit usable as a plain name.
    QString stem = index.fileName.section(QLatin1Char('.'), 0, 0);
    stem.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
    return QStringLiteral("ix_") + stem;
}

} // namespace engine::IndexFile
