// What every kind of store promises through engine::Store, checked once for
// all of them. Each case runs once per kind in storeKinds(): a new kind adds
// a StoreUnderTest that makes an empty store of its own and names it to
// store_helper, and every case below runs against it unchanged.
#include <engine/EngineError.h>
#include <engine/Filter.h>
#include <engine/ServerSettings.h>
#include <engine/Store.h>
#include <support/ProgramFolder.h>
#include <support/TestServer.h>

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using engine::FieldType;
using engine::Row;

namespace {

// One store of a kind, empty when made, gone with this object.
class StoreUnderTest
{
public:
    virtual ~StoreUnderTest() = default;
    virtual engine::Store& store() = 0;
    // What store_helper is given first to reach the same store from
    // another process.
    virtual QStringList helperArgs() const = 0;
    // Lets go of the store, as a program does that lets go of its tables
    // while idle; the tables stay for store_helper. store() is gone after.
    virtual void letGoOfStore() = 0;
};

struct StoreKind
{
    QString name;
    std::function<std::unique_ptr<StoreUnderTest>()> makeEmpty;
};

// A data folder of table files in a temporary folder of its own.
class TableFileFolder final : public StoreUnderTest
{
public:
    TableFileFolder()
    {
        if (!m_dir.isValid())
            qFatal("no temporary folder: %s", qPrintable(m_dir.errorString()));
        m_store = engine::Store::of(QDir(m_dir.path()));
    }

    engine::Store& store() override { return *m_store; }
    QStringList helperArgs() const override { return {m_dir.path()}; }
    void letGoOfStore() override { m_store.reset(); }

private:
    QTemporaryDir m_dir;
    std::shared_ptr<engine::Store> m_store; // let go before the folder goes
};

// A data folder whose settings file sends it to an empty database of its
// own on the test server.
class ServerFolder final : public StoreUnderTest
{
public:
    ServerFolder()
    {
        if (!m_dir.isValid())
            qFatal("no temporary folder: %s", qPrintable(m_dir.errorString()));
        m_database.settings().write(QDir(m_dir.path()));
        m_store = engine::Store::of(QDir(m_dir.path()));
    }

    engine::Store& store() override { return *m_store; }
    QStringList helperArgs() const override { return {m_dir.path()}; }
    void letGoOfStore() override { m_store.reset(); }

private:
    QTemporaryDir m_dir;
    testsupport::ServerDatabase m_database;
    std::shared_ptr<engine::Store> m_store; // let go before the database goes
};

// The server kind runs wherever the suite has started its server; run by
// hand without one, only the table files are checked, and it says so.
const QList<StoreKind>& storeKinds()
{
    static const QList<StoreKind> kinds = [] {
        QList<StoreKind> all{
            {QStringLiteral("table files"),
             [] { return std::unique_ptr<StoreUnderTest>(new TableFileFolder); }},
        };
        if (testsupport::testServer())
            all.append({QStringLiteral("server"),
                        [] { return std::unique_ptr<StoreUnderTest>(new ServerFolder); }});
        else
            qWarning("no test server (WHEREBOARD_TEST_SERVER): the server store is not checked");
        return all;
    }();
    return kinds;
}

std::unique_ptr<StoreUnderTest> makeEmpty(const QString& kindName)
{
    for (const StoreKind& kind : storeKinds())
        if (kind.name == kindName)
            return kind.makeEmpty();
    qFatal("no store kind %s", qPrintable(kindName));
}

// A row of a table of cases for one kind of store; the kind is the first column.
QTestData& caseFor(const StoreKind& kind, const char* name)
{
    return QTest::addRow("%s: %s", qPrintable(kind.name), name) << kind.name;
}

void addKindColumn()
{
    QTest::addColumn<QString>("kind");
}

// For the cases that are the same for every kind.
void oneCasePerKind()
{
    addKindColumn();
    for (const StoreKind& kind : storeKinds())
        QTest::addRow("%s", qPrintable(kind.name)) << kind.name;
}

engine::FieldDef text(const char* name, int size = 30)
{
    return {QString::fromLatin1(name), FieldType::Text, size};
}

engine::FieldDef integer(const char* name)
{
    return {QString::fromLatin1(name), FieldType::Integer, 0};
}

engine::FieldDef autoIncrement(const char* name)
{
    return {QString::fromLatin1(name), FieldType::AutoInc, 0};
}

// The columns of a table by field name, and a row's values put in their places.
struct Columns
{
    QVector<int> columns;
    Row values;
};

Columns set(const engine::TableStore& table, const QList<QPair<QString, QVariant>>& pairs)
{
    Columns c;
    for (const auto& [name, value] : pairs) {
        c.columns << table.fieldIndex(name);
        c.values << value;
    }
    return c;
}

qint64 insert(engine::TableStore& table, const QList<QPair<QString, QVariant>>& pairs)
{
    const Columns c = set(table, pairs);
    return table.insert(c.columns, c.values);
}

// --- another process -------------------------------------------------------

QString helperPath()
{
    return testsupport::programPath(QStringLiteral("store_helper"));
}

struct Outcome
{
    int exitCode = -1;
    QString output;
    QByteArray report; // what to show when the outcome was not the one expected

