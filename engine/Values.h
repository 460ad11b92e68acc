#pragma once

#include "FieldDef.h"

#include <QVariant>

namespace engine {

// Text of a field is cut to its size in characters (never in the middle of a
// surrogate pair, so an emoji is kept whole or dropped whole).
QString cutToSize(const QString& text, int size);

// What a value becomes in the table file: text for text, dates and times (ISO),
// a 64-bit integer for integers, an invalid QVariant for null.
QVariant toStored(const FieldDef& field, const QVariant& value);

// What a stored value reads back as: QString, QDate, QTime, QDateTime or qint64.
QVariant fromStored(const FieldDef& field, const QVariant& stored);

// A value as the user sees it: dates and times in the locale's short formats.
QString displayText(const FieldDef& field, const QVariant& value);

inline constexpr const char* kDateFormat = "yyyy-MM-dd";
inline constexpr const char* kTimeFormat = "HH:mm:ss";
inline constexpr const char* kDateTimeFormat = "yyyy-MM-dd HH:mm:ss";

} // namespace engine
