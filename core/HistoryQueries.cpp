#include "HistoryQueries.h"

#include "Schema.h"

#include <engine/EngineError.h>
#include <engine/Query.h>
#include <engine/Table.h>

#include <QThread>

namespace core {

const engine::NamedStatement& HistoryQueries::rowPastBound()
{
    return statement::historyRowPastBound;
}

const engine::NamedStatement& HistoryQueries::deleteBlanks()
{
    return statement::deleteBlankHistoryRows;
}

const engine::NamedStatement& HistoryQueries::latestOfPerson()
{
    return statement::historyLatestOfPerson;
}

const engine::NamedStatement& HistoryQueries::namesInHistory()
{
    // The walk ends by itself after the last name, so it is read whole.
    return statement::historyNamesWalk;
}

QStringList HistoryQueries::historyNames(engine::Database& db)
{
    engine::Query q(db);
    q.setStatement(namesInHistory(), engine::Query::Reading::Whole);
    q.open();
    QStringList names;
    const QString column = q.columns().value(0);
    for (q.first(); !q.eof(); q.next())
        names << q.value(column).toString();
    q.close();
    return names;
}

qint64 HistoryQueries::deleteBefore(engine::Database& db, const QDate& day,
                                    const std::function<void(int percent)>& progress)
{
    // Stored times are ISO text, so the day's start as text is the bound:
    // "2026-12-12 23:59:59" sorts before "2026-12-13", "2026-12-13 00:00:00"
    // after it. Every stored time sorts at or after the first day of year
    // one; an empty text, which an older file may hold, sorts before that
    // and a missing time out compares with nothing, so neither is a time
    // before anything.
    const QString bound = day.toString(QStringLiteral("yyyy-MM-dd"));
    const QString earliest = QStringLiteral("0001-01-01");
    engine::Query range(db);
    range.setStatement(statement::historyRecNoRange);
    range.open();
    const bool empty = range.eof() || range.value(QStringLiteral("Column1")).isNull();
    const qint64 low = empty ? 0 : range.value(QStringLiteral("Column1")).toLongLong();
    const qint64 high = empty ? 0 : range.value(QStringLiteral("Column2")).toLongLong();
    range.close();

    engine::Query del(db);
    del.setStatement(statement::deleteHistoryRunBefore);
    qint64 deleted = 0;
    for (qint64 from = low - 1; !empty && from < high; from += recNosPerDeleteRun) {
        const qint64 to = std::min(from + recNosPerDeleteRun, high);
        del.setParams({from, to, earliest, bound});
        deleted += del.execSql();
        // The file stays free a little longer than a waiting writer naps
        // between tries, so a status change waiting for it gets in before
        // the next run takes it again.
        QThread::msleep(pauseBetweenRunsMs);
        if (progress)
            progress(high > low ? int((to - low) * 100 / (high - low)) : 100);
    }
    if (progress)
        progress(100);
    return deleted;
}

int HistoryQueries::repairBlankRows(engine::Table& eventLog, int steps)
{
    // Other desks write and prune the history while the cursor is open: the
    // walk starts from the rows as they are now, or it would take a row that
    // is gone for a blank one and miss the blank rows written since.
    eventLog.refresh();
    eventLog.first();
    int deleted = 0;
    for (int step = 0; step < steps && !eventLog.eof(); ++step) {
        if (!eventLog.asString(Field::Logon).isEmpty()) {
            eventLog.next();
            continue;
        }
        try {
            eventLog.remove();
            ++deleted;
        } catch (const engine::EngineError& e) {
            if (e.kind() != engine::ErrorKind::Changed)
                throw;
            // Another program removed the row first: nothing is left to
            // repair there. Blank rows come first, so the walk goes on from
            // the first row of the history as it is now.
            eventLog.refresh();
            eventLog.first();
        }
    }
    return deleted;
}

bool HistoryQueries::startsWithBlank(engine::Table& eventLog)
{
    eventLog.refresh();
    eventLog.first();
    return !eventLog.eof() && eventLog.asString(Field::Logon).isEmpty();
}

bool HistoryQueries::hasMoreRowsThan(engine::Database& db, int bound)
{
    engine::Query q(db);
    q.setStatement(rowPastBound());
    q.addParam(bound);
    q.open();
    const bool more = q.recordCount() > 0;
    q.close();
    return more;
}

qint64 HistoryQueries::latestRecNo(engine::Database& db, const QString& name)
{
    engine::Query q(db);
    q.setStatement(latestOfPerson());
    q.addParam(name);
    q.addParam(name);
    q.open();
    const qint64 recNo = q.recordCount() > 0 ? q.value(QStringLiteral("TheRecNo")).toLongLong() : 0;
    q.close();
    return recNo;
}

int HistoryQueries::deleteBlankRows(engine::Query& deleteBlanks)
{
    int deleted = 0;
    for (;;) {
        deleteBlanks.close();
        const int rows = deleteBlanks.execSql();
        deleteBlanks.close();
        deleted += rows;
        if (rows < blanksPerWrite)
            return deleted;
    }
}

} // namespace core
