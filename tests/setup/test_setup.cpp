/*
 * Makes data folders in temporary directories, some through setup::makeDataFolder and some by
 * running boardsetup, then opens the tables with the engine to see what was put in them. The
 * checks cover the plain installation, the demo board with its people, log and plans, and the
 * counts given on the command line. Refusals matter as much as results: an existing board has to
 * survive a second run unchanged, and bad options must leave no folder behind.
 */
#include <core/PreCheckScheduler.h>
#include <core/Schema.h>
#include <engine/Database.h>
#include <engine/Table.h>
#include <setup/DataFolderSetup.h>
#include <support/ProgramFolder.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Sums up the names and contents of the files directly in a folder, for comparison with a later
// sum. Sorting by name keeps the result independent of the order the file system lists them in.
// Links to files are followed, so a linked program counts with its contents; subfolders are not
// entered.
QByteArray folderFingerprint(const QString& path)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QStringList names = QDir(path).entryList(QDir::Files | QDir::System, QDir::Name);
    for (const QString& n : names) {
        hash.addData(n.toUtf8());
        QFile f(QDir(path).filePath(n));
        if (f.open(QIODevice::ReadOnly))
            hash.addData(f.readAll());
    }
    return hash.result();
}

// Asks for the programs beside the tables. Tests that only look at table contents pass empty
// options instead.
setup::SetupOptions withPrograms()
{
    setup::SetupOptions o;
    o.programFolder = testsupport::programFolder();
    return o;
}

} // namespace

class TestSetup : public QObject
{
    Q_OBJECT

private slots:
    void folderHoldsTablesIndexesAndPrograms()
    {
        QTemporaryDir dir;
        const auto result = setup::makeDataFolder(dir.path(), withPrograms());
        QVERIFY2(result.ok, qPrintable(result.message));
        QStringList expected = {"InOut.dat",    "EventLog.dat", "Choices.dat", "BackAt.dat",
                                "PreCheck.dat", "Namesidx.ind", "Deptidx.ind", "Logonidx.ind",
                                "ixPrChck.ind", "Deskboard",    "Selfboard",   "Wakenote",
                                "Boardlift"};
        // QFileInfo::exists follows a link and is false when its target is missing, so the link
        // test comes first and accepts a link whatever it points to.
        for (const QString& name : expected)
            QVERIFY2(QFileInfo(QDir(dir.path()).filePath(name)).isSymLink() ||
                         QFileInfo::exists(QDir(dir.path()).filePath(name)),
                     qPrintable(name));
    }

    void tablesHaveTheirFieldsInOrderWithSizes()
    {
        QTemporaryDir dir;
        QVERIFY(setup::makeDataFolder(dir.path(), {}).ok);
        engine::Database db(dir.path());
        // Compares each stored table with its definition in the schema, order of fields included.
        for (const engine::TableDef& def : core::Schema::tables()) {
            engine::Table t(db, def.name);
            t.open();
            QCOMPARE(t.fields(), def.fields);
        }
        // spot checks against the layout every program relies on
        engine::Table inOut(db, QStringLiteral("InOut"));
        // The names and sizes here are written out instead of taken from core::Schema, so a change
        // to the schema itself fails the test too.
        inOut.open();
        QCOMPARE(inOut.fields().first().name, QStringLiteral("EmpName"));
        QCOMPARE(inOut.fields().first().size, 25);
        QCOMPARE(inOut.fields().last().name, QStringLiteral("EmailAddress"));
        engine::Table log(db, QStringLiteral("EventLog"));
        log.open();
        QCOMPARE(log.fieldDef(QStringLiteral("TheRecNo")).type, engine::FieldType::AutoInc);
        QCOMPARE(log.fieldDef(QStringLiteral("Job_Site")).size, 35);
    }

