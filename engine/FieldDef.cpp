/*
 * Translates field definitions to SQL column types and back. The way back is not exact: an
 * autoincrement field is declared as an integer key and would be read as a plain Integer, and a
 * type that is not recognised becomes a Memo.
 */
#include "FieldDef.h"

#include <QRegularExpression>

namespace engine {

QString sqlTypeOf(const FieldDef& field)
{
    switch (field.type) {
    case FieldType::Text:
        // SQLite does not enforce this length; the number is kept in the declaration so that
        // fieldFromSql can recover the size.
        return QStringLiteral("VARCHAR(%1)").arg(field.size);
    case FieldType::Memo:
        // TEXT affinity keeps "0123" as typed; a declared "MEMO" would get numeric affinity.
        return QStringLiteral("TEXT");
    case FieldType::Date:
        return QStringLiteral("DATE");
    case FieldType::Time:
        return QStringLiteral("TIME");
    case FieldType::DateTime:
        return QStringLiteral("DATETIME");
    case FieldType::Integer:
        return QStringLiteral("INTEGER");
    case FieldType::AutoInc:
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    }
    return QStringLiteral("TEXT");
}

FieldDef fieldFromSql(const QString& name, const QString& declaredType)
{
    static const QRegularExpression varchar(QStringLiteral("^VARCHAR\\((\\d+)\\)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Trimming and upper case come first, so " varchar(30) " is read as Text of size 30 and "date"
    // as Date.
    const QString type = declaredType.trimmed().toUpper();
    if (const auto m = varchar.match(type); m.hasMatch())
        return {name, FieldType::Text, m.captured(1).toInt()};
    if (type == QLatin1String("DATE"))
        return {name, FieldType::Date, 0};
    if (type == QLatin1String("TIME"))
        return {name, FieldType::Time, 0};
    if (type == QLatin1String("DATETIME"))
        return {name, FieldType::DateTime, 0};
    if (type == QLatin1String("INTEGER"))
        return {name, FieldType::Integer, 0};
    return {name, FieldType::Memo, 0};
}

} // namespace engine
