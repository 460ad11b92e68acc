#pragma once

#include "DataFolderSetup.h"

namespace setup {

// Readies a data folder for Boardlift: the current tables and index files
// take their "1" names, and fresh empty tables of the current layout (with
// the installed events) take their place. The history stays in place, with a
// copy under its "1" name, since Boardlift does not carry it over. Boardlift then copies the data
// over. This is also how a table that has gone wrong is repaired: its rows
// are read out of the damaged file into a new one.
//
// Refuses while any program holds a table open, when a table has an
// unfinished write, or when an earlier preparation was never completed. The
// return times ("BackAt.dat") stay, as Boardlift does not carry them.
SetupResult prepareUpgrade(const QString& folder);

// The files renamed, current name first, in the order they are renamed: the
// board first, so a program starting meanwhile sees the repair under way.
QList<QPair<QString, QString>> upgradeRenames();

} // namespace setup
