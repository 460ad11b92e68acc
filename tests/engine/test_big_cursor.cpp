/*
 * Checks that moving about in a table of thousands of rows lands on the right record, whichever
 * way the cursor gets there. The database tests fill EventLog with fillHistory(), and those that
 * check a Table's order compare it with the list expectedIds() works out in C++ from a plain read.
 * In each of them the DataFolderFixture is made before the Database and so outlives it. The last
 * test uses no database: it feeds a RowIdCache from a lambda and counts the reads.
 */
#include <core/Schema.h>
#include <engine/Database.h>
#include <engine/IndexFile.h>
#include <engine/Query.h>
#include <engine/RowIdCache.h>
#include <engine/Table.h>
#include <support/DataFolderFixture.h>

#include <QtTest>

#include <algorithm>
#include <tuple>

using engine::Database;
using engine::RowIdCache;
using engine::Table;
using testsupport::DataFolderFixture;

namespace {

// More rows than several id blocks, with names differing only in case, empty
// and missing names and times, so every step of the order is exercised.
constexpr int kRows = 3000;

// One statement makes all the rows, so their contents follow from i alone. Row i = 8 has 8 % 7 = 1
// and so the name 'Ann', month 1 + 63352 % 12 = 5, day 1 + 248 % 28 = 25 and, as 8 % 3 = 2, the
// status 'Out'. The day never passes 28, so it is valid in every month.
void fillHistory(Database& db, const DataFolderFixture& folder)
{
    engine::Query fill(db);
    if (folder.onServer())
        // The same rows in the server's words: it has no printf().
        fill.setSql(QStringLiteral(
            "INSERT INTO \"EventLog\" (\"Logon\", \"Time_Out\", \"Situation\") "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "SELECT CASE i % 7 WHEN 0 THEN 'ann' WHEN 1 THEN 'Ann' WHEN 2 THEN 'BOB' "
            "WHEN 3 THEN 'bob' WHEN 4 THEN NULL WHEN 5 THEN '' ELSE 'Cy' END, "
            "CASE WHEN i % 11 = 0 THEN NULL "
            "ELSE make_timestamp(2026, 1 + (i * 7919) % 12, 1 + (i * 31) % 28, 8, 0, 0) END, "
            "CASE WHEN i % 3 = 0 THEN 'In' ELSE 'Out' END FROM n"));
    else
        fill.setSql(QStringLiteral(
            "INSERT INTO EventLog (Logon, Time_Out, Situation) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "SELECT CASE i % 7 WHEN 0 THEN 'ann' WHEN 1 THEN 'Ann' WHEN 2 THEN 'BOB' "
            "WHEN 3 THEN 'bob' WHEN 4 THEN NULL WHEN 5 THEN '' ELSE 'Cy' END, "
            "CASE WHEN i % 11 = 0 THEN NULL "
            "ELSE printf('2026-%02d-%02d 08:00:00', 1 + (i * 7919) % 12, 1 + (i * 31) % 28) END, "
            "CASE WHEN i % 3 = 0 THEN 'In' ELSE 'Out' END FROM n"));
    // The recursion starts at 1 and adds a row while i < ?, so binding kRows gives exactly 3000
    // rows.
    fill.addParam(kRows);
    QCOMPARE(fill.execSql(), kRows);
}

// The name stays a QVariant because the order tells NULL from an empty name, which a plain QString
// comparison would not.
struct Reference
{
    qint64 id;
    QVariant logon;
    QVariant timeOut;
    QString situation;
};

// The cursor's order worked out here, apart from SQLite: NULL first, names
// without case, then the record number.
QList<qint64> expectedIds(Database& db, bool byPerson, bool outOnly)
{
    engine::Query all(db);
    all.setSql(QStringLiteral(
        "SELECT \"TheRecNo\", \"Logon\", \"Time_Out\", \"Situation\" FROM \"EventLog\""));
    all.open();
    QList<Reference> rows;
    for (all.first(); !all.eof(); all.next())
        rows << Reference{all.value(QStringLiteral("TheRecNo")).toLongLong(),
                          all.value(QStringLiteral("Logon")), all.value(QStringLiteral("Time_Out")),
                          all.value(QStringLiteral("Situation")).toString()};
    // Does in C++ what the cursor's filter does in the engine. Every third row is 'In', so 2000 of
    // the 3000 are left.
    if (outOnly)
        rows.removeIf([](const Reference& r) { return r.situation == QLatin1String("In"); });
    if (byPerson) {
        auto key = [](const Reference& r) {
            // false sorts before true, so a NULL name comes first, then the empty one, then the
            // others in lower case. Rows 7 ('ann') and 8 ('Ann') agree up to the id, which puts 7
            // first.
            return std::make_tuple(!r.logon.isNull(), r.logon.toString().toLower(), r.id);
        };
        // The id is unique, so no two keys are equal and it does not matter that std::sort is not
        // stable.
        std::sort(rows.begin(), rows.end(),
                  [&](const Reference& a, const Reference& b) { return key(a) < key(b); });
    }
    QList<qint64> ids;
    for (const Reference& r : rows)
        ids << r.id;
    return ids;
}

} // namespace