    bool ok() const { return exitCode == 0; }
    const char* why() const { return report.constData(); }
};

// Runs store_helper on the store with one command and waits for it to end.
Outcome runOther(const StoreUnderTest& under, const QString& command,
                 const QHash<QString, QString>& environment = {})
{
    QProcess other;
    if (!environment.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (auto it = environment.begin(); it != environment.end(); ++it)
            env.insert(it.key(), it.value());
        other.setProcessEnvironment(env);
    }
    other.start(helperPath(), under.helperArgs() + command.split(QLatin1Char(' ')));
    Outcome outcome;
    if (!other.waitForStarted(10000) || !other.waitForFinished(60000)) {
        other.kill();
        other.waitForFinished(10000);
        outcome.report = "store_helper " + command.toUtf8() + " did not run to its end";
        return outcome;
    }
    outcome.exitCode = other.exitStatus() == QProcess::NormalExit ? other.exitCode() : -1;
    outcome.output = QString::fromUtf8(other.readAllStandardOutput()).trimmed();
    outcome.report = "store_helper " + command.toUtf8() + " ended with " +
                     QByteArray::number(outcome.exitCode) + ": " + other.readAllStandardError();
    return outcome;
}

// Another program holding a table until it is told to let go, or killed.
class Holder
{
public:
    Holder() = default;
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    ~Holder()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    bool start(const StoreUnderTest& under, const QString& table)
    {
        return testsupport::startAndWaitReady(m_process, helperPath(),
                                              under.helperArgs() + QStringList{"hold", table},
                                              QDir::tempPath());
    }

    bool letGo()
    {
        m_process.write("release\n");
        if (!m_process.waitForBytesWritten(10000))
            return false;
        QByteArray seen;
        while (!seen.contains("released")) {
            if (!m_process.canReadLine() && !m_process.waitForReadyRead(10000))
                return false;
            seen += m_process.readAll();
        }
        return true;
    }

