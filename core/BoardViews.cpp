#include "BoardViews.h"

#include <engine/Filter.h>

#include <QStringList>

namespace core::BoardViews {

QString departmentFilter(const QString& department)
{
    const QString& d = department;
    // A first letter outside the basic plane is two code units; both belong
    // to the capital.
    const int firstLength = !d.isEmpty() && d.at(0).isHighSurrogate() ? 2 : 1;
    const QString capitalised = d.left(firstLength).toUpper() + d.mid(firstLength).toLower();
    QStringList parts;
    for (const QString& form : {d, d.toUpper(), d.toLower(), capitalised})
        parts << QStringLiteral("AM_PM = ") + engine::filterConstant(form);
    return parts.join(QStringLiteral(" OR "));
}

} // namespace core::BoardViews
