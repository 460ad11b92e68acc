#include "UpgradeWindow.h"

#include <platform/ScreenDpi.h>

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

constexpr int kPaintEveryMs = 40;

QPixmap tickPicture(const QWidget* w)
{
    return w->style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(24, 24);
}

} // namespace

UpgradeWindow::UpgradeWindow(engine::Database& db, QWidget* parent) : QWidget(parent), m_db(db)
{
    setObjectName(QStringLiteral("TfrmUpgrade"));
    buildUi();
    FormCreate();
}

UpgradeWindow::~UpgradeWindow() = default;

void UpgradeWindow::buildUi()
{
    setWindowTitle(QStringLiteral("Whereboard  ENTERPRISE  Repair / Upgrade"));
    auto* outer = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Click To Begin Repair / Update !"));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    SpeedButton1->setIconSize(QSize(32, 32));
    SpeedButton1->setAutoRaise(true);
    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    SpeedButton1->setFont(bold);
    connect(SpeedButton1, &QToolButton::clicked, this, &UpgradeWindow::SpeedButton1Click);
    Image5 = new QLabel(this);
    Image5->setObjectName(QStringLiteral("Image5"));
    Image5->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(48, 48));
    top->addStretch();
    top->addWidget(Image5);
    top->addWidget(SpeedButton1);
    top->addStretch();
    outer->addLayout(top);

    GroupBox1 = new QGroupBox(QStringLiteral("  Update  Status  "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(GroupBox1);
    grid->setColumnStretch(1, 1);
    addStatusRow(0, Label1, QStringLiteral("Transfer Display Names"), ProgressBar1, Image1,
                 QStringLiteral("1"));
    addStatusRow(1, Label3, QStringLiteral("Upgrade Program Files"), ProgressBar3, Image3,
                 QStringLiteral("3"));
    addStatusRow(2, Label4, QStringLiteral("Deleting Unused Files"), ProgressBar4, Image4,
                 QStringLiteral("4"));
    ProgressBar3->setRange(0, UpgradeProcedure::kProgramFilesSteps);
    ProgressBar4->setRange(0, 100);
    outer->addWidget(GroupBox1, 1);
}

void UpgradeWindow::addStatusRow(int row, QLabel*& label, const QString& text, QProgressBar*& bar,
                                 QLabel*& tick, const QString& name)
{
    auto* grid = static_cast<QGridLayout*>(GroupBox1->layout());
    label = new QLabel(text, GroupBox1);
    label->setObjectName(QStringLiteral("Label") + name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setStyleSheet(QStringLiteral("color: red;"));
    bar = new QProgressBar(GroupBox1);
    bar->setObjectName(QStringLiteral("ProgressBar") + name);
    bar->setValue(0);
    bar->setTextVisible(false);
    tick = new QLabel(GroupBox1);
    tick->setObjectName(QStringLiteral("Image") + name);
    tick->setPixmap(tickPicture(this));
    tick->setFixedSize(28, 28);
    // Hidden, but keeping its place, so the bars do not jump when it shows.
    QSizePolicy keep = tick->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    tick->setSizePolicy(keep);
    tick->hide();
    grid->addWidget(label, row, 0);
    grid->addWidget(bar, row, 1);
    grid->addWidget(tick, row, 2);
}

void UpgradeWindow::FormCreate()
{
    if (platform::isMoreThan96Dpi())
        resize(770, 475);
    else
        resize(646, 375);
}

void UpgradeWindow::SpeedButton1Click()
{
    if (m_ran)
        return;
    m_ran = true;
    SpeedButton1->setEnabled(false);
    UpgradeProcedure procedure(m_db, this);
    m_outcome = procedure.run();
    close();
}

void UpgradeWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit finished(m_outcome == UpgradeProcedure::Outcome::Completed || !m_ran ? 0 : 1);
}

void UpgradeWindow::repaintNowAndThen(bool force)
{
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
    ProgressBar1->setRange(0, qMax(rows, 1));
    ProgressBar1->setValue(0);
    repaintNowAndThen(true);
}

void UpgradeWindow::nameCopied(int done)
{
    ProgressBar1->setValue(done);
    emit nameProgress(done, ProgressBar1->maximum());
    repaintNowAndThen();
}

void UpgradeWindow::namesDone()
{
    ProgressBar1->setValue(ProgressBar1->maximum());
    Image1->show();
    repaintNowAndThen(true);
}

void UpgradeWindow::programFilesStep(int value)
{
    ProgressBar3->setValue(value);
    repaintNowAndThen();
}

void UpgradeWindow::programFilesDone()
{
    Image3->show();
    repaintNowAndThen(true);
}

void UpgradeWindow::oldFilesDone()
{
    ProgressBar4->setValue(ProgressBar4->maximum());
    Image4->show();
    repaintNowAndThen(true);
}

void UpgradeWindow::messageAnswered()
{
    repaintNowAndThen(true);
}

} // namespace boardlift
