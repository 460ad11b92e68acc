#include "Schema.h"

#include <engine/Database.h>

#include <QFileInfo>

namespace core::Schema {

using engine::FieldType;

engine::TableDef inOut()
{
    return {QStringLiteral("InOut"),
            {{QStringLiteral("EmpName"), FieldType::Text, 25},
             {QStringLiteral("Logon"), FieldType::Text, 25},
             {QStringLiteral("Situation"), FieldType::Text, 17},
             {QStringLiteral("Back_At"), FieldType::Text, 8},
             {QStringLiteral("Job_Site"), FieldType::Memo, 0},
             {QStringLiteral("AM_PM"), FieldType::Text, 10},
             {QStringLiteral("Return_Date"), FieldType::Date, 0},
             {QStringLiteral("Cell_Phone"), FieldType::Text, 12},
             {QStringLiteral("SignOut"), FieldType::DateTime, 0},
             {QStringLiteral("EmailAddress"), FieldType::Text, 64}}};
}

engine::TableDef eventLog()
{
    return {QStringLiteral("EventLog"),
            {{QStringLiteral("Logon"), FieldType::Text, 25},
             {QStringLiteral("Time_Out"), FieldType::DateTime, 0},
             {QStringLiteral("Time_In"), FieldType::DateTime, 0},
             {QStringLiteral("Situation"), FieldType::Text, 17},
             {QStringLiteral("Job_Site"), FieldType::Text, 35},
             {QStringLiteral("AM_PM"), FieldType::Text, 10},
             {QStringLiteral("TheRecNo"), FieldType::AutoInc, 0},
             {QStringLiteral("Duration"), FieldType::Text, 20}}};
}

engine::TableDef choices()
{
    return {QStringLiteral("Choices"),
            {{QStringLiteral("EventNumber"), FieldType::Integer, 0},
             {QStringLiteral("EventName"), FieldType::Text, 16},
             {QStringLiteral("CompanyName"), FieldType::Text, 32}}};
}

engine::TableDef backAt()
{
    return {QStringLiteral("BackAt"), {{QStringLiteral("ReturnTime"), FieldType::Text, 10}}};
}

engine::TableDef preCheck()
{
    return {QStringLiteral("PreCheck"),
            {{QStringLiteral("EmpName"), FieldType::Text, 25},
             {QStringLiteral("Logon"), FieldType::Text, 25},
             {QStringLiteral("Situation"), FieldType::Text, 17},
             {QStringLiteral("DepartDate"), FieldType::Date, 0},
             {QStringLiteral("DepartTime"), FieldType::Time, 0},
             {QStringLiteral("Return_Date"), FieldType::Date, 0},
             {QStringLiteral("Back_At"), FieldType::Time, 0},
             {QStringLiteral("Comment"), FieldType::Text, 56},
             {QStringLiteral("AM_PM"), FieldType::Text, 10}}};
}

QList<engine::TableDef> tables()
{
    return {inOut(), eventLog(), choices(), backAt(), preCheck()};
}

engine::IndexDef namesIndex()
{
    return {QStringLiteral("Namesidx.ind"),
            QStringLiteral("InOut"),
            {QStringLiteral("EmpName")},
            false};
}

engine::IndexDef deptIndex()
{
    return {QStringLiteral("Deptidx.ind"),
            QStringLiteral("InOut"),
            {QStringLiteral("AM_PM"), QStringLiteral("EmpName")},
            false};
}

engine::IndexDef logonIndex()
{
    return {QStringLiteral("Logonidx.ind"),
            QStringLiteral("EventLog"),
            {QStringLiteral("Logon")},
            true};
}

engine::IndexDef preCheckIndex()
{
    // Due rows are applied in the order they were planned to start.
    return {QStringLiteral("ixPrChck.ind"),
            QStringLiteral("PreCheck"),
            {QStringLiteral("DepartDate"), QStringLiteral("DepartTime"), QStringLiteral("EmpName")},
            false};
}

QList<engine::IndexDef> indexes()
{
    return {namesIndex(), deptIndex(), logonIndex(), preCheckIndex()};
}

QStringList createMissing(engine::Database& db)
{
    QStringList made;
    const QDir folder = db.folder();
    for (const engine::TableDef& t : tables()) {
        if (!QFileInfo::exists(folder.filePath(t.fileName()))) {
            db.createTable(t);
            made << t.fileName();
        }
    }
    for (const engine::IndexDef& i : indexes()) {
        if (!QFileInfo::exists(folder.filePath(i.fileName))) {
            db.createIndex(i);
            made << i.fileName;
        }
    }
    return made;
}

} // namespace core::Schema
