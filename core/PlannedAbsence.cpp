#include "PlannedAbsence.h"

#include "Schema.h"

#include <engine/Table.h>

namespace core {

PlannedAbsence PlannedAbsence::read(const engine::Table& plans)
{
    // Typed values straight from the row: a date never goes through the
    // short-date text, which reads "12/13/26" back as 1926.
    return {.rowId = plans.rowId(),
            .name = plans.value(Field::EmpName).toString(),
            .logon = plans.value(Field::Logon).toString(),
            .status = plans.value(Field::Situation).toString(),
            .department = plans.value(Field::AM_PM).toString(),
            .comment = plans.value(Field::Comment).toString(),
            .departDate = plans.value(Field::DepartDate).toDate(),
            .departTime = plans.value(Field::DepartTime).toTime(),
            .returnDate = plans.value(Field::Return_Date).toDate(),
            .backAt = plans.value(Field::Back_At).toTime(),
            .madeBy =
                plans.hasField(Field::MadeBy) ? plans.value(Field::MadeBy).toString() : QString()};
}

void PlannedAbsence::writeTo(engine::Table& plans) const
{
    // An empty text, an invalid date or time is stored as no value.
    plans.setValue(Field::EmpName, name);
    plans.setValue(Field::Logon, logon);
    plans.setValue(Field::Situation, status);
    plans.setValue(Field::DepartDate, departDate);
    plans.setValue(Field::DepartTime, departTime);
    plans.setValue(Field::Return_Date, returnDate);
    plans.setValue(Field::Back_At, backAt);
    plans.setValue(Field::Comment, comment);
    plans.setValue(Field::AM_PM, department);
    // Folders set up before plans recorded their maker lack the field.
    if (plans.hasField(Field::MadeBy))
        plans.setValue(Field::MadeBy, madeBy);
}

bool PlannedAbsence::sameValues(const PlannedAbsence& o) const
{
    return name == o.name && logon == o.logon && status == o.status && department == o.department &&
           comment == o.comment && departDate == o.departDate && departTime == o.departTime &&
           returnDate == o.returnDate && backAt == o.backAt && madeBy == o.madeBy;
}

bool PlannedAbsence::isDueAt(const QDateTime& now) const
{
    if (!departDate.isValid())
        return true;
    if (departDate != now.date())
        return departDate < now.date();
    return !departTime.isValid() || departTime <= now.time();
}

QDateTime PlannedAbsence::departureAt(const QDateTime& now) const
{
    // A plan without a date has no planned moment; "date plus time" would be
    // no moment at all.
    if (!departDate.isValid())
        return now;
    return QDateTime(departDate, departTime.isValid() ? departTime : QTime(0, 0));
}

QDateTime PlannedAbsence::signOutAt(const QDateTime& now) const
{
    if (!departDate.isValid() || !departTime.isValid())
        return now;
    return QDateTime(departDate, departTime);
}

} // namespace core
