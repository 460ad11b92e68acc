#pragma once

#include "core/HistoryLine.h"

#include <QSaveFile>
#include <QString>

namespace core {

// Writes history lines as comma-separated text (RFC 4180): the column titles
// first, then a line per row, "\r\n" between lines, a field quoted when it
// holds a comma, a quote or a line break. UTF-8 with a byte-order mark, so a
// spreadsheet reads accented names right. Dates and times are written
// year-first ("2026-12-14", "17:05:09"), which every spreadsheet reads the
// same whatever its locale.
//
// The name, the status and the comment are texts people typed (or imported):
// one that begins with "=", "+", "-", "@", a tab or a carriage return would
// be taken by a spreadsheet for a formula and worked out when the file is
// opened ("=HYPERLINK(...)"). Such a field is written with an apostrophe in
// front, inside quotes ("'=1+2"), the spreadsheet's own mark for "this is
// text". The date and the time are the program's own and never begin so.
//
// The file is complete or not there: it is written under a temporary name and
// put in place by finish().
class HistoryCsv
{
public:
    explicit HistoryCsv(const QString& path);

    bool begin();
    bool add(const HistoryLine& line);
    bool finish();

    qint64 linesWritten() const { return m_lines; }
    QString errorText() const { return m_file.errorString(); }

    // One field as it is written.
    static QString quoted(const QString& field);
    // A field people wrote, as it is written: never read as a formula.
    static QString quotedText(const QString& field);

private:
    bool write(const QStringList& written);

    QSaveFile m_file;
    qint64 m_lines = 0;
};

} // namespace core
