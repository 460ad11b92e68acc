#include <core/HistoryQueries.h>
#include <core/Schema.h>
#include <engine/Database.h>
#include <engine/Query.h>
#include <engine/SqliteWords.h>
#include <support/DataFolderFixture.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <QtTest>

using core::HistoryQueries;
using testsupport::DataFolderFixture;

namespace {

// A history with the cases the look-ups must tell apart: a name in two
// spellings of case, a person without history, rows without a name stored
// both ways older files hold them.
void fillHistory(const QString& path)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
    const char* const logons[] = {"Ann", "Bob", "Ann", "ann", "", nullptr, "Bob", "Ann", "ann"};
    for (const char* logon : logons) {
        SQLite::Statement insert(db, "INSERT INTO EventLog (Logon, Situation) VALUES (?, 'Out')");
        if (logon)
            insert.bind(1, logon);
        insert.exec();
    }
}

// A statement as it runs on the SQLite files these tests read directly.
QString sqliteText(const engine::NamedStatement& statement)
{
    return statement.text(engine::SqliteWords::instance());
}

QString planOf(const QString& path, const QString& sql)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement plan(db, "EXPLAIN QUERY PLAN " + sql.toStdString());
    QStringList lines;
    while (plan.executeStep())
        lines << QString::fromUtf8(plan.getColumn(3).getText());
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class TestHistoryQueries : public QObject
{
    Q_OBJECT

private slots:
    // Each statement behind a status path searches an index; the size check
    // walks a bounded number of index entries. None reads the whole history.
    void statementsSearchAnIndex_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("history-size check")
            << sqliteText(HistoryQueries::rowPastBound()) << "SCAN EventLog USING COVERING INDEX";
        QTest::newRow("blank-row clean-up")
            << sqliteText(HistoryQueries::deleteBlanks()) << "SEARCH EventLog USING COVERING INDEX";
        QTest::newRow("last history row of a person; the notes copy")
            << sqliteText(HistoryQueries::latestOfPerson())
            << "SEARCH EventLog USING COVERING INDEX";
        QTest::newRow("the history cursor going to that row")
            << "SELECT rowid FROM EventLog WHERE TheRecNo = ? ORDER BY Logon COLLATE NOCASE, "
               "rowid LIMIT 1"
            << "SEARCH EventLog USING INTEGER PRIMARY KEY";
    }
    void statementsSearchAnIndex()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        DataFolderFixture folder;
        const QString plan = planOf(folder.filePath(QStringLiteral("EventLog.dat")), sql);
        for (const QString& step : plan.split(QLatin1Char('\n'))) {
            if (step.startsWith(QLatin1String("MULTI-INDEX")) ||
                step.startsWith(QLatin1String("INDEX ")) ||
                step.startsWith(QLatin1String("LIST SUBQUERY")))
                continue;
            // Going to rows already found by their row ids is a search too.
            QVERIFY2(step.startsWith(expected) || step.startsWith(QLatin1String(
                                                      "SEARCH EventLog USING INTEGER PRIMARY KEY")),
                     qPrintable(plan));
            QVERIFY2(!step.contains(QLatin1String("TEMP B-TREE")), qPrintable(plan));
        }
        // The one walk is bounded by its LIMIT, whatever the history's size.
        if (expected.startsWith(QLatin1String("SCAN")))
            QVERIFY(sql.contains(QLatin1String("LIMIT 1 OFFSET ?")));
    }

    // The faster statements give exactly what the old ones gave.
    void statementsKeepTheirResults()
    {
        DataFolderFixture folder;
        const QString path = folder.filePath(QStringLiteral("EventLog.dat"));
        fillHistory(path);
        engine::Database db;
        SQLite::Database raw(path.toStdString(), SQLite::OPEN_READWRITE);
        const qint64 rows = raw.execAndGet("SELECT count(*) FROM EventLog").getInt64();
        for (int bound : {0, 1, int(rows) - 1, int(rows), int(rows) + 1})
            QCOMPARE(HistoryQueries::hasMoreRowsThan(db, bound), rows > bound);

        for (const char* name : {"Ann", "ann", "Bob", "Nobody", ""}) {
            SQLite::Statement old(raw, "SELECT max(TheRecNo) FROM EventLog WHERE Logon = ?");
            old.bind(1, name);
            QVERIFY(old.executeStep());
            const qint64 expected = old.getColumn(0).isNull() ? 0 : old.getColumn(0).getInt64();
            QCOMPARE(HistoryQueries::latestRecNo(db, QString::fromUtf8(name)), expected);
        }

        const qint64 blanks =
            raw.execAndGet("SELECT count(*) FROM EventLog WHERE Logon = '' OR Logon IS NULL")
                .getInt64();
        QCOMPARE(blanks, 2);
        QCOMPARE(raw.exec(sqliteText(HistoryQueries::deleteBlanks()).toStdString()), 2);
        QCOMPARE(raw.execAndGet("SELECT count(*) FROM EventLog").getInt64(), rows - 2);
    }

    // Blank rows beyond one round's worth all go, in several short writes,
    // and the named rows stay.
    void blankRowsGoInRounds_data()
    {
        QTest::addColumn<int>("blankRows");
        QTest::newRow("none") << 0;
        QTest::newRow("one round exactly") << HistoryQueries::blanksPerWrite;
        QTest::newRow("two rounds and some") << HistoryQueries::blanksPerWrite * 2 + 7;
    }
    void blankRowsGoInRounds()
    {
        QFETCH(int, blankRows);
        DataFolderFixture folder;
        const QString path = folder.filePath(QStringLiteral("EventLog.dat"));
        qint64 named = 0;
        {
            SQLite::Database raw(path.toStdString(), SQLite::OPEN_READWRITE);
            raw.exec("BEGIN");
            SQLite::Statement add(raw, "INSERT INTO EventLog (Logon, Situation) VALUES (?, 'In')");
            for (int i = 0; i < blankRows; ++i) {
                if (i % 2)
                    add.bind(1, "");
                else
                    add.bind(1);
                add.exec();
                add.reset();
            }
            raw.exec("INSERT INTO EventLog (Logon, Situation) VALUES ('Ann', 'In')");
            raw.exec("COMMIT");
            named = raw.execAndGet("SELECT count(*) FROM EventLog WHERE Logon <> ''").getInt64();
        }
        engine::Database db;
        engine::Query deleteBlanks(db);
        deleteBlanks.setStatement(HistoryQueries::deleteBlanks());
        QCOMPARE(HistoryQueries::deleteBlankRows(deleteBlanks), blankRows);
        db.disconnect();
        SQLite::Database raw(path.toStdString(), SQLite::OPEN_READONLY);
        QCOMPARE(raw.execAndGet("SELECT count(*) FROM EventLog").getInt64(), named);
    }
};

QTEST_GUILESS_MAIN(TestHistoryQueries)
#include "test_history_queries.moc"