    void installedChoicesAndReturnTimes()
    {
        QTemporaryDir dir;
        QVERIFY(setup::makeDataFolder(dir.path(), {}).ok);
        engine::Database db(dir.path());
        engine::Table choices(db, QStringLiteral("Choices"));
        choices.open();
        QCOMPARE(choices.recordCount(), 12);
        QStringList titles;
        for (choices.first(); !choices.eof(); choices.next()) {
            titles << choices.asString(QStringLiteral("EventName"));
            // Sixteen characters is exactly the length of "Gone For The Day".
            QVERIFY(choices.asString(QStringLiteral("EventName")).size() <= 16);
            // The title has just been added, so the list's size is the record's position counted
            // from 1: the first record must carry number 1 and the twelfth 12.
            QCOMPARE(choices.asInteger(QStringLiteral("EventNumber")), qint64(titles.size()));
        }
        QCOMPARE(titles.first(), QStringLiteral("In"));
        QCOMPARE(titles.last(), QStringLiteral("Other"));
        QVERIFY(titles.contains(QStringLiteral("Gone For The Day")));
        // The loop ended past the last record, so the cursor goes back before a field is read. A
        // plain installation leaves the company name empty; the demo fills it in.
        choices.first();
        QVERIFY(choices.asString(QStringLiteral("CompanyName")).isEmpty());

        engine::Table backAt(db, QStringLiteral("BackAt"));
        backAt.open();
        QVERIFY(backAt.recordCount() > 10);
        // Eight characters hold a time such as "12:30 PM".
        for (backAt.first(); !backAt.eof(); backAt.next())
            QVERIFY(backAt.asString(QStringLiteral("ReturnTime")).size() <= 8);
    }

    void secondRunChangesNothing()
    {
        QTemporaryDir dir;
        setup::SetupOptions demo = withPrograms();
        demo.demo = true;
        QVERIFY(setup::makeDataFolder(dir.path(), demo).ok);
        // Taken between the two runs. The second must fail, name the table file that stopped it
        // and leave the folder's fingerprint as it was.
        const QByteArray before = folderFingerprint(dir.path());
        const auto again = setup::makeDataFolder(dir.path(), demo);
        QVERIFY(!again.ok);
        QVERIFY(again.message.contains(QStringLiteral("InOut.dat")));
        QCOMPARE(folderFingerprint(dir.path()), before);
    }

