/*
 * Each plan is turned into a span that includes its start but not its end, and two plans clash
 * when their spans share time. The search walks the stored plans with a cursor of its own, keeps
 * to the same person and stops at the first clash. The warning text is then built from the plan
 * that search returned.
 */
#include "PlanChecks.h"

#include "Schema.h"

#include <engine/Database.h>
#include <engine/Table.h>

#include <QLocale>

namespace core::PlanChecks {

PlanSpan PlanSpan::of(const PlannedAbsence& plan)
{
    // The departure date must be valid; findOverlap() checks this for both plans before calling.
    // Leaving on 3 May and returning on 5 May, without times, runs from 3 May 0:00 to 6 May 0:00,
    // so the whole return day is covered. A return time counts only together with a return date.
    const QDateTime from(plan.departDate,
                         plan.departTime.isValid() ? plan.departTime : QTime(0, 0));
    const QDate backDay = plan.returnDate.isValid() ? plan.returnDate : plan.departDate;
    const QDateTime until = plan.backAt.isValid() && plan.returnDate.isValid()
                                ? QDateTime(backDay, plan.backAt)
                                : QDateTime(backDay.addDays(1), QTime(0, 0));
    return {from, until};
}

bool PlanSpan::overlaps(const PlanSpan& other) const
{
    // Coming back at 1:00 PM and leaving again at 1:00 PM is no overlap.
    return from < other.until && other.from < until;
}

bool departurePassed(const PlannedAbsence& plan, const QDateTime& now)
{
    // The date is tested first because isDueAt() also says yes to a plan without a date.
    return plan.departDate.isValid() && plan.isDueAt(now);
}

std::optional<PlannedAbsence> findOverlap(engine::Database& db, const PlannedAbsence& plan)
{
    const QString logon = plan.logon.trimmed();
    if (!plan.departDate.isValid())
        return std::nullopt;
    const PlanSpan span = PlanSpan::of(plan);
    engine::Table plans(db, TableName::PreCheck, Files::PreCheckIdx);
    plans.open();
    for (plans.first(); !plans.eof(); plans.next()) {
        // A negative row id marks a plan not stored yet, which has no row to leave out.
        if (plan.rowId >= 0 && plans.rowId() == plan.rowId)
            continue;
        const QString otherLogon = plans.asString(Field::Logon).trimmed();
        // Names are compared, exactly, as soon as either side lacks a log-on name. When both have
        // one it alone decides, so two people with the same name but different log-on names do not
        // clash.
        const bool samePerson = logon.isEmpty() || otherLogon.isEmpty()
                                    ? plans.asString(Field::EmpName) == plan.name
                                    : otherLogon.compare(logon, Qt::CaseInsensitive) == 0;
        if (!samePerson)
            continue;
        const PlannedAbsence other = PlannedAbsence::read(plans);
        if (other.departDate.isValid() && span.overlaps(PlanSpan::of(other)))
            return other;
    }
    return std::nullopt;
}

QString overlapWarning(const PlannedAbsence& other)
{
    // Dates follow the default locale, while times are in a fixed twelve-hour form such as 1:05
    // PM. The return part stays empty without a return date.
    const QLocale locale;
    QString when = locale.toString(other.departDate, QLocale::ShortFormat);
    if (other.departTime.isValid())
        when += QLatin1Char(' ') + other.departTime.toString(QStringLiteral("h:mm AP"));
    QString back;
    if (other.returnDate.isValid()) {
        back = QStringLiteral(" until ") + locale.toString(other.returnDate, QLocale::ShortFormat);
        if (other.backAt.isValid())
            back += QLatin1Char(' ') + other.backAt.toString(QStringLiteral("h:mm AP"));
    }
    return QStringLiteral("This pre-check out overlaps another one for ") + other.name +
           QStringLiteral(":\r\r") + other.status + QStringLiteral(" from ") + when + back +
           QStringLiteral("\r\rBoth will be kept.");
}

} // namespace core::PlanChecks
