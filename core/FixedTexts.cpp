/*
 * Derives two display texts from the header's page constants, so changing a constant changes them
 * too.
 */
#include "FixedTexts.h"

#include <QRegularExpression>

namespace core::FixedTexts {

QString repairFileVisitText()
{
    return QStringLiteral("If error persists please have your computer person download our unique "
                          "repair / update file \rby visiting:\r\r") +
           QString(26, QLatin1Char(' ')) + RepairFilePage + QStringLiteral(" \r ");
}

QString supportWebPageShown()
{
    QString shown = SupportWebPage;
    shown.remove(QRegularExpression(QStringLiteral("^[a-z]+://")));
    return shown;
}

} // namespace core::FixedTexts
