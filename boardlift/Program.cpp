#include "Program.h"

#include "UpgradeProcedure.h"
#include "UpgradeWindow.h"

#include <ui/ApplicationTitle.h>

#include <QApplication>

namespace boardlift {

Program::Program() = default;

Program::~Program() = default;

bool Program::start()
{
    ui::ApplicationTitle::set(QStringLiteral("Whereboard  ENTERPRISE  Repair / Upgrade"));
    // The tool works on the folder it is started in, as the other programs do.
    m_window = std::make_unique<UpgradeWindow>(QDir::current());
    QObject::connect(m_window.get(), &UpgradeWindow::finished, m_window.get(),
                     [this](int code) { m_end.request(code); });
    m_window->showCentred();
    return true;
}

int Program::exec()
{
    m_loopResult = QApplication::exec();
    return m_end.result(m_loopResult);
}

QStringList Program::dryRun(const QDir& folder)
{
    UpgradeProcedure procedure(folder);
    return procedure.dryRun();
}

} // namespace boardlift
