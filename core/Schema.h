#pragma once

#include <engine/FieldDef.h>

namespace engine {
class Database;
}

namespace core {

// The five tables and four index files of a data folder, defined once for the
// setup tool, the programs and the repair tool.
namespace Schema {

engine::TableDef inOut();
engine::TableDef eventLog();
engine::TableDef choices();
engine::TableDef backAt();
engine::TableDef preCheck();
QList<engine::TableDef> tables();

engine::IndexDef namesIndex();    // "Namesidx.ind": InOut on EmpName
engine::IndexDef deptIndex();     // "Deptidx.ind": InOut on AM_PM, EmpName
engine::IndexDef logonIndex();    // "Logonidx.ind": EventLog on Logon, Time_Out, not case-sensitive
engine::IndexDef preCheckIndex(); // "ixPrChck.ind": PreCheck by departure
QList<engine::IndexDef> indexes();

// Tells the engine which fields, besides the index keys, make a row the row
// a cursor read (see engine::TableStore::declareIdentityFields). Runs once in
// every process that includes this header, before main(): see the end of it.
void declareRowIdentities();

// Makes every table file and index file that the folder lacks; never touches
// an existing table. Returns the file names it made.
QStringList createMissing(engine::Database& db);

// The index files of the folder whose keys differ from the ones defined
// here (made by another version), and their upgrade: each is written again
// and its index rebuilt inside the table file, which takes a few seconds on
// a million history rows, so a program shows that it is busy.
QList<engine::IndexDef> outdatedIndexes(engine::Database& db);
void upgradeIndexes(engine::Database& db);

} // namespace Schema

// Names used across the programs.
namespace Files {
inline const QString InOut = QStringLiteral("InOut.dat");
inline const QString EventLog = QStringLiteral("EventLog.dat");
inline const QString Choices = QStringLiteral("Choices.dat");
inline const QString BackAt = QStringLiteral("BackAt.dat");
inline const QString PreCheck = QStringLiteral("PreCheck.dat");
inline const QString InOutOld = QStringLiteral("InOut1.dat");
inline const QString EventLogOld = QStringLiteral("EventLog1.dat");
inline const QString NamesIdx = QStringLiteral("Namesidx.ind");
inline const QString DeptIdx = QStringLiteral("Deptidx.ind");
inline const QString LogonIdx = QStringLiteral("Logonidx.ind");
inline const QString PreCheckIdx = QStringLiteral("ixPrChck.ind");
} // namespace Files

// Table names as the engine addresses them.
namespace TableName {
inline const QString InOut = QStringLiteral("InOut");
inline const QString EventLog = QStringLiteral("EventLog");
inline const QString Choices = QStringLiteral("Choices");
inline const QString BackAt = QStringLiteral("BackAt");
inline const QString PreCheck = QStringLiteral("PreCheck");
} // namespace TableName

// Field names of the five tables, spelled as stored, so a misspelt name fails to
// compile instead of failing at run time. A name shared by several tables
// (Situation, AM_PM ...) means the same thing in each, with one exception:
// EventLog's Logon holds the person's display name (EmpName), not the log-on
// name, because the history lists people by the name the board shows.
namespace Field {
inline const QString EmpName = QStringLiteral("EmpName");
inline const QString Logon = QStringLiteral("Logon");
inline const QString Situation = QStringLiteral("Situation");
inline const QString Back_At = QStringLiteral("Back_At");
inline const QString Job_Site = QStringLiteral("Job_Site");
inline const QString AM_PM = QStringLiteral("AM_PM");
inline const QString Return_Date = QStringLiteral("Return_Date");
inline const QString Cell_Phone = QStringLiteral("Cell_Phone");
inline const QString SignOut = QStringLiteral("SignOut");
inline const QString EmailAddress = QStringLiteral("EmailAddress");
inline const QString Time_Out = QStringLiteral("Time_Out");
inline const QString Time_In = QStringLiteral("Time_In");
inline const QString TheRecNo = QStringLiteral("TheRecNo");
inline const QString Duration = QStringLiteral("Duration");
inline const QString EventNumber = QStringLiteral("EventNumber");
inline const QString EventName = QStringLiteral("EventName");
inline const QString CompanyName = QStringLiteral("CompanyName");
inline const QString ReturnTime = QStringLiteral("ReturnTime");
inline const QString DepartDate = QStringLiteral("DepartDate");
inline const QString DepartTime = QStringLiteral("DepartTime");
inline const QString Comment = QStringLiteral("Comment");
// PreCheck: the log-on name of whoever made the plan (the receptionist in the
// manager, the person in the wizard). Older PreCheck files lack the field.
inline const QString MadeBy = QStringLiteral("MadeBy");
} // namespace Field

namespace Schema::detail {
// Every program, tool and test that names a table includes this header, so
// this one declaration reaches them all before main(), and with it before any
// table opens. A static object in Schema.cpp would not: a program that uses
// only the names above never links that file, and would open the board
// without the log-on name in its row guard. Defined after the names it uses,
// so they are made first.
[[maybe_unused]] inline const bool rowIdentitiesDeclared = (declareRowIdentities(), true);
} // namespace Schema::detail

} // namespace core
