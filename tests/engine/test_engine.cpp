/*
 * Drives the storage engine through its public types against a real data folder or, where the
 * fixture says so, a database server. A typical test makes a DataFolderFixture, opens a Database
 * and moves a Table cursor over InOut or EventLog, while a second Database or the helper process
 * plays another program at work on the same data. Failures are checked through kindOf(), which
 * turns a thrown EngineError into its kind and message. Tests about the files themselves, such as
 * links and leftover presence files, skip on the server. Order matters: the fixture comes before
 * the Database, and the helper must report ready before a test relies on what it holds.
 */
#include <core/Schema.h>
#include <engine/Database.h>
#include <engine/EngineError.h>
#include <engine/Filter.h>
#include <engine/Query.h>
#include <engine/Table.h>
#include <engine/TableChangeWatcher.h>
#include <engine/TableFile.h>
#include <engine/TableFileReader.h>
#include <engine/TableSnapshot.h>
#include <engine/Transaction.h>
#include <platform/PresenceLock.h>
#include <support/DataFolderFixture.h>
#include <support/TableRows.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

using engine::Database;
using engine::EngineError;
using engine::ErrorKind;
using engine::Table;
using testsupport::DataFolderFixture;

namespace {

const QString kEmpName = QStringLiteral("EmpName");

// Fits InOut only, as it sets that table's fields. The new row is current afterwards, and an
// engine error from the write passes through to the caller, which is how the lock and read-only
// tests see it.
void addPerson(Table& t, const QString& name, const QString& dept = {},
               const QString& situation = QStringLiteral("In"))
{
    t.append();
    t.setValue(kEmpName, name);
    t.setValue(QStringLiteral("AM_PM"), dept);
    t.setValue(QStringLiteral("Situation"), situation);
    t.post();
}

// Moves the cursor to the end, so a caller that needs a certain row afterwards has to locate it
// again.
QStringList namesInOrder(Table& t)
{
    QStringList names;
    for (t.first(); !t.eof(); t.next())
        names << t.asString(kEmpName);
    return names;
}

// Runs the work and returns the kind of the EngineError it throws; the message is filled in only
// in that case. Any other exception passes through. The work has to throw, since running to its
// end stops the whole program and not just one test.
ErrorKind kindOf(const std::function<void()>& work, QString* message = nullptr)
{
    try {
        work();
    } catch (const EngineError& e) {
        if (message)
            *message = e.message();
        return e.kind();
    }
    // qFatal() does not return, so the function needs no value here.
    qFatal("no engine error was thrown");
}

// The helper is the second process of the tests below. Its first argument picks what it does, such
// as holding a table open, locking it or appending a person.
QString helperPath()
{
    return testsupport::programPath(QStringLiteral("engine_helper"));
}

// A table file written the way another program might, with one value of each
// kind SQLite stores in the untyped column V.
void writeValueOfEveryKind(const QString& path, const QString& table)
{
    // Written through SQLiteCpp and not through the engine, so the readers under test meet a file
    // the engine did not make.
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // The name goes into the SQL as it is, so a caller whose table name has a space must pass it
    // with its double quotes.
    const std::string name = table.toStdString();
    // Without a declared type SQLite converts nothing on the way in, so 7 stays an integer and
    // x'00FF41' stays bytes.
    db.exec("CREATE TABLE " + name + " (Name VARCHAR(20), V)");
    db.exec("INSERT INTO " + name +
            " VALUES ('int', 7), ('real', 2.5), ('text', 'seven'), "
            "('bytes', x'00FF41'), ('null', NULL)");
}

// In the order of the inserts in writeValueOfEveryKind(), so the two must change together. The C++
// types count as well: an integer comes back as qint64, and NULL as a QVariant without a type.
const QVariantList kValueOfEveryKind{QVariant(qint64(7)), QVariant(2.5), QVariant(QString("seven")),
                                     QVariant(QByteArray::fromHex("00ff41")), QVariant()};

// The type is compared before the value because QVariant calls numbers of different types equal:
// an int 7 equals a qint64 7, and a reader returning the wrong type would go unnoticed.
void compareValues(const QVariantList& actual, const QVariantList& expected)
{
    // A failed QCOMPARE returns from this function, so at(i) below is never reached with lists of
    // different length.
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i) {
        QCOMPARE(actual.at(i).typeId(), expected.at(i).typeId());
        QCOMPARE(actual.at(i), expected.at(i));
    }
}

} // namespace

