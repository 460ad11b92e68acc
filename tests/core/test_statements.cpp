#include <core/Schema.h>
#include <core/Statements.h>
#include <engine/EngineError.h>
#include <engine/Query.h>
#include <engine/SqliteWords.h>
#include <engine/Store.h>
#include <support/DataFolderFixture.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <QRegularExpression>
#include <QtTest>

#include <memory>

using testsupport::DataFolderFixture;
namespace statement = core::statement;

Q_DECLARE_METATYPE(engine::NamedStatement)

namespace {

// A store that spells its few words unlike SQLite, the way a server would:
// whatever SQLite spelling is left in a statement is then the statement's own.
class ServerWords final : public engine::SqlWords
{
public:
    QString rowId() const override { return QStringLiteral("\"row_id\""); }
    QString caseFreeKey(const QString& field) const override
    {
        return QStringLiteral("lower(%1)").arg(name(field));
    }
    QString caseFreeCompare(const QString& field, engine::sql::Comparison comparison,
                            const QString& operand) const override
    {
        const char* op = comparison == engine::sql::Comparison::Equal  ? "="
                         : comparison == engine::sql::Comparison::Less ? "<"
                                                                       : ">";
        return QStringLiteral("lower(%1) %2 lower(%3)")
            .arg(name(field), QString::fromLatin1(op), operand);
    }
};

// Every table and field name of the schema.
QStringList schemaNames()
{
    QStringList names;
    for (const engine::TableDef& table : core::Schema::tables()) {
        names << table.name;
        for (const engine::FieldDef& field : table.fields)
            names << field.name;
    }
    names.removeDuplicates();
    return names;
}

} // namespace

class TestStatements : public QObject
{
    Q_OBJECT

    // Every fixed statement, the builders with pieces such as their callers
    // pass.
    static void addStatementRows()
    {
        namespace Field = core::Field;
        QTest::addColumn<engine::NamedStatement>("statement");
        for (const engine::NamedStatement* s :
             {&statement::historyRowPastBound, &statement::deleteBlankHistoryRows,
              &statement::historyLatestOfPerson, &statement::historyNamesWalk,
              &statement::historyRecNoRange, &statement::deleteHistoryRunBefore,
              &statement::emptyHistory, &statement::historyNotesOfRow, &statement::departments,
              &statement::countLogonTaken, &statement::boardLogons, &statement::addImportedPerson,
              &statement::plansByDeparture, &statement::plansOfMonth,
              &statement::clearSignOutsBefore})
            QTest::newRow(s->name) << *s;
        QTest::newRow("updatePersonFields, one field")
            << statement::updatePersonFields({Field::EmpName});
        QTest::newRow("updatePersonFields, several")
            << statement::updatePersonFields({Field::EmpName, Field::AM_PM, Field::EmailAddress});
    }

    std::unique_ptr<DataFolderFixture> m_folder;

private slots:
    void initTestCase() { m_folder = std::make_unique<DataFolderFixture>(); }
    void cleanupTestCase() { m_folder.reset(); }

    // In SQLite's words each statement compiles against its table as a new
    // folder holds it: no misspelt name, no broken clause.
    void compilesOnItsTable_data() { addStatementRows(); }
    void compilesOnItsTable()
    {
        QFETCH(engine::NamedStatement, statement);
        if (m_folder->onServer()) {
            // The server parses and plans the statement in its own words
            // without running it.
            engine::Database db(m_folder->path());
            const QString sql = statement.text(db.words());
            try {
                db.table(engine::Query::tableNameOf(sql))->columnNames(sql);
            } catch (const engine::EngineError& e) {
                QFAIL(qPrintable(QStringLiteral("%1\n%2").arg(e.message(), sql)));
            }
            return;
        }
        const QString sql = statement.text(engine::SqliteWords::instance());
        const QString table = engine::Query::tableNameOf(sql);
        QVERIFY2(!table.isEmpty(), qPrintable(sql));
        try {
            SQLite::Database db(m_folder->filePath(table + QStringLiteral(".dat")).toStdString(),
                                SQLite::OPEN_READONLY);
            SQLite::Statement compiled(db, sql.toStdString());
        } catch (const SQLite::Exception& e) {
            QFAIL(qPrintable(QStringLiteral("%1\n%2").arg(QString::fromUtf8(e.what()), sql)));
        }
    }

    // In another store's words no statement keeps a SQLite spelling, and
    // every table and field name is quoted: a server that folds bare names
    // to lower case would otherwise miss the mixed-case tables and fields.
    void readsAlikeOnEveryServer_data() { addStatementRows(); }
    void readsAlikeOnEveryServer()
    {
        QFETCH(engine::NamedStatement, statement);
        const QString sql = statement.text(ServerWords());
        static const QRegularExpression sqliteOnly(
            QStringLiteral("\\browid\\b|\\bNOCASE\\b|\\bCOLLATE\\b|\\bIFNULL\\b|LIMIT\\s+-1|"
                           "\\bIS\\s+\\?"),
            QRegularExpression::CaseInsensitiveOption);
        QVERIFY2(!sqliteOnly.match(sql).hasMatch(), qPrintable(sql));
        for (const QString& name : schemaNames()) {
            const QRegularExpression bare(
                QStringLiteral("(?<![\\w\"])%1(?![\\w\"])").arg(QRegularExpression::escape(name)));
            QVERIFY2(!bare.match(sql).hasMatch(), qPrintable(name + QStringLiteral(": ") + sql));
        }
    }
};

QTEST_GUILESS_MAIN(TestStatements)
#include "test_statements.moc"
