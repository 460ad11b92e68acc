#include "PlanChecks.h"

#include "Schema.h"

#include <engine/Database.h>
#include <engine/Table.h>
#include <engine/Transaction.h>

#include <QLocale>

namespace core::PlanChecks {

PlanSpan PlanSpan::of(const PlannedAbsence& plan)
{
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

std::optional<PlannedAbsence> findOverlap(engine::Database& db, const PlannedAbsence& plan,
                                          const QString& logon, qint64 exceptRowId)
{
    if (!plan.departDate.isValid())
        return std::nullopt;
    const PlanSpan span = PlanSpan::of(plan);
    engine::Table plans(db, TableName::PreCheck, Files::PreCheckIdx);
    plans.open();
    for (plans.first(); !plans.eof(); plans.next()) {
        if (plans.rowId() == exceptRowId)
            continue;
        const QString otherLogon = plans.asString(Field::Logon).trimmed();
        const bool samePerson = logon.trimmed().isEmpty() || otherLogon.isEmpty()
                                    ? plans.asString(Field::EmpName) == plan.name
                                    : otherLogon.compare(logon.trimmed(), Qt::CaseInsensitive) == 0;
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

PlanSnapshot PlanSnapshot::take(const engine::Table& preCheck)
{
    PlanSnapshot snapshot;
    snapshot.m_rowId = preCheck.rowId();
    for (const engine::FieldDef& field : preCheck.fields())
        snapshot.m_values << preCheck.value(field.name);
    return snapshot;
}

bool PlanSnapshot::removeIfUnchanged(engine::Table& preCheck) const
{
    if (m_rowId < 0 || preCheck.rowId() != m_rowId)
        return false;
    engine::Transaction write{&preCheck};
    // Read again under the lock: what the cursor remembers may be older
    // than the row in the file.
    preCheck.rereadCurrent();
    if (preCheck.rowId() != m_rowId)
        return false;
    const QList<engine::FieldDef>& fields = preCheck.fields();
    for (int i = 0; i < fields.size(); ++i) {
        const QVariant now = preCheck.value(fields.at(i).name);
        const QVariant& seen = m_values.at(i);
        if (now.isNull() != seen.isNull() || (!now.isNull() && now != seen))
            return false;
    }
    preCheck.remove();
    write.commit();
    return true;
}

} // namespace core::PlanChecks
