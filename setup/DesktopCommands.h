#pragma once

#include <QString>

class QTextStream;

namespace setup {

// boardsetup's commands that put an existing data folder on a desktop and
// bring people into it. Each prints what it did and returns the exit code.
namespace DesktopCommands {

// Why the folder cannot be used as a data folder; empty when it can.
QString dataFolderProblem(const QString& folder);

int launchers(const QString& folder, QTextStream& out, QTextStream& err);
int installReminder(const QString& folder, QTextStream& out, QTextStream& err);
int removeReminder(QTextStream& out, QTextStream& err);
int importNames(const QString& file, const QString& folder, bool update, QTextStream& out,
                QTextStream& err);

} // namespace DesktopCommands

} // namespace setup
