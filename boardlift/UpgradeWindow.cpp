/*
 * Shows the upgrade as three rows of bar and tick, and runs it from one button on the GUI thread.
 * The click builds an UpgradeProcedure with this window as its progress listener, so run() calls
 * back into the overrides at the end while the click is still being handled. Each of them changes
 * a bar or a tick, or just repaints, and relies on repaintNowAndThen() to get it painted, because
 * the normal event loop is held up until run() returns. The stored outcome then decides the exit
 * code that closeEvent() sends out.
 */
#include "UpgradeWindow.h"

#include <platform/ScreenDpi.h>
#include <ui/TextColour.h>

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace boardlift {

namespace {

// The shortest time between two unforced paints: 40 ms allows about 25 a second, however fast the
// rows go by.
constexpr int kPaintEveryMs = 40;

QPixmap tickPicture(const QWidget* w)
{
    return w->style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(24, 24);
}

} // namespace

// The connection is kept as a reference, so it must outlive the window.
UpgradeWindow::UpgradeWindow(engine::Database& db, QWidget* parent) : QWidget(parent), m_db(db)
{
    setObjectName(QStringLiteral("frmUpgrade"));
    buildUi();
    sizeForScreen();
}

UpgradeWindow::~UpgradeWindow() = default;

void UpgradeWindow::buildUi()
{
    setWindowTitle(QStringLiteral("Whereboard  ENTERPRISE  Repair / Upgrade"));
    auto* outer = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    m_startButton = new QToolButton(this);
    m_startButton->setObjectName(QStringLiteral("SpeedButton1"));
    m_startButton->setText(QStringLiteral("Click To Begin Repair / Update !"));
    m_startButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_startButton->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_startButton->setIconSize(QSize(32, 32));
    m_startButton->setAutoRaise(true);
    QFont bold = m_startButton->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    m_startButton->setFont(bold);
    connect(m_startButton, &QToolButton::clicked, this, &UpgradeWindow::runUpgrade);
    m_folderIcon = new QLabel(this);
    m_folderIcon->setObjectName(QStringLiteral("Image5"));
    m_folderIcon->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(48, 48));
    top->addStretch();
    top->addWidget(m_folderIcon);
    top->addWidget(m_startButton);
    top->addStretch();
    outer->addLayout(top);

    m_statusBox = new QGroupBox(QStringLiteral("  Update  Status  "), this);
    m_statusBox->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(m_statusBox);
    grid->setColumnStretch(1, 1);
    // The last argument is the suffix of the object names, not the row number: row 1 holds Label3,
    // ProgressBar3 and Image3.
    addStatusRow(0, m_namesLabel, QStringLiteral("Transfer Display Names"), m_namesBar, m_namesTick,
                 QStringLiteral("1"));
    addStatusRow(1, m_programsLabel, QStringLiteral("Upgrade Program Files"), m_programsBar,
                 m_programsTick, QStringLiteral("3"));
    addStatusRow(2, m_oldFilesLabel, QStringLiteral("Deleting Unused Files"), m_oldFilesBar,
                 m_oldFilesTick, QStringLiteral("4"));
    // The names bar gets its range later, in namesStarted(), since the number of rows is not known
    // yet.
    m_programsBar->setRange(0, UpgradeProcedure::kProgramFilesSteps);
    m_oldFilesBar->setRange(0, 100);
    outer->addWidget(m_statusBox, 1);
}

// Creates the three widgets and stores them in the members passed by reference. m_statusBox must
// already have its QGridLayout, because the cast is not checked.
void UpgradeWindow::addStatusRow(int row, QLabel*& label, const QString& text, QProgressBar*& bar,
                                 QLabel*& tick, const QString& name)
{
    auto* grid = static_cast<QGridLayout*>(m_statusBox->layout());
    label = new QLabel(text, m_statusBox);
    label->setObjectName(QStringLiteral("Label") + name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    ui::setTextColour(label, Qt::red, ui::DisabledText::SameColour);
    bar = new QProgressBar(m_statusBox);
    bar->setObjectName(QStringLiteral("ProgressBar") + name);
    bar->setValue(0);
    bar->setTextVisible(false);
    tick = new QLabel(m_statusBox);
    tick->setObjectName(QStringLiteral("Image") + name);
    tick->setPixmap(tickPicture(this));
    tick->setFixedSize(28, 28);
    // Hidden, but keeping its place, so the bars do not jump when it shows.
    QSizePolicy keep = tick->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    // sizePolicy() returned a copy, so the change counts only once it is set back.
    tick->setSizePolicy(keep);
    tick->hide();
    grid->addWidget(label, row, 0);
    grid->addWidget(bar, row, 1);
    grid->addWidget(tick, row, 2);
}

void UpgradeWindow::sizeForScreen()
{
    if (platform::isMoreThan96Dpi())
        resize(770, 475);
    else
        resize(646, 375);
}

void UpgradeWindow::runUpgrade()
{
    if (m_ran)
        return;
    // Set before the run and never reset; closeEvent() also uses it to tell a run from a window
    // closed untouched.
    m_ran = true;
    m_startButton->setEnabled(false);
    UpgradeProcedure procedure(m_db, this);
    m_outcome = procedure.run();
    // The outcome must be stored before this, because close() calls closeEvent() directly.
    close();
}

void UpgradeWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    // The condition groups as (Completed or not run) ? 0 : 1. Without the m_ran test, closing an
    // untouched window would give 1, since m_outcome starts as InUse.
    emit finished(m_outcome == UpgradeProcedure::Outcome::Completed || !m_ran ? 0 : 1);
}

void UpgradeWindow::repaintNowAndThen(bool force)
{
    // elapsed() means nothing on a timer that was never started, hence isValid() first. After a
    // paint at 0 ms, calls at 10 and 39 ms return here and one at 40 ms paints.
    if (!force && m_sincePaint.isValid() && m_sincePaint.elapsed() < kPaintEveryMs)
        return;
    m_sincePaint.start();
    // Paint only: a click during the run must not start a second one or close
    // the window under the procedure.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void UpgradeWindow::namesStarted(int rows)
{
    // An empty old table still fills its bar when done.
    m_namesBar->setRange(0, qMax(rows, 1));
    m_namesBar->setValue(0);
    repaintNowAndThen(true);
}

void UpgradeWindow::nameCopied(int done)
{
    // The bar and the signal follow each call; only the painting is thinned out.
    m_namesBar->setValue(done);
    emit nameProgress(done, m_namesBar->maximum());
    repaintNowAndThen();
}

void UpgradeWindow::namesDone()
{
    m_namesBar->setValue(m_namesBar->maximum());
    m_namesTick->show();
    repaintNowAndThen(true);
}

void UpgradeWindow::programFilesStep(int value)
{
    // The bar is full only when the last step equals kProgramFilesSteps, because
    // programFilesDone() adds the tick without touching the bar.
    m_programsBar->setValue(value);
    repaintNowAndThen();
}

void UpgradeWindow::programFilesDone()
{
    m_programsTick->show();
    repaintNowAndThen(true);
}

void UpgradeWindow::oldFilesDone()
{
    // This row has no steps in between: its bar jumps from 0 to 100.
    m_oldFilesBar->setValue(m_oldFilesBar->maximum());
    m_oldFilesTick->show();
    repaintNowAndThen(true);
}

void UpgradeWindow::messageAnswered()
{
    repaintNowAndThen(true);
}

} // namespace boardlift
