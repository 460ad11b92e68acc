#include "DataFolderSetup.h"
#include "UpgradePreparation.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("boardsetup"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Makes a Whereboard data folder: the tables, their index files, the installed "
        "events and return times, and the four programs."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FOLDER"),
                                 QStringLiteral("the data folder to make"));
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("add a small demo organisation"));
    const QCommandLineOption people(QStringLiteral("people"), QStringLiteral("generate N people"),
                                    QStringLiteral("N"));
    const QCommandLineOption history(
        QStringLiteral("history"), QStringLiteral("generate M history rows"), QStringLiteral("M"));
    const QCommandLineOption programs(
        QStringLiteral("programs"),
        QStringLiteral("folder of the built programs (default: beside boardsetup)"),
        QStringLiteral("DIR"));
    const QCommandLineOption prepareUpgrade(
        QStringLiteral("prepare-upgrade"),
        QStringLiteral("ready an existing data folder for Boardlift: rename its tables to their "
                       "\"1\" names and put fresh empty tables in their place"));
    parser.addOptions({demo, people, history, programs, prepareUpgrade});
    parser.process(app);

    QTextStream err(stderr);
    QTextStream out(stdout);
    if (parser.positionalArguments().size() != 1) {
        err << "usage: boardsetup FOLDER [--demo] [--people N --history M]\n"
               "       boardsetup --prepare-upgrade FOLDER\n";
        return 2;
    }
    if (parser.isSet(prepareUpgrade)) {
        const setup::SetupResult result =
            setup::prepareUpgrade(parser.positionalArguments().first());
        if (!result.ok) {
            err << "boardsetup: " << result.message << "\n";
            return 1;
        }
        out << "Prepared " << parser.positionalArguments().first() << ": "
            << result.made.join(QStringLiteral(", "))
            << "\nRun Boardlift in that folder to carry the data over.\n";
        return 0;
    }
    setup::SetupOptions options;
    options.demo = parser.isSet(demo);
    options.people = parser.value(people).toInt();
    options.historyRows = parser.value(history).toInt();
    options.programFolder =
        parser.isSet(programs) ? parser.value(programs) : QCoreApplication::applicationDirPath();
    const setup::SetupResult result =
        setup::makeDataFolder(parser.positionalArguments().first(), options);
    if (!result.ok) {
        err << "boardsetup: " << result.message << "\n";
        return 1;
    }
    out << "Made " << parser.positionalArguments().first() << ": "
        << result.made.join(QStringLiteral(", ")) << "\n";
    return 0;
}