class TestBigCursor : public QObject
{
    Q_OBJECT

private slots:
    void cursorFollowsTheOrderAcrossBlocks_data()
    {
        QTest::addColumn<bool>("byPerson");
        QTest::addColumn<bool>("outOnly");
        QTest::newRow("stored order") << false << false;
        QTest::newRow("by person") << true << false;
        QTest::newRow("by person, out only") << true << true;
        QTest::newRow("stored order, out only") << false << true;
    }

    void cursorFollowsTheOrderAcrossBlocks()
    {
        QFETCH(bool, byPerson);
        QFETCH(bool, outOnly);
        DataFolderFixture folder;
        Database db;
        fillHistory(db, folder);
        const QList<qint64> expected = expectedIds(db, byPerson, outOnly);
        const int n = static_cast<int>(expected.size());

        Table log(db, core::TableName::EventLog, byPerson ? core::Files::LogonIdx : QString());
        log.setFilter(QStringLiteral("Situation <> 'In'"));
        // The filter text is set in all four runs but takes effect only when switched on here;
        // otherwise all 3000 rows must be counted.
        log.setFiltered(outOnly);
        log.open();
        QCOMPARE(log.recordCount(), n);

        QList<qint64> walked;
        for (log.first(); !log.eof(); log.next())
            walked << log.rowId();
        QCOMPARE(walked, expected);

        // From the end backwards, over a block boundary.
        log.refresh();
        log.last();
        QCOMPARE(log.position(), n - 1);
        // 1200 steps are more than a block of 1024 rows, so a boundary is crossed for either size
        // of result: from 2999 down to 1800 without the filter, from 1999 down to 800 with it.
        for (int pos = n - 1; pos >= n - 1200; --pos) {
            QCOMPARE(log.rowId(), expected.at(pos));
            log.prior();
        }

        // Jumps, each answered by a fresh read where the block is not held.
        for (int pos : {0, 1023, 1024, n / 2, n / 2 + 1, n - 1025, n - 1, 7}) {
            log.moveTo(pos);
            QCOMPARE(log.rowId(), expected.at(pos));
            // Reading a field by position must give the same record as moving there; in this table
            // the row id equals TheRecNo.
            QCOMPARE(log.valueAt(pos, core::Field::TheRecNo).toLongLong(), expected.at(pos));
        }

        // A located row finds its place without the ids around it.
        for (int pos : {0, 5, 1024, n / 3, n - 2, n - 1}) {
            log.refresh();
            QVERIFY(log.locate(core::Field::TheRecNo, expected.at(pos)));
            QCOMPARE(log.position(), pos);
            // One step on from the located row shows that its neighbour is found as well. From n -
            // 1 the step must end in eof().
            log.next();
            QCOMPARE(log.eof(), pos == n - 1);
            if (pos < n - 1)
                QCOMPARE(log.rowId(), expected.at(pos + 1));
        }
    }

