/*
 * Takes the program from launch to a shown main window, refusing with message boxes when something
 * stands in the way. start() runs the steps in order and gives up at the first that fails.
 * noOtherInstanceOpen() and fileChecksPass() are static, use no member, and both test and tell the
 * user, so start() only has to pass on their false. An exception thrown while the data module or
 * the window is being made becomes one more refusal there.
 */
#include "selfboard/Program.h"

#include "selfboard/DataModule.h"
#include "selfboard/StatusWindow.h"

#include <core/FileChecks.h>
#include <core/FixedTexts.h>
#include <platform/ProgramFile.h>
#include <platform/WindowRegistry.h>
#include <ui/ApplicationTitle.h>
#include <ui/BusyCursor.h>
#include <ui/MessageBox.h>

#include <QApplication>
#include <QDir>
#include <core/WindowNames.h>

namespace selfboard {

namespace {

using ui::MessageBox;

const QString kAccessTrouble = QStringLiteral(
    "The \"regular employee\" program is apparently not able to access all of its files !\r\rThis "
    "is usually caused by ...");
// The box of the original doubled the ampersand to show one; this box shows
// text as given, so the text carries the single one the user reads.
const QString kShortcutTrouble = QStringLiteral(
    "1. Either the user does not have FULL network permissions to ALL of the program's "
    "files.\r\r                OR\r\r2. The shortcut that was created is defective.\r\rDid "
    "someone drag or copy && paste the \"Selfboard.exe\"  file from the folder to the desktop to "
    "create a shortcut ?\r\rTo create a valid shortcut you can either run the \"Shortcut.exe\"  "
    "file OR right click on  \"Selfboard.exe\"  and select\r\"Send to\" and then select "
    "\"desktop (create shortcut)\".");
// Shared by the cases for a missing program file and a missing names index; kProgramFilePresent
// below goes only with the former.
const QString kEndTask = QStringLiteral(
    "Click OK to clear this message, then press CTRL + ALT + DEL keys to open your Task "
    "Manager.\r\r1. In the list of \"Processes\" look for either \"Individual User Program (32 "
    "bit)\" or \"Selfboard.exe\"\r\r2. If either file is listed, click on it and select \"End "
    "Task\".");
const QString kProgramFilePresent = QStringLiteral(
    "Make sure the  Selfboard.exe  file is present in your Whereboard program folder !");
const QString kDontSend = QStringLiteral(
    "If the Microsoft  \"Report this error\"  box appears click the \"Don't Send\" button!");

// Puts fileName where %1 stands, so "InOut.dat" gives: the file "InOut.dat" is missing from your
// in/out folder.
QString tableMissing(const QString& fileName)
{
    return QStringLiteral(
               "In the \"individual user\" program, the file \"%1\" is missing from your "
               "in/out folder or has become corrupt!\r\rYour computer person will need "
               "to re-install the program!")
        .arg(fileName);
}

// Shown for whatever std::exception ends the making of the data module or window in start(); the
// exception's own text does not appear.
void showNoDatabaseAccess()
{
    MessageBox::information(
        QStringLiteral("In the \"individual user\" program, the network is not allowing access to "
                       "the database files!  Please have\r your computer person or consultant "
                       "check these 3 things:\r\r1. Individuals have FULL rights AND permissions "
                       "to ALL of the files in the in/out program folder!\r2. This user's "
                       "shortcut has both the \"Start In\" and \"Target\" properties filled "
                       "in!\r3. Make sure none of the files in the in/out program folder are "
                       "\"Read-Only\"!\r\rIf error persists contact ") +
        QLatin1Char('"') + core::FixedTexts::SupportEmail + QLatin1Char('"') +
        QStringLiteral(" !"));
}

} // namespace

Program::Program(const QStringList& arguments) : m_arguments(arguments) {}

// Defined here, where DataModule and StatusWindow are complete types. The header only declares
// them, and destroying what m_window owns needs the full StatusWindow.
Program::~Program() = default;

bool Program::noOtherInstanceOpen()
{
    const QString mainMenu = core::RegistryName::MainMenu;
    // Both windows are looked up before deciding, because the answer pair is needed twice: either
    // one open refuses the start, but only the main menu open without the summary is brought
    // forward.
    const bool mainMenuOpen = platform::isWindowOpen(mainMenu);
    const bool summaryOpen = platform::isWindowOpen(core::RegistryName::Summary);
    if (!mainMenuOpen && !summaryOpen)
        return true;
    MessageBox::information(
        QStringLiteral("Your Whereboard program may already be running!\r\rPlease "
                       "check your task bar at the bottom of the screen."));
    MessageBox::information(QStringLiteral(
        "IF  the program does not appear please do the following (write this down):\r\r1. Click "
        "the \"Ok\" button to clear this message\r\r2. On your keyboard press these 3 keys "
        "(together): CTRL + ALT + DEL\r\r3. Click the  \"Task Manager\"  button\r\r4. Click the  "
        "\"Processes\"  tab\r\r5. If you see  \"Selfboard.exe\"  in the list click on it, then "
        "click the  \"End Task\"  button.\r\rThis will clear it from memory and you will be able "
        "to re-open your program!"));
    // Deskboard's board and the Everyone window share TfrmSummary: neither is
    // this program's main window, so nothing is brought forward then.
    if (mainMenuOpen && !summaryOpen)
        platform::bringToFront(mainMenu);
    // Also false after the open window was brought forward: this second start ends either way.
    return false;
}

// The checks look in the process's current folder, so the result depends on the folder the program
// was started in, which a shortcut's "Start In" sets.
bool Program::fileChecksPass()
{
    QString reason;
    // Empty when all checks pass. Otherwise it holds only the first failure in selfboard() order,
    // so a folder with several faults is reported one fault per start. The text in reason is used
    // only by the ServerUnreachable case.
    const std::optional<core::FileCheck> failed =
        core::firstFailedCheck(QDir::current(), core::FileCheckOrder::selfboard(),
                               platform::programFileName(QStringLiteral("Selfboard")), &reason);
    if (!failed)
        return true;
    // There is no default case: a FileCheck value added without a case here would still refuse the
    // start, but without showing a message.
    switch (*failed) {
    case core::FileCheck::RepairMarkerInOut:
    case core::FileCheck::RepairMarkerEventLog:
        MessageBox::information(
            QStringLiteral("It appears a repair / update procedure is currently "
                           "running.\r\rPlease try again in a few minutes !"));
        break;
    // Both failures include a missing program file, so they share the full set of five boxes,
    // shown one after another in list order.
    case core::FileCheck::ProgramFileMissing:
    case core::FileCheck::ProgramFileAndInOutMissing:
        for (const QString& text :
             {kAccessTrouble, kShortcutTrouble, kEndTask, kProgramFilePresent, kDontSend})
            MessageBox::information(text);
        break;
    case core::FileCheck::NamesIndexMissing:
        for (const QString& text : {kAccessTrouble, kShortcutTrouble, kEndTask, kDontSend})
            MessageBox::information(text);
        break;
    case core::FileCheck::EventLogMissing:
        MessageBox::information(tableMissing(QStringLiteral("EventLog.dat")));
        break;
    case core::FileCheck::InOutMissing:
        MessageBox::information(tableMissing(QStringLiteral("InOut.dat")));
        break;
    case core::FileCheck::ServerUnreachable:
        MessageBox::information(reason);
        break;
    }
    // Reached by each case after its break, so a failed check refuses the start whichever messages
    // were shown.
    return false;
}

bool Program::start()
{
    ui::ApplicationTitle::set(QStringLiteral("  Whereboard"));
    m_exitCode = 1; // until the window stands, ending is a failed start
    // Asked before the wait cursor is set, so this refusal has no cursor to restore.
    if (!noOtherInstanceOpen())
        return false;
    // Override cursors stack in Qt, so each one set needs a matching restore. Both failure returns
    // below call restoreNormalCursor(); on success the cursor is still set when showMainWindow()
    // is called.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (!fileChecksPass()) {
        ui::restoreNormalCursor();
        return false;
    }
    try {
        // makeDataModule() runs as an argument inside the try, so its exceptions and those of the
        // StatusWindow constructor end in the same handler. If either throws, m_window is not
        // assigned.
        m_window = std::make_unique<StatusWindow>(makeDataModule(), m_arguments);
    } catch (const std::exception&) {
        // The cursor is restored before the box opens, so the user does not read and answer it
        // under the wait cursor.
        ui::restoreNormalCursor();
        showNoDatabaseAccess();
        dropAll();
        return false;
    }
    return showMainWindow();
}

} // namespace selfboard
