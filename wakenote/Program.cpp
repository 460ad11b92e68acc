#include "Program.h"

#include "DataModule.h"
#include "ReminderDialog.h"

#include <core/FileChecks.h>
#include <platform/SessionEnd.h>
#include <ui/ApplicationTitle.h>
#include <ui/BusyCursor.h>
#include <ui/MessageBox.h>

#include <QApplication>
#include <QDir>
#include <ui/WindowPlacement.h>

namespace wakenote {

namespace {

QString cannotAccessHint(const QString& missingFile)
{
    return QStringLiteral(
               "1. Either the user does not have FULL network permissions to ALL of the "
               "program's files.\r\r                OR\r\r2. The \"%1\"  file is missing "
               "from the program's folder.\r\rPlease make sure everyone has FULL network "
               "permissions to ALL of the files in the Whereboard folder !")
        .arg(missingFile);
}

} // namespace

Program::Program() = default;

Program::~Program() = default;

bool Program::start()
{
    ui::BusyCursor hourglass;
    ui::ApplicationTitle::set(QStringLiteral("Whereboard  \"Reminder\""));
    makeDataModule();
    // Creating the window opens InOut and looks the user up, so a user who is
    // In leaves here, before any file test (a repair under way included).
    try {
        m_window = std::make_unique<ReminderDialog>(*m_dm);
    } catch (const std::exception& e) {
        m_dm->endAfterError(e);
        return false;
    }
    if (m_dm->end.isRequested())
        return false;
    if (!fileChecksPass())
        return false;
    ui::restoreNormalCursor();
    // Started by a tool or a test with nobody in front of it: the question
    // is printed and answered Cancel, so the user stays as they are and the
    // program does not wait two minutes for a click.
    if (ui::MessageBox::isUnattended()) {
        m_window->answerUnattended();
        return false;
    }
    ui::showCentred(m_window.get());
    return true;
}

bool Program::fileChecksPass()
{
    std::optional<core::FileCheck> failed;
    QString reason;
    try {
        failed =
            core::firstFailedCheck(QDir::current(), core::FileCheckOrder::wakenote(), {}, &reason);
    } catch (const std::exception&) {
        ui::restoreNormalCursor();
        ui::MessageBox::information(QStringLiteral(
            "The \"Reminder\" has experienced an internal error!  Possible causes:\r\r1. The "
            "\"Reminder\" (Wakenote.exe) was not in the folder with the in/out program files. \r2. "
            "This individual may not have FULL network rights to the in/out program files.\r3. The "
            "\"Reminder\" may be executing before the login procedure has finished mapping network "
            "drives.\r\rPlease contact your computer person or consultant!"));
        endAtStartUp(1);
        return false;
    }
    if (!failed)
        return true;
    switch (*failed) {
    case core::FileCheck::RepairMarkerEventLog:
    case core::FileCheck::RepairMarkerInOut:
        ui::MessageBox::information(QStringLiteral(
            "It appears a repair / update procedure is currently running !.\r\rPlease "
            "manually check your current in/out status !"));
        ui::restoreNormalCursor();
        break;
    case core::FileCheck::InOutMissing:
    case core::FileCheck::EventLogMissing:
        ui::MessageBox::information(
            QStringLiteral("The \"Reminder\"  is apparently not able to access all of Whereboard's "
                           "program files !\r\rThis is usually caused by ..."));
        ui::MessageBox::information(cannotAccessHint(*failed == core::FileCheck::InOutMissing
                                                         ? QStringLiteral("InOut.dat")
                                                         : QStringLiteral("EventLog.dat")));
        break;
    case core::FileCheck::ServerUnreachable:
        ui::restoreNormalCursor();
        ui::MessageBox::information(reason);
        break;
    default:
        // Not in the reminder's list of tests.
        return true;
    }
    endAtStartUp(1);
    return false;
}

void Program::endAtStartUp(int exitCode)
{
    m_dm->closeAll();
    m_dm->end.request(exitCode);
}

int Program::exec()
{
    // A log-off while the question waits ends the program as the time limit
    // does, so the tables are closed and their presence files go away.
    platform::SessionEndWatcher sessionEnd;
    QObject::connect(&sessionEnd, &platform::SessionEndWatcher::sessionEnding, m_window.get(),
                     &ReminderDialog::sessionEnding);
    return ProgramShell::exec();
}

} // namespace wakenote
