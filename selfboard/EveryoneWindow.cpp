#include "selfboard/EveryoneWindow.h"

#include "selfboard/DataModule.h"
#include <ui/MemoDialog.h>

#include <core/BoardViews.h>
#include <core/FixedTexts.h>
#include <core/Schema.h>
#include <engine/Table.h>
#include <engine/TableChangeWatcher.h>
#include <platform/SessionEnd.h>
#include <ui/BusyCursor.h>
#include <ui/DataGrid.h>
#include <ui/LiveGridRefresh.h>
#include <ui/MessageBox.h>
#include <ui/OutOnlyStyle.h>
#include <ui/TableModel.h>

#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

namespace selfboard {

namespace {

const QColor kSilver(192, 192, 192);
const QColor kGray(128, 128, 128);
const QColor kAqua(0, 255, 255);

constexpr int kWidth = 914;
constexpr int kShortHeight = 596;
// From this many people on, the window takes the screen's height.
constexpr int kTallFromRows = 23;

QFont gridFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    f.setBold(true);
    return f;
}

} // namespace

EveryoneWindow::EveryoneWindow(DataModule& dataModule, bool& closeAfterEveryone, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      dm(dataModule), m_closeAfterEveryone(closeAfterEveryone)
{
    setObjectName(QStringLiteral("frmSummary"));
    setWindowTitle(QStringLiteral("  Summary"));
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(20000);
    Timer3.setObjectName(QStringLiteral("Timer3"));
    Timer3.setInterval(4 * 60 * 60 * 1000);
    connect(&Timer1, &QTimer::timeout, this, &EveryoneWindow::Timer1Timer);
    connect(&Timer3, &QTimer::timeout, this, &EveryoneWindow::Timer3Timer);

    buildUi();

    m_sessionWatcher = new platform::SessionEndWatcher(this);
    connect(m_sessionWatcher, &platform::SessionEndWatcher::sessionEnding, this,
            &EveryoneWindow::WMQueryEndSession);
    connect(&m_announcement, &platform::WindowAnnouncement::raiseRequested, this,
            [this] { platform::raiseAndActivate(this); });

    try {
        FormCreate();
    } catch (const std::exception& error) {
        dm.AppException(error);
    }
}

EveryoneWindow::~EveryoneWindow()
{
    FormClose();
}

// ---------------------------------------------------------------- the window

void EveryoneWindow::buildUi()
{
    QFont windowFont(QStringLiteral("Arial"));
    windowFont.setPixelSize(13);
    setFont(windowFont);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildMenu();
    layout->setMenuBar(MainMenu1);

    theGrid = new ui::DataGrid(this);
    theGrid->setObjectName(QStringLiteral("theGrid"));
    theGrid->setAccessibleName(QStringLiteral("Everyone"));
    const QFont font = gridFont();
    theGrid->setFont(font);
    theGrid->horizontalHeader()->setFont(font);
    theGrid->horizontalHeader()->setSectionsMovable(false);
    theGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette palette = theGrid->palette();
    palette.setColor(QPalette::Base, kSilver);
    theGrid->setPalette(palette);
    theGrid->setRowHeightPercent(115);
    layout->addWidget(theGrid);

    const auto column = [](const QString& field, const QString& title, int width,
                           Qt::Alignment alignment) {
        ui::GridColumn c;
        c.field = field;
        c.title = title;
        c.width = width;
        c.alignment = alignment;
        c.readOnly = true;
        return c;
    };
    QList<ui::GridColumn> columns{
        column(core::Field::EmpName, QStringLiteral("Name"), 22, Qt::AlignLeft),
        column(core::Field::Situation, QStringLiteral("Status"), 17, Qt::AlignHCenter),
        column(core::Field::Back_At, QStringLiteral("Return Time"), 11, Qt::AlignHCenter),
        column(core::Field::Return_Date, QStringLiteral("Return Date"), 11, Qt::AlignHCenter),
        column(core::Field::Job_Site, QStringLiteral("Notes:  double click (below) to open"), 31,
               Qt::AlignLeft),
        column(core::Field::AM_PM, QStringLiteral("Dept."), 13, Qt::AlignHCenter),
        column(core::Field::Cell_Phone, QStringLiteral("Phone"), 13, Qt::AlignHCenter)};
    columns[4].wordWrap = true;

    dssummaryTblInOut1 = new ui::TableModel(dm.everyoneTable, columns, this);
    dssummaryTblInOut1->setObjectName(QStringLiteral("dssummaryTblInOut1"));
    ui::CellStyle base;
    base.font = font;
    dssummaryTblInOut1->setBaseStyle(base);
    dssummaryTblInOut1->setCellStyler([this](int row, const QString& field, ui::CellStyle& style) {
        theGridCalcCellColors(row, field, style);
    });
    // The out colour, in words for a screen reader.
    dssummaryTblInOut1->setRowNote([this](int row) {
        const QString situation = dm.everyoneTable.valueAt(row, core::Field::Situation).toString();
        const bool in = situation == core::FixedTexts::In || situation == core::FixedTexts::InUpper;
        return in ? QString() : QStringLiteral("out: ") + situation;
    });
    theGrid->setTableModel(dssummaryTblInOut1);

    connect(theGrid, &ui::DataGrid::cellDoubleClicked, this, [this](const QString& field) {
        if (field == core::Field::Job_Site)
            showNotes();
        theGridDblClick();
    });
    connect(theGrid, &ui::DataGrid::titleButtonClicked, this,
            &EveryoneWindow::theGridTitleButtonClick);
    theGrid->viewport()->installEventFilter(this);
    theGrid->horizontalHeader()->viewport()->installEventFilter(this);
}

void EveryoneWindow::buildMenu()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    const auto item = [](auto* owner, const char* name, const QString& caption) {
        QAction* a = owner->addAction(caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    Return1 = item(MainMenu1, "Return1", QStringLiteral("R&eturn"));
    Top1 = item(MainMenu1, "Top1", QStringLiteral("  T&op"));
    Bottom1 = item(MainMenu1, "Bottom1", QStringLiteral("   Bo&ttom"));
    Views1 = MainMenu1->addMenu(QStringLiteral("   Views"));
    Views1->setObjectName(QStringLiteral("Views1"));
    ShowOnlyWhosIn1 = item(Views1, "ShowOnlyWhosIn1", QStringLiteral("Show  IN only"));
    WhosNotIn1 = item(Views1, "WhosNotIn1", QStringLiteral("Show  OUT  only"));
    Views1->addSeparator();
    ShowEveryone1 = item(Views1, "ShowEveryone1", QStringLiteral("Show  Everyone"));
    Views1->addSeparator();
    ShowThisDept1 = item(Views1, "ShowThisDept1", QStringLiteral("Show A Selected Dept Only"));
    ShowAllDepartments1 =
        item(Views1, "ShowAllDepartments1", QStringLiteral("Show All Departments !"));
    Views1->addSeparator();
    GoToFirstName1 = item(Views1, "GoToFirstName1", QStringLiteral("Go To First Name"));
    GoToLastName1 = item(Views1, "GoToLastName1", QStringLiteral("Go To Last Name"));

    connect(Return1, &QAction::triggered, this, &QWidget::close);
    connect(Top1, &QAction::triggered, this, &EveryoneWindow::Top1Click);
    connect(GoToFirstName1, &QAction::triggered, this, &EveryoneWindow::Top1Click);
    connect(Bottom1, &QAction::triggered, this, &EveryoneWindow::Bottom1Click);
    connect(GoToLastName1, &QAction::triggered, this, &EveryoneWindow::Bottom1Click);
    connect(ShowOnlyWhosIn1, &QAction::triggered, this, &EveryoneWindow::ShowOnlyWhosIn1Click);
    connect(WhosNotIn1, &QAction::triggered, this, &EveryoneWindow::WhosNotIn1Click);
    connect(ShowEveryone1, &QAction::triggered, this, &EveryoneWindow::ShowEveryone1Click);
    connect(ShowThisDept1, &QAction::triggered, this, &EveryoneWindow::ShowThisDept1Click);
    connect(ShowAllDepartments1, &QAction::triggered, this,
            &EveryoneWindow::ShowAllDepartments1Click);
}

// ------------------------------------------------------- opening and showing

void EveryoneWindow::FormCreate()
{
    outView = true;
    running = true;
    engine::Table& everyone = dm.everyoneTable;
    if (!everyone.isActive()) {
        try {
            everyone.open();
        } catch (const std::exception&) {
            ui::MessageBox::information(QStringLiteral(
                "The index file  \"Namesidx.ind\"  may be missing or has become corrupt!"));
            ui::MessageBox::information(
                QStringLiteral("If error persists please have your computer person download our "
                               "unique repair / update file \rby visiting:\r\r") +
                QString(26, QLatin1Char(' ')) + core::FixedTexts::RepairFilePage);
        }
    }
    if (everyone.isFiltered())
        everyone.setFiltered(false);
    // On a cursor that could not be opened this fails, and the program ends.
    everyone.first();
    Timer1.start();
    if (!everyoneWatcher) {
        everyoneWatcher =
            new engine::TableChangeWatcher(dm.mainConnection.folder(), {everyone.fileName()}, this);
        liveRefresh = new ui::LiveGridRefresh(
            theGrid, everyoneWatcher, [this] { everyoneTableChanged(); }, {}, this);
    }
    everyoneWatcher->start();
}

void EveryoneWindow::everyoneTableChanged()
{
    if (!running || m_closed || !dm.everyoneTable.isActive())
        return;
    try {
        dm.everyoneTable.refresh();
    } catch (const std::exception&) {
        // Unlike the timed refresh this one says nothing: the person did not
        // ask for it, and the timed refresh still reports a lasting fault.
    }
}

void EveryoneWindow::FormShow()
{
    engine::Table& everyone = dm.everyoneTable;
    const int rows = everyone.isActive() ? everyone.recordCount() : 0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int height =
        rows >= kTallFromRows && screen ? screen->geometry().height() - 35 : kShortHeight;
    resize(kWidth, height);
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
    // The opening showed the hourglass; the person reads this window for as
    // long as they like.
    ui::restoreNormalCursor();
}

void EveryoneWindow::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        m_announcement.announce();
        FormShow();
    }
    QDialog::showEvent(event);
}

