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
engine::IndexDef logonIndex();    // "Logonidx.ind": EventLog on Logon, not case-sensitive
engine::IndexDef preCheckIndex(); // "ixPrChck.ind": PreCheck by departure
QList<engine::IndexDef> indexes();

// Makes every table file and index file that the folder lacks; never touches
// an existing table. Returns the file names it made.
QStringList createMissing(engine::Database& db);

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

} // namespace core
