#include "selfboard/DataModule.h"

#include <core/FixedTexts.h>
#include <core/Schema.h>
#include <ui/Application.h>
#include <ui/BusyCursor.h>
#include <ui/LockWaitCursor.h>
#include <ui/MessageBox.h>

#include <QCoreApplication>

namespace selfboard {

DataModule::DataModule(QObject* parent)
    : QObject(parent), mainTblInOut1(TdbDatabase1, core::TableName::InOut, core::Files::NamesIdx),
      mainTblChoices1(TdbDatabase1, core::TableName::Choices),
      mainTblEventLog1(TdbDatabase1, core::TableName::EventLog, core::Files::LogonIdx),
      summaryTblInOut1(TdbDatabase1, core::TableName::InOut, core::Files::NamesIdx),
      tblPreCheck(TdbDatabase1, core::TableName::PreCheck, core::Files::PreCheckIdx),
      m_statusChange(core::StatusRules::selfboard(), mainTblInOut1, mainTblEventLog1, m_dialog)
{
    ui::showBusyWhileWaitingForLocks();
    end.routeErrorsTo([this](const std::exception& e) { AppException(e); });
}

DataModule::~DataModule()
{
    closeAll();
}

bool DataModule::OpenTables()
{
    TdbDatabase1.connect();
    try {
        mainTblInOut1.open();
    } catch (const std::exception&) {
        ui::MessageBox::information(QStringLiteral(
            "An error occurred in the  \"regular employee\"  program opening the main  "
            "\"InOut.dat\"  table\r\rPlease make sure your computer person has given you full "
            "rights and permissions to ALL of the files \rin the in/out program folder!"));
        ui::MessageBox::information(
            QStringLiteral("If error persists please have your computer person download our "
                           "unique repair / update file \rby visiting:\r\r") +
            QString(26, QLatin1Char(' ')) + core::FixedTexts::RepairFilePage);
        closeAll();
        end.request(1);
        return false;
    }
    mainTblChoices1.open();
    return true;
}

void DataModule::AppException(const std::exception& error)
{
    end.endAfterError(error);
}

void DataModule::closeAll()
{
    end.closeTables();
}

} // namespace selfboard
