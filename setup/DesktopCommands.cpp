/*
 * Carries out the desktop and import commands of boardsetup, each returning the exit code: 0 for
 * success, 1 for failure. Those that take a folder ask dataFolderProblem() first and do nothing
 * else if it objects. Results go to out and failures to err, through reported() for the launcher
 * commands.
 */
#include "DesktopCommands.h"

#include <core/PeopleImport.h>
#include <core/Schema.h>
#include <engine/Database.h>
#include <engine/EngineError.h>
#include <platform/Launchers.h>
#include <platform/ProgramFile.h>

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace setup::DesktopCommands {

namespace {

// The done sentence is printed only on success and before the report; an empty one, as
// removeReminder() passes, is left out.
int reported(const platform::LauncherResult& result, const QString& done, QTextStream& out,
             QTextStream& err)
{
    if (result.ok && !done.isEmpty())
        out << done << "\n";
    (result.ok ? out : err) << result.report() << "\n";
    return result.ok ? 0 : 1;
}

} // namespace

// An empty answer means no problem. The empty name is tested by itself because QDir takes it as
// the current folder, which exists.
QString dataFolderProblem(const QString& folder)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return QStringLiteral("%1 is not a folder.").arg(folder);
    if (!QFileInfo::exists(dir.filePath(core::Files::InOut)))
        return QStringLiteral("%1 is not a data folder: it holds no %2 (make one with "
                              "boardsetup FOLDER).")
            .arg(folder, core::Files::InOut);
    return {};
}

int launchers(const QString& folder, QTextStream& out, QTextStream& err)
{
    if (const QString problem = dataFolderProblem(folder); !problem.isEmpty()) {
        err << "boardsetup: " << problem << "\n";
        return 1;
    }
    return reported(
        platform::writeLaunchers(folder),
        QStringLiteral("Deskboard and Selfboard start in %1 from the menu.").arg(folder), out, err);
}

int installReminder(const QString& folder, QTextStream& out, QTextStream& err)
{
    if (const QString problem = dataFolderProblem(folder); !problem.isEmpty()) {
        err << "boardsetup: " << problem << "\n";
        return 1;
    }
    return reported(
        platform::installReminder(folder),
        QStringLiteral("Wakenote starts in %1 at every log-on of this user.").arg(folder), out,
        err);
}

int removeReminder(QTextStream& out, QTextStream& err)
{
    return reported(platform::removeReminder(), {}, out, err);
}

int importNames(const QString& file, const QString& folder, bool update, QTextStream& out,
                QTextStream& err)
{
    if (const QString problem = dataFolderProblem(folder); !problem.isEmpty()) {
        err << "boardsetup: " << problem << "\n";
        return 1;
    }
    core::ImportReport report;
    try {
        engine::Database db(QFileInfo(folder).absoluteFilePath());
        db.connect();
        report = core::PeopleImport(db, {update, {}}).importFile(file);
        db.disconnect();
    } catch (const engine::EngineError& e) {
        // A failure of the engine is put into the report, so it takes the same way out as a failed
        // import: text to err, exit code 1.
        report.ok = false;
        report.failure = e.message();
    }
    (report.ok ? out : err) << report.text() << "\n";
    return report.ok ? 0 : 1;
}

} // namespace setup::DesktopCommands
