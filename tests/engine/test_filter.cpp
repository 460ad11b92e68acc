/*
 * Checks filter strings from three sides: the rows they let through, the condition they parse to,
 * and the SQL printed from that condition. The row cases share one SampleTable, built in
 * initTestCase and freed in cleanupTestCase; namesMatching switches a filter on, walks the cursor
 * and returns the names found, which must equal the expected list in content and order. The other
 * cases hand their text straight to Condition::parse together with sampleFields and look at the
 * result or the error. The cases can run in any order, because a finished walk switches its filter
 * off again.
 */
#include <engine/Database.h>
#include <engine/EngineError.h>
#include <engine/Filter.h>
#include <engine/SqliteCondition.h>
#include <engine/Table.h>
#include <support/TestServer.h>

#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

using engine::Condition;
using engine::Database;
using engine::EngineError;
using engine::ErrorKind;
using engine::FieldDef;
using engine::FieldType;
using engine::Table;

namespace {

const QString kSample = QStringLiteral("Sample");

// The order matters: comparisonIsResolved expects a field's place in this list, counted from 0, so
// Dept is 1, Due 2, Stamp 3 and Count 4. A field put in before these shifts those numbers. At is
// not filled in any row; it serves the check of the printed SQL for time fields.
const QList<FieldDef> sampleFields{{QStringLiteral("Name"), FieldType::Text, 10},
                                   {QStringLiteral("Dept"), FieldType::Text, 20},
                                   {QStringLiteral("Due"), FieldType::Date, 0},
                                   {QStringLiteral("Stamp"), FieldType::DateTime, 0},
                                   {QStringLiteral("Count"), FieldType::Integer, 0},
                                   {QStringLiteral("At"), FieldType::Time, 0}};

// In the suite's run against the server, a folder whose settings send it
// to a database of its own there.
std::unique_ptr<testsupport::ServerDatabase> serverFor(const QTemporaryDir& folder)
{
    // With no server wanted the result is null and no settings are written, so the database is
    // opened on the bare folder.
    if (!testsupport::serverTestsWanted())
        return nullptr;
    auto database = std::make_unique<testsupport::ServerDatabase>();
    database->settings().write(QDir(folder.path()));
    return database;
}

// A small table with a field of each kind a filter treats differently: text
// (an empty one compares as ''), a date and a date-time (stored as text, never
// as ''), and an integer. Every field is empty in some row.
class SampleTable
{
public:
    // The cursor member already exists when this body starts, but its table does not, so the table
    // is created first and the cursor opened after it.
    SampleTable() : m_server(serverFor(m_dir)), m_db(m_dir.path())
    {
        m_db.createTable({kSample, sampleFields});
        cursor.open();
        add(QStringLiteral("Ann"), QStringLiteral("Sales"), QDate(2026, 3, 1),
            QDateTime(QDate(2026, 3, 1), QTime(9, 30)), 5);
        // Bob has nothing but a name. He shows how an empty field of each kind behaves: taken by
        // Dept <> 'Sales' and by Due < '2026-04-01', but not by Count <> 5.
        add(QStringLiteral("Bob"), {}, {}, {}, {});
        // Lower-case sales tells a case-sensitive comparison from a loose one. The stamp is
        // midnight exactly, the first moment outside the range that ends with Stamp <
        // '2026-03-02'. Count is a real 0, so Count = 0 must find Cyd but not the rows where Count
        // is empty.
        add(QStringLiteral("Cyd"), QStringLiteral("sales"), QDate(2026, 4, 15),
            QDateTime(QDate(2026, 3, 2), QTime(0, 0)), 0);
        // The stamp is the last second before March 1, just outside the day's range at its lower
        // end.
        add(QStringLiteral("Dee"), QStringLiteral("Admin"), {},
            QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59)), -2);
        // The date is the very one the ordering cases compare with, so < and <= differ by this
        // row, and so do > and >=. The name with a quote in it is there for the doubled-quote
        // case.
        add(QStringLiteral("Eli"), QStringLiteral("O'Neil"), QDate(2026, 4, 1), {}, {});
    }

    // Finds the matching rows in two ways, by walking the cursor and by asking for the record
    // count, and requires both to agree. A filter that works for stepping but not for counting
    // therefore fails too.
    QStringList namesMatching(const QString& filter)
    {
        cursor.setFilter(filter);
        cursor.setFiltered(true);
        QStringList names;
        for (cursor.first(); !cursor.eof(); cursor.next())
            names << cursor.asString(QStringLiteral("Name"));
        // Asked while the filter is still on; once it is off, the count would no longer be about
        // the filtered rows.
        const int counted = cursor.recordCount();
        cursor.setFiltered(false);
        if (counted != names.size())
            qWarning("%d rows counted, %lld walked", counted, qint64(names.size()));
        // On a mismatch the names are replaced by a text that stands in no expected list, so the
        // caller's comparison fails even if the walk itself was right.
        return counted == names.size() ? names : QStringList{QStringLiteral("<count differs>")};
    }

