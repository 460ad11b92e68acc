#include "Clock.h"

namespace core {

namespace {
QDateTime g_fixed;
}

QDateTime Clock::now()
{
    // Stored times have whole seconds, so "now" has too; comparing a stored
    // moment with now then gives what a person would expect.
    const QDateTime moment = g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime();
    return moment.addMSecs(-moment.time().msec());
}

QDate Clock::today()
{
    return now().date();
}

void Clock::setFixed(const QDateTime& moment)
{
    g_fixed = moment;
}

void Clock::advance(qint64 seconds)
{
    if (g_fixed.isValid())
        g_fixed = g_fixed.addSecs(seconds);
}

void Clock::reset()
{
    g_fixed = QDateTime();
}

} // namespace core
