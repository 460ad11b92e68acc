/*
 * Shows everybody's status in a read-only grid over the data module's everyoneTable cursor. The
 * constructor builds the grid and opens the list; after that the menu and double clicks change the
 * filter or order on the cursor, and the grid shows what it holds. Fresh rows come from a timer
 * and from a watcher on the table. Closing by the user, by long idleness or by the end of the
 * session finally arrives in closeList, which stops the timers and closes the cursor. m_running
 * and m_closed keep late events from touching a closed list.
 */
#include "selfboard/EveryoneWindow.h"

#include "selfboard/DataModule.h"
#include <ui/MemoDialog.h>

#include <core/BoardViews.h>
#include <core/FixedTexts.h>
#include <core/Schema.h>
#include <engine/Store.h>
#include <engine/Table.h>
#include <platform/SessionEnd.h>
#include <ui/BusyCursor.h>
#include <ui/DataGrid.h>
#include <ui/Fonts.h>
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
    return ui::formFont(12, true);
}

} // namespace

// closeAfterEveryone is kept as a reference: sessionEnding sets it, and the owner of the variable
// can read it once this window has closed.
EveryoneWindow::EveryoneWindow(DataModule& dataModule, bool& closeAfterEveryone, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      m_dm(dataModule), m_closeAfterEveryone(closeAfterEveryone)
{
    setObjectName(QStringLiteral("frmSummary"));
    setWindowTitle(QStringLiteral("  Summary"));
    m_refreshTimer.setObjectName(QStringLiteral("Timer1"));
    // Every 20 seconds.
    m_refreshTimer.setInterval(20000);
    m_idleCloseTimer.setObjectName(QStringLiteral("Timer3"));
    // Four hours, 14,400,000 ms. The timer is not started here; the first resize event does that.
    m_idleCloseTimer.setInterval(4 * 60 * 60 * 1000);
    connect(&m_refreshTimer, &QTimer::timeout, this, &EveryoneWindow::refreshTick);
    connect(&m_idleCloseTimer, &QTimer::timeout, this, &EveryoneWindow::idleCloseTick);

    buildUi();

    m_sessionWatcher = new platform::SessionEndWatcher(this);
    m_sessionWatcher->setObjectName(QStringLiteral("sessionEndWatcher"));
    connect(m_sessionWatcher, &platform::SessionEndWatcher::sessionEnding, this,
            &EveryoneWindow::sessionEnding);
    connect(&m_announcement, &platform::WindowAnnouncement::raiseRequested, this,
            [this] { platform::raiseAndActivate(this); });

    // openList shows its own messages when the table cannot be opened and then fails on first().
    // That exception ends up here and ends the program, instead of leaving a half-built window to
    // the caller.
    try {
        openList();
    } catch (const std::exception& error) {
        m_dm.endAfterError(error);
    }
}

// Covers a window that is destroyed without passing through done; after a normal close this call
// does nothing.
EveryoneWindow::~EveryoneWindow()
{
    closeList();
}

// ---------------------------------------------------------------- the window

void EveryoneWindow::buildUi()
{
    setFont(ui::formFont(13));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildMenu();
    layout->setMenuBar(m_menuBar);

    m_grid = new ui::DataGrid(this);
    m_grid->setObjectName(QStringLiteral("theGrid"));
    m_grid->setAccessibleName(QStringLiteral("Everyone"));
    const QFont font = gridFont();
    m_grid->setFont(font);
    m_grid->horizontalHeader()->setFont(font);
    m_grid->horizontalHeader()->setSectionsMovable(false);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette palette = m_grid->palette();
    palette.setColor(QPalette::Base, kSilver);
    m_grid->setPalette(palette);
    m_grid->setRowHeightPercent(115);
    layout->addWidget(m_grid);

    QList<ui::GridColumn> columns{
        ui::readOnlyColumn(core::Field::EmpName, QStringLiteral("Name"), 22, Qt::AlignLeft),
        ui::readOnlyColumn(core::Field::Situation, QStringLiteral("Status"), 17, Qt::AlignHCenter),
        ui::readOnlyColumn(core::Field::Back_At, QStringLiteral("Return Time"), 11,
                           Qt::AlignHCenter),
        ui::readOnlyColumn(core::Field::Return_Date, QStringLiteral("Return Date"), 11,
                           Qt::AlignHCenter),
        ui::readOnlyColumn(core::Field::Job_Site,
                           QStringLiteral("Notes:  double click (below) to open"), 31,
                           Qt::AlignLeft),
        ui::readOnlyColumn(core::Field::AM_PM, QStringLiteral("Dept."), 13, Qt::AlignHCenter),
        ui::readOnlyColumn(core::Field::Cell_Phone, QStringLiteral("Phone"), 13, Qt::AlignHCenter)};
    // Index 4 is the Notes column, so this number must follow if columns are added or moved before
    // it.
    columns[4].wordWrap = true;

    m_model = new ui::TableModel(m_dm.everyoneTable, columns, this);
    m_model->setObjectName(QStringLiteral("dssummaryTblInOut1"));
    ui::CellStyle base;
    base.font = font;
    m_model->setBaseStyle(base);
    m_model->setCellStyler([this](int row, const QString& field, ui::CellStyle& style) {
        styleCell(row, field, style);
    });
    // The out colour, in words for a screen reader.
    m_model->setRowNote([this](int row) {
        // Must stay the same test as in styleCell, or the spoken note and the colour would
        // disagree about who is out.
        const QString situation =
            m_dm.everyoneTable.valueAt(row, core::Field::Situation).toString();
        const bool in = situation == core::FixedTexts::In || situation == core::FixedTexts::InUpper;
        return in ? QString() : QStringLiteral("out: ") + situation;
    });
    m_grid->setTableModel(m_model);

    // A double click on a note opens it. gridDoubleClicked is called for every column and itself
    // ignores all but the department.
    connect(m_grid, &ui::DataGrid::cellDoubleClicked, this, [this](const QString& field) {
        if (field == core::Field::Job_Site)
            showNotes();
        gridDoubleClicked();
    });
    connect(m_grid, &ui::DataGrid::titleButtonClicked, this, &EveryoneWindow::titleClicked);
    // Qt delivers mouse events to the viewports of the grid and its header, not to the widgets
    // themselves, so the filter has to sit there.
    m_grid->viewport()->installEventFilter(this);
    m_grid->horizontalHeader()->viewport()->installEventFilter(this);
}

void EveryoneWindow::buildMenu()
{
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("MainMenu1"));
    // Generic in the owner because entries go both on the menu bar itself and into the Views menu.
    const auto item = [](auto* owner, const char* name, const QString& caption) {
        QAction* a = owner->addAction(caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    m_returnAction = item(m_menuBar, "Return1", QStringLiteral("R&eturn"));
    m_topAction = item(m_menuBar, "Top1", QStringLiteral("  T&op"));
    m_bottomAction = item(m_menuBar, "Bottom1", QStringLiteral("   Bo&ttom"));
    m_viewsMenu = m_menuBar->addMenu(QStringLiteral("   Views"));
    m_viewsMenu->setObjectName(QStringLiteral("Views1"));
    m_inOnlyAction = item(m_viewsMenu, "ShowOnlyWhosIn1", QStringLiteral("Show  IN only"));
    m_outOnlyAction = item(m_viewsMenu, "WhosNotIn1", QStringLiteral("Show  OUT  only"));
    m_viewsMenu->addSeparator();
    m_everyoneAction = item(m_viewsMenu, "ShowEveryone1", QStringLiteral("Show  Everyone"));
    m_viewsMenu->addSeparator();
    m_departmentAction =
        item(m_viewsMenu, "ShowThisDept1", QStringLiteral("Show A Selected Dept Only"));
    m_allDepartmentsAction =
        item(m_viewsMenu, "ShowAllDepartments1", QStringLiteral("Show All Departments !"));
    m_viewsMenu->addSeparator();
    m_firstNameAction = item(m_viewsMenu, "GoToFirstName1", QStringLiteral("Go To First Name"));
    m_lastNameAction = item(m_viewsMenu, "GoToLastName1", QStringLiteral("Go To Last Name"));

    connect(m_returnAction, &QAction::triggered, this, &QWidget::close);
    connect(m_topAction, &QAction::triggered, this, &EveryoneWindow::goToFirst);
    connect(m_firstNameAction, &QAction::triggered, this, &EveryoneWindow::goToFirst);
    connect(m_bottomAction, &QAction::triggered, this, &EveryoneWindow::goToLast);
    connect(m_lastNameAction, &QAction::triggered, this, &EveryoneWindow::goToLast);
    connect(m_inOnlyAction, &QAction::triggered, this, &EveryoneWindow::showInOnly);
    connect(m_outOnlyAction, &QAction::triggered, this, &EveryoneWindow::showOutOnly);
    connect(m_everyoneAction, &QAction::triggered, this, &EveryoneWindow::showEveryone);
    connect(m_departmentAction, &QAction::triggered, this, &EveryoneWindow::explainDepartmentView);
    connect(m_allDepartmentsAction, &QAction::triggered, this,
            &EveryoneWindow::explainAllDepartments);
}

// ------------------------------------------------------- opening and showing

void EveryoneWindow::openList()
{
    // True although nothing is filtered yet; styleCell uses the out-only look only when a filter
    // is on as well.
    m_outView = true;
    m_running = true;
    engine::Table& everyone = m_dm.everyoneTable;
    // The cursor belongs to the data module and may already be open when this window is made.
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
    // The cursor can outlive a window, so a filter left on it is dropped and the list starts with
    // everybody.
    if (everyone.isFiltered())
        everyone.setFiltered(false);
    // On a cursor that could not be opened this fails, and the program ends.
    everyone.first();
    m_refreshTimer.start();
    if (!m_changeWatcher) {
        m_changeWatcher = m_dm.mainConnection.watch({everyone.tableName()}, this);
        m_liveRefresh = new ui::LiveGridRefresh(
            m_grid, m_changeWatcher, [this] { changedElsewhere(); }, {}, this);
    }
    m_changeWatcher->start();
}

// Called by the live refresh when the watcher reports a change. A report can still arrive while
// the window closes, so a closed list is left alone.
void EveryoneWindow::changedElsewhere()
{
    if (!m_running || m_closed || !m_dm.everyoneTable.isActive())
        return;
    try {
        m_dm.everyoneTable.refresh();
    } catch (const std::exception&) {
        // Unlike the timed refresh this one says nothing: the person did not
        // ask for it, and the timed refresh still reports a lasting fault.
    }
}

// Chooses the height from the number of people, which is known because the constructor opened the
// list before the first show. With 22 rows the height is 596; with 23 on a screen 1080 high it is
// 1080 - 35 = 1045. The resize comes before the move because centring uses the new size.
void EveryoneWindow::placeOnScreen()
{
    engine::Table& everyone = m_dm.everyoneTable;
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
    // A spontaneous show comes from the window system, for example on restoring a minimized
    // window, and must not undo the place and size the person chose.
    if (!event->spontaneous()) {
        m_announcement.announce();
        placeOnScreen();
    }
    QDialog::showEvent(event);
}

// --------------------------------------------------------- refresh and idle

void EveryoneWindow::refreshTick()
{
    try {
        // A re-read applies the filter in force to the fresh rows and keeps
        // the reader's place.
        m_dm.everyoneTable.refresh();
    } catch (const std::exception&) {
        // No second message piles up behind this one; the next tick tries again.
        m_refreshTimer.stop();
        ui::MessageBox::information(
            QStringLiteral("An error occured in Timer 1 execution on the \"Everyone\" screen."));
        // The message box runs its own event loop, so the window may have been closed or the
        // session ended meanwhile; the timer must not start again then.
        if (m_running && !m_closed)
            m_refreshTimer.start();
    }
}

// Starts the four hours afresh. Resizing and mouse releases over the grid or its header lead here;
// the resize event that comes with the first showing starts the first count.
void EveryoneWindow::restartIdleTimer()
{
    m_idleCloseTimer.stop();
    m_idleCloseTimer.start();
}

void EveryoneWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    restartIdleTimer();
}

void EveryoneWindow::gridMouseReleased()
{
    restartIdleTimer();
}

bool EveryoneWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only watches: the event goes on to the base class, so clicks keep working as usual.
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == m_grid->viewport() || watched == m_grid->horizontalHeader()->viewport()))
        gridMouseReleased();
    return QDialog::eventFilter(watched, event);
}

