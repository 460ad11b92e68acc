#include "deskboard/PreCheckRules.h"

#include <core/Schema.h>
#include <engine/Table.h>

#include <QLocale>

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

QString shortMoment(const QDate& date, const QTime& time)
{
    const QLocale locale;
    QString text = locale.toString(date, QLocale::ShortFormat);
    if (time.isValid())
        text += QLatin1Char(' ') + locale.toString(time, QStringLiteral("h:mm AP"));
    return text;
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

QDateTime PreCheckPlan::startsAt() const
{
    return QDateTime(departDate, departTime.isValid() ? departTime : QTime(0, 0));
}

QDateTime PreCheckPlan::endsAt() const
{
    const QDate day = returnDate.isValid() ? returnDate : departDate;
    return QDateTime(day, backAt.isValid() && returnDate.isValid() ? backAt : QTime(23, 59, 59));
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

std::optional<PreCheckPlan> PreCheckRules::overlapping(const PreCheckPlan& plan,
                                                       const QList<PreCheckPlan>& others)
{
    if (!plan.departDate.isValid())
        return std::nullopt;
    for (const PreCheckPlan& o : others) {
        if (o.name != plan.name || !o.departDate.isValid() ||
            (plan.rowId >= 0 && o.rowId == plan.rowId))
            continue;
        if (plan.startsAt() < o.endsAt() && o.startsAt() < plan.endsAt())
            return o;
    }
    return std::nullopt;
}

QString PreCheckRules::overlapQuestion(const PreCheckPlan& other)
{
    QString until = other.returnDate.isValid()
                        ? QStringLiteral(" until ") + shortMoment(other.returnDate, other.backAt)
                        : QString();
    return QStringLiteral("This plan overlaps another plan for %1: %2 from %3%4.\r\r"
                          "Save it anyway?")
        .arg(other.name, other.situation, shortMoment(other.departDate, other.departTime), until);
}

bool PreCheckRules::departurePassed(const PreCheckPlan& plan, const QDateTime& now)
{
    return plan.departDate.isValid() && plan.startsAt() <= now;
}

QString PreCheckRules::departurePassedQuestion()
{
    return QStringLiteral("This departure time has already passed. Sign out now?");
}

} // namespace deskboard