    void refreshAndDeleteKeepTheirPlaceOnABigTable()
    {
        DataFolderFixture folder;
        Database db;
        fillHistory(db, folder);
        Table log(db, core::TableName::EventLog, core::Files::LogonIdx);
        log.open();
        QList<qint64> expected = expectedIds(db, true, false);

        // Another program removes rows before the current one.
        log.moveTo(2500);
        const qint64 current = log.rowId();
        {
            // A separate Database plays the other program, and it is gone again before the cursor
            // refreshes.
            Database other;
            engine::Query wipe(other);
            wipe.setSql(QStringLiteral("DELETE FROM \"EventLog\" WHERE \"TheRecNo\" IN (?, ?, ?)"));
            wipe.setParams({expected.at(0), expected.at(1200), expected.at(2499)});
            QCOMPARE(wipe.execSql(), 3);
        }
        // Highest position first, so that taking one out does not shift those still to go.
        for (int pos : {2499, 1200, 0})
            expected.removeAt(pos);
        log.refresh();
        QCOMPARE(log.rowId(), current);
        // All three deleted rows stood before position 2500, so the same record is now at 2497.
        QCOMPARE(log.position(), 2497);
        QCOMPARE(log.recordCount(), kRows - 3);

        // Deleting the last row of a block makes the next row current in its place.
        log.moveTo(1023);
        log.remove();
        QCOMPARE(log.position(), 1023);
        QCOMPARE(log.rowId(), expected.at(1024));
        QCOMPARE(log.recordCount(), kRows - 4);
        log.last();
        log.remove();
        QVERIFY(log.eof());
        // The list has 2997 entries and still holds the row deleted at 1023. Its last entry, at
        // 2996, has just been removed, so the cursor shows the one at 2995 although it is at
        // eof().
        QCOMPARE(log.rowId(), expected.at(kRows - 3 - 2));
    }

