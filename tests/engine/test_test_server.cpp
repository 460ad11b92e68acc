// The suite's own PostgreSQL fixture: every ServerDatabase is a database of
// its own that really exists while the object lives and is gone afterwards.
#include <support/TestServer.h>

#include <QtTest>

using testsupport::ServerDatabase;

namespace {

// The one value a query gives, with its parameters bound; a null value reads
// as an empty QString and a failed query fails the test.
QString scalar(PGconn* c, const char* sql, const QList<QByteArray>& params = {})
{
    std::vector<const char*> values;
    for (const QByteArray& p : params)
        values.push_back(p.constData());
    const testsupport::detail::Result r(
        PQexecParams(c, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0));
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK || PQntuples(r.get()) != 1)
        qFatal("%s: %s", sql, testsupport::detail::lastError(c).constData());
    return QString::fromUtf8(PQgetvalue(r.get(), 0, 0));
}

bool databaseExists(const QString& name)
{
    const auto c = testsupport::detail::connect(
        testsupport::testServer()->withDatabase(QStringLiteral("postgres")));
    return scalar(c.get(), "SELECT count(*) FROM pg_database WHERE datname = $1",
                  {name.toUtf8()}) == QLatin1String("1");
}

} // namespace

class TestTestServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!testsupport::testServer())
            QSKIP("no test server: run through ctest, which starts one");
    }

    // Each database answers under its own name, and what one holds the other
    // does not see: tests sharing the cluster cannot disturb each other.
    void databasesAreReachableAndApart()
    {
        const ServerDatabase first;
        const ServerDatabase second;
        QVERIFY(first.name() != second.name());

        const auto a = testsupport::detail::connect(first.settings());
        const auto b = testsupport::detail::connect(second.settings());
        QCOMPARE(scalar(a.get(), "SELECT current_database()"), first.name());
        QCOMPARE(scalar(b.get(), "SELECT current_database()"), second.name());

        testsupport::detail::execute(a.get(), "CREATE TABLE only_here (n integer)");
        QCOMPARE(scalar(a.get(), "SELECT to_regclass('only_here')::text"),
                 QStringLiteral("only_here"));
        QCOMPARE(scalar(b.get(), "SELECT to_regclass('only_here')::text"), QString());
    }

    // Gone afterwards, even when a connection to it was left open, as a test
    // that fails halfway leaves one.
    void databaseIsDroppedAtTheEnd_data()
    {
        QTest::addColumn<bool>("leaveConnectionOpen");
        QTest::newRow("closed") << false;
        QTest::newRow("connection left open") << true;
    }
    void databaseIsDroppedAtTheEnd()
    {
        QFETCH(bool, leaveConnectionOpen);
        QString name;
        testsupport::detail::Connection left;
        {
            const ServerDatabase db;
            name = db.name();
            QVERIFY(databaseExists(name));
            if (leaveConnectionOpen)
                left = testsupport::detail::connect(db.settings());
        }
        QVERIFY(!databaseExists(name));
    }
};

QTEST_GUILESS_MAIN(TestTestServer)
#include "test_test_server.moc"
