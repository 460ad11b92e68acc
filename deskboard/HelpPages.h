#pragma once

#include <ui/report/Report.h>

#include <QDateTime>

namespace deskboard {

// The four one-page help pages of the receptionist's board, each a rich
// text on a letter-size sheet, shown and printed like every other report.
class HelpPages
{
public:
    enum class Page
    {
        TroubleShooting, // "Fix - Update My Program !"
        HowTo,           // moving the system to a new folder or server
        QuickStart,
        Reminder
    };

    // The page as printed at the given moment (the pages that show the date
    // and time show this one).
    static ui::report::Report report(Page page, const QDateTime& printedAt);
    // The page's rich text, as laid out on the sheet.
    static QString html(Page page, const QDateTime& printedAt);
};

} // namespace deskboard