// --------------------------------------------------------- refresh and idle

void EveryoneWindow::Timer1Timer()
{
    try {
        // A re-read applies the filter in force to the fresh rows and keeps
        // the reader's place.
        dm.everyoneTable.refresh();
    } catch (const std::exception&) {
        // No second message piles up behind this one; the next tick tries again.
        Timer1.stop();
        ui::MessageBox::information(
            QStringLiteral("An error occured in Timer 1 execution on the \"Everyone\" screen."));
        if (running && !m_closed)
            Timer1.start();
    }
}

void EveryoneWindow::restartIdleTimer()
{
    Timer3.stop();
    Timer3.start();
}

void EveryoneWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    restartIdleTimer();
}

void EveryoneWindow::theGridMouseUp()
{
    restartIdleTimer();
}

bool EveryoneWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == theGrid->viewport() || watched == theGrid->horizontalHeader()->viewport()))
        theGridMouseUp();
    return QDialog::eventFilter(watched, event);
}

void EveryoneWindow::Timer3Timer()
{
    Timer3.stop();
    Timer1.stop();
    if (everyoneWatcher)
        everyoneWatcher->stop();
    try {
        dm.everyoneTable.close();
        dm.mainConnection.disconnect();
    } catch (const std::exception&) {
        // Closing anyway; the main window reconnects from scratch.
    }
    close();
}

