#include "deskboard/DataModule.h"

#include <core/FixedTexts.h>
#include <core/HistoryQueries.h>
#include <core/Schema.h>
#include <core/Statements.h>
#include <engine/EngineError.h>
#include <ui/Application.h>
#include <ui/BusyCursor.h>
#include <ui/LockWaitCursor.h>
#include <ui/MessageBox.h>
#include <ui/TableModel.h>

#include <QCoreApplication>
#include <QFileInfo>

namespace deskboard {

namespace {

QList<ui::GridColumn> boardColumns()
{
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment centre = Qt::AlignHCenter;
    // Names change through the names windows and statuses through the status
    // menus; the other fields are free for the receptionist to type into.
    return {
        {core::Field::EmpName, QStringLiteral("Employee  Name"), 26, left, {}, true, false},
        {core::Field::Situation, QStringLiteral("Status"), 17, centre, {}, true, false},
        {core::Field::Back_At, QStringLiteral("Return~Time"), 11, centre, {}, false, false},
        {core::Field::Return_Date, QStringLiteral("Return~Date"), 12, centre, {}, false, false},
        {core::Field::Job_Site,
         QStringLiteral("NOTES~double click (below) to open"),
         29,
         left,
         {},
         false,
         false,
         true},
        {core::Field::SignOut, QStringLiteral("Status Updated"), 23, centre,
         DataModule::signOutFormat(), true, false},
        {core::Field::AM_PM, QStringLiteral("Dept."), 13, centre, {}, false, false},
        {core::Field::Cell_Phone, QStringLiteral("Phone"), 14, centre, {}, false, false},
        {core::Field::EmailAddress, core::Field::EmailAddress, 64, left, {}, false, false},
    };
}

// The board writes these tables; a file marked read-only would only fail at
// the first save, long after the receptionist started typing, so it is
// refused when the tables are opened.
void requireWritable(const QString& fileName)
{
    const QFileInfo info(fileName);
    const auto writeBits =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (info.exists() && (!(info.permissions() & writeBits) || !info.isWritable()))
        throw engine::EngineError(engine::ErrorKind::ReadOnly, fileName,
                                  QStringLiteral("the table file is read-only"));
}

} // namespace

DataModule::DataModule(QObject* parent)
    : QObject(parent), inOutTable(mainConnection, core::TableName::InOut, core::Files::NamesIdx),
      choicesTable(mainConnection, core::TableName::Choices),
      eventLogTable(mainConnection, core::TableName::EventLog, core::Files::LogonIdx),
      backAtTable(mainConnection, core::TableName::BackAt),
      preCheckTable(mainConnection, core::TableName::PreCheck, core::Files::PreCheckIdx),
      oneOffStatement(mainConnection), deleteBlanksStatement(mainConnection),
      departmentsQuery(mainConnection),
      choicesEditTable(shortWorkConnection, core::TableName::Choices),
      historyInOutTable(shortWorkConnection, core::TableName::InOut, core::Files::NamesIdx),
      historyEventLogTable(shortWorkConnection, core::TableName::EventLog, core::Files::LogonIdx),
      boardModel(new ui::TableModel(inOutTable, boardColumns(), this)),
      m_statusChange(core::StatusRules::deskboard(), inOutTable, historyEventLogTable, m_dialog)
{
    // The engine stores an empty name as null; older files may hold empty
    // text, so a blank row is either.
    deleteBlanksStatement.setStatement(core::HistoryQueries::deleteBlanks());
    // eventlogTblEventLog1BeforePost: a history row without a name is
    // dropped silently rather than stored.
    core::installNamelessHistoryGuard(historyEventLogTable);
    choicesEditTable.onNewRecord = &DataModule::refuseNewChoiceRow;
    departmentsQuery.setStatement(core::statement::departments);
    // DataModuleCreate. The handler is installed once the connection stands,
    // so a module that could not be made leaves no handler behind.
    ui::showBusyWhileWaitingForLocks();
    mainConnection.connect();
    end.routeErrorsTo([this](const std::exception& e) { endAfterError(e); });
    preCheckBusy = false;
    setPreCheckOut(false);
}

DataModule::~DataModule()
{
    closeAll();
}

bool DataModule::openTables()
{
    try {
        if (!mainConnection.isConnected())
            mainConnection.connect();
        if (!shortWorkConnection.isConnected())
            shortWorkConnection.connect();
        requireWritable(core::Files::InOut);
        inOutTable.open();
        if (inOutTable.recordCount() < 2)
            ui::MessageBox::information(QStringLiteral(
                "Please click \"Add\" on the menu bar to add employee names to the program!"));
        requireWritable(core::Files::Choices);
        choicesTable.open();
        backAtTable.open();
        return true;
    } catch (const std::exception& error) {
        ui::MessageBox::information(QStringLiteral(
            "In the \"receptionist\" program an error occurred opening the database tables "
            "!\r\rPlease make sure your computer person has given you full network rights to ALL "
            "of the files in the Whereboard folder !"));
        ui::MessageBox::information(core::FixedTexts::repairFileVisitText());
        ui::MessageBox::error(QString::fromUtf8(error.what()));
        closeAll();
        end.request(1);
        return false;
    }
}

void DataModule::checkHistorySize()
{
    ui::restoreNormalCursor();
    engine::Table& history = historyEventLogTable;
    // Whether a row past the bound exists, not how many there are: the
    // answer costs the same on any size of history.
    if (core::HistoryQueries::hasMoreRowsThan(shortWorkConnection, MostHistoryRows)) {
        if (ui::MessageBox::confirmYesNo(QStringLiteral(
                "Warning!  There are more than 20,000 records in the \"Logs\"!   This can "
                "significantly slow down your in/out program!\r\rWould you like me to \"empty\" "
                "the Log's database now?"))) {
            history.close();
            try {
                oneOffStatement.close();
                oneOffStatement.setStatement(core::statement::emptyHistory);
                oneOffStatement.execSql();
                ui::MessageBox::information(
                    QStringLiteral("The database was successfully emptied!"));
            } catch (const std::exception&) {
                ui::restoreNormalCursor();
                ui::MessageBox::information(QStringLiteral(
                    "An error occurred in the \"Receptionist\" module while trying to empty the "
                    "event logs !\r\rPlease try again later.  If error persists please make sure "
                    "your computer person has given you full rights and permissions to ALL of the "
                    "files in the in/out program folder !"));
            }
        } else {
            deleteBlankHistoryRows();
        }
    }
    history.close();
    oneOffStatement.close();
}

void DataModule::deleteBlankHistoryRows()
{
    core::HistoryQueries::deleteBlankRows(deleteBlanksStatement);
}

engine::Table::Decision DataModule::refuseNewChoiceRow(engine::Table&)
{
    ui::MessageBox::information(QStringLiteral("Please note only 12 events are allowed !"));
    return engine::Table::Decision::Cancel;
}

void DataModule::endAfterError(const std::exception& error)
{
    end.endAfterError(error);
}

void DataModule::closeAll()
{
    end.closeTables();
}

} // namespace deskboard
