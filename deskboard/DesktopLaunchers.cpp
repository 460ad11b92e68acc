/*
 * Writes launchers for the process's current directory and shows the resulting report, its line
 * feeds turned into the carriage returns used in message texts, as information or as an error.
 */
#include "deskboard/DesktopLaunchers.h"

#include <platform/Launchers.h>
#include <ui/MessageBox.h>

#include <QDir>

namespace deskboard {

void makeDesktopLaunchers()
{
    const platform::LauncherResult result = platform::writeLaunchers(QDir::currentPath());
    QString text = result.report();
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    if (result.ok)
        ui::MessageBox::information(
            QStringLiteral("Deskboard and Selfboard are now in your menu of programs.\r\r") + text);
    else
        ui::MessageBox::error(text);
}

} // namespace deskboard
