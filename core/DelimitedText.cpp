/*
 * Turns the bytes of a spreadsheet's text export into records of fields: decode makes text of
 * them, and parse splits it in one pass, using the separator that separatorOf finds in the first
 * line. The pass is either inside or outside quotes; inside, separators and line breaks are plain
 * content. Lines are counted in both states, so a record knows where it starts and ends even when
 * a field spans several lines.
 */
#include "DelimitedText.h"

#include <QStringDecoder>

namespace core {

QChar DelimitedText::separatorOf(const QString& firstLine)
{
    if (firstLine.contains(QLatin1Char('\t')))
        return QLatin1Char('\t');
    if (firstLine.contains(QLatin1Char(';')) && !firstLine.contains(QLatin1Char(',')))
        return QLatin1Char(';');
    return QLatin1Char(',');
}

QList<DelimitedText::Record> DelimitedText::parse(const QString& text)
{
    const QChar separator = separatorOf(text.section(QLatin1Char('\n'), 0, 0));
    QList<Record> records;
    Record record;
    QString field;
    bool quoted = false;    // inside a quoted field
    bool fieldOpen = false; // the record has started
    int line = 1;
    int quoteLine = 0; // the line the open quoted field started on
    record.line = 1;

    // A blank line leaves fieldOpen false and field empty, so it yields no record; the line "a,"
    // yields two fields, the second empty.
    const auto endRecord = [&] {
        if (fieldOpen || !field.isEmpty()) {
            record.fields << field;
            record.lastLine = line;
            records << record;
        }
        record = Record{};
        field.clear();
        fieldOpen = false;
    };

    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                // A line break inside a field is kept as the spreadsheet wrote it,
                // without the carriage return of a Windows file.
                if (c != QLatin1Char('\r') ||
                    !(i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')))
                    field += c;
            }
            continue;
        }
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            continue;
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            endRecord();
            ++line;
            record.line = line;
            continue;
        }
        if (!fieldOpen)
            record.line = line;
        fieldOpen = true;
        if (c == separator) {
            record.fields << field;
            field.clear();
        } else if (c == QLatin1Char('"') && field.isEmpty()) {
            // Once a field has text, a quote is an ordinary character, as in 5" wide.
            quoted = true;
            quoteLine = line;
        } else {
            field += c;
        }
    }
    if (quoted) {
        record.unclosedQuoteLine = quoteLine;
        // A break at the very end belongs to the field, not to a line of its own.
        if (text.endsWith(QLatin1Char('\n')) && line > quoteLine)
            --line;
    }
    endRecord();
    return records;
}

bool DelimitedText::decode(const QByteArray& bytes, QString& text, QString& reason)
{
    // Zero bytes are valid UTF-8, so the decoder would let them through.
    if (bytes.contains('\0')) {
        reason = QStringLiteral("it is not a text file");
        return false;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    // text is overwritten before the error check, so its content means nothing after a false
    // result.
    text = decoder.decode(bytes);
    if (decoder.hasError()) {
        reason = QStringLiteral("it is not UTF-8 text (save it from the spreadsheet as "
                                "\"CSV UTF-8\")");
        return false;
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return true;
}

} // namespace core
