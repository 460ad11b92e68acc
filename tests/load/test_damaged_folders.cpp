// Every program meets a data folder whose table files are missing, empty,
// truncated, not databases, read-only or locked by another process. Each must
// tell the user and end by itself: no crash, no hang, no write to the folder.
#include <support/DataFolderFixture.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

#include <csignal>

using testsupport::DataFolderFixture;

namespace {

// The person who is out in a generated folder, so even the reminder has work.
const QString kOutPerson = QStringLiteral("BLARSEN");

enum Expected
{
    Ends,
    Works,
    Either
};

QMap<QString, QByteArray> tableHashes(const QString& folder)
{
    QMap<QString, QByteArray> hashes;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.dat")}, QDir::Files)) {
        QFile f(QDir(folder).filePath(name));
        if (f.open(QIODevice::ReadOnly))
            hashes.insert(name, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1));
    }
    return hashes;
}

void damage(const QString& folder, const QString& how, const QString& file)
{
    const QString path = QDir(folder).filePath(file);
    QFile f(path);
    if (how == QLatin1String("missing")) {
        QVERIFY(f.remove());
    } else if (how == QLatin1String("empty")) {
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    } else if (how == QLatin1String("truncated")) {
        QVERIFY(f.resize(f.size() / 3 + 100));
    } else if (how == QLatin1String("not a database")) {
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
    } else if (how == QLatin1String("read-only")) {
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    }
}

} // namespace

class TestDamagedFolders : public QObject
{
    Q_OBJECT

private slots:
    void programsEndCleanly_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("expected");
        for (const char* program : {"Deskboard", "Selfboard", "Wakenote"}) {
            for (const char* how : {"missing", "empty", "truncated", "not a database", "locked"}) {
                QTest::addRow("%s, InOut.dat %s", program, how)
                    << program << how << "InOut.dat" << int(Ends);
                // The history is opened only for a status change, which then
                // reports it; until then the program works on.
                QTest::addRow("%s, EventLog.dat %s", program, how)
                    << program << how << "EventLog.dat"
                    << int(QString::fromLatin1(how) == "missing" ? Ends : Works);
            }
            QTest::addRow("%s, InOut.dat read-only", program) << program << "read-only"
                                                              << "InOut.dat" << int(Either);
        }
    }

    void programsEndCleanly()
    {
        QFETCH(QString, program);
        QFETCH(QString, how);
        QFETCH(QString, file);
        QFETCH(int, expected);
        setup::SetupOptions options;
        options.people = 30;
        DataFolderFixture folder(options);
        {
            // a company name, so the board's first-start question does not come first
            QProcess sql;
            sql.start(QStringLiteral("sqlite3"),
                      {folder.filePath(QStringLiteral("Choices.dat")),
                       QStringLiteral("UPDATE Choices SET CompanyName = 'Test Ltd'")});
            QVERIFY(sql.waitForFinished(10000));
        }
        QProcess locker;
        if (how == QLatin1String("locked")) {
            QVERIFY(testsupport::startAndWaitReady(
                locker, testsupport::programPath(QStringLiteral("engine_helper")),
                {QStringLiteral("lock"), file.section(QLatin1Char('.'), 0, 0)}, folder.path()));
        } else {
            damage(folder.path(), how, file);
        }
        const auto before = tableHashes(folder.path());

        QProcess proc;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("WHEREBOARD_UNATTENDED"), QStringLiteral("1"));
        env.insert(QStringLiteral("WHEREBOARD_LOGON_NAME"), kOutPerson);
        env.insert(QStringLiteral("WHEREBOARD_BUSY_TIMEOUT_MS"), QStringLiteral("300"));
        proc.setProcessEnvironment(env);
        proc.setWorkingDirectory(folder.path());
        proc.start(testsupport::programPath(program), {});
        QVERIFY(proc.waitForStarted(10000));
        const bool ended = proc.waitForFinished(expected == Ends ? 20000 : 3000);
        if (!ended) {
            // Still working: it must end at the end of the session.
            proc.terminate();
            QVERIFY2(proc.waitForFinished(20000), "the program hangs");
        }
        const QString said = QString::fromUtf8(proc.readAllStandardError());
        locker.kill();
        locker.waitForFinished(5000);

        QCOMPARE(proc.exitStatus(), QProcess::NormalExit); // never a crash
        if (expected == Ends) {
            QVERIFY2(ended, "the program did not end by itself");
            QVERIFY2(said.contains(QStringLiteral("message:")), qPrintable(said));
        } else if (expected == Works && program == QLatin1String("Wakenote")) {
            // Unattended, the reminder reaches its question, prints it, takes
            // it as Cancel and ends; nothing else is said.
            QVERIFY2(ended && proc.exitCode() == 0, qPrintable(said));
            QVERIFY2(said.count(QStringLiteral("message:")) == 1 &&
                         said.contains(QStringLiteral("message: OkCancel: You are currently "
                                                      "signed out as")),
                     qPrintable(said));
        } else if (expected == Works) {
            QVERIFY2(!ended, qPrintable(said));
            QVERIFY2(!said.contains(QStringLiteral("message:")), qPrintable(said));
        } else if (ended) {
            QVERIFY2(said.contains(QStringLiteral("message:")), qPrintable(said));
        }
        QCOMPARE(tableHashes(folder.path()), before); // no partial write
        for (const QString& net :
             QDir(folder.path()).entryList({QStringLiteral("*.net")}, QDir::Files))
            QFAIL(qPrintable(net + QStringLiteral(" left behind")));
    }

    // A new folder asks for the company name at the board's first start.
    // With nobody in front of the program the question is reported like any
    // other message instead of waiting for ever, and the board goes on.
    void unattendedBoardOnANewFolderDoesNotWaitForTheCompanyName()
    {
        DataFolderFixture folder;
        folder.setCompanyName({}); // as boardsetup leaves a new folder
        QProcess proc;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("WHEREBOARD_UNATTENDED"), QStringLiteral("1"));
        proc.setProcessEnvironment(env);
        proc.setWorkingDirectory(folder.path());
        proc.start(testsupport::programPath(QStringLiteral("Deskboard")),
                   {QStringLiteral("--screenshot"),
                    QDir(folder.path()).filePath(QStringLiteral("board.png"))});
        QVERIFY(proc.waitForStarted(10000));
        // With a screenshot asked for, the board shows, saves it and ends.
        const bool ended = proc.waitForFinished(60000);
        if (!ended)
            proc.kill();
        const QString said = QString::fromUtf8(proc.readAllStandardError());
        QVERIFY2(ended, qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("company name")), qPrintable(said));
        QVERIFY(QFileInfo::exists(QDir(folder.path()).filePath(QStringLiteral("board.png"))));
    }
};

QTEST_GUILESS_MAIN(TestDamagedFolders)
#include "test_damaged_folders.moc"
