/*
 * Owns the connection and table cursors that the program's windows share, and ties their failures
 * to the end of the program. openTables connects and opens what the start needs, while other
 * tables stay closed until someone opens them. Every closing path here goes through the end
 * member.
 */
#include "selfboard/DataModule.h"

#include <core/FixedTexts.h>
#include <core/Schema.h>
#include <ui/Application.h>
#include <ui/BusyCursor.h>
#include <ui/LockWaitCursor.h>
#include <ui/MessageBox.h>

#include <QCoreApplication>

namespace selfboard {

// inOutTable and everyoneTable are two cursors on the same table and index, so filtering or moving
// through the list of everybody leaves the user's own position alone.
DataModule::DataModule(QObject* parent)
    : QObject(parent), inOutTable(mainConnection, core::TableName::InOut, core::Files::NamesIdx),
      choicesTable(mainConnection, core::TableName::Choices),
      eventLogTable(mainConnection, core::TableName::EventLog, core::Files::LogonIdx),
      everyoneTable(mainConnection, core::TableName::InOut, core::Files::NamesIdx),
      preCheckTable(mainConnection, core::TableName::PreCheck, core::Files::PreCheckIdx),
      m_statusChange(core::StatusRules::selfboard(), inOutTable, eventLogTable, m_dialog)
{
    ui::showBusyWhileWaitingForLocks();
    end.routeErrorsTo([this](const std::exception& e) { endAfterError(e); });
}

DataModule::~DataModule()
{
    closeAll();
}

bool DataModule::openTables()
{
    mainConnection.connect();
    try {
        inOutTable.open();
    } catch (const std::exception&) {
        ui::MessageBox::information(QStringLiteral(
            "An error occurred in the  \"regular employee\"  program opening the main  "
            "\"InOut.dat\"  table\r\rPlease make sure your computer person has given you full "
            "rights and permissions to ALL of the files \rin the in/out program folder!"));
        ui::MessageBox::information(
            QStringLiteral("If error persists please have your computer person download our "
                           "unique repair / update file \rby visiting:\r\r") +
            QString(26, QLatin1Char(' ')) + core::FixedTexts::RepairFilePage);
        // The tables are closed before the end is requested with code 1, so nothing stays open
        // while the program winds down.
        closeAll();
        end.request(1);
        return false;
    }
    choicesTable.open();
    return true;
}

void DataModule::endAfterError(const std::exception& error)
{
    end.endAfterError(error);
}

void DataModule::closeAll()
{
    end.closeTables();
}

} // namespace selfboard
