#pragma once

#include "PersonEntry.h"

#include <QList>
#include <QString>

namespace engine {
class Database;
}

namespace core {

// What an import did, for a person to read.
struct ImportReport
{
    struct Added
    {
        int line = 0;
        PersonEntry person;
        bool updated = false; // an existing person's row was changed
    };
    struct Skipped
    {
        int line = 0;
        QString reason;
    };

    bool ok = false;
    QString failure; // why nothing was imported; empty when ok
    QList<Added> added;
    QList<Skipped> skipped;

    int updatedCount() const;
    QString text() const;
};

// Brings people onto the board from a spreadsheet's CSV or tab-separated
// file: a header row names the columns (name, log-on name, department, phone,
// e-mail, in any order), every row below is one person. Each row follows the
// rules of typing a name in; a row that breaks one is skipped with its reason.
// The rows that pass are written in one transaction, so a failure leaves the
// board as it was.
class PeopleImport
{
public:
    struct Options
    {
        // A person whose log-on name is already on the board is updated from
        // the file instead of skipped.
        bool update = false;
        // The status a new person starts with; empty: the first event's title.
        QString inStatus;
    };

    PeopleImport(engine::Database& db, Options options);

    ImportReport importFile(const QString& path);
    ImportReport importBytes(const QByteArray& bytes);

    // The titles a column is recognised by, after folding (see columnOf).
    static QString knownTitles();

private:
    enum Column
    {
        Name,
        Logon,
        Dept,
        Phone,
        Email,
        ColumnCount
    };
    static int columnOf(const QString& title);
    QString firstEventTitle();

    engine::Database& m_db;
    Options m_options;
};

} // namespace core