// Gives up the table and the connection when nobody has used the window for four hours. Timers and
// watcher stop first so that no refresh meets a closed cursor.
void EveryoneWindow::idleCloseTick()
{
    m_idleCloseTimer.stop();
    m_refreshTimer.stop();
    if (m_changeWatcher)
        m_changeWatcher->stop();
    try {
        m_dm.everyoneTable.close();
        m_dm.mainConnection.disconnect();
    } catch (const std::exception&) {
        // Closing anyway; the main window reconnects from scratch.
    }
    // QDialog turns close into done, which runs closeList; its second close of the cursor is
    // guarded by a try.
    close();
}

// ---------------------------------------------------------------- the grid

void EveryoneWindow::styleCell(int row, const QString& field, ui::CellStyle& style)
{
    // Called while the grid is drawn, so a read error must not escape. The text then stays empty,
    // which matches neither of the "in" texts and gives the aqua background.
    engine::Table& everyone = m_dm.everyoneTable;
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
    // Both conditions are needed. m_outView is also true right after opening and can stay true
    // after Show Everyone, when the list is unfiltered; a department filter clears it.
    if (m_outView && everyone.isFiltered())
        ui::applyOutOnlyStyle(style);
}

// Switches between one department and everybody on a double click in the department column.
void EveryoneWindow::gridDoubleClicked()
{
    engine::Table& everyone = m_dm.everyoneTable;
    if (m_grid->selectedField() != core::Field::AM_PM || !everyone.isActive())
        return;
    // Any filter counts here, not just a department's. After Show IN only, the first double click
    // brings everybody back and the second one picks the department.
    if (everyone.isFiltered()) {
        everyone.setFiltered(false);
        return;
    }
    m_refreshTimer.stop();
    // The department is taken from the cursor's current row, so it must be read before the new
    // filter can move that row.
    everyone.setFilter(core::BoardViews::departmentFilter(everyone.asString(core::Field::AM_PM)));
    everyone.setFiltered(true);
    m_refreshTimer.start();
    m_outView = false;
    m_grid->selectVisualColumn(0);
}

