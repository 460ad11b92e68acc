/*
 * Changes to stored plans go through one cursor, and each is guarded by comparing the row with the
 * plan the caller last saw. Replacing and removing open their own transaction, find and compare
 * the row, change it and commit; leaving early skips the commit. Claiming does the same search and
 * deletion but leaves transaction and commit to the caller.
 */
#include "PlanStore.h"

#include "Schema.h"

#include <engine/EngineError.h>
#include <engine/Table.h>
#include <engine/Transaction.h>

namespace core {

namespace {

// The engine's own guard on a row's identity failed: another program got
// to the row between the read and the write.
bool changedUnderfoot(const std::exception& e)
{
    return engine::kindOf(e) == engine::ErrorKind::Changed;
}

} // namespace

PlanStore::PlanStore(engine::Table& plans) : m_plans(plans) {}

PlannedAbsence PlanStore::add(const PlannedAbsence& plan, const QString& madeBy)
{
    if (!m_plans.isActive())
        m_plans.open();
    PlannedAbsence stored = plan;
    // Without the field the maker could not be read back, and the returned plan would then fail
    // the comparison in findAsShown().
    stored.madeBy = m_plans.hasField(Field::MadeBy) ? madeBy : QString();
    try {
        if (m_plans.state() != engine::Table::State::Insert)
            m_plans.append();
        stored.writeTo(m_plans);
        m_plans.post();
    } catch (...) {
        // Drops the half-made row so the cursor does not stay in insert state, then passes the
        // same error on.
        m_plans.cancel();
        throw;
    }
    stored.rowId = m_plans.rowId();
    return stored;
}

bool PlanStore::replace(const PlannedAbsence& shown, const PlannedAbsence& edited)
{
    // Taken before the row is compared, so no other program can write between the comparison and
    // the change.
    engine::Transaction write{&m_plans};
    if (!findAsShown(shown))
        return false;
    PlannedAbsence stored = edited;
    // The comparison has just shown this to be the stored maker, so the edited copy cannot alter
    // it.
    stored.madeBy = shown.madeBy;
    try {
        m_plans.edit();
        stored.writeTo(m_plans);
        m_plans.post();
    } catch (const std::exception& e) {
        m_plans.cancel();
        if (!changedUnderfoot(e))
            throw;
        return false;
    }
    write.commit();
    return true;
}

bool PlanStore::remove(const PlannedAbsence& shown)
{
    engine::Transaction write{&m_plans};
    // The order matters: removeFound() deletes whatever row the cursor is on, so it may run only
    // after the search has succeeded.
    if (!findAsShown(shown) || !removeFound())
        return false;
    write.commit();
    return true;
}

// True is final only once the caller's transaction commits.
bool PlanStore::claim(const PlannedAbsence& read)
{
    return findAsShown(read) && removeFound();
}

bool PlanStore::removeFound()
{
    try {
        m_plans.remove();
    } catch (const std::exception& e) {
        if (!changedUnderfoot(e))
            throw;
        return false;
    }
    return true;
}

// A cursor already on the row just rereads it; otherwise the table is opened or refreshed and
// walked from the start until the row id matches.
bool PlanStore::findAsShown(const PlannedAbsence& shown)
{
    if (shown.rowId < 0)
        return false;
    if (m_plans.isActive() && m_plans.rowId() == shown.rowId) {
        // What the cursor remembers may be older than the row in the file.
        m_plans.rereadCurrent();
    } else {
        if (!m_plans.isActive())
            m_plans.open();
        else
            m_plans.refresh();
        m_plans.first();
        while (!m_plans.eof() && m_plans.rowId() != shown.rowId)
            m_plans.next();
        if (m_plans.eof())
            return false;
    }
    const PlannedAbsence now = PlannedAbsence::read(m_plans);
    // sameValues() does not look at the row id, so it is compared separately. The values matter as
    // well, since a different plan may now be stored under the same id.
    return now.rowId == shown.rowId && now.sameValues(shown);
}

} // namespace core
