#pragma once

#include <engine/ServerSettings.h>

#include <QString>
#include <QStringList>

#include <optional>

namespace engine {
class Database;
}

namespace setup {

struct SetupOptions
{
    bool demo = false;     // a small believable organisation, with a company name
    int people = 0;        // generated people, for large folders
    int historyRows = 0;   // generated history rows, for large folders
    QString programFolder; // where the built programs are; empty: none placed
    // The tables on this server's empty database rather than in the folder,
    // which gets the settings file that names it.
    std::optional<engine::ServerSettings> server;
};

struct SetupResult
{
    bool ok = false;
    QString message; // what went wrong, for a person to read
    QStringList made;
};

// The event titles installed with a new folder, event 1 first.
QStringList installedEventTitles();
// The return times offered by the board's drop-down.
QStringList installedReturnTimes();
// The company name of a demo folder, so its board opens at once; a new
// empty folder has none and its first Deskboard start asks for one.
QString demoCompanyName();
// The four programs a data folder holds.
QStringList programNames();

// Fills an empty "Choices.dat" with the installed events, event 1 first,
// and no company name.
void fillInstalledChoices(engine::Database& db);

// A count given on the command line: a whole decimal number of at least
// `least`; none for anything else ("abc", "-3", "2.5", an overflow).
std::optional<int> countArgument(const QString& text, int least);

// Makes a data folder: the tables with their layouts, the index files, the
// installed events and return times, and the programs. Refuses a folder that
// already holds any table file.
SetupResult makeDataFolder(const QString& folder, const SetupOptions& options);

} // namespace setup
