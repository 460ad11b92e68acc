#include <core/HistoryQueries.h>
#include <core/Schema.h>
#include <engine/Database.h>
#include <engine/PgWords.h>
#include <engine/Query.h>
#include <engine/SqliteWords.h>
#include <support/DataFolderFixture.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <QtTest>

#include <memory>
#include <vector>

using core::HistoryQueries;
using testsupport::DataFolderFixture;

namespace {

// A statement as it runs on the SQLite files these tests read directly.
QString sqliteText(const engine::NamedStatement& statement)
{
    return statement.text(engine::SqliteWords::instance());
}

// The history as stored, reached past the engine: the table file through
// SQLite, or on the server the table through a connection of its own. Names
// are quoted, so each statement reads alike on both.
class StoredHistory
{
public:
    explicit StoredHistory(const DataFolderFixture& folder)
    {
        if (folder.onServer())
            m_server = testsupport::detail::connect(folder.server());
        else
            m_file = std::make_unique<SQLite::Database>(
                folder.filePath(QStringLiteral("EventLog.dat")).toStdString(),
                SQLite::OPEN_READWRITE);
    }

    // The first column of the first row; 0 for null.
    qint64 value(const QString& sql, const QVariantList& params = {}) const
    {
        if (m_server) {
            const auto rows = testsupport::detail::run(m_server.get(), sql, params).rows;
            return rows.isEmpty() ? 0 : rows.first().value(0).toLongLong();
        }
        SQLite::Statement q(*m_file, sql.toStdString());
        for (int i = 0; i < params.size(); ++i)
            q.bind(i + 1, params.at(i).toString().toStdString());
        if (!q.executeStep() || q.getColumn(0).isNull())
            return 0;
        return q.getColumn(0).getInt64();
    }
    // The named statement in the store's own words; the rows it changed.
    int execute(const engine::NamedStatement& statement) const
    {
        if (m_server)
            return testsupport::detail::run(m_server.get(),
                                            statement.text(engine::PgWords::instance()))
                .changed;
        return m_file->exec(sqliteText(statement).toStdString());
    }

    // Rows with these log-on names (nullptr: none stored) and a situation.
    void add(const std::vector<const char*>& logons, const char* situation) const
    {
        const QString insert =
            QStringLiteral("INSERT INTO \"EventLog\" (\"Logon\", \"Situation\") VALUES (?, ?)");
        if (m_server) {
            for (const char* logon : logons)
                testsupport::detail::run(m_server.get(), insert,
                                         {logon ? QVariant(QString::fromUtf8(logon)) : QVariant(),
                                          QString::fromUtf8(situation)});
            return;
        }
        SQLite::Transaction write(*m_file);
        SQLite::Statement q(*m_file, insert.toStdString());
        for (const char* logon : logons) {
            if (logon)
                q.bind(1, logon);
            else
                q.bind(1);
            q.bind(2, situation);
            q.exec();
            q.reset();
        }
        write.commit();
    }

private:
    std::unique_ptr<SQLite::Database> m_file;
    testsupport::detail::Connection m_server;
};

// A history with the cases the look-ups must tell apart: a name in two
// spellings of case, a person without history, rows without a name stored
// both ways older files hold them.
void fillHistory(const StoredHistory& history)
{
    history.add({"Ann", "Bob", "Ann", "ann", "", nullptr, "Bob", "Ann", "ann"}, "Out");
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
        if (folder.onServer())
            QSKIP("SQLite's query plan is a table file's matter; the server run has its own "
                  "planner, which chooses by the table's size");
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
        const StoredHistory stored(folder);
        fillHistory(stored);
        engine::Database db;
        const qint64 rows = stored.value(QStringLiteral("SELECT count(*) FROM \"EventLog\""));
        for (int bound : {0, 1, int(rows) - 1, int(rows), int(rows) + 1})
            QCOMPARE(HistoryQueries::hasMoreRowsThan(db, bound), rows > bound);

        for (const char* name : {"Ann", "ann", "Bob", "Nobody", ""}) {
            const qint64 expected = stored.value(
                QStringLiteral("SELECT max(\"TheRecNo\") FROM \"EventLog\" WHERE \"Logon\" = ?"),
                {QString::fromUtf8(name)});
            QCOMPARE(HistoryQueries::latestRecNo(db, QString::fromUtf8(name)), expected);
        }

        const qint64 blanks = stored.value(QStringLiteral(
            "SELECT count(*) FROM \"EventLog\" WHERE \"Logon\" = '' OR \"Logon\" IS NULL"));
        QCOMPARE(blanks, 2);
        QCOMPARE(stored.execute(HistoryQueries::deleteBlanks()), 2);
        QCOMPARE(stored.value(QStringLiteral("SELECT count(*) FROM \"EventLog\"")), rows - 2);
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
        qint64 named = 0;
        {
            const StoredHistory stored(folder);
            std::vector<const char*> logons;
            for (int i = 0; i < blankRows; ++i)
                logons.push_back(i % 2 ? "" : nullptr);
            logons.push_back("Ann");
            stored.add(logons, "In");
            named = stored.value(
                QStringLiteral("SELECT count(*) FROM \"EventLog\" WHERE \"Logon\" <> ''"));
        }
        engine::Database db;
        engine::Query deleteBlanks(db);
        deleteBlanks.setStatement(HistoryQueries::deleteBlanks());
        QCOMPARE(HistoryQueries::deleteBlankRows(deleteBlanks), blankRows);
        db.disconnect();
        QCOMPARE(StoredHistory(folder).value(QStringLiteral("SELECT count(*) FROM \"EventLog\"")),
                 named);
    }
};

QTEST_GUILESS_MAIN(TestHistoryQueries)
#include "test_history_queries.moc"