    void statementWalksEveryRowInChunks_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("rows");
        // The names quoted, as every store reads them alike.
        QTest::newRow("its own order")
            << QStringLiteral("SELECT \"TheRecNo\" FROM \"EventLog\" ORDER BY \"TheRecNo\" DESC")
            << kRows;
        QTest::newRow("bound value, semicolon")
            << QStringLiteral("SELECT \"TheRecNo\" FROM \"EventLog\" WHERE \"TheRecNo\" > ? "
                              "ORDER BY \"TheRecNo\" DESC;")
            << kRows - 10;
        QTest::newRow("its own limit")
            << QStringLiteral(
                   "SELECT \"TheRecNo\" FROM \"EventLog\" ORDER BY \"TheRecNo\" DESC LIMIT 300")
            << 300;
    }

    // Each statement sorts by TheRecNo downwards and a fresh table numbers its rows 1 to 3000, so
    // the expected value starts at 3000 and drops by one per step, whatever bound or limit the
    // statement has.
    void statementWalksEveryRowInChunks()
    {
        QFETCH(QString, sql);
        QFETCH(int, rows);
        DataFolderFixture folder;
        Database db;
        fillHistory(db, folder);
        engine::Query q(db);
        q.setSql(sql);
        // Only the statement with a placeholder gets a value: 10 shuts out records 1 to 10 and
        // leaves 2990.
        if (sql.contains(QLatin1Char('?')))
            q.addParam(10);
        q.open();
        QCOMPARE(q.recordCount(), rows);
        qint64 expected = kRows;
        int seen = 0;
        for (q.first(); !q.eof(); q.next(), --expected, ++seen)
            QCOMPARE(q.value(core::Field::TheRecNo).toLongLong(), expected);
        QCOMPARE(seen, rows);
        // Back to the start after a walk.
        q.first();
        QCOMPARE(q.value(core::Field::TheRecNo).toLongLong(), qint64(kRows));
        QCOMPARE(q.recordCount(), rows);
    }

    void indexMadeByAnotherVersionIsMadeAgain()
    {
        DataFolderFixture folder;
        Database db;
        fillHistory(db, folder);
        // An index of the same name but with a second field takes the place of the right one.
        // outdatedIndexes() must answer with the definition the schema wants, not with the one it
        // found.
        engine::IndexDef other = core::Schema::logonIndex();
        other.fields = QStringList{core::Field::Logon, core::Field::Time_Out};
        db.createIndex(other);
        QCOMPARE(core::Schema::outdatedIndexes(db),
                 QList<engine::IndexDef>{core::Schema::logonIndex()});

        core::Schema::upgradeIndexes(db);
        QVERIFY(core::Schema::outdatedIndexes(db).isEmpty());
        QCOMPARE(folder.onServer()
                     ? db.store().index(core::Files::LogonIdx)
                     : engine::IndexFile::read(QDir(folder.path()), core::Files::LogonIdx),
                 core::Schema::logonIndex());
        Table log(db, core::TableName::EventLog, core::Files::LogonIdx);
        log.open();
        QList<qint64> walked;
        for (log.first(); !log.eof(); log.next())
            walked << log.rowId();
        // Walking the cursor shows that the index entries were made again too, not just the stored
        // definition.
        QCOMPARE(walked, expectedIds(db, true, false));
    }

    // A walk over a million ids, and a jump to the end, must not cost one run
    // of the statement per block, nor step over every row before the end.
    void idCacheReadsAWalkInFewRuns()
    {
        constexpr qint64 total = 1'000'000;
        int runs = 0;
        qint64 largestSkip = 0;
        QStringList wrongRowsBefore;
        int namedRowsBefore = 0;
        // Each id equals its position, so a misplaced read shows at once. From the end, offset 0
        // is the last row and the ids run down: offset 1024 gives 998975 first, and the row before
        // it in that direction is 998976, which is total - offset.
        RowIdCache cache([&](qint64 offset, int limit, bool fromEnd, qint64 before) {
            ++runs;
            largestSkip = std::max(largestSkip, offset);
            // The row named as the one before, when named, is the one just
            // before the first asked for in the direction read.
            const qint64 expected = fromEnd ? total - offset : offset - 1;
            namedRowsBefore += before >= 0 ? 1 : 0;
            if (before >= 0 && before != expected)
                wrongRowsBefore << QStringLiteral("%1 for %2%3")
                                       .arg(before)
                                       .arg(offset)
                                       .arg(fromEnd ? QStringLiteral(" from the end") : QString());
            std::vector<qint64> ids;
            for (qint64 i = 0; i < limit && offset + i < total; ++i)
                ids.push_back(fromEnd ? total - 1 - offset - i : offset + i);
            return ids;
        });
        // The count tells the cache where the end is, so the first look-up of the last row can be
        // read from the end with offset 0.
        cache.setCount(total);
        QCOMPARE(cache.idAt(total - 1), total - 1);
        QCOMPARE(largestSkip, qint64(0));
        for (qint64 pos = total - 1; pos >= total - 5000; --pos)
            QCOMPARE(cache.idAt(pos), pos);

        runs = 0;
        for (qint64 pos = 0; pos < total; ++pos)
            if (cache.idAt(pos) != pos)
                QFAIL(qPrintable(QStringLiteral("wrong id at %1").arg(pos)));
        // Fewer than 40 runs for a million ids means over 25,000 ids a run on average; one run per
        // block of 1024 would take 977.
        QVERIFY2(runs < 40, qPrintable(QString::number(runs)));
        QVERIFY2(wrongRowsBefore.isEmpty(), qPrintable(wrongRowsBefore.join(QStringLiteral(", "))));
        // A walk on from a block read names its last row to read on from.
        QVERIFY(namedRowsBefore > 0);
        // However long the walk, the blocks held stay within those kept plus one largest read.
        QVERIFY(cache.blocksHeld() <= RowIdCache::BlocksKept + RowIdCache::LargestRead);
        QCOMPARE(cache.idAt(total), qint64(-1));
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this .cpp file and not
// in a header.
QTEST_GUILESS_MAIN(TestBigCursor)
#include "test_big_cursor.moc"
