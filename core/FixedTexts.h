#pragma once

#include <QString>

namespace core {

// Texts and addresses that several programs share. The maker's pages are
// placeholders under the reserved example domain.
namespace FixedTexts {
inline const QString SupportWebPage = QStringLiteral("https://www.example.com/whereboard/support");
inline const QString RepairFilePage = QStringLiteral("https://www.example.com/whereboard/repair");
inline const QString SupportEmail = QStringLiteral("support@example.com");
inline const QString DefaultTitle = QStringLiteral("Whereboard");

// Statuses with a fixed meaning.
inline const QString In = QStringLiteral("In");
inline const QString InUpper = QStringLiteral("IN");
inline const QString GoneForTheDay = QStringLiteral("Gone For The Day");
inline const QString ReturnTimeNotGiven = QStringLiteral("?");

// Ending of the repair messages: "...by visiting:\r\r" + 26 blanks + page + " \r ".
QString repairFileVisitText();

// The About box and the help pages.
inline const QString ProductName = QStringLiteral("Whereboard");
inline const QString ProductVersion = QStringLiteral("Enterprise  9.1");
inline const QString Designer = QStringLiteral("The Whereboard developers");
// The support page as the pages show it, without its scheme.
QString supportWebPageShown();
} // namespace FixedTexts

} // namespace core
