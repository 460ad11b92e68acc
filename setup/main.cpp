/*
 * Turns the boardsetup command line into one call of the setup code, and the answer into an exit
 * code. The desktop commands and the import of people are tried first, each with its own number of
 * positional arguments, and their functions do their own printing. What is left works on one
 * FOLDER: the counts are checked, then the folder is either prepared for Boardlift or made from
 * the options, and main prints the result. Code 2 means the command line was wrong, 1 that
 * preparing or making the folder failed, 0 that it worked.
 */
#include "DataFolderSetup.h"
#include "DesktopCommands.h"
#include "UpgradePreparation.h"

#include <engine/EngineError.h>
#include <engine/ServerSettings.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <optional>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("boardsetup"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Makes a Whereboard data folder: the tables, their index files, the installed "
        "events and return times, and the four programs. Puts a data folder's programs in "
        "the desktop's menu and its reminder in the log-on programs, and imports people."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FOLDER"),
                                 QStringLiteral("the data folder to make (or to import into)"));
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
    const QCommandLineOption launchers(
        QStringLiteral("launchers"),
        QStringLiteral("menu entries for Deskboard and Selfboard that start in FOLDER"),
        QStringLiteral("FOLDER"));
    const QCommandLineOption installReminder(
        QStringLiteral("install-reminder"),
        QStringLiteral("start Wakenote in FOLDER at every log-on of this user"),
        QStringLiteral("FOLDER"));
    const QCommandLineOption removeReminder(QStringLiteral("remove-reminder"),
                                            QStringLiteral("stop starting Wakenote at log-on"));
    const QCommandLineOption importNames(
        QStringLiteral("import-names"),
        QStringLiteral("add the people of a CSV or tab-separated FILE to the data folder"),
        QStringLiteral("FILE"));
    const QCommandLineOption update(
        QStringLiteral("update"),
        QStringLiteral("with --import-names: update people already on the board"));
    const QCommandLineOption server(
        QStringLiteral("server"),
        QStringLiteral("keep the tables on a PostgreSQL server: make them in the empty database "
                       "CONNECTION names (\"host=… dbname=…\" or a postgresql:// address, "
                       "never a password) and write the folder's settings file"),
        QStringLiteral("CONNECTION"));
    parser.addOptions({demo, people, history, programs, launchers, installReminder, removeReminder,
                       importNames, update, prepareUpgrade, server});
    // process() ends the program by itself for --help and for an option that is not registered
    // above, so the code below has only known options to deal with.
    parser.process(app);

    QTextStream err(stderr);
    QTextStream out(stdout);
    const QStringList args = parser.positionalArguments();
    // The folder is the option's value here, so a positional argument left over means the line was
    // not understood. With "--launchers A B" this test fails, and the check further down answers
    // with the usage.
    if (parser.isSet(launchers) && args.isEmpty())
        return setup::DesktopCommands::launchers(parser.value(launchers), out, err);
    if (parser.isSet(installReminder) && args.isEmpty())
        return setup::DesktopCommands::installReminder(parser.value(installReminder), out, err);
    if (parser.isSet(removeReminder) && args.isEmpty())
        return setup::DesktopCommands::removeReminder(out, err);
    // Here the file is the option's value and the folder is the one positional argument:
    // "--import-names people.csv board" leaves "board" in args. Without the folder the line falls
    // through to the usage.
    if (parser.isSet(importNames) && args.size() == 1)
        return setup::DesktopCommands::importNames(parser.value(importNames), args.first(),
                                                   parser.isSet(update), out, err);
    // Prints the reason, if there is one, then the accepted forms, and hands back the exit code so
    // that a caller can end main with it in one statement.
    const auto usage = [&err](const QString& reason) {
        if (!reason.isEmpty())
            err << "boardsetup: " << reason << "\n";
        err << "usage: boardsetup [--server CONNECTION] FOLDER [--demo] [--people N [--history "
               "M]]\n"
               "       boardsetup --launchers FOLDER\n"
               "       boardsetup --install-reminder FOLDER | --remove-reminder\n"
               "       boardsetup --import-names FILE FOLDER [--update]\n"
               "       boardsetup --prepare-upgrade FOLDER\n";
        return 2;
    };
    // An option of the earlier commands that is still set at this point came with the wrong number
    // of arguments. Going on would make a data folder nobody asked for.
    if (args.size() != 1 || parser.isSet(launchers) || parser.isSet(installReminder) ||
        parser.isSet(removeReminder) || parser.isSet(importNames))
        return usage({});
    // Counts are checked before anything is made: "--people abc" read as
    // none would make an empty board and call it a success.
    std::optional<int> peopleCount, historyCount;
    if (parser.isSet(people)) {
        peopleCount = setup::countArgument(parser.value(people), 1);
        if (!peopleCount)
            return usage(QStringLiteral("--people needs a whole number of at least 1, not \"%1\"")
                             .arg(parser.value(people)));
    }
    if (parser.isSet(history)) {
        // Zero is accepted here, unlike for --people, but "--history 0" must still come with
        // --people or --demo.
        historyCount = setup::countArgument(parser.value(history), 0);
        if (!historyCount)
            return usage(QStringLiteral("--history needs a whole number, not \"%1\"")
                             .arg(parser.value(history)));
        // History rows belong to people; without any there is nobody to write them for.
        if (!peopleCount && !parser.isSet(demo))
            return usage(QStringLiteral("--history needs --people (or --demo)"));
    }
    if (parser.isSet(prepareUpgrade)) {
        // The setup:: is needed: inside main the bare name is the command-line option, not the
        // function.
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
    if (parser.isSet(server)) {
        // A connection that cannot be parsed is a mistake in the command line, so it ends with the
        // usage and code 2 before any folder is made.
        try {
            options.server = engine::ServerSettings::parse(parser.value(server));
        } catch (const engine::EngineError& e) {
            return usage(QStringLiteral("--server: %1").arg(e.message()));
        }
    }
    options.demo = parser.isSet(demo);
    // A count that was not given becomes 0: "--demo --history 50" without --people gives 0 people
    // and 50 history rows.
    options.people = peopleCount.value_or(0);
    options.historyRows = historyCount.value_or(0);
    // Without --programs this is the directory that holds the boardsetup executable, whatever the
    // current directory is.
    options.programFolder =
        parser.isSet(programs) ? parser.value(programs) : QCoreApplication::applicationDirPath();
    const setup::SetupResult result = setup::makeDataFolder(args.first(), options);
    if (!result.ok) {
        err << "boardsetup: " << result.message << "\n";
        return 1;
    }
    out << "Made " << args.first() << ": " << result.made.join(QStringLiteral(", ")) << "\n";
    return 0;
}