// ---------------------------------------------------------------- the grid

void EveryoneWindow::theGridCalcCellColors(int row, const QString& field, ui::CellStyle& style)
{
    engine::Table& everyone = dm.everyoneTable;
    QString situation;
    try {
        situation = everyone.valueAt(row, core::Field::Situation).toString();
    } catch (const std::exception&) {
        // A row that cannot be read now is drawn as out until the next refresh.
    }
    // Only these two texts are in; any other status, even "in", counts as out.
    const bool in = situation == core::FixedTexts::In || situation == core::FixedTexts::InUpper;
    style.background = in ? kSilver : kAqua;
    style.lineColor = kGray;
    if (field == core::Field::Job_Site) {
        style.font.setPointSize(8);
        style.font.setBold(true);
        style.foreground = Qt::black;
    }
    if (outView && everyone.isFiltered())
        ui::applyOutOnlyStyle(style);
}

void EveryoneWindow::theGridDblClick()
{
    engine::Table& everyone = dm.everyoneTable;
    if (theGrid->selectedField() != core::Field::AM_PM || !everyone.isActive())
        return;
    if (everyone.isFiltered()) {
        everyone.setFiltered(false);
        return;
    }
    Timer1.stop();
    everyone.setFilter(core::BoardViews::departmentFilter(everyone.asString(core::Field::AM_PM)));
    everyone.setFiltered(true);
    Timer1.start();
    outView = false;
    theGrid->selectVisualColumn(0);
}

