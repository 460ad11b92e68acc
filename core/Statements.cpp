/*
 * Builds each SQL text on demand from a template whose numbered places take names in the words of
 * the store at hand, so a place such as %1 can recur in one text. Callers bind the values in the
 * order in which the question marks appear. Small helpers supply the table names and the joined
 * column lists.
 */
#include "Statements.h"

#include "Schema.h"

namespace core::statement {

namespace {
using engine::SqlWords;
using engine::sql::Comparison;

QString history(const SqlWords& w)
{
    return w.name(TableName::EventLog);
}

QString board(const SqlWords& w)
{
    return w.name(TableName::InOut);
}

QString plans(const SqlWords& w)
{
    return w.name(TableName::PreCheck);
}

// The suffix follows each name, so two fields with " = ?" give two assignments joined by a comma.
// An empty list gives empty text.
QString names(const SqlWords& w, const QStringList& fields, const QString& suffix = {})
{
    QStringList out;
    for (const QString& f : fields)
        out << w.name(f) + suffix;
    return out.join(QStringLiteral(", "));
}
} // namespace

const engine::NamedStatement historyRowPastBound{
    "historyRowPastBound", [](const SqlWords& w) {
        // With 1000 bound, a history of 1000 rows gives nothing and one of 1001 gives one row.
        // Without an ORDER BY, only whether a row comes back matters, not which.
        return QStringLiteral("SELECT %1 FROM %2 LIMIT 1 OFFSET ?")
            .arg(w.name(Field::TheRecNo), history(w));
    }};

// The limit sits in the inner SELECT because a plain DELETE has none in standard SQL. With 500
// rows per write, 1200 blank rows take three runs.
const engine::NamedStatement deleteBlankHistoryRows{
    "deleteBlankHistoryRows", [](const SqlWords& w) {
        // The empty text is compared in the log-on index's own collation,
        // which finds exactly the rows a plain comparison finds, so the
        // index answers it. A history row's number is its row id in every
        // store.
        return QStringLiteral("DELETE FROM %1 WHERE %2 IN (\nSELECT %2 FROM %1\nWHERE %3 OR %4 IS "
                              "NULL LIMIT %5)")
            .arg(history(w), w.name(Field::TheRecNo),
                 w.caseFreeCompare(Field::Logon, Comparison::Equal, QStringLiteral("''")),
                 w.name(Field::Logon))
            .arg(blankHistoryRowsPerWrite);
    }};

// Latest means the highest record number, not the latest time out. The key is equal in all
// matching rows; sorting by it first follows the index order, which can then be read backwards. If
// row 5 holds "Anna" and row 7 "ANNA", asking for "Anna" gives 5.
const engine::NamedStatement historyLatestOfPerson{
    "historyLatestOfPerson", [](const SqlWords& w) {
        // The case-blind search finds the name in the index; the exact
        // comparison then keeps only its own spelling.
        return QStringLiteral(
                   "SELECT %1 FROM %2\nWHERE %3 AND %4 = ?\nORDER BY %5 DESC, %1 DESC LIMIT 1")
            .arg(w.name(Field::TheRecNo), history(w),
                 w.caseFreeCompare(Field::Logon, Comparison::Equal, QStringLiteral("?")),
                 w.name(Field::Logon), w.caseFreeKey(Field::Logon));
    }};

// The inner SELECT stands as a single value, so it yields NULL once no greater name exists; that
// NULL stops the recursion and the last line filters it out. "Anna", "anna" and "Bob" give one
// spelling of Anna, then Bob. Starting above the empty text skips rows without a name.
const engine::NamedStatement historyNamesWalk{
    "historyNamesWalk", [](const SqlWords& w) {
        // Each step is one index search for the next name without case.
        return QStringLiteral(
                   "WITH RECURSIVE \"names\"(\"name\") AS (\n"
                   "SELECT (SELECT %1 FROM %2 WHERE %3\nORDER BY %4 LIMIT 1)\n"
                   "UNION ALL\n"
                   "SELECT (SELECT %1 FROM %2 WHERE %5\nORDER BY %4 LIMIT 1) FROM \"names\"\n"
                   "WHERE \"names\".\"name\" IS NOT NULL)\n"
                   "SELECT \"name\" FROM \"names\" WHERE \"name\" IS NOT NULL")
            .arg(w.name(Field::Logon), history(w),
                 w.caseFreeCompare(Field::Logon, Comparison::Greater, QStringLiteral("''")),
                 w.caseFreeKey(Field::Logon),
                 w.caseFreeCompare(Field::Logon, Comparison::Greater,
                                   QStringLiteral("\"names\".\"name\"")));
    }};

const engine::NamedStatement historyRecNoRange{
    "historyRecNoRange", [](const SqlWords& w) {
        const QString recNo = w.name(Field::TheRecNo);
        // An empty history still gives one row, with both values NULL.
        return QStringLiteral("SELECT min(%1), max(%1) FROM %2").arg(recNo, history(w));
    }};

const engine::NamedStatement deleteHistoryRunBefore{
    "deleteHistoryRunBefore", [](const SqlWords& w) {
        // The open lower end lets runs follow each other without overlap: 0 to 1000, then 1000 to
        // 2000, with row 1000 only in the first. A row without a time out matches no range and
        // stays.
        return QStringLiteral("DELETE FROM %1 WHERE %2 > ? AND %2 <= ?\nAND %3 >= ? AND %3 < ?")
            .arg(history(w), w.name(Field::TheRecNo), w.name(Field::Time_Out));
    }};

const engine::NamedStatement emptyHistory{
    "emptyHistory", [](const SqlWords& w) { return QStringLiteral("DELETE FROM ") + history(w); }};

const engine::NamedStatement historyNotesOfRow{
    "historyNotesOfRow", [](const SqlWords& w) {
        // The notes are bound first, then the record number.
        return QStringLiteral("UPDATE %1 SET %2 = ?\nWHERE %3 = ?")
            .arg(history(w), w.name(Field::Job_Site), w.name(Field::TheRecNo));
    }};

const engine::NamedStatement clearSignOutsBefore{
    "clearSignOutsBefore", [](const SqlWords& w) {
        return QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %2 IS NOT NULL AND %2 < ?")
            .arg(board(w), w.name(Field::SignOut));
    }};

const engine::NamedStatement departments{
    "departments", [](const SqlWords& w) {
        // Rows without a department count too, so an empty entry can be among the results, and
        // their order is not fixed.
        return QStringLiteral("SELECT DISTINCT %1\nFROM %2").arg(w.name(Field::AM_PM), board(w));
    }};

const engine::NamedStatement countLogonTaken{
    "countLogonTaken", [](const SqlWords& w) {
        const QString logon = w.name(Field::Logon);
        // The count includes the person being edited if their row already holds the name.
        return QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(board(w), logon);
    }};

const engine::NamedStatement boardLogons{
    "boardLogons", [](const SqlWords& w) {
        const QString logon = w.name(Field::Logon);
        return QStringLiteral("SELECT %1, %2 FROM %3").arg(w.rowId(), logon, board(w));
    }};

const engine::NamedStatement addImportedPerson{
    "addImportedPerson", [](const SqlWords& w) {
        // The question marks must match the listed fields in number and order.
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (?,?,?,?,?,?)")
            .arg(board(w), names(w, {Field::EmpName, Field::Logon, Field::Situation, Field::AM_PM,
                                     Field::Cell_Phone, Field::EmailAddress}));
    }};

// The list is captured by value because the text is built later, when the caller's list may be
// gone. It needs at least one field, or SET would have nothing after it. With two fields, the row
// id is the third value bound.
engine::NamedStatement updatePersonFields(const QStringList& fields)
{
    return {"updatePersonFields", [fields](const SqlWords& w) {
                return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                    .arg(board(w), names(w, fields, QStringLiteral(" = ?")), w.rowId());
            }};
}

// Plans with the same date and time come in no fixed order, as the name is not a sort key here.
const engine::NamedStatement plansByDeparture{
    "plansByDeparture", [](const SqlWords& w) {
        // Empty first, as the table files keep it; a server would put a plan
        // without a time last on its day.
        return QStringLiteral("SELECT * FROM %1 ORDER BY %2 NULLS FIRST, %3 NULLS FIRST")
            .arg(plans(w), w.name(Field::DepartDate), w.name(Field::DepartTime));
    }};

const engine::NamedStatement plansOfMonth{
    "plansOfMonth", [](const SqlWords& w) {
        const QString columns =
            names(w, {Field::EmpName, Field::Situation, Field::DepartDate, Field::Return_Date});
        // A plan without a departure date never satisfies the range, so it is in no month.
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3 >= ? AND %3 <= ? ORDER BY %3 NULLS "
                              "FIRST, %4 NULLS FIRST, %5 NULLS FIRST")
            .arg(columns, plans(w), w.name(Field::DepartDate), w.name(Field::DepartTime),
                 w.name(Field::EmpName));
    }};

} // namespace core::statement
