/*
 * Creates a fresh folder through setup::makeDataFolder, then shapes its tables by field name. Each
 * helper that touches rows opens its own engine::Database on the folder and drops it on return, so
 * the fixture holds no connection between calls. The current directory belongs to the whole
 * process, so fixtures whose lifetimes overlap must end in reverse order of creation for the first
 * directory to come back.
 */
#pragma once

// A temporary data folder made by the setup code, with the folder as the
// current directory while the fixture lives, and small helpers to shape its
// rows before Deskboard opens them.

#include <core/Schema.h>
#include <engine/Database.h>
#include <engine/Table.h>
#include <setup/DataFolderSetup.h>

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

struct Person
{
    QString name;
    QString situation = QStringLiteral("In");
    QString dept;
    QString phone;
};

class DataFolderFixture
{
public:
    explicit DataFolderFixture(bool demo = false, bool withPrograms = true)
        : m_oldCurrent(QDir::currentPath())
    {
        QVERIFY2(m_dir.isValid(), "no temporary folder");
        setup::SetupOptions options;
        options.demo = demo;
        if (withPrograms)
            options.programFolder = qEnvironmentVariable("WHEREBOARD_BIN_DIR");
        const setup::SetupResult made = setup::makeDataFolder(m_dir.path(), options);
        QVERIFY2(made.ok, qPrintable(made.message));
        QDir::setCurrent(m_dir.path());
        setCompanyName(QStringLiteral("Test Co"));
    }
    // Runs before the members are destroyed, so the process has left the folder by the time
    // QTemporaryDir deletes it; Windows refuses to remove a current directory.
    ~DataFolderFixture() { QDir::setCurrent(m_oldCurrent); }
    DataFolderFixture(const DataFolderFixture&) = delete;
    DataFolderFixture& operator=(const DataFolderFixture&) = delete;

    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    QStringList netFiles() const
    {
        return QDir(m_dir.path()).entryList({QStringLiteral("*.net")}, QDir::Files);
    }

    void setCompanyName(const QString& name)
    {
        setFirstChoice(QStringLiteral("CompanyName"), name);
    }
    void setEventOneTitle(const QString& title)
    {
        setFirstChoice(QStringLiteral("EventName"), title);
    }

    void addPeople(const QList<Person>& people)
    {
        engine::Database db(m_dir.path());
        engine::Table t(db, QStringLiteral("InOut"));
        t.open();
        for (const Person& p : people) {
            t.append();
            t.setValue(QStringLiteral("EmpName"), p.name);
            t.setValue(QStringLiteral("Logon"), p.name.toUpper());
            t.setValue(QStringLiteral("Situation"), p.situation);
            // The dept text is kept in the AM_PM column, so tests must read it back under that
            // field name.
            t.setValue(QStringLiteral("AM_PM"), p.dept);
            t.setValue(QStringLiteral("Cell_Phone"), p.phone);
            // Only people who are not "In" get a return date, and it is fixed so that results
            // don't depend on the day of the run.
            if (p.situation != QLatin1String("In"))
                t.setValue(QStringLiteral("Return_Date"), QDate(2026, 3, 2));
            t.post();
        }
    }

    void addNumberedPeople(int count)
    {
        QList<Person> people;
        // Numbers start at 0 and are padded to two digits: a count of 3 gives "Person 00" to
        // "Person 02". Text order matches number order up to a count of 100; beyond that "Person
        // 100" sorts before "Person 11".
        for (int i = 0; i < count; ++i)
            people << Person{QStringLiteral("Person %1").arg(i, 2, 10, QLatin1Char('0'))};
        addPeople(people);
    }

    // A field of a person's row as the file holds it, read by a connection
    // of its own.
    QVariant storedValue(const QString& name, const QString& field) const
    {
        engine::Database db(m_dir.path());
        engine::Table t(db, QStringLiteral("InOut"));
        t.open();
        // A missing person yields a marker text, so a comparison can tell that apart from an empty
        // field.
        if (!t.locate(QStringLiteral("EmpName"), name))
            return QStringLiteral("<no row>");
        return t.value(field);
    }

private:
    void setFirstChoice(const QString& field, const QString& value)
    {
        engine::Database db(m_dir.path());
        engine::Table t(db, QStringLiteral("Choices"));
        t.open();
        // Edits the first row of Choices in place and leaves any other row alone.
        t.first();
        t.edit();
        t.setValue(field, value);
        t.post();
    }

    QTemporaryDir m_dir;
    QString m_oldCurrent;
};
