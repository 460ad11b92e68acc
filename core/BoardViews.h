#pragma once

#include <QString>

namespace core {

// The filters by which Deskboard's board and Selfboard's Everyone window narrow
// the list of people. Both programs read "in" as the status text "In" or "IN"
// exactly, whatever the event list says.
namespace BoardViews {

inline const QString InOnlyFilter = QStringLiteral("Situation = 'In' OR Situation = 'IN'");
inline const QString OutOnlyFilter = QStringLiteral("Situation <> 'In' AND Situation <> 'IN'");

// The rows of one department as people type it: exactly as given, all upper
// case, all lower case, or with a capital first letter only. A quote inside
// the department is carried as part of the constant, so any department works.
QString departmentFilter(const QString& department);

} // namespace BoardViews

} // namespace core
