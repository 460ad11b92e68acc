#include "PreCheckScheduler.h"

#include "HistoryRow.h"
#include "PlanStore.h"
#include "Schema.h"

#include <engine/EngineError.h>
#include <engine/Table.h>
#include <engine/Transaction.h>

namespace core {

namespace {

const QString kApplyFailed =
    QStringLiteral("An error is occuring in the receptionist \"DoPreCheckOuts\" routine!");

} // namespace

QString returnTimeText(const QTime& time)
{
    // Spelt out rather than left to the locale, whose AM/PM words and hour
    // padding vary: the board's column holds exactly 8 characters.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour12, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

PreCheckScheduler::PreCheckScheduler(engine::Table& preCheck, engine::Table& inOut,
                                     engine::Table& eventLog, UserDialog& dialog)
    : m_preCheck(preCheck), m_inOut(inOut), m_eventLog(eventLog), m_dialog(dialog)
{
}

PreCheckScheduler::ScanResult PreCheckScheduler::scan(const QDateTime& now)
{
    ScanResult result;
    if (!m_preCheck.isActive())
        m_preCheck.open();
    else
        m_preCheck.refresh();
    m_preCheck.first();
    while (!m_preCheck.eof()) {
        // The index orders plans by departure (no date first, no time first
        // within its day), so the first plan not yet due ends the scan: the
        // rest are later still.
        if (!PlannedAbsence::read(m_preCheck).isDueAt(now))
            break;
        const qint64 before = m_preCheck.rowId();
        switch (applyCurrent(now)) {
        case PlanOutcome::Applied:
            ++result.applied;
            break;
        case PlanOutcome::NotOnBoard:
            ++result.notOnBoard;
            break;
        case PlanOutcome::TakenByOther:
            ++result.takenByOther;
            break;
        case PlanOutcome::Kept:
            // The tables are busy, or a failed plan could not even be
            // removed: every further plan would wait as long and fail the
            // same way.
            ++result.kept;
            return result;
        case PlanOutcome::Dropped:
            ++result.dropped;
            break;
        }
        // A removed row leaves the cursor on the one that followed; a row
        // left in place is stepped over.
        if (!m_preCheck.eof() && m_preCheck.rowId() == before)
            m_preCheck.next();
    }
    return result;
}

PlanOutcome PreCheckScheduler::applyCurrent(const QDateTime& now)
{
    const PlannedAbsence plan = PlannedAbsence::read(m_preCheck);
    try {
        if (!m_inOut.isActive())
            m_inOut.open();
        else
            m_inOut.refresh();
        // The history before the board, as every status change locks them,
        // then the plans: two writers never wait for each other.
        engine::Transaction write{&m_eventLog, &m_inOut, &m_preCheck};
        if (!PlanStore(m_preCheck).claim(plan))
            return PlanOutcome::TakenByOther;
        // The name as written, capitals and all: the plan was made for
        // exactly this row of the board.
        if (!m_inOut.locate(Field::EmpName, plan.name)) {
            write.commit();
            return PlanOutcome::NotOnBoard;
        }
        m_inOut.edit();
        m_inOut.setValue(Field::Situation, plan.status);
        if (plan.comment.isEmpty())
            m_inOut.clear(Field::Job_Site);
        else
            m_inOut.setValue(Field::Job_Site, plan.comment);
        m_inOut.setValue(Field::AM_PM, plan.department);
        if (plan.returnDate.isValid())
            m_inOut.setValue(Field::Return_Date, plan.returnDate);
        if (plan.backAt.isValid())
            m_inOut.setValue(Field::Back_At, returnTimeText(plan.backAt));
        m_inOut.setValue(Field::SignOut, plan.signOutAt(now));
        m_inOut.post();
        HistoryRow{.name = plan.name,
                   .timeOut = plan.departureAt(now),
                   .status = plan.status,
                   .department = plan.department,
                   .notes = plan.comment}
            .append(m_eventLog);
        write.commit();
        return PlanOutcome::Applied;
    } catch (const std::exception& e) {
        dropPendingEdit(m_inOut);
        m_dialog.restoreNormalCursor();
        m_dialog.information(kApplyFailed);
        // Nothing of the plan was stored. Busy tables come free again, so the
        // plan waits for the next scan; any other failure would only repeat
        // every few minutes, so the plan is given up.
        if (engine::kindOf(e) == engine::ErrorKind::Locked)
            return PlanOutcome::Kept;
        return dropPlan(plan);
    }
}

PlanOutcome PreCheckScheduler::dropPlan(const PlannedAbsence& plan)
{
    // The rolled-back claim may have left the cursor past the plan; the store
    // finds it again by its row.
    try {
        return PlanStore(m_preCheck).remove(plan) ? PlanOutcome::Dropped
                                                  : PlanOutcome::TakenByOther;
    } catch (const std::exception&) {
        // The plan is still stored and the person has been told of the
        // failure: it is tried again at the next scan.
        return PlanOutcome::Kept;
    }
}

} // namespace core
