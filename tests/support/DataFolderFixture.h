#pragma once

#include <core/Schema.h>
#include <engine/Database.h>
#include <engine/Table.h>
#include <setup/DataFolderSetup.h>
#include <support/ProgramFolder.h>
#include <support/TestServer.h>

#include <QDate>
#include <QDir>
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
    // The files that say which programs have the folder open.
    QStringList netFiles() const
    {
        return QDir(m_dir.path()).entryList({QStringLiteral("*.net")}, QDir::Files);
    }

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
