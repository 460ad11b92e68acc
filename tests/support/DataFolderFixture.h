#pragma once

#include <core/Schema.h>
#include <engine/Database.h>
#include <engine/Table.h>
#include <setup/DataFolderSetup.h>
#include <support/ProgramFolder.h>
#include <support/TestServer.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

// A row of the board as a test wants it before a program opens the folder.
struct Person
{
    QString name;
    QString situation = QStringLiteral("In");
    QString dept;
    QString phone;
};

// A fresh data folder made the way boardsetup makes one, with the built
// programs placed in it, set as the current directory for as long as the
// fixture lives (every program finds its data folder that way). The company
// is named, so the folder is past Deskboard's first-start question. In the
// suite's run against the server (serverTestsWanted()) the folder's tables
// are on an empty database of its own on the test server.
class DataFolderFixture
{
public:
    explicit DataFolderFixture(setup::SetupOptions options = {}) : m_previous(QDir::currentPath())
    {
        if (!m_dir.isValid())
            qFatal("no temporary folder: %s", qPrintable(m_dir.errorString()));
        if (options.programFolder.isEmpty())
            options.programFolder = programFolder();
        if (serverTestsWanted()) {
            m_database = std::make_unique<ServerDatabase>();
            options.server = m_database->settings();
        }
        const setup::SetupResult made = setup::makeDataFolder(m_dir.path(), options);
        if (!made.ok)
            qFatal("cannot make a data folder: %s", qPrintable(made.message));
        QDir::setCurrent(m_dir.path());
        setCompanyName(QStringLiteral("Test Co"));
    }
    ~DataFolderFixture() { QDir::setCurrent(m_previous); }
    // Whether the tables are on the test server rather than in the folder.
    bool onServer() const { return m_database != nullptr; }
    DataFolderFixture(const DataFolderFixture&) = delete;
    DataFolderFixture& operator=(const DataFolderFixture&) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    // The files that say which programs have the folder open. On the server a
    // table in use is marked by its users' sessions rather than by a file;
    // each table so marked is named as its presence file would be, so a
    // test reads both stores alike.
    QStringList netFiles() const
    {
        if (!onServer())
            return QDir(m_dir.path()).entryList({QStringLiteral("*.net")}, QDir::Files);
        // Every advisory lock on a table of this database is a presence mark:
        // the database is the fixture's own.
        QStringList names;
        for (const QVariantList& row :
             onTheServer(
                 QStringLiteral("SELECT DISTINCT c.relname FROM pg_locks l JOIN pg_class c "
                                "ON c.oid = l.objid WHERE l.locktype = 'advisory' AND l.granted "
                                "AND l.database = (SELECT oid FROM pg_database "
                                "WHERE datname = current_database()) ORDER BY 1"))
                 .rows)
            names << row.value(0).toString() + QStringLiteral(".net");
        return names;
    }
    // Whether some program has the table open.
    bool isHeld(const QString& table) const
    {
        if (!onServer())
            return QFile::exists(filePath(table + QStringLiteral(".net")));
        return netFiles().contains(table + QStringLiteral(".net"));
    }

    // Whether the folder holds the file; on the server a table file (".dat")
    // or an index file (".ind") is the table or index definition it stands
    // for there (the store keeps the definitions in its table
    // "whereboard_index").
    bool hasFile(const QString& name) const
    {
        if (!isStoredOnServer(name))
            return QFile::exists(filePath(name));
        if (name.endsWith(QLatin1String(".ind"), Qt::CaseInsensitive))
            return !onTheServer(QStringLiteral("SELECT 1 FROM whereboard_index "
                                               "WHERE lower(file_name) = lower(?)"),
                                {name})
                        .rows.isEmpty();
        return !onTheServer(
                    QStringLiteral("SELECT 1 FROM pg_class WHERE relkind = 'r' "
                                   "AND relnamespace = CAST(current_schema() AS regnamespace) "
                                   "AND lower(relname) = lower(?)"),
                    {tableOf(name)})
                    .rows.isEmpty();
    }
    // Takes a file out of the folder: on the server a table file's table, or
    // an index file's definition and index, goes instead. False when there
    // was none.
    bool removeFile(const QString& name) const
    {
        if (!isStoredOnServer(name))
            return QFile::remove(filePath(name));
        if (!hasFile(name))
            return false;
        if (name.endsWith(QLatin1String(".ind"), Qt::CaseInsensitive)) {
            onTheServer(QStringLiteral("DELETE FROM whereboard_index WHERE lower(file_name) = "
                                       "lower(?)"),
                        {name});
            onTheServer(QStringLiteral("DROP INDEX IF EXISTS ") + quoted(name));
        } else {
            onTheServer(QStringLiteral("DROP TABLE ") + quoted(tableOf(name)));
        }
        return true;
    }

