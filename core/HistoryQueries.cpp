#include "HistoryQueries.h"

#include <engine/Query.h>

namespace core {

const QString& HistoryQueries::rowPastBound()
{
    static const QString sql = QStringLiteral("SELECT TheRecNo FROM EventLog LIMIT 1 OFFSET ?");
    return sql;
}

const QString& HistoryQueries::deleteBlanks()
{
    static const QString sql =
        QStringLiteral("DELETE FROM EventLog WHERE rowid IN (\nSELECT rowid FROM EventLog\nWHERE "
                       "Logon = '' COLLATE NOCASE OR Logon IS NULL LIMIT %1)")
            .arg(blanksPerWrite);
    return sql;
}

const QString& HistoryQueries::latestOfPerson()
{
    static const QString sql =
        QStringLiteral("SELECT TheRecNo FROM EventLog\nWHERE Logon = ? COLLATE NOCASE AND Logon = ?"
                       "\nORDER BY Logon COLLATE NOCASE DESC, TheRecNo DESC LIMIT 1");
    return sql;
}

bool HistoryQueries::hasMoreRowsThan(engine::Database& db, int bound)
{
    engine::Query q(db);
    q.setSql(rowPastBound());
    q.addParam(bound);
    q.open();
    const bool more = q.recordCount() > 0;
    q.close();
    return more;
}

qint64 HistoryQueries::latestRecNo(engine::Database& db, const QString& name)
{
    engine::Query q(db);
    q.setSql(latestOfPerson());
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
