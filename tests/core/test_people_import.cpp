/*
 * Runs imports of delimited text against a real data folder and reads the board table back to see
 * what was stored. Each test builds a Folder, which puts one known person on the board, then calls
 * runImport and compares the returned report and the rows from boardRows with what the bytes
 * should give. The import and the reader each open their own Database on the current directory, so
 * the fixture has to be in place before either is called. The table-driven cases cover added,
 * skipped and refused input; the others cover update mode, the starting status and a commit that
 * fails.
 */
#include <core/PeopleImport.h>
#include <core/Schema.h>
#include <engine/Database.h>
#include <engine/EngineError.h>
#include <engine/Table.h>
#include <engine/Transaction.h>
#include <support/DataFolderFixture.h>

#include <QtTest>

using testsupport::DataFolderFixture;

namespace {

// The board's rows as "name|logon|dept|phone|email|status", in stored order.
QStringList boardRows()
{
    // A database of its own, so the rows come from the folder and not from the connection the
    // import ran on.
    engine::Database db(QDir::currentPath());
    engine::Table t(db, core::TableName::InOut);
    t.open();
    QStringList rows;
    // A blank column still gives an empty piece, so each row has five bars: a person with only a
    // name and a log-on reads "Ann Lee|ALEE||||In".
    for (t.first(); !t.eof(); t.next())
        rows << QStringList{t.asString(core::Field::EmpName),
                            t.asString(core::Field::Logon),
                            t.asString(core::Field::AM_PM),
                            t.asString(core::Field::Cell_Phone),
                            t.asString(core::Field::EmailAddress),
                            t.asString(core::Field::Situation)}
                    .join(QLatin1Char('|'));
    return rows;
}

// With update false a person already on the board is skipped; with true their row is changed. The
// database lives only for this call, and the tests read the report after it is gone.
core::ImportReport runImport(const QByteArray& bytes, bool update = false)
{
    engine::Database db(QDir::currentPath());
    db.connect();
    return core::PeopleImport(db, {update, {}}).importBytes(bytes);
}

QStringList skippedLines(const core::ImportReport& report)
{
    QStringList out;
    // The number goes in first: it cannot hold a placeholder, while a reason that quotes text from
    // the import could, and a later arg would then replace it.
    for (const auto& s : report.skipped)
        out << QStringLiteral("%1: %2").arg(s.line).arg(s.reason);
    return out;
}

// One person is on the board before every import: "Jo Taken", log-on JTAKEN.
struct Folder : DataFolderFixture
{
    Folder()
    {
        addPeople({{QStringLiteral("jtaken"), QStringLiteral("In"), QStringLiteral("Ops"),
                    QStringLiteral("555")}});
    }
};

// That person as boardRows shows them. It stays the first row in the comparisons, so an import
// that alters or moves it fails even when its own rows are right.
const QString takenRow = QStringLiteral("jtaken|JTAKEN|Ops|555||In");

} // namespace

class TestPeopleImport : public QObject
{
    Q_OBJECT

private slots:
    // Each file is imported into a board holding JTAKEN: the rows it adds
    // (after that one), the rows it skips with their reasons, or the reason
    // nothing was imported at all.
    void files_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("skipped");
        // Empty means the import must succeed. Otherwise it is a piece of the expected message, so
        // it may stop in mid-sentence.
        QTest::addColumn<QString>("failure");

