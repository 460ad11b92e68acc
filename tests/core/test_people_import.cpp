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
    engine::Database db(QDir::currentPath());
    engine::Table t(db, core::TableName::InOut);
    t.open();
    QStringList rows;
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

core::ImportReport runImport(const QByteArray& bytes, bool update = false)
{
    engine::Database db(QDir::currentPath());
    db.connect();
    return core::PeopleImport(db, {update, {}}).importBytes(bytes);
}

QStringList skippedLines(const core::ImportReport& report)
{
    QStringList out;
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
        QTest::addColumn<QString>("failure");

        QTest::newRow("csv") << QByteArray("Name,Log-on name,Department\n"
                                           "Ann Lee,alee,Sales\n"
                                           "Bo Chan,bchan,\n")
                             << QStringList{"Ann Lee|ALEE|Sales|||In", "Bo Chan|BCHAN||||In"}
                             << QStringList{} << QString();
        QTest::newRow("tab-separated with BOM and CRLF")
            << QByteArray("\xEF\xBB\xBFName\tLogon\tPhone\r\nAnn Lee\talee\t414\r\n")
            << QStringList{"Ann Lee|ALEE||414||In"} << QStringList{} << QString();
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
        QTest::newRow("row longer than the header")
            << QByteArray("Name,Logon\nAnn Lee,alee,extra\nBo Chan,bchan,,\n")
            << QStringList{"Bo Chan|BCHAN||||In"}
            << QStringList{"2: 3 fields where the header has 2"} << QString();
        QTest::newRow("unknown column")
            << QByteArray("Name,Logon,Title\nAnn Lee,alee,Boss\n") << QStringList{} << QStringList{}
            << QStringLiteral("unknown column \"Title\"");
        QTest::newRow("no log-on column")
            << QByteArray("Name,Department\nAnn Lee,Sales\n") << QStringList{} << QStringList{}
            << QStringLiteral("no column for the log-on name");
        QTest::newRow("not text") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                                  << QStringList{} << QStringList{}
                                  << QStringLiteral("not a text file");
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

        QCOMPARE(report.ok, failure.isEmpty());
        QVERIFY2(report.failure.contains(failure), qPrintable(report.failure));
        QCOMPARE(skippedLines(report), skipped);
        QCOMPARE(boardRows(), QStringList{takenRow} + added);
        QCOMPARE(report.added.size(), added.size());
    }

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
        engine::Transaction::setBeforeCommit([] {
            throw engine::EngineError(engine::ErrorKind::Other, QStringLiteral("InOut.dat"),
                                      QStringLiteral("disk full"));
        });
        const core::ImportReport report = runImport("Name,Logon\nAnn Lee,alee\nBo Chan,bchan\n");
        engine::Transaction::setBeforeCommit({});
        QVERIFY(!report.ok);
        QVERIFY2(report.failure.contains(QStringLiteral("disk full")), qPrintable(report.failure));
        QVERIFY(report.text().startsWith(QStringLiteral("Nothing was imported")));
        QCOMPARE(boardRows(), QStringList{takenRow});
    }
};

QTEST_GUILESS_MAIN(TestPeopleImport)
#include "test_people_import.moc"
