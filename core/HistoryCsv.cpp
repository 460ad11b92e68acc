#include "core/HistoryCsv.h"

namespace core {

HistoryCsv::HistoryCsv(const QString& path) : m_file(path) {}

QString HistoryCsv::quoted(const QString& field)
{
    static const QString special = QStringLiteral(",\"\r\n");
    bool needsQuotes = false;
    for (const QChar c : field)
        if (special.contains(c)) {
            needsQuotes = true;
            break;
        }
    if (!needsQuotes)
        return field;
    QString out = field;
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

bool HistoryCsv::write(const QStringList& fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += QLatin1Char(',');
        line += quoted(fields.at(i));
    }
    line += QLatin1String("\r\n");
    const QByteArray bytes = line.toUtf8();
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
    const bool dated = line.timeOut.isValid();
    if (!write({line.logon, dated ? line.timeOut.date().toString(Qt::ISODate) : QString(),
                dated ? line.timeOut.time().toString(QStringLiteral("HH:mm:ss")) : QString(),
                line.status, line.comments}))
        return false;
    ++m_lines;
    return true;
}

bool HistoryCsv::finish()
{
    return m_file.commit();
}

} // namespace core
