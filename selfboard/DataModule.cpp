#include "selfboard/DataModule.h"

#include <core/FixedTexts.h>
#include <core/Schema.h>
#include <ui/Application.h>
#include <ui/BusyCursor.h>
#include <ui/MessageBox.h>

#include <QCoreApplication>
#include <QThread>

namespace selfboard {

DataModule::DataModule(QObject* parent)
    : QObject(parent), mainTblInOut1(TdbDatabase1, QStringLiteral("InOut"), core::Files::NamesIdx),
      mainTblChoices1(TdbDatabase1, QStringLiteral("Choices")),
      mainTblEventLog1(TdbDatabase1, QStringLiteral("EventLog"), core::Files::LogonIdx),
      summaryTblInOut1(TdbDatabase1, QStringLiteral("InOut"), core::Files::NamesIdx),
      tblPreCheck(TdbDatabase1, QStringLiteral("PreCheck"), core::Files::PreCheckIdx),
      m_statusChange(core::StatusRules::selfboard(), mainTblInOut1, mainTblEventLog1, m_dialog)
{
    if (auto* app = ui::Application::instance())
        app->setExceptionHandler([this](const std::exception& e) { AppException(e); });
}

DataModule::~DataModule()
{
    if (auto* app = ui::Application::instance())
        app->setExceptionHandler({});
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
        Terminate(1);
        return false;
    }
    mainTblChoices1.open();
    return true;
}

void DataModule::AppException(const std::exception& error)
{
    ui::MessageBox::error(QString::fromUtf8(error.what()));
    closeAfterError();
    Terminate(1);
}

void DataModule::closeAfterError()
{
    for (engine::Table* t : {&mainTblInOut1, &mainTblEventLog1, &tblPreCheck}) {
        try {
            if (t->isActive()) {
                t->cancel(); // the half-made change is what failed; it is not saved now
                t->close();
            }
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

void DataModule::closeAll()
{
    for (engine::Table* t :
         {&mainTblInOut1, &mainTblChoices1, &mainTblEventLog1, &summaryTblInOut1, &tblPreCheck}) {
        try {
            if (t->isEditing())
                t->cancel();
            t->close();
        } catch (const std::exception&) {
        }
    }
    try {
        TdbDatabase1.disconnect();
        TdbDatabase2.disconnect();
    } catch (const std::exception&) {
    }
}

void DataModule::Terminate(int exitCode)
{
    if (!m_terminated)
        m_exitCode = exitCode;
    m_terminated = true;
    ui::restoreNormalCursor();
    // Before the message loop runs (during start-up) the flag is what ends
    // the program; asking a loop that is not running to exit would instead
    // make the next loop, and every modal dialog, return at once.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(m_exitCode);
}

} // namespace selfboard
