#include "deskboard/PreCheckRules.h"

#include <core/Schema.h>
#include <engine/Table.h>

namespace deskboard {

namespace Field = core::Field;

namespace {

QDate dateOf(const engine::Table& t, const QString& field)
{
    return t.isNull(field) ? QDate() : t.value(field).toDate();
}

QTime timeOf(const engine::Table& t, const QString& field)
{
    return t.isNull(field) ? QTime() : t.value(field).toTime();
}

void setOrClear(engine::Table& t, const QString& field, const QVariant& value, bool given)
{
    if (given)
        t.setValue(field, value);
    else
        t.clear(field);
}

} // namespace

PreCheckPlan PreCheckPlan::read(const engine::Table& t)
{
    PreCheckPlan p;
    p.rowId = t.rowId();
    p.name = t.asString(Field::EmpName);
    p.logon = t.asString(Field::Logon);
    p.situation = t.asString(Field::Situation);
    p.departDate = dateOf(t, Field::DepartDate);
    p.departTime = timeOf(t, Field::DepartTime);
    p.returnDate = dateOf(t, Field::Return_Date);
    p.backAt = timeOf(t, Field::Back_At);
    p.comment = t.asString(Field::Comment);
    p.dept = t.asString(Field::AM_PM);
    return p;
}

void PreCheckPlan::writeTo(engine::Table& t) const
{
    t.setValue(Field::EmpName, name);
    t.setValue(Field::Logon, logon);
    t.setValue(Field::Situation, situation);
    setOrClear(t, Field::DepartDate, departDate, departDate.isValid());
    setOrClear(t, Field::DepartTime, departTime, departTime.isValid());
    setOrClear(t, Field::Return_Date, returnDate, returnDate.isValid());
    setOrClear(t, Field::Back_At, backAt, backAt.isValid());
    t.setValue(Field::Comment, comment);
    t.setValue(Field::AM_PM, dept);
}

bool PreCheckPlan::sameValues(const PreCheckPlan& o) const
{
    return name == o.name && logon == o.logon && situation == o.situation &&
           departDate == o.departDate && departTime == o.departTime && returnDate == o.returnDate &&
           backAt == o.backAt && comment == o.comment && dept == o.dept;
}

core::PlannedAbsence PreCheckPlan::asPlannedAbsence() const
{
    core::PlannedAbsence p;
    p.name = name;
    p.status = situation;
    p.department = dept;
    p.comment = comment;
    p.departDate = departDate;
    p.departTime = departTime;
    p.returnDate = returnDate;
    p.backAt = backAt;
    return p;
}

std::optional<PreCheckRules::Failure> PreCheckRules::check(const PreCheckPlan& p)
{
    if (p.situation.isEmpty())
        return Failure::NoSituation;
    if (!p.departDate.isValid() || !p.departTime.isValid() || !p.returnDate.isValid() ||
        !p.backAt.isValid())
        return Failure::MissingDateOrTime;
    if (p.name.isEmpty())
        return Failure::NoEmployee;
    // Dates only: a return earlier on the same day is the receptionist's call.
    if (p.returnDate < p.departDate)
        return Failure::ReturnBeforeDeparture;
    return std::nullopt;
}

QString PreCheckRules::message(Failure failure)
{
    switch (failure) {
    case Failure::NoSituation:
        return QStringLiteral("You must select a sign out status (example: Lunch, Vacation, "
                              "etc.) !\"\r\rYou can also click the CANCEL button !");
    case Failure::MissingDateOrTime:
        return QStringLiteral("Please fill in all Depart Dates && Times and Return Dates && "
                              "Times !\"\r\rYou can also click the CANCEL button !");
    case Failure::NoEmployee:
        return QStringLiteral(
            "You must select an employee's name !\"\r\rYou can also click the CANCEL button !");
    case Failure::ReturnBeforeDeparture:
        return QStringLiteral("The  RETURN DATE  that you have selected is earlier than your "
                              "departure date!  Please select again or click  CANCEL !");
    }
    return {};
}

bool PreCheckRules::departurePassed(const PreCheckPlan& plan, const QDateTime& now)
{
    return plan.departDate.isValid() && plan.asPlannedAbsence().isDueAt(now);
}

} // namespace deskboard
