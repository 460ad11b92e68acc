// What only a server store has to get right: programs that die, hang or lose
// their connection in the middle of their work. Another program is store_helper,
// a real process on the same data folder.
#include <engine/Database.h>
#include <engine/EngineError.h>
#include <engine/Store.h>
#include <support/ProgramFolder.h>
#include <support/TestServer.h>

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

using engine::FieldType;

namespace {

const engine::TableDef kBoard{QStringLiteral("Board"),
                              {{QStringLiteral("Name"), FieldType::Text, 20},
                               {QStringLiteral("Status"), FieldType::Text, 10}}};

// A data folder on an empty database of its own.
class ServerFolder
{
public:
    ServerFolder()
    {
        m_database.settings().write(QDir(m_dir.path()));
        m_store = engine::Store::of(QDir(m_dir.path()));
        m_store->createTable(kBoard);
    }
    engine::Store& store() { return *m_store; }
    QString path() const { return m_dir.path(); }
    const engine::ServerSettings& settings() const { return m_database.settings(); }

    // Ends every other session on the database, as a server restart or a
    // broken network would, while this program thinks it is connected.
    void cutOtherSessions()
    {
        const auto c = testsupport::detail::connect(m_database.settings());
        const testsupport::detail::Result r(
            PQexec(c.get(), "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                            "datname = current_database() AND pid <> pg_backend_pid()"));
        if (PQresultStatus(r.get()) != PGRES_TUPLES_OK)
            qFatal("cannot end the other sessions: %s", PQresultErrorMessage(r.get()));
    }

    qint64 rows() { return m_store->table(kBoard.name)->count(nullptr); }
    // This program lets go of the folder's store, as a window that ends before
    // its watch is deleted does.
    void dropStore() { m_store.reset(); }

private:
    QTemporaryDir m_dir;
    testsupport::ServerDatabase m_database;
    std::shared_ptr<engine::Store> m_store;
};

qint64 insert(engine::Store& store, const QString& name)
{
    auto table = store.table(kBoard.name);
    auto write = store.beginWrite({kBoard.name});
    const qint64 id = table->insert({0}, {name});
    write->commit();
    return id;
}

// Another program on the folder, in the middle of a write it never commits.
class HalfWriter
{
public:
    explicit HalfWriter(const QString& folder, int busyTimeoutMs)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("WHEREBOARD_BUSY_TIMEOUT_MS"), QString::number(busyTimeoutMs));
        m_process.setProcessEnvironment(env);
        m_ready = testsupport::startAndWaitReady(
            m_process, testsupport::programPath(QStringLiteral("store_helper")),
            {folder, QStringLiteral("half"), kBoard.name, QStringLiteral("Name=Half")},
            QDir::tempPath());
    }
    ~HalfWriter()
    {
        ::kill(pid_t(m_process.processId()), SIGCONT);
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    bool ready() const { return m_ready; }
    void signal(int sig) { ::kill(pid_t(m_process.processId()), sig); }
    bool waitForEnd() { return m_process.waitForFinished(10000); }

private:
    QProcess m_process;
    bool m_ready = false;
};

} // namespace

class TestServerStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!testsupport::testServer())
            QSKIP("no test server: run through ctest, which starts one");
    }

    void init() { engine::Database::setDefaultBusyTimeoutMs(5000); }
    void cleanup() { engine::Database::setDefaultBusyTimeoutMs(-1); }

    // A program killed mid-write: the server rolls its write back at once,
    // nothing of it is stored, and the others write on without waiting.
    void writeOfAKilledProgramIsRolledBack()
    {
        ServerFolder folder;
        HalfWriter other(folder.path(), 5000);
        QVERIFY(other.ready());
        other.signal(SIGKILL);
        QVERIFY(other.waitForEnd());
        QElapsedTimer took;
        took.start();
        insert(folder.store(), QStringLiteral("Ann"));
        QCOMPARE(folder.rows(), qint64(1));
        QVERIFY2(took.elapsed() < 5000, "the killed program's lock outlived it");
    }

    // A program that stops answering in the middle of a write holds its
    // table: the others are told Locked by their deadline, and the server
    // ends the hung session (and its lock) by its own timeout; nothing the
    // hung program wrote is stored.
    void hungWriterIsLockedOutThenEnded()
    {
        engine::Database::setDefaultBusyTimeoutMs(400); // a write deadline of 1.6 s
        QList<bool> notices;
        engine::Database::setLockWaitNotice([&notices](bool waiting) { notices << waiting; });
        ServerFolder folder;
        HalfWriter other(folder.path(), 100);
        QVERIFY(other.ready());
        other.signal(SIGSTOP);
        QElapsedTimer took;
        took.start();
        try {
            insert(folder.store(), QStringLiteral("Ann"));
            QFAIL("a write went through while another program held the table");
        } catch (const engine::EngineError& e) {
            QCOMPARE(engine::EngineError::kindName(e.kind()),
                     engine::EngineError::kindName(engine::ErrorKind::Locked));
        }
        QVERIFY2(took.elapsed() < 5000, qPrintable(QString::number(took.elapsed())));
        // Waiting past a second was told, and its end.
        QCOMPARE(notices, QList<bool>({true, false}));
        engine::Database::setLockWaitNotice({});
        // The hung session's own idle limit ends it; from then on writes go through.
        bool stored = false;
        QElapsedTimer waited;
        waited.start();
        while (!stored && waited.elapsed() < 40000) {
            try {
                insert(folder.store(), QStringLiteral("Ann"));
                stored = true;
            } catch (const engine::EngineError& e) {
                QCOMPARE(e.kind(), engine::ErrorKind::Locked);
            }
        }
        QVERIFY2(stored, "the hung program's lock never ended");
        QCOMPARE(folder.rows(), qint64(1));
    }

    // The connection is cut under a running program (a server restart, a
    // network break). A read goes through on a new connection; a write that
    // found the connection gone is reported rather than sent twice, and the
    // next one goes through; the program is again seen to hold its table;
    // the watch comes back and tells the next commit.
    void lostConnectionIsMadeAgain()
    {
        ServerFolder folder;
        insert(folder.store(), QStringLiteral("Ann"));
        auto table = folder.store().table(kBoard.name);
        table->addUser();
        const std::unique_ptr<engine::ChangeSource> watch(
            folder.store().watch({kBoard.name}, nullptr));
        QSignalSpy told(watch.get(), &engine::ChangeSource::changed);
        watch->start(50);

        folder.cutOtherSessions();
        QCOMPARE(folder.rows(), qint64(1));

        folder.cutOtherSessions();
        try {
            insert(folder.store(), QStringLiteral("Ben"));
            QFAIL("a write on a lost connection was reported as stored");
        } catch (const engine::EngineError& e) {
            QCOMPARE(e.kind(), engine::ErrorKind::Unreachable);
        }
        QCOMPARE(folder.rows(), qint64(1));
        insert(folder.store(), QStringLiteral("Ben"));
        QCOMPARE(folder.rows(), qint64(2));

        // The program is again seen to hold its table, from outside.
        {
            const auto admin = testsupport::detail::connect(folder.settings());
            const testsupport::detail::Result r(
                PQexec(admin.get(), "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory'"));
            QCOMPARE(QByteArray(PQgetvalue(r.get(), 0, 0)), QByteArray("1"));
        }

        // The watch's listening session was cut too: it comes back and says
        // once that anything may have changed meanwhile, then tells the
        // next commit of another program.
        QTRY_VERIFY_WITH_TIMEOUT(!told.isEmpty(), 15000);
        told.clear();
        QProcess writer;
        writer.start(
            testsupport::programPath(QStringLiteral("store_helper")),
            {folder.path(), QStringLiteral("insert"), kBoard.name, QStringLiteral("Name=Cy")});
        QVERIFY(writer.waitForFinished(20000));
        QCOMPARE(writer.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!told.isEmpty(), 15000);
        table->removeUser();
    }

    // A window's watch may outlive the store it came from (its parent is
    // deleted after the store): it goes on telling commits, and goes
    // without harm.
    void watchOutlivesItsStore()
    {
        ServerFolder folder;
        std::unique_ptr<engine::ChangeSource> watch(folder.store().watch({kBoard.name}, nullptr));
        QSignalSpy told(watch.get(), &engine::ChangeSource::changed);
        watch->start(50);
        folder.dropStore();
        QProcess writer;
        writer.start(
            testsupport::programPath(QStringLiteral("store_helper")),
            {folder.path(), QStringLiteral("insert"), kBoard.name, QStringLiteral("Name=Ann")});
        QVERIFY(writer.waitForFinished(20000));
        QCOMPARE(writer.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!told.isEmpty(), 15000);
        watch.reset();
    }
};

QTEST_GUILESS_MAIN(TestServerStore)
#include "test_server_store.moc"
