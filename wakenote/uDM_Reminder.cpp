#include "uDM_Reminder.h"

#include <core/StatusChange.h>
#include <ui/Application.h>
#include <ui/MessageBox.h>
#include <ui/MessageBoxDialog.h>

#include <QCoreApplication>
#include <QScopeGuard>

namespace wakenote {

Tdm1::Tdm1(QObject* parent)
    : QObject(parent), tblOutin(TdbDatabase1, QStringLiteral("InOut")),
      tblEventLog(TdbDatabase1, QStringLiteral("EventLog"))
{
    DataModuleCreate();
}

Tdm1::~Tdm1()
{
    if (auto* app = ui::Application::instance())
        app->setExceptionHandler({});
    closeAll();
}

void Tdm1::DataModuleCreate()
{
    if (auto* app = ui::Application::instance())
        app->setExceptionHandler([this](const std::exception& e) { AppException(e); });
    // tblEventLogBeforePost: a history row without a name is not stored.
    core::installNamelessHistoryGuard(tblEventLog);
}

void Tdm1::AppException(const std::exception& error)
{
    ui::MessageBox::error(QString::fromUtf8(error.what()));
    closeAll();
    Terminate(1);
}

bool Tdm1::locateUser()
{
    const QString key = logonKey();
    // A row whose Logon is empty must not pass for a user without a name.
    if (key.isEmpty())
        return false;
    if (!tblOutin.isActive())
        tblOutin.open();
    return tblOutin.locate(QStringLiteral("Logon"), key);
}

void Tdm1::CheckUserIn()
{
    m_checkingIn = true;
    const auto done = qScopeGuard([this] { m_checkingIn = false; });
    // The row may have been removed, or its Logon changed, while the window
    // waited: then nothing is written.
    if (!locateUser())
        return;
    ui::MessageBoxDialog dialog;
    core::StatusChange change(core::StatusVariant::Wakenote, tblOutin, tblEventLog, dialog);
    change.stillWanted = [this] { return !timeRanOut; };
    change.Check_IN();
}

void Tdm1::closeAll()
{
    for (engine::Table* table : {&tblEventLog, &tblOutin}) {
        try {
            table->close(); // drops an unstored change
        } catch (const std::exception&) {
            // Ending anyway; the process end lets go of the file at the latest.
        }
    }
    try {
        if (TdbDatabase1.isConnected())
            TdbDatabase1.disconnect();
    } catch (const std::exception&) {
    }
}

void Tdm1::Terminate(int exitCode)
{
    m_terminated = true;
    m_exitCode = exitCode;
    QCoreApplication::exit(exitCode);
}

} // namespace wakenote
