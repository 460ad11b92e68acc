/*
 * Builds the data module, then the window on its database, and turns the window's finished code
 * into a request to end.
 */
#include "Program.h"

#include "DataModule.h"
#include "UpgradeProcedure.h"
#include "UpgradeWindow.h"

#include <ui/ApplicationTitle.h>
#include <ui/WindowPlacement.h>

namespace boardlift {

Program::Program() = default;

Program::~Program()
{
    // Called here because the header only declares the two types that are dropped.
    dropAll();
}

bool Program::start()
{
    ui::ApplicationTitle::set(QStringLiteral("Whereboard  ENTERPRISE  Repair / Upgrade"));
    makeDataModule();
    m_window = std::make_unique<UpgradeWindow>(m_dm->mainConnection);
    DataModule* dm = m_dm.get();
    QObject::connect(m_window.get(), &UpgradeWindow::finished, dm,
                     [dm](int code) { dm->end.request(code); });
    // An end requested while the window was being made leaves it unshown.
    if (m_dm->end.isRequested())
        return false;
    ui::showCentred(m_window.get());
    return true;
}

QStringList Program::dryRun(const QDir& folder)
{
    UpgradeProcedure procedure(folder);
    return procedure.dryRun();
}

} // namespace boardlift