class TestEngine : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once before the first test. The timeout is a default for the Database
    // objects made later, and the locking tests below count on its length.
    void initTestCase() { Database::setDefaultBusyTimeoutMs(400); }

    void cursorWalksEditsAndDeletes()
    {
        DataFolderFixture folder;
        Database db;
        // The index decides the order of the cursor: the names are added as Carol, Alice, Bob and
        // must come back sorted.
        Table t(db, QStringLiteral("InOut"), core::Files::NamesIdx);
        t.open();
        // An empty table is at both ends at once.
        QVERIFY(t.eof() && t.bof() && t.isEmpty());
        for (const char* n : {"Carol", "Alice", "Bob"})
            addPerson(t, QString::fromLatin1(n));
        QCOMPARE(t.recordCount(), 3);
        QCOMPARE(namesInOrder(t), (QStringList{"Alice", "Bob", "Carol"}));

        t.last();
        QCOMPARE(t.asString(kEmpName), QStringLiteral("Carol"));
        t.prior();
        QCOMPARE(t.asString(kEmpName), QStringLiteral("Bob"));
        // The first of these two steps reaches Alice. The second finds no row before her, so it
        // sets bof() and leaves her current.
        t.prior();
        t.prior();
        QVERIFY(t.bof());
        QCOMPARE(t.asString(kEmpName), QStringLiteral("Alice"));

        // edit + cancel leaves the row; edit + post stores it
        t.edit();
        t.setValue(QStringLiteral("Cell_Phone"), QStringLiteral("555"));
        t.cancel();
        QVERIFY(t.isNull(QStringLiteral("Cell_Phone")));
        t.edit();
        t.setValue(QStringLiteral("Cell_Phone"), QStringLiteral("555"));
        QVERIFY(t.post());
        // Closing and opening again makes the value come from storage and not from what the cursor
        // still holds.
        t.close();
        t.open();
        QCOMPARE(t.asString(QStringLiteral("Cell_Phone")), QStringLiteral("555"));

        // null test and clear
        t.edit();
        t.clear(QStringLiteral("Cell_Phone"));
        t.post();
        QVERIFY(t.isNull(QStringLiteral("Cell_Phone")));

        // delete moves to the following row
        QVERIFY(t.locate(kEmpName, QStringLiteral("Bob")));
        // The rows are Alice, Bob and Carol, so with Bob gone Carol takes his place at the second
        // position.
        t.remove();
        QCOMPARE(t.asString(kEmpName), QStringLiteral("Carol"));
        QCOMPARE(t.recordCount(), 2);

        // refresh keeps the current row
        t.first();
        t.next();
        t.refresh();
        QCOMPARE(t.asString(kEmpName), QStringLiteral("Carol"));

        // moving away from an edited row posts it
        t.first();
        t.edit();
        t.setValue(QStringLiteral("AM_PM"), QStringLiteral("Sales"));
        // Leaving the row ends the edit by storing it; without that, going back to the first row
        // would show no department.
        t.next();
        QVERIFY(!t.isEditing());
        t.first();
        QCOMPARE(t.asString(QStringLiteral("AM_PM")), QStringLiteral("Sales"));
    }

    void valuesRoundTripWithTheirTypes()
    {
        DataFolderFixture folder;
        Database db;
        Table t(db, QStringLiteral("InOut"));
        t.open();
        // The hour, minute and second need zero padding in places, so a wrong text format shows in
        // the comparison with 16:00:05 below.
        const QDateTime moment(QDate(2026, 12, 11), QTime(16, 0, 5));
        t.append();
        t.setValue(kEmpName, QStringLiteral("Dana"));
        t.setValue(QStringLiteral("Return_Date"), QDate(2026, 12, 14));
        t.setValue(QStringLiteral("SignOut"), moment);
        t.post();
        QCOMPARE(t.asDate(QStringLiteral("Return_Date")), QDate(2026, 12, 14));
        QCOMPARE(t.asDateTime(QStringLiteral("SignOut")), moment);
        // stored as ISO text, so dates sort and compare as text; the names
        // quoted, as every store reads them alike
        Database raw;
        engine::Query q(raw);
        q.setSql(QStringLiteral("SELECT \"Return_Date\", \"SignOut\" FROM \"InOut\""));
        q.open();
        QCOMPARE(q.value(QStringLiteral("Return_Date")).toString(), QStringLiteral("2026-12-14"));
        QCOMPARE(q.value(QStringLiteral("SignOut")).toString(),
                 QStringLiteral("2026-12-11 16:00:05"));
    }

    void textIsCutToFieldSize_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("stored");
        // Exactly 25 letters, the most EmpName keeps; the next row adds a Z that must be lost.
        const QString name25 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");
        const QString notes100 = QString(100, QLatin1Char('n'));
        QTest::newRow("25 characters kept") << "InOut"
                                            << "EmpName" << name25 << name25;
        QTest::newRow("26th character cut") << "InOut"
                                            << "EmpName" << name25 + "Z" << name25;
        // Job_Site has a different size in each table: InOut keeps all 100 characters, while
        // EventLog cuts the same text to 35.
        QTest::newRow("memo keeps 100") << "InOut"
                                        << "Job_Site" << notes100 << notes100;
        QTest::newRow("history notes cut to 35") << "EventLog"
                                                 << "Job_Site" << notes100 << notes100.left(35);
        // In a QString this emoji is two UTF-16 units, a surrogate pair. Seven letters and two
        // emoji make 11 units, and 9 are expected back: the first emoji whole and the second gone
        // whole, never half a pair.
        const QString emoji = QStringLiteral("\U0001F600");
        QTest::newRow("emoji never split")
            << "InOut"
            << "Back_At" << QString(7, QLatin1Char('a')) + emoji + emoji
            << QString(7, QLatin1Char('a')) + emoji;
        // Eleven letters go in and ten come back. The ten kept take two bytes each in UTF-8, so a
        // cut counted in bytes would have left fewer.
        QTest::newRow("non-ASCII letters count once")
            << "InOut"
            << "AM_PM" << QStringLiteral("ÄÖÜäöüßéèêz") << QStringLiteral("ÄÖÜäöüßéèê");
    }

    void textIsCutToFieldSize()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QString, written);
        QFETCH(QString, stored);
        DataFolderFixture folder;
        Database db;
        Table t(db, table);
        t.open();
        t.append();
        // The row gets a name first, in the field the table has for it. Where the field under test
        // is EmpName itself, the next line replaces the X.
        t.setValue(table == QLatin1String("InOut") ? kEmpName : QStringLiteral("Logon"),
                   QStringLiteral("X"));
        t.setValue(field, written);
        t.post();
        // Opened again, the cursor stands on the only row with its text as stored, so a cut made
        // only in memory would not pass.
        t.close();
        t.open();
        QCOMPARE(t.asString(field), stored);
    }

    // Two names differ only in case, and a third begins with the same letters. Each look-up must
    // match the whole value letter for letter, so SMITH and the prefix Smit find nothing.
    void locateIsExactAndCaseSensitive()
    {
        DataFolderFixture folder;
        Database db;
        Table t(db, QStringLiteral("InOut"), core::Files::NamesIdx);
        t.open();
        addPerson(t, QStringLiteral("smith"));
        addPerson(t, QStringLiteral("Smith"));
        addPerson(t, QStringLiteral("Smithers"));
        QVERIFY(t.locate(kEmpName, QStringLiteral("Smith")));
        QCOMPARE(t.asString(kEmpName), QStringLiteral("Smith"));
        QVERIFY(t.locate(kEmpName, QStringLiteral("smith")));
        QCOMPARE(t.asString(kEmpName), QStringLiteral("smith"));
        QVERIFY(!t.locate(kEmpName, QStringLiteral("SMITH")));
        QVERIFY(!t.locate(kEmpName, QStringLiteral("Smit")));
        QCOMPARE(t.asString(kEmpName), QStringLiteral("smith")); // stays where it was
    }

    // The index can be changed while the table is open. The rows are then put in a new order
    // around the current one, which keeps its values but gets a new position.
    void switchingIndexChangesOrderAndKeepsCurrentRow()
    {
        DataFolderFixture folder;
        Database db;
        Table t(db, QStringLiteral("InOut"), core::Files::NamesIdx);
        t.open();
        addPerson(t, QStringLiteral("Ann"), QStringLiteral("Sales"));
        addPerson(t, QStringLiteral("Bea"), QStringLiteral("Admin"));
        addPerson(t, QStringLiteral("Cid"), QStringLiteral("Sales"));
        addPerson(t, QStringLiteral("Dot"), QStringLiteral("Admin"));
        QCOMPARE(namesInOrder(t), (QStringList{"Ann", "Bea", "Cid", "Dot"}));
        QVERIFY(t.locate(kEmpName, QStringLiteral("Cid")));
        // By department the order is Bea, Dot (Admin), then Ann, Cid (Sales), so Cid moves from
        // position 2 to 3.
        t.setIndexName(core::Files::DeptIdx);
        QCOMPARE(t.asString(kEmpName), QStringLiteral("Cid"));
        QCOMPARE(t.position(), 3);
        QCOMPARE(namesInOrder(t), (QStringList{"Bea", "Dot", "Ann", "Cid"}));
        t.setIndexName(core::Files::NamesIdx);
        QCOMPARE(namesInOrder(t), (QStringList{"Ann", "Bea", "Cid", "Dot"}));
    }

    void filtersSelectRows_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("equal") << "AM_PM = 'Sales'" << QStringList{"Ann", "Cid"};
        // Fay has no status. In plain SQL NULL <> 'In' is not true and would drop her, so the
        // filter must treat a missing value as empty text. Bea is left out because her status is
        // IN.
        QTest::newRow("not equal, empty counts as empty text")
            << "Situation <> 'In' AND Situation <> 'IN'" << QStringList{"Cid", "Eve", "Fay"};
        QTest::newRow("or") << "Situation = 'In' OR Situation = 'IN'"
                            << QStringList{"Ann", "Bea", "Dot"};
        // A doubled quote inside a constant stands for one quote, as in SQL; the next row puts the
        // same text in double quotes, where the apostrophe needs no doubling.
        QTest::newRow("quote inside a constant") << "AM_PM = 'O''Brien'" << QStringList{"Eve"};
        QTest::newRow("double-quoted constant") << "AM_PM = \"O'Brien\"" << QStringList{"Eve"};
        QTest::newRow("parentheses")
            << "(AM_PM = 'Sales' OR AM_PM = 'Admin') AND Situation = 'In'" << QStringList{"Ann"};
        QTest::newRow("case-sensitive") << "AM_PM = 'sales'" << QStringList{"Dot"};
        // With the doubled quotes read as quotes, everything after the equals sign is one long
        // constant, x' OR '1'='1, which is nobody's department. Were it read as a condition, all
        // six people would match.
        QTest::newRow("typed text stays a constant")
            << "AM_PM = 'x'' OR ''1''=''1'" << QStringList{};
        // Only Fay's department is the percent sign itself; taken as a pattern it would match the
        // others too.
        QTest::newRow("percent is no wildcard") << "AM_PM = '%'" << QStringList{"Fay"};
        // Fifty levels are still accepted, as the counterpart to the ten thousand refused in
        // malformedFilterIsRefused.
        QTest::newRow("nested fifty deep")
            << QString(50, QLatin1Char('(')) + "AM_PM = 'Sales'" + QString(50, QLatin1Char(')'))
            << QStringList{"Ann", "Cid"};
    }

    void filtersSelectRows()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, names);
        DataFolderFixture folder;
        Database db;
        Table t(db, QStringLiteral("InOut"), core::Files::NamesIdx);
        t.open();
        addPerson(t, QStringLiteral("Ann"), QStringLiteral("Sales"), QStringLiteral("In"));
        addPerson(t, QStringLiteral("Bea"), QStringLiteral("Admin"), QStringLiteral("IN"));
        addPerson(t, QStringLiteral("Cid"), QStringLiteral("Sales"), QStringLiteral("Lunch"));
        addPerson(t, QStringLiteral("Dot"), QStringLiteral("sales"), QStringLiteral("In"));
        addPerson(t, QStringLiteral("Eve"), QStringLiteral("O'Brien"), QStringLiteral("Vacation"));
        // Fay is added by hand because addPerson() would give her the default status In, and the
        // filters need a row without one.
        t.append();
        t.setValue(kEmpName, QStringLiteral("Fay"));
        t.setValue(QStringLiteral("AM_PM"), QStringLiteral("%"));
        t.post(); // no status at all
        t.setFilter(filter);
        t.setFiltered(true);
        QCOMPARE(namesInOrder(t), names);
        QCOMPARE(t.recordCount(), names.size());
        // Switching the filter off brings back all six people without opening the table again.
        t.setFiltered(false);
        QCOMPARE(t.recordCount(), 6);
    }

    // Each text must be refused as a whole, with an ordinary engine error and before any of it
    // reaches the data.
    void malformedFilterIsRefused_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::newRow("unknown field") << "Nope = 'x'";
        QTest::newRow("unclosed quote") << "AM_PM = 'x";
        // The part before the semicolon is a valid filter, so this row checks that nothing may
        // follow it.
        QTest::newRow("statement smuggled") << "AM_PM = 'x'; DROP TABLE InOut";
        // Situation is a real field, but the right-hand side has to be a quoted constant.
        QTest::newRow("no constant") << "AM_PM = Situation";
        // Depth is the point here: the text is well formed, yet it has to end in an EngineError
        // and not exhaust the stack. The row after it tries the same with NOT, which nests without
        // parentheses.
        QTest::newRow("nested ten thousand deep")
            << QString(10000, QLatin1Char('(')) + "AM_PM = 'x'" + QString(10000, QLatin1Char(')'));
        QTest::newRow("ten thousand NOTs")
            << QStringLiteral("NOT ").repeated(10000) + "AM_PM = 'x'";
    }

    void malformedFilterIsRefused()
    {
        QFETCH(QString, filter);
        DataFolderFixture folder;
        Database db;
        Table t(db, QStringLiteral("InOut"));
        t.open();
        // Filtering is already on, so setFilter() works on an open, filtered table, and the
        // refusal must come from that call itself.
        t.setFiltered(true);
        QCOMPARE(kindOf([&] { t.setFilter(filter); }), ErrorKind::Other);
        QCOMPARE(t.recordCount(), 0); // table still there
    }

    void handlersCanCancel()
    {
        DataFolderFixture folder;
        Database db;
        Table log(db, QStringLiteral("EventLog"), core::Files::LogonIdx);
        // The handler runs inside post(). On Cancel post() returns false, the new row is dropped
        // and the cursor stops editing; no error is thrown.
        log.onBeforePost = [](Table& t) {
            return t.asString(QStringLiteral("Logon")).isEmpty() ? Table::Decision::Cancel
                                                                 : Table::Decision::Proceed;
        };
        log.open();
        log.append();
        log.setValue(QStringLiteral("Situation"), QStringLiteral("Lunch"));
        QVERIFY(!log.post());
        QVERIFY(!log.isEditing());
        QCOMPARE(log.recordCount(), 0);
        log.append();
        log.setValue(QStringLiteral("Logon"), QStringLiteral("Ann"));
        QVERIFY(log.post());
        QCOMPARE(log.recordCount(), 1);

        Table choices(db, QStringLiteral("Choices"));
        int newRecords = 0;
        // This handler is asked when a row is begun, so append() itself returns false and there is
        // nothing to cancel afterwards. The fixture's twelve choices stay twelve.
        choices.onNewRecord = [&](Table&) {
            ++newRecords;
            return Table::Decision::Cancel;
        };
        choices.open();
        QVERIFY(!choices.append());
        QCOMPARE(newRecords, 1);
        QVERIFY(!choices.isEditing());
        QCOMPARE(choices.recordCount(), 12);

        QStringList changed;
        Table people(db, QStringLiteral("InOut"));
        people.onFieldChange = [&](Table&, const QString& field) { changed << field; };
        people.open();
        people.append();
        // The field is written in lower case on purpose: the handler must be given the name as the
        // table declares it. The list must have just one entry, so append() alone reports no field
        // change.
        people.setValue(QStringLiteral("job_site"), QStringLiteral("notes"));
        QCOMPARE(changed, QStringList{"Job_Site"});
    }

    // A record number must not come back after its row is gone, even when the table has been
    // emptied. An SQLite rowid on its own would begin at 1 again, so something beyond the highest
    // number present has to be remembered.
    void recordNumberOnlyIncreases()
    {
        DataFolderFixture folder;
        Database db;
        Table log(db, QStringLiteral("EventLog"));
        log.open();
        qint64 last = 0;
        for (int i = 0; i < 3; ++i) {
            log.append();
            log.setValue(QStringLiteral("Logon"), QStringLiteral("Ann"));
            log.post();
            // The number can be read straight after post(), without a refresh.
            QVERIFY(log.asInteger(QStringLiteral("TheRecNo")) > last);
            last = log.asInteger(QStringLiteral("TheRecNo"));
        }
        engine::Query wipe(db);
        wipe.setSql(QStringLiteral("Delete From \"EventLog\""));
        QCOMPARE(wipe.execSql(), 3);
        // The rows were deleted by a Query and not by this cursor, which learns of it only when it
        // refreshes.
        log.refresh();
        QVERIFY(log.isEmpty());
        log.append();
        log.setValue(QStringLiteral("Logon"), QStringLiteral("Ann"));
        log.post();
        // The three rows took numbers up to last, so the next one has to be above it although the
        // table was empty.
        QVERIFY(log.asInteger(QStringLiteral("TheRecNo")) > last);
    }

    void queriesBindValuesAndNameComputedColumns()
    {
        DataFolderFixture folder;
        Database db;
        Table log(db, QStringLiteral("EventLog"));
        log.open();
        // Double quotes, an apostrophe and a backslash all mean something in some kind of literal.
        // Bound as a value they need no escaping and must match as they are.
        const QString tricky = QStringLiteral("Pat \"Q\" O'Neil\\");
        for (const QString& who : {tricky, tricky, QStringLiteral("Other")}) {
            log.append();
            log.setValue(QStringLiteral("Logon"), who);
            log.post();
        }
        engine::Query q(db);
        // The names quoted, as every store reads them alike.
        q.setSql(QStringLiteral(
            "SELECT max(\"TheRecNo\") FROM \"EventLog\" Where \"EventLog\".\"Logon\" = ?"));
        q.addParam(tricky);
        q.open();
        // max() has no name of its own, so the column is called by its place, Column1. The value
        // is 2 because the first two rows carry the tricky name and the third does not.
        QCOMPARE(q.columns(), QStringList{"Column1"});
        QCOMPARE(q.value(QStringLiteral("Column1")).toLongLong(), 2);

        // In the text of a statement the semicolon would end it and the two dashes would start a
        // comment; as a bound value both are just characters.
        const QString notes = QStringLiteral("say \"hi\"; it's -- fine");
        q.setSql(QStringLiteral("Update \"EventLog\" Set \"Job_Site\" = ? WHERE "
                                "\"EventLog\".\"TheRecNo\" = ?"));
        // The values go to the placeholders in order: the notes to Job_Site, 2 to TheRecNo.
        q.setParams({notes, 2});
        QCOMPARE(q.execSql(), 1);
        log.refresh();
        QVERIFY(log.locate(QStringLiteral("TheRecNo"), 2));
        QCOMPARE(log.asString(QStringLiteral("Job_Site")), notes);

        q.setSql(QStringLiteral("SELECT DISTINCT \"Logon\" FROM \"EventLog\""));
        q.open();
        // Three rows hold two different names.
        QCOMPARE(q.recordCount(), 2);
        QCOMPARE(q.columns(), QStringList{"Logon"});
    }

    // Each kind of damage must give its own error kind and name the file concerned, so that a user
    // can be told what to restore. The messages use the file names on the server as well.
    void damagedFilesGiveTypedErrors()
    {
        DataFolderFixture folder;
        QString message;
        // On the server, each damage is a table robbed of its row numbers.
        if (folder.onServer()) {
            QVERIFY(folder.damageTable(QStringLiteral("Choices")));
        } else {
            QFile f(folder.filePath(QStringLiteral("Choices.dat")));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("this is not a database at all, just some text that fills a page...........");
        }
        Database db;
        Table choices(db, QStringLiteral("Choices"));
        QCOMPARE(kindOf([&] { choices.open(); }, &message), ErrorKind::Corrupt);
        QVERIFY2(message.contains(QStringLiteral("Choices.dat")), qPrintable(message));
        // An open that fails must leave no mark of presence behind, or others would take the table
        // for one in use.
        QVERIFY(!folder.isHeld(QStringLiteral("Choices")));

        if (folder.onServer()) {
            QVERIFY(folder.damageTable(QStringLiteral("BackAt")));
        } else {
            // SQLite takes a file of no length for a new, empty database, so the engine has to
            // notice by itself that the table is not there.
            QFile f(folder.filePath(QStringLiteral("BackAt.dat")));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate)); // empty file
        }
        Table backAt(db, QStringLiteral("BackAt"));
        QCOMPARE(kindOf([&] { backAt.open(); }, &message), ErrorKind::Corrupt);
        QVERIFY(message.contains(QStringLiteral("BackAt.dat")));

        // The table is sound and only its index is gone. The error must name the index, and the
        // table must not stay held after the failed open.
        folder.removeFile(core::Files::DeptIdx);
        Table people(db, QStringLiteral("InOut"), core::Files::DeptIdx);
        QCOMPARE(kindOf([&] { people.open(); }, &message), ErrorKind::Missing);
        QVERIFY(message.contains(core::Files::DeptIdx));
        QVERIFY(!folder.isHeld(QStringLiteral("InOut")));

        // A file that is not there is Missing, as against the damaged ones above, which are
        // Corrupt.
        folder.removeFile(QStringLiteral("PreCheck.dat"));
        Table pre(db, QStringLiteral("PreCheck"));
        QCOMPARE(kindOf([&] { pre.open(); }, &message), ErrorKind::Missing);
        QVERIFY(message.contains(QStringLiteral("PreCheck.dat")));
    }

    void truncatedTableIsCorrupt()
    {
        DataFolderFixture folder;
        if (folder.onServer())
            QSKIP("a table file cut short is a table file's matter; the server run has its "
                  "damaged table in damagedFilesGiveTypedErrors");
        {
            // The block closes the table before the file is cut, so no open connection still has
            // the lost pages.
            Database db;
            Table t(db, QStringLiteral("InOut"));
            t.open();
            // Two hundred rows spread the table over several pages, so that half the file leaves
            // part of them out.
            for (int i = 0; i < 200; ++i)
                addPerson(t, QStringLiteral("Person %1").arg(i), QString(10, QLatin1Char('d')));
        }
        QFile f(folder.filePath(QStringLiteral("InOut.dat")));
        QVERIFY(f.resize(f.size() / 2));
        Database db;
        Table t(db, QStringLiteral("InOut"), core::Files::NamesIdx);
        // The damage may show when the table is opened or only when the walk reaches a page that
        // is gone, so both are inside the work.
        const ErrorKind kind = kindOf([&] {
            t.open();
            for (t.first(); !t.eof(); t.next())
                t.asString(kEmpName);
        });
        QVERIFY(kind == ErrorKind::Corrupt);
    }

    void readOnlyTableReadsButRefusesWrites()
    {
        DataFolderFixture folder;
        {
            // The row is stored while writing is still allowed, and this Database is closed before
            // the rights are changed.
            Database db;
            Table t(db, QStringLiteral("InOut"));
            t.open();
            addPerson(t, QStringLiteral("Ann"));
        }
        QVERIFY(folder.refuseWrites(QStringLiteral("InOut")));
        Database db;
        Table t(db, QStringLiteral("InOut"));
        // Opening and reading must work without the right to write; only addPerson() below may
        // fail.
        t.open();
        QCOMPARE(t.asString(kEmpName), QStringLiteral("Ann"));
        QString message;
        // A server refuses a change for want of rights: access denied, where
        // a folder's file is read-only.
        QCOMPARE(kindOf([&] { addPerson(t, QStringLiteral("Bob")); }, &message),
                 folder.onServer() ? ErrorKind::Access : ErrorKind::ReadOnly);
        QVERIFY(message.contains(QStringLiteral("InOut.dat")));
    }

    // A row id freed by a delete may be handed to the next row added; a cursor
    // still on the old row must not write to the new one.
    void changeFromAnOldCursorNeverHitsAnotherRow_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("victim");
        QTest::addColumn<bool>("replaced");
        // The three operations differ in when the other program strikes: before our edit() begins,
        // between our edit() and post(), or before our remove().
        const QStringList operations{"edit after the change", "post after the change", "delete"};
        for (const QString& op : operations) {
            // Zoe has the highest row id, so Yusuf inherits it; Hugo's id stays free.
            QTest::addRow("%s, highest row replaced", qPrintable(op)) << op << "Zoe" << true;
            QTest::addRow("%s, middle row replaced", qPrintable(op)) << op << "Hugo" << true;
            QTest::addRow("%s, only its status changed", qPrintable(op)) << op << "Hugo" << false;
        }
    }

    void changeFromAnOldCursorNeverHitsAnotherRow()
    {
        QFETCH(QString, operation);
        QFETCH(QString, victim);
        QFETCH(bool, replaced);
        DataFolderFixture folder;
        // Two Database objects stand for two programs on the same data. This one keeps its cursor
        // on the victim while the other changes the row.
        Database mine;
        Table board(mine, QStringLiteral("InOut"), core::Files::NamesIdx);
        board.open();
        for (const char* n : {"Ann", "Hugo", "Zoe"})
            addPerson(board, QString::fromLatin1(n));
        QVERIFY(board.locate(kEmpName, victim));
        // Kept to show at the end that the new row really got the same id, as otherwise the test
        // would not have met the case it is for.
        const qint64 oldId = board.rowId();

        // Opens a Database of its own on each call and closes it on return, so what it did is
        // stored before our cursor goes on.
        const auto otherProgramActs = [&] {
            Database theirs;
            Table other(theirs, QStringLiteral("InOut"));
            other.open();
            QVERIFY(other.locate(kEmpName, victim));
            if (replaced) {
                other.remove();
                addPerson(other, QStringLiteral("Yusuf"));
            } else {
                other.edit();
                other.setValue(QStringLiteral("Situation"), QStringLiteral("Lunch"));
                other.post();
            }
        };
        // Our side of the story, run directly when it should succeed and through kindOf() when it
        // should be refused.
        const auto ourChange = [&] {
            if (operation == QLatin1String("delete")) {
                otherProgramActs();
                board.remove();
                return;
            }
            if (operation == QLatin1String("post after the change"))
                board.edit();
            otherProgramActs();
            board.edit(); // no-op when already editing
            board.setValue(QStringLiteral("Back_At"), QStringLiteral("4:00 PM"));
            board.post();
        };

        Database check;
        Table after(check, QStringLiteral("InOut"), core::Files::NamesIdx);
        if (!replaced) {
            ourChange(); // a change of status is no reason to refuse
            after.open();
            if (operation == QLatin1String("delete")) {
                QCOMPARE(namesInOrder(after), (QStringList{"Ann", "Zoe"}));
            } else {
                // Both changes must be there. In the case where the edit began first, our cursor
                // still had the old status In, so post() must not write back fields that it did
                // not set.
                QVERIFY(after.locate(kEmpName, victim));
                QCOMPARE(after.asString(QStringLiteral("Situation")), QStringLiteral("Lunch"));
                QCOMPARE(after.asString(QStringLiteral("Back_At")), QStringLiteral("4:00 PM"));
            }
            return;
        }

        QString message;
        // The row id alone would still find a row, so the engine has to see that it is no longer
        // the same person.
        QCOMPARE(kindOf(ourChange, &message), ErrorKind::Changed);
        QVERIFY2(message.contains(QStringLiteral("InOut.dat")), qPrintable(message));
        after.open();
        // With Zoe replaced the names sort as Ann, Hugo, Yusuf; with Hugo replaced, as Ann, Yusuf,
        // Zoe.
        QCOMPARE(namesInOrder(after), (QStringList{"Ann", victim == "Zoe" ? "Hugo" : "Yusuf",
                                                   victim == "Zoe" ? "Yusuf" : "Zoe"}));
        QVERIFY(after.locate(kEmpName, QStringLiteral("Yusuf")));
        // In a table file the id really was handed on; a server never hands
        // an id out twice, and the change must be refused all the same.
        if (victim == QLatin1String("Zoe") && !folder.onServer())
            QCOMPARE(after.rowId(), oldId);
        // Nothing of the refused change may have reached the newcomer.
        QVERIFY(after.isNull(QStringLiteral("Back_At")));

        // The failed cursor is still usable: it shows what is in the file now.
        QVERIFY(!board.isEditing());
        // The error ended the edit, so a refresh is all the cursor needs before it can be used for
        // a new change.
        board.refresh();
        QCOMPARE(namesInOrder(board), namesInOrder(after));
        QVERIFY(board.locate(kEmpName, QStringLiteral("Yusuf")));
        board.edit();
        board.setValue(QStringLiteral("Back_At"), QStringLiteral("5:00 PM"));
        QVERIFY(board.post());
    }

    // Another program removes a person and adds someone of the same name and
    // department under another log-on name, who inherits the row id: a change
    // meant for the one must not reach the other.
    void sameNameOtherLogonIsAnotherPerson_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("newLogon");
        // Three moments for the change times two new log-on names make six rows. The cleared name
        // checks that an empty value counts as a difference too.
        for (const char* op : {"edit after the change", "post after the change", "delete"}) {
            QTest::addRow("%s, other log-on name", op) << op << "ZSMITH";
            QTest::addRow("%s, log-on name cleared", op) << op << "";
        }
    }

    void sameNameOtherLogonIsAnotherPerson()
    {
        QFETCH(QString, operation);
        QFETCH(QString, newLogon);
        const QString kLogon = QStringLiteral("Logon");
        // Sets every field alike but for the log-on name, so that is all the engine has to tell
        // the old Zoe from the new one.
        const auto addWithLogon = [&](Table& t, const QString& name, const QString& logon) {
            t.append();
            t.setValue(kEmpName, name);
            t.setValue(kLogon, logon);
            t.setValue(QStringLiteral("AM_PM"), QStringLiteral("Sales"));
            t.setValue(QStringLiteral("Situation"), QStringLiteral("In"));
            t.post();
        };
        DataFolderFixture folder;
        Database mine;
        Table board(mine, QStringLiteral("InOut"), core::Files::NamesIdx);
        board.open();
        addWithLogon(board, QStringLiteral("Ann"), QStringLiteral("ANN"));
        addWithLogon(board, QStringLiteral("Zoe"), QStringLiteral("ZOE"));
        QVERIFY(board.locate(kEmpName, QStringLiteral("Zoe")));
        const qint64 oldId = board.rowId();

        const auto otherProgramReplacesZoe = [&] {
            Database theirs;
            Table other(theirs, QStringLiteral("InOut"));
            other.open();
            QVERIFY(other.locate(kEmpName, QStringLiteral("Zoe")));
            other.remove();
            addWithLogon(other, QStringLiteral("Zoe"), newLogon);
        };
        QString message;
        // The same three moments as in changeFromAnOldCursorNeverHitsAnotherRow; here each must
        // end in an error, whichever call it comes from.
        const ErrorKind kind = kindOf(
            [&] {
                if (operation == QLatin1String("delete")) {
                    otherProgramReplacesZoe();
                    board.remove();
                    return;
                }
                if (operation == QLatin1String("post after the change"))
                    board.edit();
                otherProgramReplacesZoe();
                board.edit();
                board.setValue(QStringLiteral("Back_At"), QStringLiteral("4:00 PM"));
                board.post();
            },
            &message);
        QCOMPARE(kind, ErrorKind::Changed);
        QVERIFY2(message.contains(QStringLiteral("InOut.dat")), qPrintable(message));

        Database check;
        Table after(check, QStringLiteral("InOut"), core::Files::NamesIdx);
        after.open();
        QCOMPARE(namesInOrder(after), (QStringList{"Ann", "Zoe"}));
        QVERIFY(after.locate(kEmpName, QStringLiteral("Zoe")));
        // In a table file the id really was handed on; a server never hands
        // an id out twice, and the change must be refused all the same.
        if (!folder.onServer())
            QCOMPARE(after.rowId(), oldId);
        // The new Zoe keeps her own log-on name and gets no return time, so neither the edit nor
        // the delete touched her.
        QCOMPARE(after.asString(kLogon), newLogon);
        QVERIFY(after.isNull(QStringLiteral("Back_At")));
    }

    // A link in a table file's (or index file's) place would send every
    // program's writes, and SQLite's journal, to wherever it points.
    void linkInATableFilesPlaceIsRefused_data()
    {
        QTest::addColumn<QString>("linked");
        QTest::addColumn<QString>("use");
        QTest::newRow("table file, opened") << "InOut.dat"
                                            << "open";
        QTest::newRow("index file, opened") << "Namesidx.ind"
                                            << "open";
        QTest::newRow("table file, linked once open, joining a write") << "InOut.dat"
                                                                       << "write";
        QTest::newRow("index file, rebuilt") << "Namesidx.ind"
                                             << "rebuild";
        QTest::newRow("table file, made over a link to nothing") << "BackAt.dat"
                                                                 << "create";
        QTest::newRow("table file, read as a snapshot") << "InOut.dat"
                                                        << "snapshot";
    }

    void linkInATableFilesPlaceIsRefused()
    {
        QFETCH(QString, linked);
        QFETCH(QString, use);
        DataFolderFixture folder;
        if (folder.onServer())
            QSKIP("a link in a table file's place is a table file's matter; the server run has "
                  "no table files");
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("victim"));
        // Called only after the tables of the "write" case are open, so a link can also appear
        // under a table already in use.
        const auto linkInPlace = [&] {
            // The folder's own file goes elsewhere and a link takes its place;
            // "create" links to a file that does not exist yet.
            if (use == QLatin1String("create"))
                QVERIFY(QFile::remove(folder.filePath(linked)));
            else
                QVERIFY(QFile::rename(folder.filePath(linked), target));
            QVERIFY(QFile::link(target, folder.filePath(linked)));
        };
        // Gives a fixed text when the target cannot be read, so "still not there" can be compared
        // like any contents. That is what the "create" case expects.
        const auto contents = [&] {
            QFile f(target);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
        };

        Database db(folder.path());
        Table history(db, QStringLiteral("EventLog"));
        // The index is asked for only in the cases that link it; otherwise the cursor uses the
        // table file alone.
        Table board(db, QStringLiteral("InOut"),
                    linked == QLatin1String("Namesidx.ind") ? core::Files::NamesIdx : QString());
        // Both tables are opened while their files are still genuine. The check made on opening
        // has passed, so the refusal must come when the file joins the write.
        if (use == QLatin1String("write")) {
            history.open();
            board.open();
        }
        linkInPlace();
        const QByteArray before = contents();
        QString message;
        const ErrorKind kind = kindOf(
            [&] {
                // Each way of reaching the file goes through a different call, and each has to
                // refuse the link by itself.
                if (use == QLatin1String("open")) {
                    board.open();
                } else if (use == QLatin1String("write")) {
                    engine::Transaction write({&history, &board});
                    addPerson(board, QStringLiteral("Ann"));
                    write.commit();
                } else if (use == QLatin1String("rebuild")) {
                    db.rebuildIndex(linked);
                } else if (use == QLatin1String("create")) {
                    db.createTable(core::Schema::backAt());
                } else {
                    engine::TableSnapshot::read(QDir(folder.path()), QStringLiteral("InOut"),
                                                {kEmpName}, {}, 400);
                }
            },
            &message);
        QCOMPARE(kind, ErrorKind::Access);
        QVERIFY2(message.contains(linked), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("symbolic link")), qPrintable(message));
        // Nothing was written, made or journalled outside the folder.
        QCOMPARE(contents(), before);
        // SQLite puts its journal beside the file it really opens, so one made through the link
        // would show here as a second entry.
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 use == QLatin1String("create") ? QStringList() : QStringList{"victim"});
    }

    // The folder itself may be reached through a link (a mapped path, a
    // moved home folder): only a link in a file's place is refused.
    void dataFolderReachedThroughALinkWorks()
    {
        DataFolderFixture folder;
        QTemporaryDir links;
        const QString viaLink = links.filePath(QStringLiteral("board"));
        // The link stands for the folder; the table files inside it are ordinary ones.
        QVERIFY(QFile::link(folder.path(), viaLink));
        Database db(viaLink);
        Table history(db, QStringLiteral("EventLog"));
        Table board(db, QStringLiteral("InOut"), core::Files::NamesIdx);
        board.open();
        history.open();
        {
            // A write over two tables has to find both files by the linked path, which makes it a
            // harder test than reading one.
            engine::Transaction write({&history, &board});
            addPerson(board, QStringLiteral("Ann"));
            write.commit();
        }
        QCOMPARE(namesInOrder(board), QStringList{"Ann"});
    }

    // --- several processes ---------------------------------------------------

    void presenceFileLivesWhileAnyProcessHasTheTable()
    {
        DataFolderFixture folder;
        const QString table = QStringLiteral("InOut");
        QProcess other;
        QVERIFY(
            testsupport::startAndWaitReady(other, helperPath(), {"hold", "InOut"}, folder.path()));
        // The helper alone holds the table at this point, so the mark seen is the other process's.
        QVERIFY(folder.isHeld(table));
        {
            Database db;
            Table t(db, QStringLiteral("InOut"));
            t.open();
            QVERIFY(folder.isHeld(table));
            other.terminate(); // SIGTERM: the helper dies without closing
            QVERIFY(other.waitForFinished(5000));
            // The helper is gone, but the cursor opened here keeps the table held: one program's
            // end must not clear the mark of another.
            QVERIFY(folder.isHeld(table));
        }
        // The block's end destroyed the cursor and then its Database, and with them the last user
        // of the table.
        QVERIFY2(!folder.isHeld(table), "the last closer removes the presence file");
    }

    void presenceFileOfAKilledProcessIsTakenOver()
    {
        DataFolderFixture folder;
        if (folder.onServer())
            QSKIP("a presence file left by a crash is a table file's matter; on the server a "
                  "program's marks end with its session");
        // The file is looked at directly, as the test has to tell a presence file that exists from
        // one that is held.
        const QString net = folder.filePath(QStringLiteral("EventLog.net"));
        QProcess other;
        QVERIFY(testsupport::startAndWaitReady(other, helperPath(), {"hold", "EventLog"},
                                               folder.path()));
        ::kill(static_cast<pid_t>(other.processId()), SIGKILL);
        QVERIFY(other.waitForFinished(5000));
        QVERIFY(QFileInfo::exists(net)); // left behind by the crash
        // The system drops a dead process's locks but leaves its files, so presence is judged by
        // the lock and not by the file being there.
        QVERIFY(!platform::PresenceLock::isHeldByAnyone(net));
        {
            Database db;
            Table t(db, QStringLiteral("EventLog"));
            t.open();
            QVERIFY(platform::PresenceLock::isHeldByAnyone(net));
        }
        // The leftover was taken over and is removed on closing like one made here.
        QVERIFY(!QFileInfo::exists(net));
    }

    // Anyone who can write the folder can put something in the presence
    // file's place; opening the table must then fail in time, naming the file,
    // and never make or lock a file anywhere else.
    void presenceFileInTheWay_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<int>("expected"); // -1: the table opens
        QTest::newRow("held exclusively") << "held exclusively" << int(ErrorKind::Locked);
        QTest::newRow("link to a file elsewhere") << "symlink" << int(ErrorKind::Access);
        QTest::newRow("link to a missing file") << "dangling symlink" << int(ErrorKind::Access);
        QTest::newRow("directory") << "directory" << int(ErrorKind::Access);
        QTest::newRow("stale, left by a crash") << "stale" << -1;
    }

    void presenceFileInTheWay()
    {
        QFETCH(QString, obstacle);
        QFETCH(int, expected);
        DataFolderFixture folder;
        if (folder.onServer())
            QSKIP("a presence file's place is a table file's matter; the server run marks "
                  "presence by its sessions");
        QTemporaryDir elsewhere;
        const QString net = folder.filePath(QStringLiteral("InOut.net"));
        const QString target = elsewhere.filePath(QStringLiteral("victim"));
        QProcess holder;
        if (obstacle == QLatin1String("held exclusively")) {
            // This helper takes the file so that it cannot be shared, unlike "hold", which lets
            // others open the table.
            QVERIFY(testsupport::startAndWaitReady(holder, helperPath(), {"exclusive", "InOut"},
                                                   folder.path()));
        } else if (obstacle == QLatin1String("symlink")) {
            QFile victim(target);
            QVERIFY(victim.open(QIODevice::WriteOnly));
            victim.write("someone else's file");
            victim.close();
            QVERIFY(QFile::link(target, net));
        } else if (obstacle == QLatin1String("dangling symlink")) {
            QVERIFY(QFile::link(target, net));
        } else if (obstacle == QLatin1String("directory")) {
            QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("InOut.net")));
        } else {
            // Opened and closed at once, this leaves an empty file that no one holds, as a crash
            // would.
            QFile stale(net);
            QVERIFY(stale.open(QIODevice::WriteOnly));
        }
        // The lambda is called on the spot. For a target that does not exist it gives a fixed
        // text, so a file made through the dangling link would show as a difference.
        const QByteArray targetBefore = [&] {
            QFile f(target);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
        }();

        Database db(folder.path());
        Table t(db, QStringLiteral("InOut"));
        // Started just before open(), as an obstacle that cannot go away must not keep the user
        // waiting for good.
        QElapsedTimer waited;
        waited.start();
        // A stale file is no obstacle: it is locked, used and removed on closing.
        if (expected < 0) {
            t.open();
            QVERIFY(platform::PresenceLock::isHeldByAnyone(net));
            t.close();
            QVERIFY(!QFileInfo::exists(net));
        } else {
            QString message;
            QCOMPARE(int(kindOf([&] { t.open(); }, &message)), expected);
            QVERIFY2(message.contains(QStringLiteral("InOut.net")), qPrintable(message));
            // After the failure the cursor must be closed, not half open.
            QVERIFY(!t.isActive());
            QVERIFY2(waited.elapsed() < 3000, "gave up within the deadline");
        }
        // Nothing was made or changed outside the folder.
        const QByteArray targetAfter = [&] {
            QFile f(target);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
        }();
        QCOMPARE(targetAfter, targetBefore);
        // Only the "symlink" case put a file there. For the dangling link the count of 0 shows
        // that opening did not create its target.
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(),
                 obstacle == QLatin1String("symlink") ? 1 : 0);
        // Only the exclusive case starts a process; it is ended here so that it does not outlive
        // the folder.
        if (holder.state() != QProcess::NotRunning) {
            holder.kill();
            holder.waitForFinished(5000);
        }
    }

    // A crash leaves the presence file of a table that may not be opened
    // again for hours; the next program to open the folder removes it, but
    // never one that a live process holds.
    void connectingClearsStalePresenceFiles()
    {
        DataFolderFixture folder;
        if (folder.onServer())
            QSKIP("a stale presence file is a table file's matter; on the server a program's "
                  "marks end with its session");
        const QString stale = folder.filePath(QStringLiteral("EventLog.net"));
        const QString live = folder.filePath(QStringLiteral("InOut.net"));
        // Two helpers hold a table each, and only one is killed, so the clean-up has to tell a
        // leftover from a live file in the same folder.
        QProcess crashed, alive;
        QVERIFY(testsupport::startAndWaitReady(crashed, helperPath(), {"hold", "EventLog"},
                                               folder.path()));
        QVERIFY(
            testsupport::startAndWaitReady(alive, helperPath(), {"hold", "InOut"}, folder.path()));
        ::kill(static_cast<pid_t>(crashed.processId()), SIGKILL);
        QVERIFY(crashed.waitForFinished(5000));
        // Makes sure there is something to clear, or the check after connect() would prove
        // nothing.
        QVERIFY(QFileInfo::exists(stale));

        Database db(folder.path());
        // No table is opened here: connecting to the folder is enough to clear it.
        db.connect();
        QVERIFY(!QFileInfo::exists(stale));
        QVERIFY(QFileInfo::exists(live));
        // The file must still be locked as well as present, since deleting it and making it anew
        // would lose the live program's mark.
        QVERIFY(platform::PresenceLock::isHeldByAnyone(live));
        alive.kill();
        alive.waitForFinished(5000);
    }

    void writeAgainstAnotherProcessLockFailsAsLocked()
    {
        DataFolderFixture folder;
        QProcess other;
        QVERIFY(
            testsupport::startAndWaitReady(other, helperPath(), {"lock", "InOut"}, folder.path()));
        Database db;
        Table t(db, QStringLiteral("InOut"));
        QString message;
        // The clock covers opening and writing together. With the busy timeout of 400 ms from
        // initTestCase(), at least 300 ms must pass, which leaves some slack for the timer.
        QElapsedTimer waited;
        waited.start();
        const ErrorKind kind = kindOf(
            [&] {
                t.open();
                addPerson(t, QStringLiteral("Ann"));
            },
            &message);
        QCOMPARE(kind, ErrorKind::Locked);
        QVERIFY2(message.contains(QStringLiteral("InOut.dat")), qPrintable(message));
        QVERIFY(waited.elapsed() >= 300); // it waited for the lock before giving up
        other.kill();
        other.waitForFinished(5000);
        // The lock may have been met by open() or by the write after it, which leaves the cursor
        // closed or in the middle of an edit. Both are put right before the second try.
        if (t.isEditing())
            t.cancel();
        if (!t.isActive())
            t.open();
        addPerson(t, QStringLiteral("Ann")); // works once the lock is gone
        QCOMPARE(t.recordCount(), 1);
    }

    void rowPostedByAnotherProcessIsSeenAfterRefresh()
    {
        DataFolderFixture folder;
        Database db;
        Table t(db, QStringLiteral("InOut"), core::Files::NamesIdx);
        t.open();
        addPerson(t, QStringLiteral("Zed"));
        QCOMPARE(t.recordCount(), 1);
        // execute() returns only when the helper has ended, so Amy is stored before the refresh; 0
        // is the helper's exit code.
        QCOMPARE(QProcess::execute(helperPath(), {"append", "Amy"}), 0);
        t.refresh();
        QCOMPARE(t.recordCount(), 2);
        // Amy sorts before Zed, so his position changes while he stays the current row.
        QCOMPARE(t.asString(kEmpName), QStringLiteral("Zed")); // current row kept
        QCOMPARE(namesInOrder(t), (QStringList{"Amy", "Zed"}));
    }
    // A history row and a board row written together are stored together or
    // not at all, however the write ends.
    void writeOverTwoFilesIsAllOrNothing_data()
    {
        // Besides a plain commit there are three ways to fail: no commit at all, a row that is no
        // longer the same, and a file that cannot be locked.
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("stored");
        QTest::newRow("committed") << "commit" << true;
        QTest::newRow("abandoned") << "abandon" << false;
        QTest::newRow("board row replaced by another user") << "changed" << false;
        QTest::newRow("board locked by another process") << "locked" << false;
    }
    void writeOverTwoFilesIsAllOrNothing()
    {
        QFETCH(QString, ending);
        QFETCH(bool, stored);
        DataFolderFixture folder;
        {
            Database setup;
            Table board(setup, QStringLiteral("InOut"));
            board.open();
            addPerson(board, QStringLiteral("Hugo"));
        }
        Database db;
        Table history(db, QStringLiteral("EventLog"));
        Table board(db, QStringLiteral("InOut"), core::Files::NamesIdx);
        board.open();
        // The cursor is placed on Hugo before the other user acts, so in the "changed" case it
        // holds a row that has since been replaced.
        QVERIFY(board.locate(kEmpName, QStringLiteral("Hugo")));
        QProcess other;
        if (ending == QLatin1String("changed")) {
            Database elsewhere;
            Table t(elsewhere, QStringLiteral("InOut"));
            t.open();
            // No locate is needed, as Hugo is the only row and so the current one after opening.
            t.remove();
            addPerson(t, QStringLiteral("Yusuf")); // takes Hugo's row number
        } else if (ending == QLatin1String("locked")) {
            QVERIFY(testsupport::startAndWaitReady(other, helperPath(), {"lock", "InOut"},
                                                   folder.path()));
        }
        // The notice is set for the whole program and refers to this local list, so it has to be
        // cleared again before the list goes out of scope.
        QList<bool> notices;
        Database::setLockWaitNotice([&](bool waiting) { notices << waiting; });
        try {
            engine::Transaction write({&history, &board});
            // The history is opened and closed while the write is under way. Closing it must not
            // end the write or store its row early.
            history.open();
            history.append();
            history.setValue(QStringLiteral("Logon"), QStringLiteral("Hugo"));
            history.post();
            history.close();
            board.edit();
            board.setValue(QStringLiteral("Situation"), QStringLiteral("Out"));
            board.post();
            // Inside the write the cursor already sees its own change, though nothing is
            // committed.
            QCOMPARE(board.asString(QStringLiteral("Situation")), QStringLiteral("Out"));
            // In the "abandon" case the write is simply destroyed at the end of the try block,
            // which takes back both rows.
            if (ending == QLatin1String("commit"))
                write.commit();
        } catch (const EngineError& e) {
            // Only these two endings may throw; an error in the others fails the test with its
            // message.
            QVERIFY2(ending == QLatin1String("changed") || ending == QLatin1String("locked"),
                     qPrintable(e.message()));
            QCOMPARE(e.kind(),
                     ending == QLatin1String("changed") ? ErrorKind::Changed : ErrorKind::Locked);
        }
        Database::setLockWaitNotice({});
        const QList<bool> toldWaiting{true, false};
        if (ending == QLatin1String("locked")) {
            // The write waited past a second, said so, and said when it stopped.
            QCOMPARE(notices, toldWaiting);
            other.kill();
            other.waitForFinished(5000);
        }
        // The cursor shows what is stored, not what was rolled back.
        if (ending == QLatin1String("abandon"))
            QCOMPARE(board.asString(QStringLiteral("Situation")), QStringLiteral("In"));
        // The rows are read apart from the cursors above, so the counts show what was stored.
        // Without a commit the history must be empty and the board still hold one person who is
        // In.
        const auto rows = testsupport::tableRows(QStringLiteral("EventLog"));
        QCOMPARE(rows.size(), stored ? 1 : 0);
        const auto boardRows = testsupport::tableRows(QStringLiteral("InOut"));
        QCOMPARE(boardRows.size(), 1);
        QCOMPARE(boardRows.first().value(QStringLiteral("Situation")).toString(),
                 stored ? QStringLiteral("Out") : QStringLiteral("In"));
        // Both files are free again for an ordinary write.
        board.refresh();
        board.edit();
        board.setValue(QStringLiteral("Cell_Phone"), QStringLiteral("1"));
        QVERIFY(board.post());
    }

    // A process killed after both writes but before the commit leaves hot
    // journals behind; whoever opens the files next rolls both back.
    void writeKilledBeforeItsCommitLeavesNeitherRow()
    {
        DataFolderFixture folder;
        {
            Database setup;
            Table board(setup, QStringLiteral("InOut"));
            board.open();
            addPerson(board, QStringLiteral("Hugo"));
        }
        QProcess writer;
        QVERIFY(testsupport::startAndWaitReady(writer, helperPath(), {"together", "Hugo"},
                                               folder.path()));
        ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
        QVERIFY(writer.waitForFinished(5000));
        // Table files keep hot journals; a server rolls back the write of a
        // session that ended.
        if (!folder.onServer()) {
            // The journals prove that the process died in the middle of its write. Without them
            // the checks below could pass although nothing had to be rolled back.
            QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("EventLog.dat-journal"))));
            QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("InOut.dat-journal"))));
        }

        QCOMPARE(testsupport::tableRows(QStringLiteral("EventLog")).size(), 0);
        const auto boardRows = testsupport::tableRows(QStringLiteral("InOut"));
        // The helper had changed the board as well as the history, so In is the value from before
        // its write.
        QCOMPARE(boardRows.first().value(QStringLiteral("Situation")).toString(),
                 QStringLiteral("In"));
    }

    // Writes over two files one after another, the host and the guest
    // changing places, each land whole in the right files: a file kept
    // attached from an earlier write is not written through the wrong
    // connection, nor left locked.
    void writesOverTwoFilesFollowOneAnother()
    {
        DataFolderFixture folder;
        Database db;
        Table history(db, QStringLiteral("EventLog"));
        Table board(db, QStringLiteral("InOut"), core::Files::NamesIdx);
        board.open();
        addPerson(board, QStringLiteral("Hugo"));
        history.open();
        const QStringList statuses{"Lunch", "In", "Vacation", "In"};
        for (int i = 0; i < statuses.size(); ++i) {
            // The history hosts the first two writes, the board the others.
            std::unique_ptr<engine::Transaction> write =
                i < 2 ? std::make_unique<engine::Transaction>(
                            std::initializer_list<Table*>{&history, &board})
                      : std::make_unique<engine::Transaction>(
                            std::initializer_list<Table*>{&board, &history});
            history.append();
            history.setValue(QStringLiteral("Logon"), QStringLiteral("Hugo"));
            history.setValue(QStringLiteral("Situation"), statuses.at(i));
            history.post();
            board.edit();
            board.setValue(QStringLiteral("Situation"), statuses.at(i));
            board.post();
            // The third write, Vacation, is left without a commit and is rolled back when the
            // pointer goes out of scope. The fourth must then work on the files as the second left
            // them.
            if (i != 2)
                write->commit();
        }
        // Another process can write to both files at once.
        QProcess other;
        // The helper reports ready once it has written to both files, which it could not do if one
        // of our writes had left a lock.
        QVERIFY(testsupport::startAndWaitReady(other, helperPath(), {"together", "Hugo"},
                                               folder.path()));
        // Killed before its commit, the helper adds nothing to the rows counted below.
        other.kill();
        other.waitForFinished(5000);
        db.disconnect();

        QStringList stored;
        for (const auto& row : testsupport::tableRows(QStringLiteral("EventLog")))
            stored << row.value(QStringLiteral("Situation")).toString();
        // Vacation is missing, as its write was not committed; the other three are there in order.
        QCOMPARE(stored, (QStringList{"Lunch", "In", "In"}));
        QCOMPARE(testsupport::tableRows(QStringLiteral("InOut"))
                     .first()
                     .value(QStringLiteral("Situation"))
                     .toString(),
                 QStringLiteral("In"));
    }

    // A change watcher polling while this process holds a write open leaves
    // the write's lock in place: another process still has to wait for it.
    void watcherPollKeepsTheLocksOfAnOpenWrite()
    {
        DataFolderFixture folder;
        Database db;
        Table board(db, QStringLiteral("InOut"));
        board.open();
        // The write takes its lock now and keeps it until the commit, with nothing changed in
        // between.
        engine::Transaction write({&board});
        engine::TableChangeWatcher watcher(QDir(folder.path()), {QStringLiteral("InOut")});
        watcher.start();
        // Polls at once instead of waiting for the timer. On POSIX systems a process that closes
        // any descriptor of a file loses all its record locks on it, so a poll that opened and
        // closed the table file by itself would let others into the open write.
        watcher.timerWatchTimer();
        QProcess other;
        other.setWorkingDirectory(folder.path());
        other.start(helperPath(), {QStringLiteral("append"), QStringLiteral("Yusuf")});
        QVERIFY(other.waitForStarted());
        // waitForFinished() gives false when the time runs out, which is wanted here: after 1.5
        // seconds the helper must still be waiting.
        QVERIFY2(!other.waitForFinished(1500), "the other process wrote through an open write");
        write.commit();
        // With the lock gone the helper gets through. The long limit only guards against hanging,
        // and the exit code shows that its row was stored.
        QVERIFY(other.waitForFinished(30000));
        QCOMPARE(other.exitCode(), 0);
    }

    // One file at a time: a table already in a write cannot join another.
    void tableInAWriteCannotJoinAnother()
    {
        DataFolderFixture folder;
        Database db;
        // Made from table names and not from cursors; both tables belong to this write until it
        // ends.
        engine::Transaction first(db, {QStringLiteral("EventLog"), QStringLiteral("InOut")});
        QCOMPARE(kindOf([&] { engine::Transaction second(db, {QStringLiteral("InOut")}); }),
                 ErrorKind::Other);
        first.commit();
        // The commit frees the tables even though the first object still exists.
        engine::Transaction again(db, {QStringLiteral("InOut")});
        again.commit();
    }

    // The cursors, the viewer's snapshot and the reading of a file by itself
    // see a stored value alike, whatever kind it is.
    void storedValuesReadAlikeThroughEveryReader()
    {
        if (testsupport::serverTestsWanted())
            QSKIP("a table file read by itself is a table file's matter; the run on table files "
                  "reads it");
        QTemporaryDir dir;
        const QDir folder(dir.path());
        writeValueOfEveryKind(folder.filePath(QStringLiteral("Odd.dat")), QStringLiteral("Odd"));

        // Each reader fills a list of its own, and all three are compared with the same expected
        // values, types included.
        QVariantList viaCursorFile;
        {
            Database db(dir.path());
            for (const engine::Row& row :
                 db.table(QStringLiteral("Odd"))
                     ->select(QStringLiteral("SELECT V FROM Odd ORDER BY rowid")))
                viaCursorFile << row.at(0);
        }
        compareValues(viaCursorFile, kValueOfEveryKind);

        QVariantList viaSnapshot;
        // The snapshot is asked for V alone, so the value is in column 0.
        for (const engine::Row& row :
             engine::TableSnapshot::read(folder, QStringLiteral("Odd"), {QStringLiteral("V")}))
            viaSnapshot << row.at(0);
        compareValues(viaSnapshot, kValueOfEveryKind);

        QVariantList viaReader;
        engine::TableFileReader reader(folder, QStringLiteral("Odd.dat"), 400);
        // This reader hands over whole rows, so V is column 1, after Name.
        reader.forEachRow([&](const QVector<QVariant>& row) { viaReader << row.at(1); });
        compareValues(viaReader, kValueOfEveryKind);
    }

    // A file read by itself need not follow the folder's naming: its one
    // table is read whatever it is called, and nothing is written.
    void fileIsReadWhateverItsTableIsCalled()
    {
        if (testsupport::serverTestsWanted())
            QSKIP("a table file read by itself is a table file's matter; the run on table files "
                  "reads it");
        QTemporaryDir dir;
        const QDir folder(dir.path());
        const QString path = folder.filePath(QStringLiteral("Things1.dat"));
        // The quotes are part of the SQL and not of the name, so the table is called Old Things,
        // which has nothing in common with its file's name.
        writeValueOfEveryKind(path, QStringLiteral("\"Old Things\""));
        // The bytes are kept to show later that reading left the file as it was.
        const QByteArray before = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        {
            engine::TableFileReader reader(folder, QStringLiteral("Things1.dat"), 400);
            QCOMPARE(reader.tableName(), QStringLiteral("Old Things"));
            QCOMPARE(reader.fileName(), QStringLiteral("Things1.dat"));
            QCOMPARE(reader.fields().size(), 2);
            QCOMPARE(reader.fields().at(0).name, QStringLiteral("Name"));
            QCOMPARE(reader.fields().at(1).name, QStringLiteral("V"));
            QCOMPARE(reader.rowCount(), 5);
            QStringList names;
            // The second argument ends the reading after two rows. The next call gives all five,
            // so each call starts again from the first row.
            reader.forEachRow([&](const QVector<QVariant>& row) { names << row.at(0).toString(); },
                              2);
            QCOMPARE(names, (QStringList{"int", "real"}));
            names.clear();
            reader.forEachRow([&](const QVector<QVariant>& row) { names << row.at(0).toString(); });
            QCOMPARE(names, (QStringList{"int", "real", "text", "bytes", "null"}));
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        // A journal or presence file left by the reader would show up as another entry.
        QCOMPARE(folder.entryList(QDir::Files), QStringList{"Things1.dat"});
    }

    void fileNotHoldingOneTableIsRefused_data()
    {
        QTest::addColumn<QString>("contents");
        QTest::addColumn<int>("kind");
        QTest::newRow("no file") << "none" << int(ErrorKind::Missing);
        QTest::newRow("not a database") << "text" << int(ErrorKind::Corrupt);
        // Built below by creating a table and dropping it: a valid database that has nothing in it
        // to read.
        QTest::newRow("no table") << "empty" << int(ErrorKind::Corrupt);
        QTest::newRow("two tables") << "two" << int(ErrorKind::Corrupt);
    }

    void fileNotHoldingOneTableIsRefused()
    {
        if (testsupport::serverTestsWanted())
            QSKIP("a table file read by itself is a table file's matter; the run on table files "
                  "reads it");
        QFETCH(QString, contents);
        QFETCH(int, kind);
        QTemporaryDir dir;
        const QDir folder(dir.path());
        const QString path = folder.filePath(QStringLiteral("Old1.dat"));
        if (contents == QLatin1String("text")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 4096 bytes are enough for a whole page, so the file is refused for its contents and
            // not for being too short.
            f.write(QByteArray(4096, 'z'));
        } else if (contents != QLatin1String("none")) {
            SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            db.exec("CREATE TABLE One (A)");
            if (contents == QLatin1String("two"))
                db.exec("CREATE TABLE Two (B)");
            else
                db.exec("DROP TABLE One");
        }
        QString message;
        QCOMPARE(kindOf(
                     [&] {
                         // Making the reader and reading the rows are both inside the work, so the
                         // file may be refused at either step.
                         engine::TableFileReader reader(folder, QStringLiteral("Old1.dat"), 400);
                         reader.forEachRow([](const QVector<QVariant>&) {});
                     },
                     &message),
                 ErrorKind(kind));
        QVERIFY2(message.contains(QStringLiteral("Old1.dat")), qPrintable(message));
    }
};

QTEST_GUILESS_MAIN(TestEngine)
#include "test_engine.moc"
