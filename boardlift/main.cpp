/*
 * Chooses between a text report on standard output and the windowed program. The choice comes
 * before any application object exists, because the two ways need different ones and a process may
 * hold only one at a time.
 */
#include "Program.h"

#include <ui/Application.h>

#include <QCommandLineParser>
#include <QTextStream>

#include <algorithm>
#include <cstring>

namespace {

// The report needs no window, so it runs where there is no display too.
int reportDryRun(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Boardlift"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Carries an older Whereboard data folder (the current folder) over into the current "
        "tables."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("dry-run"),
                      QStringLiteral("report what would be copied, moved and cleared; change "
                                     "nothing")});
    // Ends the process itself on --help or an unknown option, so no report follows then.
    parser.process(app);
    QTextStream out(stdout);
    for (const QString& line : boardlift::Program::dryRun(QDir::current()))
        out << line << "\n";
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // The raw arguments are searched because the parser needs an application object first. Only
    // the exact text counts: "--dry-run=1" would open the window.
    if (std::any_of(argv + 1, argv + argc,
                    [](const char* arg) { return std::strcmp(arg, "--dry-run") == 0; }))
        return reportDryRun(argc, argv);
    ui::Application app(argc, argv);
    boardlift::Program program;
    if (!program.start())
        return program.exitCode();
    return program.exec();
}
