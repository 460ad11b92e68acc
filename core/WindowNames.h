#pragma once

#include <QString>

namespace core {

// The names under which the programs' windows say they are open. Other
// programs (a second Deskboard, Selfboard, the upgrade's presence checks)
// look them up by these exact texts, so they never change.
namespace RegistryName {
// Deskboard's board, and also Selfboard's Everyone window: either one open
// means a board of everybody is on this computer.
inline const QString Summary = QStringLiteral("TfrmSummary");
inline const QString MainMenu = QStringLiteral("TfrmMainMenu"); // Selfboard's status window
inline const QString LogForm = QStringLiteral("TfrmLogForm");   // Deskboard's history window
} // namespace RegistryName

} // namespace core
