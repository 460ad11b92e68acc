/*
 * Turns history rows into CSV lines on a QSaveFile. Call begin() once, add() for each row, then
 * finish(); without that commit the target path keeps its previous content. add() escapes the
 * fields, because write() only joins them with commas.
 */
#include "core/HistoryCsv.h"

namespace core {

HistoryCsv::HistoryCsv(const QString& path) : m_file(path) {}

namespace {

QString inQuotes(const QString& field)
{
    QString out = field;
    // Inner quotes are doubled before the outer pair goes on: a"b becomes "a""b".
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

} // namespace

QString HistoryCsv::quoted(const QString& field)
{
    static const QString special = QStringLiteral(",\"\r\n");
    for (const QChar c : field)
        if (special.contains(c))
            return inQuotes(field);
    return field;
}

QString HistoryCsv::quotedText(const QString& field)
{
    static const QString formulaStart = QStringLiteral("=+-@\t\r");
    // Only the first character decides: -5 becomes "'-5", while a-5 goes to quoted() and stays
    // bare.
    if (!field.isEmpty() && formulaStart.contains(field.front()))
        return inQuotes(QLatin1Char('\'') + field);
    return quoted(field);
}

bool HistoryCsv::write(const QStringList& written)
{
    QString line;
    for (qsizetype i = 0; i < written.size(); ++i) {
        if (i > 0)
            line += QLatin1Char(',');
        line += written.at(i);
    }
    line += QLatin1String("\r\n");
    const QByteArray bytes = line.toUtf8();
    // Compared in bytes, since an accented letter takes several in UTF-8.
    return m_file.write(bytes) == bytes.size();
}

bool HistoryCsv::begin()
{
    if (!m_file.open(QIODevice::WriteOnly))
        return false;
    static const char bom[] = "\xEF\xBB\xBF";
    if (m_file.write(bom, 3) != 3)
        return false;
    return write({QStringLiteral("Logon"), QStringLiteral("Date"), QStringLiteral("Time"),
                  QStringLiteral("Reason"), QStringLiteral("Comments")});
}

bool HistoryCsv::add(const HistoryLine& line)
{
    // Without a valid time out both fields stay empty, keeping five columns.
    const bool dated = line.timeOut.isValid();
    if (!write(
            {quotedText(line.logon),
             quoted(dated ? line.timeOut.date().toString(Qt::ISODate) : QString()),
             quoted(dated ? line.timeOut.time().toString(QStringLiteral("HH:mm:ss")) : QString()),
             quotedText(line.status), quotedText(line.comments)}))
        return false;
    // Counted after a successful write, so the title line is left out.
    ++m_lines;
    return true;
}

bool HistoryCsv::finish()
{
    return m_file.commit();
}

} // namespace core
