#include "Program.h"

#include <ui/Application.h>

#include <QCommandLineParser>
#include <QTextStream>

int main(int argc, char* argv[])
{
    ui::Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Boardlift"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Carries an older Whereboard data folder (the current folder) over into the current "
        "tables."));
    parser.addHelpOption();
    const QCommandLineOption dryRun(
        QStringLiteral("dry-run"),
        QStringLiteral("report what would be copied, moved and cleared; change nothing"));
    parser.addOption(dryRun);
    parser.process(app);

    if (parser.isSet(dryRun)) {
        QTextStream out(stdout);
        for (const QString& line : boardlift::Program::dryRun(QDir::current()))
            out << line << "\n";
        return 0;
    }
    boardlift::Program program;
    if (!program.start())
        return program.exitCode();
    return program.exec();
}