private:
    // At is left unset here. Null dates, an empty text or an invalid QVariant are passed on as
    // they are and make the empty fields the cases need.
    void add(const QString& name, const QString& dept, const QDate& due, const QDateTime& stamp,
             const QVariant& count)
    {
        cursor.append();
        cursor.setValue(QStringLiteral("Name"), name);
        cursor.setValue(QStringLiteral("Dept"), dept);
        cursor.setValue(QStringLiteral("Due"), due);
        cursor.setValue(QStringLiteral("Stamp"), stamp);
        cursor.setValue(QStringLiteral("Count"), count);
        cursor.post();
    }

    // Members are built in the order they are declared, and this order is needed: the folder must
    // exist before serverFor writes settings into it, the settings must be there before m_db opens
    // the folder, and cursor needs m_db. They are destroyed in reverse, so the cursor and database
    // go before the server database and the folder.
    QTemporaryDir m_dir;
    std::unique_ptr<testsupport::ServerDatabase> m_server; // the run against the server
    Database m_db;

public:
    Table cursor{m_db, kSample};
};

// In the order the rows were added, since the lists are compared element by element.
const QStringList everyone{QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cyd"),
                           QStringLiteral("Dee"), QStringLiteral("Eli")};

} // namespace

// QtTest runs a slot once for each row that the slot of the same name ending in _data has added. A
// new case is thus usually one more newRow, with its values in the order of the addColumn calls.
class TestFilter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_table = std::make_unique<SampleTable>(); }
    void cleanupTestCase() { m_table.reset(); }

    void rowsMatching_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("names");

        // Text: an empty field compares as empty text.
        QTest::newRow("text equal, case counts") << "Dept = 'Sales'" << QStringList{"Ann"};
        // Bob's empty field counts as '' and so differs from 'Sales'; Cyd's differs by its first
        // letter's case.
        QTest::newRow("text not equal takes empty fields")
            << "Dept <> 'Sales'" << QStringList{"Bob", "Cyd", "Dee", "Eli"};
        QTest::newRow("text != is <>")
            << "Dept != 'Sales'" << QStringList{"Bob", "Cyd", "Dee", "Eli"};
        QTest::newRow("text equal empty") << "Dept = ''" << QStringList{"Bob"};
        QTest::newRow("text not empty") << "Dept <> ''" << QStringList{"Ann", "Cyd", "Dee", "Eli"};
        // Admin and O'Neil come before S. Sales is longer than S and begins with it, so it comes
        // after, and lower-case sales sorts after the capitals.
        QTest::newRow("text less: empty sorts first")
            << "Dept < 'S'" << QStringList{"Bob", "Dee", "Eli"};
        // NOT applies to the whole comparison that follows it, not to the field name.
        QTest::newRow("not of text not equal") << "NOT Dept <> 'Sales'" << QStringList{"Ann"};
        QTest::newRow("quote inside a constant") << "Dept = 'O''Neil'" << QStringList{"Eli"};
        // The doubled quotes make this one constant, x' OR '1'='1, which no row holds. Were the
        // text after OR read as a condition, it would be true for all rows.
        QTest::newRow("typed text stays a constant")
            << "Dept = 'x'' OR ''1''=''1'" << QStringList{};

        // A date against the empty text: an empty date is '' and a stored one
        // is never ''.
        QTest::newRow("date = ''") << "Due = ''" << QStringList{"Bob", "Dee"};
        QTest::newRow("date <> ''") << "Due <> ''" << QStringList{"Ann", "Cyd", "Eli"};
        QTest::newRow("date > ''") << "Due > ''" << QStringList{"Ann", "Cyd", "Eli"};
        QTest::newRow("date <= ''") << "Due <= ''" << QStringList{"Bob", "Dee"};
        QTest::newRow("date >= ''") << "Due >= ''" << everyone;
        QTest::newRow("date < ''") << "Due < ''" << QStringList{};
        QTest::newRow("not date = ''") << "NOT Due = ''" << QStringList{"Ann", "Cyd", "Eli"};
        QTest::newRow("not date >= ''") << "NOT Due >= ''" << QStringList{};
        // Nothing sorts before an empty date, so the comparison is false for all rows and NOT must
        // turn it to true, for Bob and Dee with their empty dates as well.
        QTest::newRow("not date < ''") << "NOT Due < ''" << everyone;

        // A date against a date: compared as stored text, an empty date first.
        QTest::newRow("date =") << "Due = '2026-03-01'" << QStringList{"Ann"};
        QTest::newRow("date <>") << "Due <> '2026-03-01'"
                                 << QStringList{"Bob", "Cyd", "Dee", "Eli"};
        QTest::newRow("date <") << "Due < '2026-04-01'" << QStringList{"Ann", "Bob", "Dee"};
        QTest::newRow("date <=") << "Due <= '2026-04-01'"
                                 << QStringList{"Ann", "Bob", "Dee", "Eli"};
        QTest::newRow("date >") << "Due > '2026-04-01'" << QStringList{"Cyd"};
        QTest::newRow("date >=") << "Due >= '2026-04-01'" << QStringList{"Cyd", "Eli"};
        // NOT must give the exact opposite of the plain comparison: Cyd and Eli match >=, so the
        // other three match here, empty dates included.
        QTest::newRow("not date >=")
            << "NOT Due >= '2026-04-01'" << QStringList{"Ann", "Bob", "Dee"};
        QTest::newRow("not date <") << "NOT Due < '2026-04-01'" << QStringList{"Cyd", "Eli"};
        QTest::newRow("not date <>") << "NOT Due <> '2026-03-01'" << QStringList{"Ann"};

        // A date-time: a day's range by its date, as the history asks.
        QTest::newRow("date-time within a day")
            << "Stamp >= '2026-03-01' AND Stamp < '2026-03-02'" << QStringList{"Ann"};
        // Ann's stamp begins with this date and goes on with a time, so as text it is the greater
        // and stays out. Empty stamps sort first and are taken.
        QTest::newRow("date-time before")
            << "Stamp < '2026-03-01'" << QStringList{"Bob", "Dee", "Eli"};
        QTest::newRow("date-time empty") << "Stamp = ''" << QStringList{"Bob", "Eli"};

        // An integer compares as a number; an empty one matches nothing.
        QTest::newRow("integer =") << "Count = 5" << QStringList{"Ann"};
        QTest::newRow("integer = quoted") << "Count = '0'" << QStringList{"Cyd"};
        QTest::newRow("integer negative") << "Count >= -2" << QStringList{"Ann", "Cyd", "Dee"};
        QTest::newRow("integer <") << "Count < 1" << QStringList{"Cyd", "Dee"};
        // Unlike text and dates, an empty integer does not count as different: Bob and Eli are
        // missing here.
        QTest::newRow("integer <> leaves empty out") << "Count <> 5" << QStringList{"Cyd", "Dee"};

        // Names and combinations.
        QTest::newRow("qualified name, any case") << "sample.due = ''" << QStringList{"Bob", "Dee"};
        QTest::newRow("bracketed name, double quotes")
            << "[Due] = \"\"" << QStringList{"Bob", "Dee"};
        QTest::newRow("or") << "Dept = 'Sales' OR Due = ''" << QStringList{"Ann", "Bob", "Dee"};
        QTest::newRow("and binds tighter than or")
            << "Dept <> '' AND Due <> '' OR Count < 0" << QStringList{"Ann", "Cyd", "Dee", "Eli"};
        QTest::newRow("parentheses")
            << "Dept <> '' AND (Due <> '' OR Count < 0)" << QStringList{"Ann", "Cyd", "Dee", "Eli"};
        QTest::newRow("parentheses change the grouping")
            << "Dept = 'Sales' AND (Due = '' OR Count = 5)" << QStringList{"Ann"};
        QTest::newRow("not of a group")
            << "NOT (Dept = '' OR Due = '')" << QStringList{"Ann", "Cyd", "Eli"};
        QTest::newRow("three in a chain")
            << "Due = '' AND Dept <> '' AND Count < 0" << QStringList{"Dee"};
        // Shows the grouping: NOT takes just Due = '', AND then narrows to Cyd, and OR adds Dee.
        // If OR bound tighter than AND, Dee's empty Due would keep that row out.
        QTest::newRow("keywords in any case")
            << "not Due = '' and Count = 0 or Dept = 'Admin'" << QStringList{"Cyd", "Dee"};
        // No Count is 7, so Dee is found only if the last of the 301 comparisons is reached.
        QTest::newRow("a long chain")
            << QStringLiteral("Count = 7 OR ").repeated(300) + "Dept = 'Admin'"
            << QStringList{"Dee"};
        // The deepest nesting accepted; malformedFilterIsRefused has the same shape with 101
        // parentheses.
        QTest::newRow("nested as deep as allowed")
            << QString(100, QLatin1Char('(')) + "Due = ''" + QString(100, QLatin1Char(')'))
            << QStringList{"Bob", "Dee"};
        QTest::newRow("nested fifty deep")
            << QString(50, QLatin1Char('(')) + "Due = ''" + QString(50, QLatin1Char(')'))
            << QStringList{"Bob", "Dee"};
        // A filter of spaces lets all rows through, although filtering is switched on.
        QTest::newRow("blank filter") << "  " << everyone;
    }

    void rowsMatching()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, names);
        QCOMPARE(m_table->namesMatching(filter), names);
    }

    // What every store's printing relies on: the field found by its place,
    // the comparison in one spelling, an integer field's constant a number.
    void comparisonIsResolved_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QVariant>("constant");
        QTest::newRow("integer from quoted text")
            << "Count = '7'" << 4 << "=" << QVariant(qint64(7));
        QTest::newRow("negative integer") << "count > -3" << 4 << ">" << QVariant(qint64(-3));
        // The field's type decides, not the way the constant is written: an unquoted 5 against
        // Dept becomes the text "5".
        QTest::newRow("number on a text field stays text")
            << "Dept != 5" << 1 << "<>" << QVariant(QStringLiteral("5"));
        QTest::newRow("qualified, empty constant")
            << "Sample.Due >= ''" << 2 << ">=" << QVariant(QString());
        QTest::newRow("bracketed, double quotes")
            << "[Stamp] <= \"2026-03-01\"" << 3 << "<=" << QVariant(QStringLiteral("2026-03-01"));
    }

    void comparisonIsResolved()
    {
        QFETCH(QString, filter);
        QFETCH(int, column);
        QFETCH(QString, op);
        QFETCH(QVariant, constant);
        const Condition condition = Condition::parse(filter, sampleFields, kSample + ".dat");
        // QVERIFY leaves the function on failure, so root() is not asked of an empty condition.
        QVERIFY(!condition.isEmpty());
        const Condition::Node& node = condition.root();
        QCOMPARE(node.kind, Condition::Node::Kind::Compare);
        QCOMPARE(node.column, column);
        QCOMPARE(node.op, op);
        // Compared on its own because QVariant treats equal numbers of different types as equal:
        // an int 7 would pass the next line, though a qint64 is wanted.
        QCOMPARE(node.constant.typeId(), constant.typeId());
        QCOMPARE(node.constant, constant);
    }

    void blankFilterIsEmpty()
    {
        const Condition condition = Condition::parse(" \t ", sampleFields, kSample + ".dat");
        QVERIFY(condition.isEmpty());
        QVERIFY(engine::printForSqlite(condition, sampleFields).sql.isEmpty());
    }

    // A server cannot compare a date or a time with '', so neither may the
    // printed condition, whatever the comparison and whether the constant is
    // empty or not.
    void typedFieldIsNeverComparedWithEmptyText_data()
    {
        QTest::addColumn<QString>("filter");
        // Three fields, six comparisons and two constants make 36 filters; with the NOT form of
        // each there are 72 rows.
        for (const char* field : {"Due", "Stamp", "At"})
            for (const char* op : {"=", "<>", "<", ">", "<=", ">="})
                for (const char* constant : {"''", "'2026-03-01'"}) {
                    const QString filter =
                        QStringLiteral("%1 %2 %3")
                            .arg(QLatin1String(field), QLatin1String(op), QLatin1String(constant));
                    QTest::newRow(qPrintable(filter)) << filter;
                    QTest::newRow(qPrintable("NOT " + filter)) << "NOT " + filter;
                }
    }

    void typedFieldIsNeverComparedWithEmptyText()
    {
        QFETCH(QString, filter);
        const engine::PrintedCondition printed = engine::printForSqlite(
            Condition::parse(filter, sampleFields, kSample + ".dat"), sampleFields);
        // An empty text could reach the store in two ways: written into the SQL as '', checked
        // here, or bound as a parameter, checked in the loop below. A null parameter also reads as
        // empty text and would fail there.
        QVERIFY2(!printed.sql.contains(QStringLiteral("''")), qPrintable(printed.sql));
        for (const QVariant& param : printed.params)
            QVERIFY2(!param.toString().isEmpty(), qPrintable(printed.sql));
    }

    void malformedFilterIsRefused_data()
    {
        QTest::addColumn<QString>("filter");
        // A part of the message, not the whole of it, so the wording around it may change.
        QTest::addColumn<QString>("reason");
        QTest::newRow("unknown field") << "Nope = 'x'"
                                       << "unknown field Nope";
        QTest::newRow("unknown qualified field") << "Sample.Nope = 'x'"
                                                 << "unknown field Nope";
        QTest::newRow("unclosed quote") << "Dept = 'x"
                                        << "unclosed quote";
        QTest::newRow("unclosed bracket") << "[Dept = 'x'"
                                          << "unclosed [";
        QTest::newRow("statement smuggled") << "Dept = 'x'; DROP TABLE Sample"
                                            << "unexpected character ';'";
        QTest::newRow("field for a constant") << "Dept = Due"
                                              << "constant expected";
        QTest::newRow("no comparison") << "Dept 'x'"
                                       << "comparison expected";
        // Both characters are read as one comparison sign, and the message names them together.
        QTest::newRow("unknown comparison") << "Dept >> 'x'"
                                            << "unknown comparison >>";
        QTest::newRow("lone bang") << "Dept ! 'x'"
                                   << "unknown comparison !";
        QTest::newRow("no field") << "= 'x'"
                                  << "field name expected";
        // After AND a new comparison must begin, so the end of the text is reported as a missing
        // field name.
        QTest::newRow("dangling AND") << "Dept = 'x' AND"
                                      << "field name expected";
        QTest::newRow("unclosed parenthesis") << "(Dept = 'x'"
                                              << "missing )";
        QTest::newRow("two comparisons without a keyword") << "Dept = 'x' Due = ''"
                                                           << "unexpected 'Due'";
        QTest::newRow("nested one level too deep")
            << QString(101, QLatin1Char('(')) + "Dept = 'x'" + QString(101, QLatin1Char(')'))
            << "nested more than 100 levels deep";
        // NOT counts towards the same limit as parentheses, so this is refused near the hundredth
        // level and the depth of the parser's calls stays bounded.
        QTest::newRow("ten thousand NOTs") << QStringLiteral("NOT ").repeated(10000) + "Dept = 'x'"
                                           << "nested more than 100 levels deep";
    }

    void malformedFilterIsRefused()
    {
        QFETCH(QString, filter);
        QFETCH(QString, reason);
        const QString fileName = kSample + ".dat";
        // Parsing alone must throw; no table is touched. The file name given to parse has to come
        // back in the error.
        try {
            Condition::parse(filter, sampleFields, fileName);
            QFAIL("the filter was taken");
        } catch (const EngineError& e) {
            QCOMPARE(e.kind(), ErrorKind::Other);
            QCOMPARE(e.fileName(), fileName);
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        }
    }

    // A chain is read in a loop, not by recursion, and must stay that way in
    // the parsed condition and its printing: a filter a program builds from a
    // long list ends in an error from the store at worst, never in a crash.
    // A small stack makes a recursion over the chain fail here at once.
    void longChainParsesAndPrints()
    {
        constexpr int links = 20000;
        const QString filter = QStringLiteral("Dept = 'x' OR ").repeated(links) + "Count = 1";
        // No size is negative, so the final comparison also fails if the thread never stored a
        // result.
        qsizetype params = -1;
        // Parsing, printing and freeing the condition all happen inside this thread, because the
        // temporary condition dies at the end of the statement. All three must therefore manage on
        // the small stack.
        std::unique_ptr<QThread> thread(QThread::create([&] {
            params = engine::printForSqlite(
                         Condition::parse(filter, sampleFields, kSample + ".dat"), sampleFields)
                         .params.size();
        }));
        // Has to come before start() to take effect. 262144 bytes over 20000 links is about 13
        // bytes a link, less than a function call takes, so one call per link cannot fit.
        thread->setStackSize(256 * 1024);
        thread->start();
        QVERIFY(thread->wait());
        // Two parameters are expected for each comparison of the text field and one for the
        // closing integer comparison: 2 * 20000 + 1 = 40001. A change in how text comparisons are
        // printed may change this number.
        QCOMPARE(params, 2 * links + 1);
    }

private:
    // The rows are only read, so every case looks at the same table.
    std::unique_ptr<SampleTable> m_table;
};

// Supplies a main with a QCoreApplication, so the tests run without a display. The moc include has
// to follow the class, because the class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestFilter)
#include "test_filter.moc"