void EveryoneWindow::showNotes()
{
    const engine::Table& everyone = dm.everyoneTable;
    if (!everyone.isActive() || everyone.rowId() < 0)
        return;
    ui::MemoDialog::view(everyone.asString(core::Field::Job_Site),
                         everyone.asString(core::Field::EmpName), this);
}

void EveryoneWindow::theGridTitleButtonClick(const QString& field)
{
    engine::Table& everyone = dm.everyoneTable;
    if (!everyone.isActive())
        return;
    if (field == core::Field::AM_PM)
        everyone.setIndexName(core::Files::DeptIdx);
    else if (field == core::Field::EmpName)
        everyone.setIndexName(core::Files::NamesIdx);
}

// ---------------------------------------------------------------- the menu

void EveryoneWindow::Top1Click()
{
    dm.everyoneTable.first();
}

void EveryoneWindow::Bottom1Click()
{
    dm.everyoneTable.last();
}

void EveryoneWindow::applyView(std::optional<bool> outViewFlag, const QString& filterText)
{
    ui::BusyCursor busy;
    Timer1.stop();
    try {
        if (outViewFlag)
            outView = *outViewFlag;
        engine::Table& everyone = dm.everyoneTable;
        everyone.setIndexName(core::Files::NamesIdx);
        if (filterText.isEmpty()) {
            everyone.setFiltered(false);
        } else {
            everyone.setFilter(filterText);
            everyone.setFiltered(true);
        }
        theGrid->setFocus();
        theGrid->selectVisualColumn(0);
    } catch (const std::exception&) {
        // A view that cannot be had leaves the list as it is; nothing to tell.
    }
    theGrid->viewport()->update(); // the out-only colours follow the flag
    Timer1.start();
}

void EveryoneWindow::ShowOnlyWhosIn1Click()
{
    applyView(false, core::BoardViews::InOnlyFilter);
}

void EveryoneWindow::WhosNotIn1Click()
{
    applyView(true, core::BoardViews::OutOnlyFilter);
}

void EveryoneWindow::ShowEveryone1Click()
{
    applyView(std::nullopt, QString());
}

void EveryoneWindow::ShowThisDept1Click()
{
    ui::MessageBox::information(QStringLiteral(
        "To see everyone in a particular department:\r\r1. Simply double click on any department "
        "in the \"DEPT\" column !\r2. Double click in the \"DEPT\" column again to see everyone "
        "!\r\r(hint: make sure everyone has been assigned to a department)"));
}

void EveryoneWindow::ShowAllDepartments1Click()
{
    ui::MessageBox::information(
        QStringLiteral("Double click again in the \"Department\" column to show everyone !"));
}

// ---------------------------------------------------------------- closing

void EveryoneWindow::WMQueryEndSession()
{
    if (!running)
        return;
    m_closeAfterEveryone = true;
    Timer1.stop();
    Timer3.stop();
    for (engine::Table* t : {&dm.inOutTable, &dm.eventLogTable, &dm.choicesTable, &dm.preCheckTable,
                             &dm.everyoneTable}) {
        try {
            t->close();
        } catch (const std::exception&) {
        }
    }
    try {
        dm.mainConnection.disconnect();
    } catch (const std::exception&) {
    }
    running = false;
    close();
}

void EveryoneWindow::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void EveryoneWindow::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    Timer1.stop();
    Timer3.stop();
    if (everyoneWatcher)
        everyoneWatcher->stop();
    engine::Table& everyone = dm.everyoneTable;
    const bool filtered = everyone.isFiltered();
    try {
        everyone.close();
    } catch (const std::exception&) {
    }
    // A chosen order stays for the next opening in this run; a filtered list
    // returns to everybody in name order.
    if (filtered) {
        everyone.setFiltered(false);
        everyone.setIndexName(core::Files::NamesIdx);
    }
    m_announcement.withdraw();
}

} // namespace selfboard
