/*
 * A history listing is checked against a table cursor over the same rows: both are read side by
 * side and must agree on each row's values, order and count. The rows are stored directly, without
 * the engine, in a table file or on a server, before the cursor opens. The cursor's index and
 * filter are set before the listing is made from it. Reading the listing twice must leave the
 * cursor on the row where it stood.
 */
#include <core/HistoryListing.h>
#include <core/Schema.h>
#include <engine/Database.h>
#include <engine/Table.h>
#include <support/DataFolderFixture.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <QtTest>

using testsupport::DataFolderFixture;
namespace Field = core::Field;

namespace {

// Names that sort differently with and without case, ties broken by the row
// id, rows without a name or a time, a quote to filter on. Written past the
// engine: into the table file, or on the server through a connection of its
// own.
void fillHistory(const DataFolderFixture& folder)
{
    const char* const rows[][4] = {
        {"bob", "Out", "2026-12-14 09:05:03", "a"},  {"ANN", "In", "2026-12-13 23:59:59", ""},
        {"O'BRIEN", "Lunch", nullptr, "=1+1"},       {"ann", "Out", "2026-12-14 00:00:00", "b"},
        {nullptr, "Out", "2026-01-02 06:30:00", ""}, {"Bob", "In", "2026-12-14 09:05:03", "c"},
        {"", "Sick", "2026-12-01 12:00:00", "d"},    {"O'BRIEN", "In", "2026-11-30 08:00:00", ""},
    };
    if (folder.onServer()) {
        const testsupport::detail::Connection server =
            testsupport::detail::connect(folder.server());
        for (const auto& r : rows) {
            QVariantList values;
            // A null pointer becomes a null value and "" an empty string, so a row without a name
            // and a row with an empty one stay different in the store.
            for (const char* value : r)
                values << (value ? QVariant(QString::fromUtf8(value)) : QVariant());
            testsupport::detail::run(server.get(),
                                     QStringLiteral("INSERT INTO \"EventLog\" (\"Logon\", "
                                                    "\"Situation\", \"Time_Out\", \"Job_Site\", "
                                                    "\"AM_PM\") VALUES (?, ?, ?, ?, 'Sales')"),
                                     values);
        }
        return;
    }
    SQLite::Database db(QDir(folder.path()).filePath(core::Files::EventLog).toStdString(),
                        SQLite::OPEN_READWRITE);
    for (const auto& r : rows) {
        // A new statement for each row starts with nothing bound, and SQLite stores an unbound
        // parameter as NULL. Skipping the null pointers is therefore enough, and no value carries
        // over from the row before.
        SQLite::Statement insert(db, "INSERT INTO EventLog (Logon, Situation, Time_Out, Job_Site, "
                                     "AM_PM) VALUES (?, ?, ?, ?, 'Sales')");
        for (int c = 0; c < 4; ++c)
            if (r[c])
                insert.bind(c + 1, r[c]);
        insert.exec();
    }
}

} // namespace

class TestHistoryListing : public QObject
{
    Q_OBJECT

private slots:
    // The listing reads exactly the rows the cursor shows, in its order,
    // whatever its index and filter, and leaves its current row alone.
    void sameRowsAsTheCursor_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("filter");
        QTest::newRow("by person") << core::Files::LogonIdx << QString();
        QTest::newRow("stored order") << QString() << QString();
        // The quote is doubled inside the filter's constant. Two of the rows written match, one of
        // them without a time.
        QTest::newRow("one person, a quote in the name")
            << core::Files::LogonIdx << QStringLiteral("Logon = 'O''BRIEN'");
        // Five of the eight rows written match: two of the three "In" rows differ from others by
        // case or status alone, so the filter must go by the status.
        QTest::newRow("everyone out")
            << core::Files::LogonIdx << QStringLiteral("Situation <> 'In'");
        // No row matches, so the listing must end at its first call to next and the cursor has no
        // current row to lose.
        QTest::newRow("nobody") << core::Files::LogonIdx << QStringLiteral("Logon = 'ZED'");
    }
    void sameRowsAsTheCursor()
    {
        QFETCH(QString, index);
        QFETCH(QString, filter);
        DataFolderFixture folder;
        fillHistory(folder);
        engine::Database db(folder.path());
        engine::Table cursor(db, core::TableName::EventLog, index);
        cursor.open();
        if (!filter.isEmpty()) {
            cursor.setFilter(filter);
            cursor.setFiltered(true);
        }
        cursor.first();
        const int count = cursor.recordCount();
        // Standing on the second row makes a listing that sends the cursor back to the start show
        // up in the last check. With fewer than two rows there is no such place to go.
        if (count > 1)
            cursor.moveTo(1);
        const qint64 current = cursor.rowId();

        core::HistoryListing listing(cursor);
        QCOMPARE(listing.count(), count);
        // The second pass shows that rewind starts again from the first row after the listing has
        // been read to its end.
        for (int pass = 0; pass < 2; ++pass) {
            listing.rewind();
            core::HistoryLine line;
            int at = 0;
            while (listing.next(line)) {
                // Stops a listing that gives too many rows before the cursor is asked for a row
                // past its end.
                QVERIFY(at < count);
                QCOMPARE(line.logon, cursor.valueAt(at, Field::Logon).toString());
                QCOMPARE(line.department, cursor.valueAt(at, Field::AM_PM).toString());
                QCOMPARE(line.status, cursor.valueAt(at, Field::Situation).toString());
                QCOMPARE(line.timeOut, cursor.valueAt(at, Field::Time_Out).toDateTime());
                QCOMPARE(line.comments, cursor.valueAt(at, Field::Job_Site).toString());
                ++at;
            }
            // Catches the opposite case, a listing that ends too early, which the loop alone would
            // let pass.
            QCOMPARE(at, count);
        }
        QCOMPARE(cursor.rowId(), current);
    }
};

QTEST_MAIN(TestHistoryListing)
#include "test_history_listing.moc"
