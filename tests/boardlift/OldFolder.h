#pragma once

#include <support/DataFolderFixture.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>

// A data folder prepared for an upgrade: the current tables, as a new
// installation makes them, beside tables of the previous version under their
// "1" names. The old tables are written straight in SQLite, the way the
// previous version left them, with as many of their fields as a test asks.
class OldFolder : public testsupport::DataFolderFixture
{
public:
    using DataFolderFixture::DataFolderFixture;

    // Each person of the old board: name, status and a few values that the
    // richer layouts carry.
    struct OldPerson
    {
        QString name;
        QString situation;
        QVariant returnDate; // text as stored, or null
        QVariant signOut;    // text as stored, or null
        QVariant logon = {}; // as stored; unset: the name in upper case
        QVariant phone = {}; // as stored; unset: "555-0100"
    };

    // inner: the name of the table inside the file; a folder prepared by
    // renaming keeps the current one ("InOut" in "InOut1.dat").
    void makeInOut1(int fieldCount, const QList<OldPerson>& people,
                    const QString& inner = QStringLiteral("InOut1"))
    {
        QStringList fields = {"EmpName VARCHAR(25)",   "Logon VARCHAR(25)",
                              "Situation VARCHAR(17)", "Back_At VARCHAR(8)",
                              "Job_Site TEXT",         "AM_PM VARCHAR(10)",
                              "Return_Date DATE",      "Cell_Phone VARCHAR(12)",
                              "SignOut DATETIME",      "EmailAddress VARCHAR(64)"};
        SQLite::Database db =
            create(QStringLiteral("InOut1.dat"), inner, fields.mid(0, fieldCount));
        SQLite::Transaction write(db);
        for (const OldPerson& p : people) {
            QVariantList values = {
                p.name,       p.logon.isValid() ? p.logon : QVariant(p.name.toUpper()),
                p.situation,  "9:00 AM",
                "notes",      "Sales",
                p.returnDate, p.phone.isValid() ? p.phone : QVariant("555-0100"),
                p.signOut,    p.name.toLower() + "@example.com"};
            insert(db, inner, values.mid(0, fieldCount));
        }
        write.commit();
    }

    void makeChoices1(int rows, int fieldCount)
    {
        const QStringList fields = {"EventNumber INTEGER", "EventName VARCHAR(16)",
                                    "CompanyName VARCHAR(32)"};
        SQLite::Database db =
            create(QStringLiteral("Choices1.dat"), "Choices1", fields.mid(0, fieldCount));
        for (int i = 1; i <= rows; ++i)
            insert(db, "Choices1",
                   QVariantList{i, QStringLiteral("Old event %1").arg(i),
                                QStringLiteral("Old Co %1").arg(i)}
                       .mid(0, fieldCount));
    }

    // rows < 0: no file at all.
    void makePreCheck1(int fieldCount, int rows)
    {
        if (rows < 0)
            return;
        const QStringList fields = {
            "EmpName VARCHAR(25)", "Logon VARCHAR(25)", "Situation VARCHAR(17)",
            "Back_At TIME",        "Return_Date DATE",  "DepartDate DATE",
            "DepartTime TIME",     "AM_PM VARCHAR(10)", "Comment VARCHAR(56)"};
        SQLite::Database db =
            create(QStringLiteral("PreCheck1.dat"), "PreCheck1", fields.mid(0, fieldCount));
        SQLite::Transaction write(db);
        for (int i = 0; i < rows; ++i)
            insert(db, "PreCheck1",
                   QVariantList{QStringLiteral("Planner %1").arg(i),
                                QStringLiteral("PLANNER%1").arg(i), "Vacation", "09:00:00",
                                "2026-12-24", "2026-12-20", "17:00:00", "Sales",
                                QStringLiteral("note %1").arg(i)}
                       .mid(0, fieldCount));
        write.commit();
    }

    void makeEventLog1()
    {
        SQLite::Database db = create(QStringLiteral("EventLog1.dat"), "EventLog",
                                     {"Logon VARCHAR(25)", "Time_Out DATETIME"});
        insert(db, "EventLog", {"ANNA", "2020-01-02 09:00:00"});
    }

    // The usual prepared folder: a small board, nine old events, the history.
    void makeTypical(int inOutFields = 10)
    {
        makeInOut1(inOutFields, {{"Anna Smith", "In", {}, {}},
                                 {"Ben Chen", "Lunch", "2026-12-14", "2026-12-14 12:00:00"}});
        makeEventLog1();
        makeChoices1(12, 3);
    }

    void touch(const QString& name, const QByteArray& content = "x")
    {
        QFile f(filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(content);
    }

    // Names and contents of every file below the folder (the programs are
    // links to the built ones, named but not read): equal before and after
    // means nothing was changed, moved or removed.
    QByteArray fingerprint() const
    {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        QStringList names;
        QDirIterator it(path(), QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            names << it.next();
        names.sort();
        for (const QString& n : names) {
            hash.addData(n.toUtf8());
            QFile f(n);
            if (!QFileInfo(n).isSymLink() && f.open(QIODevice::ReadOnly))
                hash.addData(f.readAll());
        }
        return hash.result().toHex();
    }

private:
    SQLite::Database create(const QString& file, const QString& table, const QStringList& fields)
    {
        SQLite::Database db(filePath(file).toStdString(),
                            SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec(
            QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(table, fields.join(',')).toStdString());
        return db;
    }

    void insert(SQLite::Database& db, const QString& table, const QVariantList& values)
    {
        QStringList marks;
        for (int i = 0; i < values.size(); ++i)
            marks << "?";
        SQLite::Statement st(db, QStringLiteral("INSERT INTO \"%1\" VALUES (%2)")
                                     .arg(table, marks.join(','))
                                     .toStdString());
        for (int i = 0; i < values.size(); ++i) {
            const QVariant& v = values.at(i);
            if (v.isNull())
                st.bind(i + 1);
            else if (v.typeId() == QMetaType::Int)
                st.bind(i + 1, v.toInt());
            else
                st.bind(i + 1, v.toString().toStdString());
        }
        st.exec();
    }
};
