#include "DataModule.h"

#include <core/Schema.h>
#include <core/SingleWriteReturn.h>
#include <ui/Application.h>
#include <ui/LockWaitCursor.h>
#include <ui/MessageBox.h>
#include <ui/MessageBoxDialog.h>

#include <QScopeGuard>

namespace wakenote {

DataModule::DataModule(QObject* parent)
    : QObject(parent), inOutTable(mainConnection, core::TableName::InOut),
      eventLogTable(mainConnection, core::TableName::EventLog)
{
    installHandlers();
}

DataModule::~DataModule()
{
    closeAll();
}

void DataModule::installHandlers()
{
    ui::showBusyWhileWaitingForLocks();
    end.routeErrorsTo([this](const std::exception& e) { endAfterError(e); });
    // A history row without a name is not stored.
    core::installNamelessHistoryGuard(eventLogTable);
}

void DataModule::endAfterError(const std::exception& error)
{
    end.endAfterError(error);
}

bool DataModule::locateUser()
{
    const QString key = logonKey();
    // A row whose Logon is empty must not pass for a user without a name.
    if (key.isEmpty())
        return false;
    if (!inOutTable.isActive())
        inOutTable.open();
    return inOutTable.locate(core::Field::Logon, key);
}

std::optional<core::HistoryRow::Stored> DataModule::checkUserIn()
{
    m_checkingIn = true;
    const auto done = qScopeGuard([this] { m_checkingIn = false; });
    // The row may have been removed, or its Logon changed, while the window
    // waited: then nothing is written.
    if (!locateUser())
        return std::nullopt;
    ui::MessageBoxDialog dialog;
    core::SingleWriteReturn change(inOutTable, eventLogTable, dialog);
    return change.returnToIn();
}

void DataModule::closeAll()
{
    end.closeTables();
}

} // namespace wakenote
