#include "DataFolderSetup.h"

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
    parser.addOptions({demo, people, history, programs});
    parser.process(app);

    QTextStream err(stderr);
    QTextStream out(stdout);
    if (parser.positionalArguments().size() != 1) {
        err << "usage: boardsetup FOLDER [--demo] [--people N --history M]\n";
        return 2;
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