void EveryoneWindow::showNotes()
{
    const engine::Table& everyone = m_dm.everyoneTable;
    // With a closed cursor or a negative row id there is no person whose note could be shown.
    if (!everyone.isActive() || everyone.rowId() < 0)
        return;
    ui::MemoDialog::view(everyone.asString(core::Field::Job_Site),
                         everyone.asString(core::Field::EmpName), this);
}

// A click on the department or name title sorts by that column; the other titles have no index
// here and do nothing. The filter stays as it is.
void EveryoneWindow::titleClicked(const QString& field)
{
    engine::Table& everyone = m_dm.everyoneTable;
    if (!everyone.isActive())
        return;
    if (field == core::Field::AM_PM)
        everyone.setIndexName(core::Files::DeptIdx);
    else if (field == core::Field::EmpName)
        everyone.setIndexName(core::Files::NamesIdx);
}

// ---------------------------------------------------------------- the menu

void EveryoneWindow::goToFirst()
{
    m_dm.everyoneTable.first();
}

void EveryoneWindow::goToLast()
{
    m_dm.everyoneTable.last();
}

// Shared by the three view commands. An empty filterText means everybody, and an empty outViewFlag
// leaves m_outView as it was. The order goes back to names each time, even if the person had
// sorted by department.
void EveryoneWindow::applyView(std::optional<bool> outViewFlag, const QString& filterText)
{
    ui::BusyCursor busy;
    m_refreshTimer.stop();
    try {
        if (outViewFlag)
            m_outView = *outViewFlag;
        engine::Table& everyone = m_dm.everyoneTable;
        everyone.setIndexName(core::Files::NamesIdx);
        if (filterText.isEmpty()) {
            everyone.setFiltered(false);
        } else {
            everyone.setFilter(filterText);
            everyone.setFiltered(true);
        }
        m_grid->setFocus();
        m_grid->selectVisualColumn(0);
    } catch (const std::exception&) {
        // A view that cannot be had leaves the list as it is; nothing to tell.
    }
    m_grid->viewport()->update(); // the out-only colours follow the flag
    m_refreshTimer.start();
}

