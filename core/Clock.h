#pragma once

#include <QDateTime>

namespace core {

// The one source of "now" and "today" for every rule, so tests can stand on a
// Friday at 16:00 or a minute before midnight.
class Clock
{
public:
    static QDateTime now();
    static QDate today();
    static void setFixed(const QDateTime& moment); // tests
    static void advance(qint64 seconds);           // tests, with a fixed moment
    static void reset();
};

} // namespace core