    // Ends it at once, as a crash or a power cut would: nothing of it runs.
    bool kill()
    {
        m_process.kill();
        return m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
};

// --- the ordered table -----------------------------------------------------

// A text key with case variants, empty values and characters that sort
// differently with and without case (the underscore lies between the upper-
// and lower-case letters), a second key, and an integer with negative and
// empty values.
const engine::TableDef kOrdered{QStringLiteral("Ordered"),
                                {text("Name", 20), text("Dept", 20), integer("Seq")}};
constexpr int kName = 0;
constexpr int kDept = 1;
constexpr int kSeq = 2;

const QList<engine::IndexDef> kOrderedIndexes{
    {QStringLiteral("OrdName.ind"), kOrdered.name, {QStringLiteral("Name")}, true},
    {QStringLiteral("OrdNameCase.ind"), kOrdered.name, {QStringLiteral("Name")}, false},
    {QStringLiteral("OrdDeptName.ind"),
     kOrdered.name,
     {QStringLiteral("Dept"), QStringLiteral("Name")},
     true},
    {QStringLiteral("OrdSeqName.ind"),
     kOrdered.name,
     {QStringLiteral("Seq"), QStringLiteral("Name")},
     false},
};

// The filter of the filtered orders, and the same test worked out here: an
// empty department is empty text, which is not "Sales".
const QString kCondition = QStringLiteral("Dept <> 'Sales'");
bool meetsCondition(const Row& values)
{
    return values.at(kDept).toString() != QLatin1String("Sales");
}

QVariant none()
{
    return {};
}

// The rows as stored; "Zed" is removed after it is added, so its key stands
// where no row is any more.
const QList<Row> kOrderedRows{
    {QStringLiteral("bob"), QStringLiteral("Sales"), qint64(10)},
    {QStringLiteral("Bob"), QStringLiteral("Admin"), qint64(9)},
    {none(), QStringLiteral("Sales"), none()},
    {QStringLiteral("alice"), none(), qint64(-1)},
    {QStringLiteral("Zed"), QStringLiteral("Admin"), qint64(7)},
    {QStringLiteral("BOB"), QStringLiteral("Admin"), qint64(2)},
    {QStringLiteral("Carol"), QStringLiteral("Sales"), qint64(9)},
    {QStringLiteral("_under"), QStringLiteral("Admin"), qint64(100)},
    {none(), none(), qint64(0)},
    {QString::fromUtf8("Émile"), QStringLiteral("Admin"), qint64(3)},
    {QString::fromUtf8("émile"), QStringLiteral("Sales"), qint64(3)},
    {QStringLiteral("Bob"), QStringLiteral("Sales"), qint64(9)},
    {QStringLiteral("alice"), QStringLiteral("Admin"), none()},
    {QStringLiteral("Dave"), QStringLiteral("admin"), qint64(5)},
    {QStringLiteral("carol"), QStringLiteral("Admin"), qint64(10)},
};
const QString kRemovedName = QStringLiteral("Zed");

struct Sample
{
    qint64 id = -1;
    Row values;
    bool stored = true;
};

int orderedColumn(const QString& field)
{
    for (int c = 0; c < kOrdered.fields.size(); ++c)
        if (kOrdered.fields.at(c).name == field)
            return c;
    qFatal("no field %s", qPrintable(field));
}

QString foldAsciiCase(QString s)
{
    for (QChar& c : s)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return s;
}

int sign(qint64 n)
{
    return n < 0 ? -1 : n > 0 ? 1 : 0;
}

// Empty first; numbers as numbers; text by character, ASCII letters without
// case when the order ignores case.
int compareStored(const QVariant& a, const QVariant& b, bool numeric, bool caseFree)
{
    const bool emptyA = a.isNull();
    const bool emptyB = b.isNull();
    if (emptyA || emptyB)
        return emptyA == emptyB ? 0 : emptyA ? -1 : 1;
    if (numeric)
        return sign(a.toLongLong() - b.toLongLong());
    const QString x = caseFree ? foldAsciiCase(a.toString()) : a.toString();
    const QString y = caseFree ? foldAsciiCase(b.toString()) : b.toString();
    return sign(x.compare(y));
}

// Every sample, stored or not, in the order, worked out here.
QList<Sample> inOrder(QList<Sample> samples, const engine::RowOrder& order)
{
    QVector<int> keys;
    for (const QString& f : order.fields)
        keys << orderedColumn(f);
    std::sort(samples.begin(), samples.end(), [&](const Sample& a, const Sample& b) {
        int c = 0;
        for (int k : keys) {
            c = compareStored(a.values.at(k), b.values.at(k), k == kSeq, order.caseFree);
            if (c != 0)
                break;
        }
        if (c == 0)
            c = sign(a.id - b.id);
        return order.descending ? c > 0 : c < 0;
    });
    return samples;
}

engine::OrderKey keyOf(const Sample& s, const engine::RowOrder& order)
{
    engine::OrderKey key;
    for (const QString& f : order.fields)
        key.keys << s.values.at(orderedColumn(f));
    key.id = s.id;
    return key;
}

std::vector<qint64> idsOf(const QList<Sample>& samples)
{
    std::vector<qint64> ids;
    for (const Sample& s : samples)
        ids.push_back(s.id);
    return ids;
}

QString namesOf(const std::vector<qint64>& ids, const QList<Sample>& samples)
{
    QStringList names;
    for (qint64 id : ids) {
        const auto it = std::find_if(samples.begin(), samples.end(),
                                     [&](const Sample& s) { return s.id == id; });
        names << (it == samples.end() ? QStringLiteral("#%1?").arg(id)
                  : it->values.at(kName).isNull()
                      ? QStringLiteral("(empty)#%1").arg(id)
                      : it->values.at(kName).toString() + QStringLiteral("#%1").arg(id));
    }
    return names.join(QStringLiteral(", "));
}

// A row, or its absence, as a test's output shows it.
QString describe(const std::optional<Row>& row)
{
    if (!row)
        return QStringLiteral("(no row)");
    QStringList values;
    for (const QVariant& v : *row)
        values << (v.isNull() ? QStringLiteral("(empty)") : v.toString());
    return values.join(QStringLiteral(" | "));
}

QString describe(const QHash<qint64, Row>& rows)
{
    QList<qint64> ids = rows.keys();
    std::sort(ids.begin(), ids.end());
    QStringList lines;
    for (qint64 id : ids)
        lines << QStringLiteral("#%1: %2").arg(id).arg(describe(rows.value(id)));
    return lines.join(QStringLiteral("; "));
}

// --- guarded changes ---------------------------------------------------------

// People whose row ids may be handed to a new row once the highest is removed;
// a row is theirs while the name and the declared log-on name hold.
const engine::TableDef kStaff{QStringLiteral("Staff"),
                              {text("Name"), text("Logon"), text("Status", 10)}};
// Visits, numbered by a key that is never used twice.
const engine::TableDef kVisits{
    QStringLiteral("Visits"),
    {autoIncrement("Id"), text("Name"), text("Logon"), text("Status", 10)}};

// --- writes and changes --------------------------------------------------------

const engine::TableDef kLog{QStringLiteral("Log"), {autoIncrement("Id"), text("Name")}};
const engine::TableDef kBoard{QStringLiteral("Board"), {text("Name"), text("Status", 10)}};
const engine::TableDef kPlans{QStringLiteral("Plans"), {text("Name"), text("Leaves", 10)}};

} // namespace

class TestStoreContract : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        engine::TableStore::declareIdentityFields(kStaff.name, {QStringLiteral("Logon")});
    }

    // --- the order of a table's rows -------------------------------------

    // A cursor pages through the ids by offset, walks on from a row's key,
    // finds a row's place by its key and a value's first row; all of them
    // must agree with one order, with and without a filter, and from the
    // key of a row that was removed meanwhile.
    void orderedIds_data()
    {
        addKindColumn();
        QTest::addColumn<QString>("index"); // empty: by row id
        QTest::addColumn<bool>("descending");
        QTest::addColumn<bool>("filtered");
        struct Order
        {
            const char* name;
            const char* index;
            bool descending;
        };
        const Order orders[] = {
            {"name without case", "OrdName.ind", false},
            {"name with case", "OrdNameCase.ind", false},
            {"department and name", "OrdDeptName.ind", false},
            {"number and name", "OrdSeqName.ind", false},
            {"row id", "", false},
            {"name without case, descending", "OrdName.ind", true},
            {"department and name, descending", "OrdDeptName.ind", true},
            {"number and name, descending", "OrdSeqName.ind", true},
            {"row id, descending", "", true},
        };
        for (const StoreKind& kind : storeKinds())
            for (const Order& order : orders)
                for (const bool filtered : {false, true})
                    caseFor(kind, qPrintable(QString::fromLatin1(order.name) +
                                             (filtered ? QStringLiteral(", filtered") : QString())))
                        << QString::fromLatin1(order.index) << order.descending << filtered;
    }

    void orderedIds()
    {
        QFETCH(QString, kind);
        QFETCH(QString, index);
        QFETCH(bool, descending);
        QFETCH(bool, filtered);
        const auto under = makeEmpty(kind);
        engine::Store& store = under->store();
        store.createTable(kOrdered);
        for (const engine::IndexDef& i : kOrderedIndexes)
            store.createIndex(i);
        auto table = store.table(kOrdered.name);
        QList<Sample> samples;
        for (const Row& values : kOrderedRows)
            samples << Sample{table->insert({kName, kDept, kSeq}, values), values, true};
        for (Sample& s : samples) {
            if (s.values.at(kName) == kRemovedName) {
                QCOMPARE(table->remove(s.id, s.values), 1);
                s.stored = false;
            }
        }

        // The rows read back as they were stored; ids of no row are left out.
        std::vector<qint64> asked = idsOf(samples);
        asked.push_back(-1);
        const QHash<qint64, Row> read = table->rows(asked);
        for (const Sample& s : samples) {
            QCOMPARE(read.contains(s.id), s.stored);
            if (s.stored) {
                QCOMPARE(read.value(s.id), s.values);
                QCOMPARE(table->row(s.id), std::optional<Row>(s.values));
            }
        }
        QCOMPARE(read.size(), int(kOrderedRows.size() - 1));

        engine::RowOrder order;
        if (!index.isEmpty()) {
            const engine::IndexDef def = store.index(index);
            order.fields = def.fields;
            order.caseFree = def.caseInsensitive;
        }
        order.descending = descending;
        const engine::Condition condition =
            engine::Condition::parse(kCondition, table->fields(), table->fileName());
        const engine::Condition* where = filtered ? &condition : nullptr;
        auto counts = [&](const Sample& s) {
            return s.stored && (!filtered || meetsCondition(s.values));
        };
        const QList<Sample> everyone = inOrder(samples, order);
        QList<Sample> expected = everyone;
        expected.removeIf([&](const Sample& s) { return !counts(s); });
        const std::vector<qint64> expectedIds = idsOf(expected);

        QCOMPARE(table->count(where), qint64(expected.size()));

        // Pages of three, and one read of more than there are.
        std::vector<qint64> paged;
        for (qint64 offset = 0;; offset += 3) {
            const std::vector<qint64> page = table->idsByOffset(order, where, offset, 3);
            QVERIFY2(page.size() <= 3, qPrintable(namesOf(page, samples)));
            paged.insert(paged.end(), page.begin(), page.end());
            if (page.size() < 3)
                break;
        }
        QVERIFY2(paged == expectedIds,
                 qPrintable(QStringLiteral("got %1\nexpected %2")
                                .arg(namesOf(paged, samples), namesOf(expectedIds, samples))));
        QVERIFY(table->idsByOffset(order, where, 0, 100) == expectedIds);
        QVERIFY(table->idsByOffset(order, where, expected.size(), 3).empty());

        // From each row's key, stored or removed, counted or not: the rows
        // after it, and how many come before it.
        for (int at = 0; at < everyone.size(); ++at) {
            const Sample& from = everyone.at(at);
            std::vector<qint64> after;
            qint64 before = 0;
            for (int i = 0; i < everyone.size(); ++i) {
                if (!counts(everyone.at(i)))
                    continue;
                if (i > at)
                    after.push_back(everyone.at(i).id);
                else if (i < at)
                    ++before;
            }
            const engine::OrderKey key = keyOf(from, order);
            const QByteArray context = "from " + namesOf({from.id}, samples).toUtf8();
            const std::vector<qint64> gotAfter = table->idsAfter(order, where, key, 100);
            QVERIFY2(gotAfter == after,
                     qPrintable(QStringLiteral("%1: got %2\nexpected %3")
                                    .arg(QString::fromUtf8(context), namesOf(gotAfter, samples),
                                         namesOf(after, samples))));
            const std::vector<qint64> firstTwo(after.begin(),
                                               after.begin() + std::min<size_t>(2, after.size()));
            QVERIFY2(table->idsAfter(order, where, key, 2) == firstTwo, context.constData());
            const qint64 rank = table->rankOf(order, where, key);
            QVERIFY2(rank == before, qPrintable(QStringLiteral("%1: rank %2, expected %3")
                                                    .arg(QString::fromUtf8(context))
                                                    .arg(rank)
                                                    .arg(before)));
        }

        // The first row in the order holding a value exactly, for every value
        // stored (the empty one too), a case variant of one and a missing one.
        QList<QPair<int, QVariant>> sought;
        for (const Sample& s : samples)
            for (int column : {kName, kDept})
                sought << qMakePair(column, s.values.at(column));
        sought << qMakePair(kName, QVariant(QStringLiteral("bOb")))
               << qMakePair(kDept, QVariant(QStringLiteral("Nowhere")));
        for (const auto& [column, value] : sought) {
            std::optional<qint64> first;
            for (const Sample& s : expected) {
                const QVariant& v = s.values.at(column);
                if (v.isNull() ? value.isNull() : !value.isNull() && v == value) {
                    first = s.id;
                    break;
                }
            }
            const std::optional<qint64> got = table->locate(order, where, column, value);
            QVERIFY2(
                got == first,
                qPrintable(QStringLiteral("%1 = '%2': got %3, expected %4")
                               .arg(kOrdered.fields.at(column).name, value.toString(),
                                    got ? namesOf({*got}, samples) : QStringLiteral("none"),
                                    first ? namesOf({*first}, samples) : QStringLiteral("none"))));
        }
    }

    // --- a viewer's snapshot ----------------------------------------------

    // A viewer's read of every row comes in stored order, or by fields
    // without case (empty first, ties in stored order), whatever became of
    // the rows since they were stored: the display takes the first row of
    // the choices for event 1. A table that is not there is Missing.
    void snapshot_data() { oneCasePerKind(); }
    void snapshot()
    {
        QFETCH(QString, kind);
        const auto under = makeEmpty(kind);
        engine::Store& store = under->store();
        store.createTable(kOrdered);
        auto table = store.table(kOrdered.name);
        QList<Sample> samples;
        for (const Row& values : kOrderedRows)
            samples << Sample{table->insert({kName, kDept, kSeq}, values), values, true};
        // The first row changed after the others were stored.
        Sample& changed = samples.first();
        QCOMPARE(table->update(changed.id, changed.values, {kSeq}, {qint64(11)}), 1);
        changed.values[kSeq] = qint64(11);

        const QStringList fields{QStringLiteral("Name"), QStringLiteral("Seq")};
        const auto rowsOf = [](const QList<Sample>& ordered) {
            QVector<Row> rows;
            for (const Sample& s : ordered)
                rows << Row{s.values.at(kName), s.values.at(kSeq)};
            return rows;
        };
        QCOMPARE(store.snapshot(kOrdered.name, fields, {}), rowsOf(samples));
        engine::RowOrder byName;
        byName.fields = QStringList{QStringLiteral("Name")};
        byName.caseFree = true;
        QCOMPARE(store.snapshot(kOrdered.name, fields, {QStringLiteral("Name")}),
                 rowsOf(inOrder(samples, byName)));

        try {
            store.snapshot(QStringLiteral("Nowhere"), {QStringLiteral("Name")}, {});
            QFAIL("a table that is not there was read");
        } catch (const engine::EngineError& e) {
            QCOMPARE(e.kind(), engine::ErrorKind::Missing);
        }
    }

    // --- guarded changes ---------------------------------------------------

    // A change acts on the row as the caller read it: another user's change
    // of some other field lets it through, a change of what makes the row
    // that row (or the row's end) stops it.
    void guardedChange_data()
    {
        addKindColumn();
        QTest::addColumn<bool>("numbered");     // the table has an autoincrement key
        QTest::addColumn<QString>("meanwhile"); // what another program does to the row
        QTest::addColumn<bool>("removing");     // remove rather than update
        QTest::addColumn<int>("changed");
        struct Case
        {
            const char* name;
            const char* meanwhile;
            int changedWithoutKey;
            int changedWithKey;
        };
        const Case cases[] = {
            {"left alone", "", 1, 1},
            {"status changed", "set Status=Out", 1, 1},
            {"renamed", "set Name=Cyrus", 0, 1},
            {"log-on name changed", "set Logon=CYRUS", 0, 1},
            {"removed", "remove", 0, 0},
            {"removed and replaced", "replace", 0, 0},
        };
        for (const StoreKind& kind : storeKinds())
            for (const bool numbered : {false, true})
                for (const bool removing : {false, true})
                    for (const Case& c : cases)
                        caseFor(kind,
                                qPrintable(QStringLiteral("%1, %2, %3")
                                               .arg(QLatin1String(removing ? "remove" : "update"),
                                                    QLatin1String(numbered ? "numbered rows"
                                                                           : "reused ids"),
                                                    QLatin1String(c.name))))
                            << numbered << QString::fromLatin1(c.meanwhile) << removing
                            << (numbered ? c.changedWithKey : c.changedWithoutKey);
    }

    void guardedChange()
    {
        QFETCH(QString, kind);
        QFETCH(bool, numbered);
        QFETCH(QString, meanwhile);
        QFETCH(bool, removing);
        QFETCH(int, changed);
        const auto under = makeEmpty(kind);
        engine::Store& store = under->store();
        const engine::TableDef& def = numbered ? kVisits : kStaff;
        store.createTable(def);
        store.createIndex(
            {def.name + QStringLiteral(".ind"), def.name, {QStringLiteral("Name")}, true});
        auto table = store.table(def.name);
        std::vector<qint64> others;
        for (const char* name : {"Ann", "Ben"})
            others.push_back(insert(*table, {{"Name", QString::fromLatin1(name)},
                                             {"Logon", QString::fromLatin1(name).toUpper()},
                                             {"Status", QStringLiteral("In")}}));
        // The highest id, the one a table without a key hands out again.
        const qint64 id =
            insert(*table, {{"Name", QStringLiteral("Cy")}, {"Logon", "CY"}, {"Status", "In"}});
        const QHash<qint64, Row> othersBefore = table->rows(others);
        const std::optional<Row> shown = table->row(id);
        QVERIFY(shown);

        const QString path = def.name + QLatin1Char(' ') + QString::number(id);
        if (meanwhile.startsWith(QLatin1String("set "))) {
            const Outcome o = runOther(*under, QStringLiteral("set ") + path + meanwhile.mid(3));
            QVERIFY2(o.ok() && o.output == QLatin1String("1"), o.why());
        } else if (meanwhile == QLatin1String("remove") || meanwhile == QLatin1String("replace")) {
            const Outcome o = runOther(*under, QStringLiteral("remove ") + path);
            QVERIFY2(o.ok() && o.output == QLatin1String("1"), o.why());
        }
        if (meanwhile == QLatin1String("replace")) {
            // On a store that hands the id out again, the new row stands
            // under the removed row's id; on any store it is another row.
            const Outcome o = runOther(
                *under, QStringLiteral("insert %1 Name=Dora Logon=DORA Status=In").arg(def.name));
            QVERIFY2(o.ok(), o.why());
        }
        const std::optional<Row> before = table->row(id);

        const int statusColumn = table->fieldIndex(QStringLiteral("Status"));
        const int got = removing
                            ? table->remove(id, *shown)
                            : table->update(id, *shown, {statusColumn}, {QStringLiteral("Away")});
        QCOMPARE(got, changed);
        std::optional<Row> expected = before;
        if (changed && removing)
            expected.reset();
        else if (changed)
            (*expected)[statusColumn] = QStringLiteral("Away");
        QCOMPARE(describe(table->row(id)), describe(expected));
        QCOMPARE(describe(table->rows(others)), describe(othersBefore));
    }

    // --- writes over several tables ------------------------------------------

    // Rows written in one write are stored together or not at all, seen
    // alike by this program and another; when the write is over, the tables
    // take writes of their own again.
    void writeScope_data()
    {
        addKindColumn();
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("stored");
        for (const StoreKind& kind : storeKinds()) {
            caseFor(kind, "committed") << "commit" << true;
            caseFor(kind, "rolled back") << "rollback" << false;
            caseFor(kind, "ended without a commit") << "destroy" << false;
            caseFor(kind, "rolled back, then ended") << "rollback and destroy" << false;
        }
    }

    void writeScope()
    {
        QFETCH(QString, kind);
        QFETCH(QString, ending);
        QFETCH(bool, stored);
        const auto under = makeEmpty(kind);
        engine::Store& store = under->store();
        store.createTable(kLog);
        store.createTable(kBoard);
        auto log = store.table(kLog.name);
        auto board = store.table(kBoard.name);
        {
            const std::unique_ptr<engine::WriteScope> write =
                store.beginWrite({kLog.name, kBoard.name});
            insert(*log, {{"Name", QStringLiteral("Ann")}});
            insert(*board, {{"Name", QStringLiteral("Ann")}, {"Status", QStringLiteral("Out")}});
            if (ending == QLatin1String("commit"))
                write->commit();
            else if (ending.startsWith(QLatin1String("rollback")))
                write->rollback();
        }
        const qint64 rows = stored ? 1 : 0;
        QCOMPARE(log->count(nullptr), rows);
        QCOMPARE(board->count(nullptr), rows);
        for (const QString& table : {kLog.name, kBoard.name}) {
            const Outcome seen = runOther(*under, QStringLiteral("count ") + table);
            QVERIFY2(seen.ok(), seen.why());
            QCOMPARE(seen.output, QString::number(rows));
        }

        insert(*board, {{"Name", QStringLiteral("Ben")}});
        const Outcome seen = runOther(*under, QStringLiteral("count ") + kBoard.name);
        QVERIFY2(seen.ok(), seen.why());
        QCOMPARE(seen.output, QString::number(rows + 1));
    }

    // A write holds every one of its tables from its start, before anything
    // is written to it: another program's write to any of them waits, and
    // gives up as Locked, until the write is over.
    void writeScopeHoldsItsTablesFromItsStart_data() { oneCasePerKind(); }
    void writeScopeHoldsItsTablesFromItsStart()
    {
        QFETCH(QString, kind);
        const auto under = makeEmpty(kind);
        engine::Store& store = under->store();
        store.createTable(kLog);
        store.createTable(kBoard);
        const QHash<QString, QString> shortWait{
            {QStringLiteral("WHEREBOARD_BUSY_TIMEOUT_MS"), QStringLiteral("100")}};
        {
            const std::unique_ptr<engine::WriteScope> write =
                store.beginWrite({kLog.name, kBoard.name});
            for (const QString& table : {kLog.name, kBoard.name}) {
                const Outcome o =
                    runOther(*under, QStringLiteral("insert %1 Name=Ben").arg(table), shortWait);
                QVERIFY2(o.exitCode == 3, o.why());
                // The failure names the table that was held, as its user is told.
                QVERIFY2(o.report.contains('"' + table.toUtf8() + ".dat\""), o.why());
            }
            write->rollback();
        }
        const Outcome o =
            runOther(*under, QStringLiteral("insert %1 Name=Ben").arg(kBoard.name), shortWait);
        QVERIFY2(o.ok(), o.why());
        QCOMPARE(store.table(kBoard.name)->count(nullptr), qint64(1));
    }

    // --- other programs' changes ---------------------------------------------

    // What another program does to the watched tables, and when; told once at
    // the next look, and not again at the look after.
    void changeSource_data()
    {
        addKindColumn();
        QTest::addColumn<QStringList>("beforeStart");
        QTest::addColumn<QStringList>("whileStopped"); // after a first start, then started again
        QTest::addColumn<QStringList>("afterStart");
        QTest::addColumn<int>("told");
        const QString board = QStringLiteral("insert Board Name=Ann");
        for (const StoreKind& kind : storeKinds()) {
            caseFor(kind, "committed") << QStringList() << QStringList() << QStringList{board} << 1;
            caseFor(kind, "committed twice between looks")
                << QStringList() << QStringList()
                << QStringList{board, QStringLiteral("insert Board Name=Ben")} << 1;
            caseFor(kind, "committed to the second watched table")
                << QStringList() << QStringList()
                << QStringList{QStringLiteral("insert Plans Name=Ann")} << 1;
            caseFor(kind, "committed to a table not watched")
                << QStringList() << QStringList()
                << QStringList{QStringLiteral("insert Log Name=Ann")} << 0;
            caseFor(kind, "rolled back")
                << QStringList() << QStringList()
                << QStringList{QStringLiteral("rollback Board Name=Ann")} << 0;
            caseFor(kind, "committed before the start")
                << QStringList{board} << QStringList() << QStringList() << 0;
            caseFor(kind, "committed while stopped")
                << QStringList() << QStringList{board} << QStringList() << 0;
        }
    }

    void changeSource()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, beforeStart);
        QFETCH(QStringList, whileStopped);
        QFETCH(QStringList, afterStart);
        QFETCH(int, told);
        const auto under = makeEmpty(kind);
        engine::Store& store = under->store();
        for (const engine::TableDef& def : {kBoard, kPlans, kLog})
            store.createTable(def);
        const std::unique_ptr<engine::ChangeSource> source(
            store.watch({kBoard.name, kPlans.name}, nullptr));
        QSignalSpy spy(source.get(), &engine::ChangeSource::changed);
        auto runAll = [&](const QStringList& commands) {
            for (const QString& command : commands) {
                const Outcome o = runOther(*under, command);
                if (!o.ok())
                    return QByteArray(o.why());
            }
            return QByteArray();
        };
        // Only check() looks: the source's own turns never come while the
        // test runs no event loop, and the turn is long besides.
        constexpr int OnlyWhenAsked = 3600 * 1000;

        QByteArray failed = runAll(beforeStart);
        QVERIFY2(failed.isEmpty(), failed.constData());
        source->start(OnlyWhenAsked);
        QVERIFY(source->isActive());
        source->check();
        QCOMPARE(spy.count(), 0);
        if (!whileStopped.isEmpty()) {
            source->stop();
            QVERIFY(!source->isActive());
            failed = runAll(whileStopped);
            QVERIFY2(failed.isEmpty(), failed.constData());
            source->start(OnlyWhenAsked);
        }
        failed = runAll(afterStart);
        QVERIFY2(failed.isEmpty(), failed.constData());
        source->check();
        QCOMPARE(spy.count(), told);
        source->check();
        QCOMPARE(spy.count(), told);
    }

    // A source goes on telling of other programs' changes after the store
    // that made it is let go (Selfboard lets its tables go while idle and
    // keeps its watch), and ends cleanly with its window afterwards.
    void changeSourceOutlivesItsStore_data() { oneCasePerKind(); }
    void changeSourceOutlivesItsStore()
    {
        QFETCH(QString, kind);
        const auto under = makeEmpty(kind);
        under->store().createTable(kBoard);
        auto window = std::make_unique<QObject>();
        engine::ChangeSource* source = under->store().watch({kBoard.name}, window.get());
        QSignalSpy spy(source, &engine::ChangeSource::changed);
        source->start(3600 * 1000); // only check() looks
        under->letGoOfStore();

        const Outcome o = runOther(*under, QStringLiteral("insert Board Name=Ann"));
        QVERIFY2(o.ok(), o.why());
        source->check();
        QCOMPARE(spy.count(), 1);
        window.reset();
    }

    // Started, the source looks by itself; told to remind, it says changed()
    // once more without a new change.
    void changeSourceLooksByItselfAndReminds_data() { oneCasePerKind(); }
    void changeSourceLooksByItselfAndReminds()
    {
        QFETCH(QString, kind);
        const auto under = makeEmpty(kind);
        engine::Store& store = under->store();
        store.createTable(kBoard);
        const std::unique_ptr<engine::ChangeSource> source(store.watch({kBoard.name}, nullptr));
        QSignalSpy spy(source.get(), &engine::ChangeSource::changed);
        source->start(50);
        const Outcome o = runOther(*under, QStringLiteral("insert Board Name=Ann"));
        QVERIFY2(o.ok(), o.why());
        QVERIFY(spy.wait(30000));
        const int seen = spy.count();

        source->remindAtNextCheck();
        source->check();
        QCOMPARE(spy.count(), seen + 1);
        source->check();
        QCOMPARE(spy.count(), seen + 1);
    }

    // --- presence ------------------------------------------------------------

    // Other programs hold the table; some let go or are killed. A mark of a
    // program that lives on is never taken for a stale one.
    void presence_data()
    {
        addKindColumn();
        QTest::addColumn<int>("holders");
        QTest::addColumn<int>("lettingGo"); // the first ones let go
        QTest::addColumn<int>("killed");    // the next ones are killed
        QTest::addColumn<bool>("held");
        QTest::addColumn<int>("stale"); // clearIfStale(); -1: not asked
        for (const StoreKind& kind : storeKinds()) {
            caseFor(kind, "held") << 1 << 0 << 0 << true << 0;
            caseFor(kind, "let go") << 1 << 1 << 0 << false << -1;
            caseFor(kind, "killed while holding") << 1 << 0 << 1 << false << 1;
            caseFor(kind, "one of two let go") << 2 << 1 << 0 << true << 0;
            caseFor(kind, "one of two killed") << 2 << 0 << 1 << true << 0;
        }
    }

    void presence()
    {
        QFETCH(QString, kind);
        QFETCH(int, holders);
        QFETCH(int, lettingGo);
        QFETCH(int, killed);
        QFETCH(bool, held);
        QFETCH(int, stale);
        const auto under = makeEmpty(kind);
        engine::Store& store = under->store();
        store.createTable(kBoard);
        store.createTable(kLog);
        const engine::PresenceRegistry& presence = store.presence();
        QVERIFY(!presence.isHeldByAnyone(kBoard.name));

        std::vector<std::unique_ptr<Holder>> others;
        for (int i = 0; i < holders; ++i) {
            others.push_back(std::make_unique<Holder>());
            QVERIFY(others.back()->start(*under, kBoard.name));
        }
        QVERIFY(presence.isHeldByAnyone(kBoard.name));
        QVERIFY(!presence.isHeldByAnyone(kLog.name));
        for (int i = 0; i < lettingGo; ++i)
            QVERIFY(others.at(i)->letGo());
        for (int i = lettingGo; i < lettingGo + killed; ++i)
            QVERIFY(others.at(i)->kill());

        QCOMPARE(presence.isHeldByAnyone(kBoard.name), held);
        if (stale >= 0)
            QCOMPARE(presence.clearIfStale(kBoard.name), bool(stale));
        presence.clearStale();
        QCOMPARE(presence.isHeldByAnyone(kBoard.name), held);
    }
};

QTEST_GUILESS_MAIN(TestStoreContract)
#include "test_store_contract.moc"
