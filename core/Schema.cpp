#include "Schema.h"

#include <engine/Database.h>
#include <engine/EngineError.h>
#include <engine/Store.h>

namespace core::Schema {

using engine::FieldType;

// A person's row on the board is theirs only while it holds their log-on
// name: another program may remove a person and add someone else of the same
// name and department, who may well get the same row id, and a change meant
// for the one must not reach the other.
void declareRowIdentities()
{
    engine::TableStore::declareIdentityFields(TableName::InOut, {Field::Logon});
}

engine::TableDef inOut()
{
    return {TableName::InOut,
            {{Field::EmpName, FieldType::Text, 25},
             {Field::Logon, FieldType::Text, 25},
             {Field::Situation, FieldType::Text, 17},
             {Field::Back_At, FieldType::Text, 8},
             {Field::Job_Site, FieldType::Memo, 0},
             {Field::AM_PM, FieldType::Text, 10},
             {Field::Return_Date, FieldType::Date, 0},
             {Field::Cell_Phone, FieldType::Text, 12},
             {Field::SignOut, FieldType::DateTime, 0},
             {Field::EmailAddress, FieldType::Text, 64}}};
}

engine::TableDef eventLog()
{
    return {TableName::EventLog,
            {{Field::Logon, FieldType::Text, 25},
             {Field::Time_Out, FieldType::DateTime, 0},
             {Field::Time_In, FieldType::DateTime, 0},
             {Field::Situation, FieldType::Text, 17},
             {Field::Job_Site, FieldType::Text, 35},
             {Field::AM_PM, FieldType::Text, 10},
             {Field::TheRecNo, FieldType::AutoInc, 0},
             {Field::Duration, FieldType::Text, 20}}};
}

engine::TableDef choices()
{
    return {TableName::Choices,
            {{Field::EventNumber, FieldType::Integer, 0},
             {Field::EventName, FieldType::Text, 16},
             {Field::CompanyName, FieldType::Text, 32}}};
}

engine::TableDef backAt()
{
    return {TableName::BackAt, {{Field::ReturnTime, FieldType::Text, 10}}};
}

engine::TableDef preCheck()
{
    return {TableName::PreCheck,
            {{Field::EmpName, FieldType::Text, 25},
             {Field::Logon, FieldType::Text, 25},
             {Field::Situation, FieldType::Text, 17},
             {Field::DepartDate, FieldType::Date, 0},
             {Field::DepartTime, FieldType::Time, 0},
             {Field::Return_Date, FieldType::Date, 0},
             {Field::Back_At, FieldType::Time, 0},
             {Field::Comment, FieldType::Text, 56},
             {Field::AM_PM, FieldType::Text, 10},
             // Who made the plan; folders set up before it was kept lack it.
             {Field::MadeBy, FieldType::Text, 25}}};
}

QList<engine::TableDef> tables()
{
    return {inOut(), eventLog(), choices(), backAt(), preCheck()};
}

engine::IndexDef namesIndex()
{
    return {QStringLiteral("Namesidx.ind"), TableName::InOut, {Field::EmpName}, false};
}

engine::IndexDef deptIndex()
{
    return {QStringLiteral("Deptidx.ind"), TableName::InOut, {Field::AM_PM, Field::EmpName}, false};
}

engine::IndexDef logonIndex()
{
    // Also the "by person" order of the history: the name without case, then
    // the row id, which the store keeps in every index entry, so one index gives
    // the person view, a person's rows in the order they were written and a
    // person's latest row without a sort.
    return {QStringLiteral("Logonidx.ind"), TableName::EventLog, {Field::Logon}, true};
}

engine::IndexDef preCheckIndex()
{
    // Due rows are applied in the order they were planned to start.
    return {QStringLiteral("ixPrChck.ind"),
            TableName::PreCheck,
            {Field::DepartDate, Field::DepartTime, Field::EmpName},
            false};
}

QList<engine::IndexDef> indexes()
{
    return {namesIndex(), deptIndex(), logonIndex(), preCheckIndex()};
}

QStringList createMissing(engine::Database& db)
{
    QStringList made;
    engine::Store& store = db.store();
    for (const engine::TableDef& t : tables()) {
        if (!store.tableExists(t.name)) {
            db.createTable(t);
            made << t.fileName();
        }
    }
    for (const engine::IndexDef& i : indexes()) {
        if (!store.indexExists(i.fileName)) {
            db.createIndex(i);
            made << i.fileName;
        }
    }
    return made;
}

QList<engine::IndexDef> outdatedIndexes(engine::Database& db)
{
    QList<engine::IndexDef> outdated;
    engine::Store& store = db.store();
    for (const engine::IndexDef& i : indexes()) {
        if (!store.indexExists(i.fileName))
            continue;
        try {
            if (!(store.index(i.fileName) == i))
                outdated << i;
        } catch (const engine::EngineError&) {
            // An unreadable index file is the repair tool's business.
        }
    }
    return outdated;
}

void upgradeIndexes(engine::Database& db)
{
    for (const engine::IndexDef& i : outdatedIndexes(db))
        db.createIndex(i);
}

} // namespace core::Schema