    void boardsetupToolRefusesAndReports()
    {
        QTemporaryDir dir;
        const QString tool = testsupport::programPath(QStringLiteral("boardsetup"));
        QProcess first;
        first.start(tool, {dir.path(), QStringLiteral("--demo")});
        QVERIFY(first.waitForFinished(30000));
        QCOMPARE(first.exitCode(), 0);
        QProcess second;
        // Run without --demo this time: the refusal comes from the board already there, not from
        // repeating the same options.
        second.start(tool, {dir.path()});
        QVERIFY(second.waitForFinished(30000));
        QVERIFY(second.exitCode() != 0);
        QVERIFY(second.readAllStandardError().contains("never overwritten"));

        // Root may write whatever the permission bits say, so the refusal can only be tested as
        // another user.
        if (::geteuid() != 0) {
            QTemporaryDir locked;
            // Reading and entering stay allowed; only writing is taken away.
            QFile::setPermissions(locked.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            const auto r = setup::makeDataFolder(locked.path(), {});
            QVERIFY(!r.ok);
            QVERIFY(r.message.contains(QStringLiteral("Cannot write")));
        }
    }

    // A count that is not one, or history without anybody to write it for,
    // is refused with the usage before anything is made.
    void boardsetupRefusesBadCounts_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("said");
        QTest::newRow("people not a number") << QStringList{"--people", "abc"} << "--people";
        QTest::newRow("negative people") << QStringList{"--people", "-3"} << "--people";
        QTest::newRow("no people") << QStringList{"--people", "0"} << "--people";
        QTest::newRow("people not whole") << QStringList{"--people", "2.5"} << "--people";
        // More than a 32-bit integer can hold, whose largest value is 2147483647.
        QTest::newRow("people too many to count")
            << QStringList{"--people", "99999999999"} << "--people";
        QTest::newRow("history without people")
            << QStringList{"--history", "5"} << "needs --people";
        QTest::newRow("negative history")
            << QStringList{"--people", "3", "--history", "-1"} << "--history";
    }
    void boardsetupRefusesBadCounts()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, said);
        QTemporaryDir dir;
        // A folder that does not exist yet inside the temporary one, so its absence at the end
        // proves that the options were checked before anything was made.
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("board"));
        QProcess run;
        run.start(testsupport::programPath(QStringLiteral("boardsetup")),
                  QStringList{folder} + options);
        QVERIFY(run.waitForFinished(30000));
        const QString err = QString::fromUtf8(run.readAllStandardError());
        QVERIFY2(run.exitCode() != 0, qPrintable(err));
        // The message has to point at the faulty option as well as show the usage.
        QVERIFY2(err.contains(said) && err.contains(QStringLiteral("usage: boardsetup")),
                 qPrintable(err));
        QVERIFY(!QFileInfo::exists(folder));
    }

    // Good counts still make the folder they ask for.
    void boardsetupCounts()
    {
        QTemporaryDir dir;
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("board"));
        QProcess run;
        // Zero is refused for people but is a valid amount of history: the log table is there and
        // opens, with no records.
        run.start(testsupport::programPath(QStringLiteral("boardsetup")),
                  {folder, QStringLiteral("--people"), QStringLiteral("7"),
                   QStringLiteral("--history"), QStringLiteral("0")});
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitCode(), 0);
        engine::Database db(folder);
        engine::Table inOut(db, QStringLiteral("InOut"));
        inOut.open();
        QCOMPARE(inOut.recordCount(), 7);
        engine::Table log(db, QStringLiteral("EventLog"));
        log.open();
        QCOMPARE(log.recordCount(), 0);
    }

    void demoIsALivingBoard()
    {
        QTemporaryDir dir;
        setup::SetupOptions demo;
        demo.demo = true;
        QVERIFY(setup::makeDataFolder(dir.path(), demo).ok);
        engine::Database db(dir.path());
        engine::Table inOut(db, QStringLiteral("InOut"), core::Files::DeptIdx);
        inOut.open();
        QVERIFY(inOut.recordCount() >= 24);
        // Sets drop repeats, so their sizes count the different values. That is how the record
        // count further down shows that no two people share a log-on name.
        QSet<QString> departments, logons;
        int out = 0;
        for (inOut.first(); !inOut.eof(); inOut.next()) {
            departments << inOut.asString(QStringLiteral("AM_PM"));
            logons << inOut.asString(QStringLiteral("Logon"));
            // The comparison adds 1 for each person whose situation is not "In".
            out += inOut.asString(QStringLiteral("Situation")) != QLatin1String("In");
            // A log-on name equal to its own upper-case form is stored in capitals.
            QCOMPARE(inOut.asString(QStringLiteral("Logon")),
                     inOut.asString(QStringLiteral("Logon")).toUpper());
        }
        QVERIFY(departments.size() >= 4);
        // A company name, so the demo board opens without asking for one.
        engine::Table choices(db, QStringLiteral("Choices"));
        choices.open();
        choices.first();
        QCOMPARE(choices.asString(QStringLiteral("CompanyName")), setup::demoCompanyName());
        QCOMPARE(logons.size(), inOut.recordCount()); // every person has their own log-on name
        // At least one person is out and at least one is in.
        QVERIFY(out > 0 && out < inOut.recordCount());
        engine::Table log(db, QStringLiteral("EventLog"));
        log.open();
        QVERIFY(log.recordCount() > 0);
        // Plans for people on the board: the first scan has one to apply,
        // and the calendar has some for later today, next week and next month.
        engine::Table pre(db, QStringLiteral("PreCheck"), core::Files::PreCheckIdx);
        pre.open();
        // Read once, so that all plans are judged against the same moment.
        const QDateTime now = QDateTime::currentDateTime();
        int due = 0, laterToday = 0, nextWeek = 0, nextMonth = 0;
        for (pre.first(); !pre.eof(); pre.next()) {
            const auto plan = core::PlannedAbsence::read(pre);
            // Each plan must belong to somebody on the board. This moves the cursor of inOut,
            // which is harmless now that the loop over the people is done.
            QVERIFY(inOut.locate(QStringLiteral("EmpName"), plan.name));
            // Whole calendar days, negative for a date gone by: a plan for tomorrow gives 1
            // however late it is now.
            const qint64 days = now.date().daysTo(plan.departDate);
            due += plan.isDueAt(now);
            laterToday += days == 0 && !plan.isDueAt(now);
            // The ranges leave a gap: a plan 10 days ahead counts as next week and one 30 days
            // ahead as next month, while one 20 days ahead counts as neither.
            nextWeek += days >= 1 && days <= 14;
            nextMonth += days >= 28;
        }
        QCOMPARE(due, 1);
        // Made late in the evening, "later today" moves to the next morning.
        QVERIFY(laterToday == 1 || now.time() >= QTime(22, 0));
        QVERIFY(nextWeek >= 2);
        QVERIFY(nextMonth >= 2);
    }
};

QTEST_GUILESS_MAIN(TestSetup)
#include "test_setup.moc"