        // Log-on names are stored in capitals, and a blank department is accepted.
        QTest::newRow("csv") << QByteArray("Name,Log-on name,Department\n"
                                           "Ann Lee,alee,Sales\n"
                                           "Bo Chan,bchan,\n")
                             << QStringList{"Ann Lee|ALEE|Sales|||In", "Bo Chan|BCHAN||||In"}
                             << QStringList{} << QString();
        // The BOM must not stick to the first heading, or "Name" would count as an unknown column.
        QTest::newRow("tab-separated with BOM and CRLF")
            << QByteArray("\xEF\xBB\xBFName\tLogon\tPhone\r\nAnn Lee\talee\t414\r\n")
            << QStringList{"Ann Lee|ALEE||414||In"} << QStringList{} << QString();
        // Columns are found by heading, not by place, and one column has several headings: "USER
        // NAME" here does the work of "Logon" above.
        QTest::newRow("columns in another order")
            << QByteArray("E-mail,Department,USER NAME,Display name\n"
                          "ann@example.com,Sales,alee,Ann Lee\n")
            << QStringList{"Ann Lee|ALEE|Sales||ann@example.com|In"} << QStringList{} << QString();
        QTest::newRow("quoted comma, newline and quote; lines counted after them")
            << QByteArray("Name,Logon,Department\n"
                          "\"Lee, Ann \"\"Annie\"\"\",alee,\"Sales\nEast\"\n"
                          ",,\n"
                          "Bo Chan,,\n")
            << QStringList{"Lee, Ann \"Annie\"|ALEE|Sales East|||In"}
            << QStringList{"5: no log-on name"} << QString();
        QTest::newRow("duplicate in the file and on the board")
            << QByteArray("Name,Logon\nAnn Lee,alee\nAnn Again,ALEE\nJo Taken,jtaken\n")
            << QStringList{"Ann Lee|ALEE||||In"}
            << QStringList{"3: the log-on name \"ALEE\" is already on line 2",
                           "4: the log-on name \"JTAKEN\" is already on the board"}
            << QString();
        QTest::newRow("over-long values and empty lines, names trimmed")
            << QByteArray("Name,Logon,Department\n\n"
                          "Bartholomew Fitzgerald-Jon,bfj,\n"
                          "Cy Dee,cdee,Engineering\n\n"
                          "  Bo Chan  , bchan ,\n")
            << QStringList{"Bo Chan|BCHAN||||In"}
            << QStringList{"3: the name is longer than 25 characters",
                           "4: the department is longer than 10 characters"}
            << QString();
        // Bo Chan's line also splits into more fields than the header, four against two, but the
        // surplus is empty, so nothing is lost by taking it.
        QTest::newRow("row longer than the header")
            << QByteArray("Name,Logon\nAnn Lee,alee,extra\nBo Chan,bchan,,\n")
            << QStringList{"Bo Chan|BCHAN||||In"}
            << QStringList{"2: 3 fields where the header has 2"} << QString();
        // A control character or a non-character in any column skips the row
        // with its line and reason; other letters outside the BMP are fine.
        QTest::newRow("control characters and non-characters")
            << QByteArray("Name,Logon,Department\n"
                          "Tab\tName,tn,\n"
                          "Bell,be\x07ll,\n"
                          "\"\x1b[31mRed\",esc,\n"
                          "Ann Lee,alee,Sal\xEF\xBF\xBEs\n"
                          "Bad\xEF\xBF\xBF Name,bad,\n"
                          "Old \xEF\xB7\x90,old,\n"
                          "Far \xF0\x9F\xBF\xBF,far,\n"
                          "Del\x7F,del,\n"
                          "Zo\xC3\xAB \xF0\x9F\x98\x80,zoe,\n")
            << QStringList{"Zo\u00EB \U0001F600|ZOE||||In"}
            << QStringList{"2: the name holds a control character (U+0009)",
                           "3: the log-on name holds a control character (U+0007)",
                           "4: the name holds a control character (U+001B)",
                           "5: the department holds the non-character U+FFFE",
                           "6: the name holds the non-character U+FFFF",
                           "7: the name holds the non-character U+FDD0",
                           "8: the name holds the non-character U+1FFFF",
                           "9: the name holds a control character (U+007F)"}
            << QString();
        // Everything after the open quote was swallowed into one field: the
        // file is refused, naming the line the quote opens on.
        QTest::newRow("quote never closed")
            << QByteArray("Name,Logon\nAnn Lee,alee\n\"Bo Chan,bchan\nCy Dee,cdee\n")
            << QStringList{} << QStringList{}
            << QStringLiteral("line 3: a quote opens a field that is never closed (lines 3 to 4 "
                              "were read as that one field)");
        QTest::newRow("quote never closed in a later field")
            << QByteArray("Name,Logon,Department\nAnn Lee,alee,\"Sales\n\nBo Chan,bchan,x\n")
            << QStringList{} << QStringList{}
            << QStringLiteral("line 2: a quote opens a field that is never closed (lines 2 to 4 ");
        // One unknown heading refuses the whole import, although the other two columns would be
        // enough.
        QTest::newRow("unknown column")
            << QByteArray("Name,Logon,Title\nAnn Lee,alee,Boss\n") << QStringList{} << QStringList{}
            << QStringLiteral("unknown column \"Title\"");
        QTest::newRow("no log-on column")
            << QByteArray("Name,Department\nAnn Lee,Sales\n") << QStringList{} << QStringList{}
            << QStringLiteral("no column for the log-on name");
        // The length is given because the bytes hold zeros: without it the array would end at the
        // first zero, after eight bytes.
        QTest::newRow("not text") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                                  << QStringList{} << QStringList{}
                                  << QStringLiteral("not a text file");
        // The byte E9 opens a three-byte sequence in UTF-8, and the space after it cannot continue
        // one.
        QTest::newRow("not UTF-8") << QByteArray("Name,Logon\nJos\xE9 Ruiz,jruiz\n")
                                   << QStringList{} << QStringList{} << QStringLiteral("not UTF-8");
        QTest::newRow("empty") << QByteArray() << QStringList{} << QStringList{}
                               << QStringLiteral("empty");
    }

    void files()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, added);
        QFETCH(QStringList, skipped);
        QFETCH(QString, failure);
        Folder folder;

        const core::ImportReport report = runImport(file);

        // On the rows that expect success this is the check that catches an unwanted failure; the
        // next one only looks for the expected piece.
        QCOMPARE(report.ok, failure.isEmpty());
        QVERIFY2(report.failure.contains(failure), qPrintable(report.failure));
        QCOMPARE(skippedLines(report), skipped);
        // The whole board is compared in stored order, so a skipped row that got in or an added
        // row out of place shows here.
        QCOMPARE(boardRows(), QStringList{takenRow} + added);
        QCOMPARE(report.added.size(), added.size());
    }

    // A file that is not a table at all (a binary with no zero byte, an
    // image saved as text) is refused on its first line, quoting only a short
    // piece of it, with nothing in the quote a terminal would act on.
    void refusalQuotesOnlyAShortPiece()
    {
        Folder folder;
        QByteArray junk;
        for (int i = 0; junk.size() < 190000; ++i)
            junk += char(1 + i % 8) + QByteArray("Zq\xEF\xBF\xBF\x1b[2J");
        const core::ImportReport report = runImport(junk + "\nAnn Lee,alee\n");
        QVERIFY(!report.ok);
        const QString text = report.text();
        QVERIFY2(text.size() < 400, qPrintable(text.left(400)));
        QVERIFY2(text.contains(QStringLiteral("line 1: unknown column \"")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Zq")));
        // The ellipsis before the closing quote marks the piece as cut.
        QVERIFY(text.contains(QStringLiteral("…\"")));
        for (const QChar c : text)
            QVERIFY2(c.unicode() >= 0x20 && c.unicode() != 0xFFFF, qPrintable(text));
        QCOMPARE(boardRows(), QStringList{takenRow});
    }

    // The log-on name finds the person, so the name itself can be changed. Ann Lee is not on the
    // board yet and is added in the same run.
    void updateChangesOnlyTheColumnsGiven()
    {
        Folder folder;
        const core::ImportReport report =
            runImport("Name,Logon,Department\nJo Taken-414,jtaken,Sales\nAnn Lee,alee,\n", true);
        QVERIFY(report.ok);
        QCOMPARE(report.updatedCount(), 1);
        // The phone, which the file has no column for, and the status stay.
        QCOMPARE(boardRows(),
                 (QStringList{"Jo Taken-414|JTAKEN|Sales|555||In", "Ann Lee|ALEE||||In"}));
        QVERIFY(report.text().startsWith(QStringLiteral("Added 1, updated 1, skipped 0.")));
    }

    // The starting status is the title of the first event in the folder, which has to be set
    // before the import runs.
    void newPeopleStartWithTheFirstEvent()
    {
        Folder folder;
        folder.setEventOneTitle(QStringLiteral("In Office"));
        QVERIFY(runImport("Name,Logon\nAnn Lee,alee\n").ok);
        QCOMPARE(boardRows().last(), QStringLiteral("Ann Lee|ALEE||||In Office"));
    }

    // A run that fails at the last moment leaves none of its rows behind.
    void failedRunLeavesTheBoardAsItWas()
    {
        Folder folder;
        // The error has to come back in the report and not leave importBytes as an exception.
        engine::Transaction::setBeforeCommit([] {
            throw engine::EngineError(engine::ErrorKind::Other, QStringLiteral("InOut.dat"),
                                      QStringLiteral("disk full"));
        });
        const core::ImportReport report = runImport("Name,Logon\nAnn Lee,alee\nBo Chan,bchan\n");
        // The hook is static and would hit later transactions too, so it is cleared before the
        // first check, since a failed check leaves the test at once.
        engine::Transaction::setBeforeCommit({});
        QVERIFY(!report.ok);
        QVERIFY2(report.failure.contains(QStringLiteral("disk full")), qPrintable(report.failure));
        QVERIFY(report.text().startsWith(QStringLiteral("Nothing was imported")));
        QCOMPARE(boardRows(), QStringList{takenRow});
    }
};

QTEST_GUILESS_MAIN(TestPeopleImport)
#include "test_people_import.moc"