void EveryoneWindow::showInOnly()
{
    applyView(false, core::BoardViews::InOnlyFilter);
}

void EveryoneWindow::showOutOnly()
{
    applyView(true, core::BoardViews::OutOnlyFilter);
}

// Needs no value for m_outView, because the out-only look does not appear without a filter.
void EveryoneWindow::showEveryone()
{
    applyView(std::nullopt, QString());
}

// This menu entry changes nothing in the list; the filter itself is set by a double click, in
// gridDoubleClicked.
void EveryoneWindow::explainDepartmentView()
{
    ui::MessageBox::information(QStringLiteral(
        "To see everyone in a particular department:\r\r1. Simply double click on any department "
        "in the \"DEPT\" column !\r2. Double click in the \"DEPT\" column again to see everyone "
        "!\r\r(hint: make sure everyone has been assigned to a department)"));
}

void EveryoneWindow::explainAllDepartments()
{
    ui::MessageBox::information(
        QStringLiteral("Double click again in the \"Department\" column to show everyone !"));
}

// ---------------------------------------------------------------- closing

void EveryoneWindow::sessionEnding()
{
    // A repeated signal finds m_running false and is ignored.
    if (!m_running)
        return;
    // Set before closing, so the owner of the flag already sees it when the window is gone.
    m_closeAfterEveryone = true;
    m_refreshTimer.stop();
    m_idleCloseTimer.stop();
    // Closes the tables of the whole program, not just this window's. Each has its own try, so
    // that one failure does not keep the others open or prevent the disconnect.
    for (engine::Table* t : {&m_dm.inOutTable, &m_dm.eventLogTable, &m_dm.choicesTable,
                             &m_dm.preCheckTable, &m_dm.everyoneTable}) {
        try {
            t->close();
        } catch (const std::exception&) {
        }
    }
    try {
        m_dm.mainConnection.disconnect();
    } catch (const std::exception&) {
    }
    m_running = false;
    close();
}

// QDialog brings Escape, the close button and close() here, which makes this the one place to shut
// the list before the dialog hides.
void EveryoneWindow::done(int result)
{
    closeList();
    QDialog::done(result);
}

void EveryoneWindow::closeList()
{
    // Both done and the destructor call this; the flag lets the work happen once.
    if (m_closed)
        return;
    m_closed = true;
    m_refreshTimer.stop();
    m_idleCloseTimer.stop();
    if (m_changeWatcher)
        m_changeWatcher->stop();
    engine::Table& everyone = m_dm.everyoneTable;
    // Read before the cursor is closed, while its state is still the one the person saw. With a
    // department filter on, the next opening starts with everybody by name; sorted by department
    // without a filter, it keeps that order.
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
    // Ends what showEvent announced, so that raise requests are no longer meant for a window that
    // is closing.
    m_announcement.withdraw();
}

} // namespace selfboard
