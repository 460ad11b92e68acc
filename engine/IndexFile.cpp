#include "IndexFile.h"

#include "EngineError.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace engine::IndexFile {

namespace {
bool isPlainName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}
} // namespace

IndexDef read(const QDir& folder, const QString& fileName)
{
    QFile file(folder.filePath(fileName));
    if (!file.exists())
        throw EngineError(ErrorKind::Missing, fileName, QStringLiteral("index file not found"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EngineError(ErrorKind::Access, fileName, file.errorString());
    IndexDef index;
    index.fileName = fileName;
    const QByteArray content = file.read(64 * 1024);
    for (const QByteArray& rawLine : content.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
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
            index.caseInsensitive = value.compare(QLatin1String("insensitive"), Qt::CaseInsensitive) == 0;
    }
    bool valid = isPlainName(index.table) && !index.fields.isEmpty();
    for (const QString& f : index.fields)
        valid = valid && isPlainName(f);
    if (!valid)
        throw EngineError(ErrorKind::Corrupt, fileName, QStringLiteral("index file is unreadable"));
    return index;
}

void write(const QDir& folder, const IndexDef& index)
{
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
    QString stem = index.fileName.section(QLatin1Char('.'), 0, 0);
    stem.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
    return QStringLiteral("ix_") + stem;
}

} // namespace engine::IndexFile