    // The table damaged so that no program can use it: the table file's
    // bytes overwritten, or on the server the table robbed of its row
    // numbers, so it no longer holds a table the store can read. A program
    // on the server that has the table open already has read its layout and
    // does not see this damage. False when it could not be done.
    bool damageTable(const QString& table) const
    {
        if (!onServer()) {
            QFile file(filePath(table + QStringLiteral(".dat")));
            return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   file.write(QByteArray(4096, 'x')) == 4096;
        }
        const auto numbered = onTheServer(
            QStringLiteral(
                "SELECT a.attname FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                "WHERE c.relkind = 'r' AND c.relnamespace = CAST(current_schema() AS regnamespace) "
                "AND lower(c.relname) = lower(?) AND a.attidentity <> '' AND NOT a.attisdropped"),
            {table});
        for (const QVariantList& column : numbered.rows)
            onTheServer(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 DROP IDENTITY")
                            .arg(quoted(table), quoted(column.value(0).toString())));
        return !numbered.rows.isEmpty();
    }

    // Every later change of the table fails as one the store refuses for
    // want of rights: the table file made read-only, as a folder's rights
    // would leave it, or on the server a trigger that refuses every insert,
    // update and delete with the server's own "insufficient privilege"
    // (the test server's user is a superuser, whom no REVOKE holds back).
    bool refuseWrites(const QString& table) const
    {
        if (!onServer())
            return QFile::setPermissions(filePath(table + QStringLiteral(".dat")),
                                         QFileDevice::ReadOwner);
        onTheServer(QStringLiteral(
            "CREATE OR REPLACE FUNCTION whereboard_test_refuse() RETURNS trigger "
            "LANGUAGE plpgsql AS 'BEGIN RAISE EXCEPTION ''permission denied for table %'', "
            "TG_TABLE_NAME USING ERRCODE = ''42501''; END'"));
        onTheServer(QStringLiteral("CREATE TRIGGER whereboard_test_refuse BEFORE INSERT OR "
                                   "UPDATE OR DELETE OR TRUNCATE ON %1 FOR EACH STATEMENT "
                                   "EXECUTE FUNCTION whereboard_test_refuse()")
                        .arg(quoted(table)));
        return true;
    }
    // A statement run on the fixture's database past the engine ("?" for
    // each value), for a test that fills or reads the tables as they are
    // stored there; only in the run against the server.
    testsupport::detail::Outcome onTheServer(const QString& sql,
                                             const QVariantList& params = {}) const
    {
        if (!onServer())
            qFatal("the folder's tables are not on the server");
        const detail::Connection c = detail::connect(m_database->settings());
        return detail::run(c.get(), sql, params);
    }
    // The settings of the server that holds the tables (onServer() only).
    const engine::ServerSettings& server() const { return m_database->settings(); }

    void setCompanyName(const QString& name) { setFirstChoice(core::Field::CompanyName, name); }
    void setEventOneTitle(const QString& title) { setFirstChoice(core::Field::EventName, title); }

    void addPeople(const QList<Person>& people)
    {
        engine::Database db(m_dir.path());
        engine::Table t(db, core::TableName::InOut);
        t.open();
        for (const Person& p : people) {
            t.append();
            t.setValue(core::Field::EmpName, p.name);
            t.setValue(core::Field::Logon, p.name.toUpper());
            t.setValue(core::Field::Situation, p.situation);
            t.setValue(core::Field::AM_PM, p.dept);
            t.setValue(core::Field::Cell_Phone, p.phone);
            if (p.situation != QLatin1String("In"))
                t.setValue(core::Field::Return_Date, QDate(2026, 3, 2));
            t.post();
        }
    }

    void addNumberedPeople(int count)
    {
        QList<Person> people;
        for (int i = 0; i < count; ++i)
            people << Person{QStringLiteral("Person %1").arg(i, 2, 10, QLatin1Char('0'))};
        addPeople(people);
    }

    // A field of a person's row as the file holds it, read by a connection
    // of its own.
    QVariant storedValue(const QString& name, const QString& field) const
    {
        engine::Database db(m_dir.path());
        engine::Table t(db, core::TableName::InOut);
        t.open();
        if (!t.locate(core::Field::EmpName, name))
            return QStringLiteral("<no row>");
        return t.value(field);
    }

    // Writes one field of a person's row through a connection of its own, as
    // another program would; false when the person is not on the board.
    bool setStoredValue(const QString& name, const QString& field, const QVariant& value) const
    {
        engine::Database db(m_dir.path());
        engine::Table t(db, core::TableName::InOut);
        t.open();
        if (!t.locate(core::Field::EmpName, name))
            return false;
        t.edit();
        t.setValue(field, value);
        return t.post();
    }

private:
    // A table file or an index file the server keeps as a table or an index
    // definition; every other file (a repair's "InOut1.dat" too) stays a
    // file in the folder.
    bool isStoredOnServer(const QString& name) const
    {
        return onServer() && !QFile::exists(filePath(name)) &&
               (name.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive) ||
                name.endsWith(QLatin1String(".ind"), Qt::CaseInsensitive));
    }
    static QString tableOf(const QString& fileName) { return fileName.chopped(4); }
    static QString quoted(const QString& identifier)
    {
        QString doubled = identifier;
        doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + doubled + QLatin1Char('"');
    }

    void setFirstChoice(const QString& field, const QString& value)
    {
        engine::Database db(m_dir.path());
        engine::Table t(db, core::TableName::Choices);
        t.open();
        t.first();
        t.edit();
        t.setValue(field, value);
        t.post();
    }

    QString m_previous;
    QTemporaryDir m_dir;
    std::unique_ptr<ServerDatabase> m_database; // the tables, in the run against the server
};

} // namespace testsupport
