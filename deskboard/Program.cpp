/*
 * Takes the program from launch to a visible main window through a chain of steps, each of which
 * can end the run: a test for windows already open, checks on the files of the data folder, then
 * the creation of the data module and the window. A step that fails shows its own messages and
 * returns false, which start() passes on. The texts come from static functions without side
 * effects, apart from the code that shows them.
 */
#include "deskboard/Program.h"

#include "deskboard/BoardWindow.h"
#include "deskboard/DataModule.h"

#include <core/FileChecks.h>
#include <core/FixedTexts.h>
#include <platform/ProgramFile.h>
#include <platform/WindowRegistry.h>
#include <ui/Application.h>
#include <ui/ApplicationTitle.h>
#include <ui/BusyCursor.h>
#include <ui/MessageBox.h>

#include <QApplication>
#include <core/WindowNames.h>

namespace deskboard {

// The constructor and the destructor are defined here because the header only forward-declares
// DataModule and BoardWindow. Both types are complete here, as destroying the owned window
// requires.
Program::Program() = default;

Program::~Program() = default;

QStringList Program::repairUnderWayMessages()
{
    return {QStringLiteral("It appears a repair / update procedure is currently running.\r\rPlease "
                           "try again in a few minutes !")};
}

QStringList Program::filesNotReachableMessages()
{
    return {
        QStringLiteral("The \"receptionist\" program is apparently not able to access all of its "
                       "files !\r\rThis is usually caused by ..."),
        QStringLiteral(
            "1. Either the user does not have FULL network permissions to ALL of the program's "
            "files.\r\r                OR\r\r2. The shortcut that was created is defective.\r\rDid "
            "someone drag or copy && paste the \"Deskboard.exe\"  file from the folder to the "
            "desktop to create a shortcut ?\r\rTo create a valid shortcut you can either run the "
            "\"Shortcut.exe\"  file OR right click on  \"Deskboard.exe\"  and select\r\"Send to\" "
            "and then select \"desktop (create shortcut)\"."),
        QStringLiteral("Press OK to clear this message, then press CTRL + ALT + DEL keys to open "
                       "your Task Manager.\r\r1. In the list of \"Processes\" look for either "
                       "\"Deskboard.exe\" or \"Receptionist Program (32 bit)\"\r\r2. If either of "
                       "those are listed, click each one and select \"End Task\"."),
        QStringLiteral("Make sure the  Deskboard.exe  file is present in your Whereboard program "
                       "folder !"),
        QStringLiteral("If the Microsoft  \"Report this error\"  box appears click the \"Don't "
                       "Send\" button!"),
    };
}

QStringList Program::namesIndexMissingMessages()
{
    // Positions count from 0, so index 3, the text about the program file being present, is left
    // out. Adding or reordering texts in filesNotReachableMessages() changes what is picked here,
    // and at(4) needs at least five of them.
    const QStringList all = filesNotReachableMessages();
    return {all.at(0), all.at(1), all.at(2), all.at(4)};
}

QString Program::eventLogMissingMessage()
{
    return QStringLiteral(
        "While opening the \"receptionist\" program the file \"EventLog.dat\" appears to be "
        "missing from your in/out folder or may have become corrupt!\r\rYour computer person may "
        "need to re-install the program!");
}

QString Program::inOutMissingMessage()
{
    return QStringLiteral(
        "While opening the \"receptionist\" program the file \"InOut.dat\" appears to be missing "
        "from your in/out folder or has become corrupt!\r\rYour computer person may need to "
        "re-install the program!");
}

QString Program::logsOpenMessage()
{
    return QStringLiteral("You currently have the \"Logs\" open and running !\r\rPlease check "
                          "your task bar at the bottom of the screen !");
}

QStringList Program::summaryOpenMessages()
{
    return {
        QStringLiteral("Your summary screen may already be running!\r\rPlease check your task bar "
                       "at the bottom of the screen."),
        QStringLiteral(
            "IF the program does not appear please do the following (write this down):\r\r1. "
            "Click the \"Ok\" button to clear this message\r\r2. On your keyboard press these 3 "
            "keys (together): CTRL + ALT + DEL\r\r3. Click the  \"Task Manager\"  button\r\r4. "
            "Click the  \"Processes\"  tab\r\r5. If you see  \"Deskboard.exe\"  in the list click "
            "on it, then click the  \"End Task\"  button.\r\rThis will clear it from memory and "
            "you will be able to re-open your program!"),
    };
}

QString Program::networkMessage()
{
    return QStringLiteral(
               "The network is not allowing access to the database files!  Please have\r your "
               "computer person or consultant check these 3 things:\r\r1. Users have FULL rights "
               "AND permissions to ALL of the in/out program files!\r2. This user's shortcut has "
               "both the \"Start In\" and \"Target\" properties filled in!\r3. Make sure none of "
               "the files in the in/out folder are \"Read-Only\"!\r\rIf error persists contact "
               "\"") +
           core::FixedTexts::SupportEmail + QStringLiteral("\" !");
}

bool Program::singleInstance()
{
    // The log window is tested first, so when both windows are open only the message about the
    // logs appears.
    if (platform::isWindowOpen(core::RegistryName::LogForm)) {
        ui::MessageBox::information(logsOpenMessage());
        return false;
    }
    if (platform::isWindowOpen(core::RegistryName::Summary)) {
        for (const QString& text : summaryOpenMessages())
            ui::MessageBox::information(text);
        // Called after the loop, so no further message box of this function follows the window
        // being raised.
        platform::bringToFront(core::RegistryName::Summary);
        return false;
    }
    return true;
}

bool Program::fileChecks(const QDir& folder)
{
    // Only the ServerUnreachable case below shows this text; the other cases have fixed messages.
    QString reason;
    const auto failed =
        core::firstFailedCheck(folder, core::FileCheckOrder::deskboard(),
                               platform::programFileName(QStringLiteral("Deskboard")), &reason);
    // An empty result means that no check failed. Otherwise it holds one check, the first to fail
    // in the given order, so the user never gets the messages of two problems at once.
    if (!failed)
        return true;
    QStringList texts;
    // A check added to the enumeration needs a case here. Without one, texts stays empty and the
    // start ends with no message.
    switch (*failed) {
    case core::FileCheck::RepairMarkerInOut:
    case core::FileCheck::RepairMarkerEventLog:
        texts = repairUnderWayMessages();
        break;
    case core::FileCheck::ProgramFileAndInOutMissing:
    case core::FileCheck::ProgramFileMissing:
        texts = filesNotReachableMessages();
        break;
    case core::FileCheck::NamesIndexMissing:
        texts = namesIndexMissingMessages();
        break;
    case core::FileCheck::EventLogMissing:
        texts << eventLogMissingMessage();
        break;
    case core::FileCheck::InOutMissing:
        texts << inOutMissingMessage();
        break;
    case core::FileCheck::ServerUnreachable:
        texts << reason;
        break;
    }
    for (const QString& text : texts)
        ui::MessageBox::information(text);
    return false;
}

bool Program::start(const QDir& folder)
{
    // The two titles differ: this one has no blanks around the word, while the one set after the
    // instance test has a blank on each side.
    ui::ApplicationTitle::set(QStringLiteral("Whereboard"));
    m_exitCode = 1; // until the board stands, ending is a failed start
    if (!singleInstance())
        return false;
    ui::ApplicationTitle::set(QStringLiteral(" Whereboard "));
    // Lives until start() returns, so the busy cursor covers the file checks, the creation of the
    // data module and the showing of the window.
    ui::BusyCursor busy;
    if (!fileChecks(folder))
        return false;
    try {
        // As the constructor's argument, the data module is made before the window. If either step
        // throws, m_window is not assigned and the handler drops what exists so far.
        m_window = std::make_unique<BoardWindow>(makeDataModule());
    } catch (const std::exception&) {
        dropAll(); // and with it any error route the window set up
        // The busy guard is still alive here, so the normal cursor is brought back by hand before
        // the message waits for the user.
        ui::restoreNormalCursor();
        // Any standard exception from the two steps ends in this one text; what the exception
        // itself says is not shown.
        ui::MessageBox::information(networkMessage());
        return false;
    }
    // This call stands outside the try block, so an exception from it is not turned into the
    // network message.
    return showMainWindow();
}

} // namespace deskboard
