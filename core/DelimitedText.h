#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace core {

// Comma- or tab-separated text as spreadsheets save it: a field may be
// quoted, and a quoted field may hold the separator, a line break and a
// doubled quote. Each record keeps the line it starts on, so a person can be
// pointed at it.
class DelimitedText
{
public:
    struct Record
    {
        int line = 0; // 1-based line of the file the record starts on
        QStringList fields;
        // The line a quoted field opens on when its closing quote never
        // comes: the rest of the file was read into that field. 0 otherwise.
        int unclosedQuoteLine = 0;
        int lastLine = 0; // the line the record ends on
    };

    // Splits decoded text. The separator is a tab when the first line holds
    // one, else a semicolon when it holds one and no comma, else a comma.
    static QList<Record> parse(const QString& text);
    static QChar separatorOf(const QString& firstLine);

    // The text of a file's bytes: UTF-8, with or without the byte-order mark
    // that spreadsheets write. False (and a reason) for anything else.
    static bool decode(const QByteArray& bytes, QString& text, QString& reason);
};

} // namespace core
