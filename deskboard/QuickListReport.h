#pragma once

#include <ui/report/Report.h>

#include <QDateTime>
#include <QStringList>

namespace deskboard {

// The emergency quick list: everyone on the board as the board shows them
// now (its order, its filter), one line each, on landscape letter paper, for
// a fire warden to check against. Printed even when nobody is shown.
class QuickListReport
{
public:
    // The board's fields the report's rows carry, in column order.
    static QStringList fields();
    static ui::report::Report report(const QDateTime& printedAt);
};

} // namespace deskboard
