/*
 * Converts field values between what callers hand in, the text or integer kept in the table file,
 * and the text shown to a user. Conversion both ways switches on the field's type and shares one
 * set of parsers, which try the fixed ISO shape first and turn to Qt's general and locale parsers
 * only when that fails. A date or time that cannot be read comes out as an invalid QVariant, just
 * like null, and raises no error. Nothing is remembered between calls.
 */
#include "Values.h"

#include <QDateTime>
#include <QLocale>

namespace engine {

// Walks the text counting characters while tracking UTF-16 units. With size 2, "a", an emoji and
// "b" take 1 + 2 units for the first two characters, so left(3) keeps the emoji whole.
QString cutToSize(const QString& text, int size)
{
    // A size of zero or less means no limit. A text never has more characters than units, so one
    // that fits in units needs no walk.
    if (size <= 0 || text.size() <= size)
        return text;
    int units = 0;
    int characters = 0;
    while (units < text.size() && characters < size) {
        // The bounds test comes before the look ahead; a high surrogate without its partner counts
        // as one character.
        const bool pair = text.at(units).isHighSurrogate() && units + 1 < text.size() &&
                          text.at(units + 1).isLowSurrogate();
        units += pair ? 2 : 1;
        ++characters;
    }
    return text.left(units);
}

namespace {

// Stored values are always in the ISO forms; reading them digit by digit
// keeps a cursor walk from spending its time in the general date parser.
int digits(const QString& t, int from, int count)
{
    int n = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = t.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// Looks at the first ten characters only, so it also reads the date part of a longer date and
// time. A well-shaped but impossible date such as 2024-02-30 gives an invalid QDate.
QDate isoDate(const QString& t)
{
    if (t.size() < 10 || t.at(4) != QLatin1Char('-') || t.at(7) != QLatin1Char('-'))
        return {};
    return QDate(digits(t, 0, 4), digits(t, 5, 2), digits(t, 8, 2));
}

QTime isoTime(const QString& t, int from)
{
    // The text must end exactly eight characters after from; testing this first keeps the at()
    // calls in range. A non-digit makes digits() return -1, which QTime rejects.
    if (t.size() != from + 8 || t.at(from + 2) != QLatin1Char(':') ||
        t.at(from + 5) != QLatin1Char(':'))
        return {};
    return QTime(digits(t, from, 2), digits(t, from + 3, 2), digits(t, from + 6, 2));
}

QDate parseDate(const QString& text)
{
    if (text.size() == 10) {
        const QDate fast = isoDate(text);
        if (fast.isValid())
            return fast;
    }
    const QString t = text.trimmed();
    // Cutting to ten characters lets a stored date and time be read as its date alone.
    QDate d = QDate::fromString(t.left(10), QLatin1String(kDateFormat));
    if (!d.isValid())
        d = QLocale().toDate(t, QLocale::ShortFormat);
    if (!d.isValid())
        d = QLocale().toDateTime(t, QLocale::ShortFormat).date();
    return d;
}

QTime parseTime(const QString& text)
{
    if (const QTime fast = isoTime(text, 0); fast.isValid())
        return fast;
    const QString t = text.trimmed();
    // The 24-hour forms are tried before the AM/PM ones: "14:05" matches the second, while "2:05
    // PM" falls through to the third and also becomes 14:05.
    for (const char* f : {kTimeFormat, "HH:mm", "h:mm AP", "hh:mm AP", "h:mm:ss AP"}) {
        const QTime time = QTime::fromString(t, QLatin1String(f));
        if (time.isValid())
            return time;
    }
    QTime time = QLocale().toTime(t, QLocale::LongFormat);
    if (!time.isValid())
        time = QLocale().toTime(t, QLocale::ShortFormat);
    return time;
}

QDateTime parseDateTime(const QString& text)
{
    // 19 is ten characters of date, one blank and eight of time, so the time starts at 11.
    if (text.size() == 19 && text.at(10) == QLatin1Char(' ')) {
        const QDate d = isoDate(text);
        const QTime tm = isoTime(text, 11);
        if (d.isValid() && tm.isValid())
            return QDateTime(d, tm);
    }
    const QString t = text.trimmed();
    QDateTime dt = QDateTime::fromString(t, QLatin1String(kDateTimeFormat));
    if (!dt.isValid())
        dt = QDateTime::fromString(t, Qt::ISODate);
    if (!dt.isValid())
        dt = QLocale().toDateTime(t, QLocale::ShortFormat);
    if (!dt.isValid()) {
        // "<short date> <time>", as several callers put a date and a time together
        const int blank = t.indexOf(QLatin1Char(' '));
        // Splitting at the first blank keeps a time such as "2:05 PM" in one piece.
        if (blank > 0) {
            const QDate d = parseDate(t.left(blank));
            const QTime tm = parseTime(t.mid(blank + 1));
            if (d.isValid() && tm.isValid())
                dt = QDateTime(d, tm);
        }
    }
    // Tried last because it ignores any time: a bare date, or "2024-03-05 xx" with an unreadable
    // time, becomes midnight of that day.
    if (!dt.isValid()) {
        const QDate d = parseDate(t);
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

// The stored forms, written without the general date formatter.
QString isoDateText(const QDate& d)
{
    // Zero padding gives years 1 to 9999 the ten-character shape isoDate() expects; year 987 is
    // written as 0987.
    return QString::asprintf("%04d-%02d-%02d", d.year(), d.month(), d.day());
}

QString isoTimeText(const QTime& t)
{
    // Milliseconds are dropped here, so a time with a fraction reads back as its whole second.
    return QString::asprintf("%02d:%02d:%02d", t.hour(), t.minute(), t.second());
}

bool isNullValue(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

} // namespace

QVariant toStored(const FieldDef& field, const QVariant& value)
{
    if (isNullValue(value))
        return {};
    switch (field.type) {
    // Empty text is stored as no value, so "nothing there" has one form in
    // the files whoever cleared it (a name, notes, a phone number).
    case FieldType::Text:
        return value.toString().isEmpty() ? QVariant()
                                          : QVariant(cutToSize(value.toString(), field.size));
    case FieldType::Memo:
        return value.toString().isEmpty() ? QVariant() : QVariant(value.toString());
    case FieldType::Date: {
        QDate d;
        // A value that already holds a date is used directly; other types are parsed from their
        // text. A QDateTime loses its time of day.
        if (value.typeId() == QMetaType::QDate)
            d = value.toDate();
        else if (value.typeId() == QMetaType::QDateTime)
            d = value.toDateTime().date();
        else
            d = parseDate(value.toString());
        return d.isValid() ? QVariant(isoDateText(d)) : QVariant();
    }
    case FieldType::Time: {
        QTime t;
        if (value.typeId() == QMetaType::QTime)
            t = value.toTime();
        else if (value.typeId() == QMetaType::QDateTime)
            t = value.toDateTime().time();
        else
            t = parseTime(value.toString());
        return t.isValid() ? QVariant(isoTimeText(t)) : QVariant();
    }
    case FieldType::DateTime: {
        QDateTime dt;
        if (value.typeId() == QMetaType::QDateTime)
            dt = value.toDateTime();
        else if (value.typeId() == QMetaType::QDate)
            dt = QDateTime(value.toDate(), QTime(0, 0));
        else
            dt = parseDateTime(value.toString());
        // No time zone or offset is written: date and time are stored as they stand in dt, and the
        // ISO path of parseDateTime() reads them back as local time.
        return dt.isValid()
                   ? QVariant(isoDateText(dt.date()) + QLatin1Char(' ') + isoTimeText(dt.time()))
                   : QVariant();
    }
    case FieldType::Integer:
    case FieldType::AutoInc: {
        bool ok = false;
        const qint64 n = value.toLongLong(&ok);
        // Without the ok flag, text that is no number would be stored as 0 instead of null.
        return ok ? QVariant(n) : QVariant();
    }
    }
    return {};
}

QVariant fromStored(const FieldDef& field, const QVariant& stored)
{
    if (isNullValue(stored))
        return {};
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo:
        return stored.toString();
    case FieldType::Date: {
        const QDate d = parseDate(stored.toString());
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::Time: {
        const QTime t = parseTime(stored.toString());
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case FieldType::DateTime: {
        const QDateTime dt = parseDateTime(stored.toString());
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case FieldType::Integer:
    case FieldType::AutoInc:
        return stored.toLongLong();
    }
    return {};
}

QString displayText(const FieldDef& field, const QVariant& value)
{
    if (isNullValue(value))
        return {};
    const QLocale locale;
    switch (field.type) {
    case FieldType::Date:
        return locale.toString(value.toDate(), QLocale::ShortFormat);
    case FieldType::Time:
        // The long form shows the seconds, which the short time form of many locales leaves out.
        return locale.toString(value.toTime(), QLocale::LongFormat);
    case FieldType::DateTime:
        return locale.toString(value.toDateTime(), QLocale::ShortFormat);
    default:
        return value.toString();
    }
}

} // namespace engine
