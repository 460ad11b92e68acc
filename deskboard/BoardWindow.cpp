/*
 * Runs the main window of an in/out board. It builds the grid, menus, command objects and timers,
 * then opens the tables and keeps the rows on screen in step with what is stored. Typed text goes
 * from the cell editor to the current row with commitPendingEdit and from there to the table with
 * post, mostly in a delayed save, while timed and watched refreshes bring in changes made
 * elsewhere. The data module is shared and outlives the window, so the callbacks placed in it have
 * to be taken back on destruction. Closing, the end of the session, idleness and errors each have
 * a path that closes the tables.
 */
#include "deskboard/BoardWindow.h"

#include "deskboard/BoardMenus.h"
#include "deskboard/CompanyNameDialog.h"
#include "deskboard/DataModule.h"
#include "deskboard/HelpCommands.h"
#include "deskboard/HistoryCommands.h"
#include "deskboard/NamesCommands.h"
#include "deskboard/PreCheckCommands.h"
#include "deskboard/SettingsCommands.h"
#include "deskboard/StatusCommands.h"
#include "deskboard/TimerPause.h"
#include "deskboard/ViewCommands.h"

#include <core/Schema.h>
#include <core/WindowNames.h>
#include <engine/EngineError.h>
#include <engine/Store.h>
#include <platform/ScreenDpi.h>
#include <platform/SessionEnd.h>
#include <platform/WindowRegistry.h>
#include <ui/DataGrid.h>
#include <ui/Fonts.h>
#include <ui/LiveGridRefresh.h>
#include <ui/LookupCombo.h>
#include <ui/MessageBox.h>
#include <ui/OutOnlyStyle.h>
#include <ui/TableModel.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace deskboard {

namespace Field = core::Field;

namespace {

// A title read from the table shown as a menu caption: an "&" in it is a
// character, not an access key.
QString literalCaption(const QString& title)
{
    // Qt shows "&&" in a menu as one "&", so the title "R&D" becomes "R&&D" and reads as R&D. The
    // copy is needed because replace changes the string it is called on.
    return QString(title).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QFont gridFont()
{
    // Used for the grid, its header and the model's base style. In the cells it is only the
    // starting point, since styleCell then sets 8 or 9 points.
    return ui::formFont(12, true);
}

} // namespace

BoardWindow::BoardWindow(DataModule& dataModule, QWidget* parent)
    : QMainWindow(parent), BoardControl(dataModule)
{
    setObjectName(QStringLiteral("frmSummary"));
    buildUi();
    // Must follow buildUi: starting up already uses the timers, the menu actions, the grid and the
    // settings object.
    startUp();
}

BoardWindow::~BoardWindow()
{
    // The grid keeps its layout for the next start on this computer; a window
    // that never read the stored layout has nothing of its own to keep.
    if (m_layoutLoaded)
        m_settings->saveColumnLayout();
    // From here errors go to the data module itself. The lambda holds a pointer to the module and
    // not to the window, so it stays valid after the window is gone.
    dm.end.routeErrorsTo([dm = &dm](const std::exception& e) { dm->endAfterError(e); });
    if (m_announcement)
        m_announcement->withdraw();
    // The data module outlives the window: nothing of it may call back into
    // the window while the widgets close. The command objects unhook
    // themselves through BoardControl, so they go while the window is whole.
    dm.boardModel->setCellStyler({});
    // This handler calls m_status and the grid, so it has to be emptied before the first of the
    // command objects is deleted.
    dm.inOutTable.onFieldChange = {};
    delete m_status;
    m_status = nullptr;
    delete m_names;
    m_names = nullptr;
    delete m_help;
    m_help = nullptr;
    delete m_preCheck;
    // The null is tested by runPreCheckScan, so a scan asked for after this point does nothing.
    m_preCheck = nullptr;
    delete m_history;
    m_history = nullptr;
    delete m_views;
    m_views = nullptr;
    delete m_settings;
    m_settings = nullptr;
    // The widgets close only after this part of the window is gone; what they
    // still report then (a list closing, a row change) must not reach it.
    m_grid->disconnect(this);
    m_returnTimes->disconnect(this);
}

// The order of the steps matters. The pages must exist before the grid is laid out on one of them,
// the command objects before the menus that refer to them, and the grid and the model's handlers
// are connected last because they use the timers and the commands.
void BoardWindow::buildUi()
{
    setWindowTitle(QStringLiteral("  Whereboard"));
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPointSize(8);
    setFont(windowFont);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_boardPage = new QWidget;
    m_boardPage->setObjectName(QStringLiteral("Main"));
    m_quickListPage = new QWidget;
    m_quickListPage->setObjectName(QStringLiteral("Emergency"));
    m_pages->addTab(m_boardPage, QStringLiteral("Main"));
    m_pages->addTab(m_quickListPage, QStringLiteral("Emergency"));
    setCentralWidget(m_pages);

    buildGrid();

    auto* quickListLayout = new QVBoxLayout(m_quickListPage);
    m_preparingLabel = new QLabel(QStringLiteral("Prepairing Report ..."), m_quickListPage);
    m_preparingLabel->setObjectName(QStringLiteral("Label1"));
    quickListLayout->addWidget(m_preparingLabel, 0, Qt::AlignCenter);

    m_busyLabel = new QLabel(QStringLiteral("Another program is using the board's tables; the "
                                            "board shows what it last read and tries again "
                                            "shortly ..."),
                             this);
    m_busyLabel->setObjectName(QStringLiteral("lblBusy"));
    statusBar()->addWidget(m_busyLabel);
    statusBar()->setSizeGripEnabled(false);
    // The bar holds nothing but the busy label, so showing or hiding the whole bar is how the hint
    // is switched. It starts hidden.
    statusBar()->hide();

    buildCommands();
    buildMenus();
    buildTimers();
    connectGrid();

    m_sessionWatcher = new platform::SessionEndWatcher(this);
    m_sessionWatcher->setObjectName(QStringLiteral("sessionWatcher"));
    connect(m_sessionWatcher, &platform::SessionEndWatcher::sessionEnding, this,
            &BoardWindow::sessionEnding);
}

void BoardWindow::buildGrid()
{
    m_grid = new ui::DataGrid(m_boardPage);
    m_grid->setObjectName(QStringLiteral("theGrid"));
    m_grid->setAccessibleName(QStringLiteral("Board"));
    m_grid->setFont(gridFont());
    QPalette gridPalette = m_grid->palette();
    gridPalette.setColor(QPalette::Base, QColor(192, 192, 192));
    m_grid->setPalette(gridPalette);
    m_grid->horizontalHeader()->setFont(gridFont());
    m_grid->setRowHeightPercent(115);
    auto* boardLayout = new QVBoxLayout(m_boardPage);
    boardLayout->setContentsMargins(0, 0, 0, 0);
    boardLayout->addWidget(m_grid);

    // Made a child of the viewport, not of the grid frame, so that its position is counted in the
    // same coordinates as the cells.
    m_returnTimes = new ui::LookupCombo(m_grid->viewport());
    m_returnTimes->setObjectName(QStringLiteral("luBackAt"));
    m_returnTimes->setAccessibleName(QStringLiteral("Return Time"));
    m_returnTimes->setMaxVisibleItems(25);
    m_grid->gridDelegate()->setPersistentEditor(Field::Back_At, m_returnTimes);
}

void BoardWindow::buildCommands()
{
    m_status = new StatusCommands(*this);
    m_names = new NamesCommands(*this);
    m_help = new HelpCommands(*this);
    m_preCheck = new PreCheckCommands(*this);
    m_history = new HistoryCommands(*this);
    m_views = new ViewCommands(*this);
    m_settings = new SettingsCommands(*this);
}

void BoardWindow::buildMenus()
{
    // Each command pointer is dereferenced here, so buildCommands must have run. The last two
    // entries go through window methods instead, because they do more or other work than a single
    // command object.
    const BoardCommands commands{.status = *m_status,
                                 .names = *m_names,
                                 .help = *m_help,
                                 .preCheck = *m_preCheck,
                                 .views = *m_views,
                                 .settings = *m_settings,
                                 .openHistory = [this] { openHistory(); },
                                 .exit = [this] { exitChosen(); }};

    m_statusPopup = new QMenu(this);
    m_statusPopup->setObjectName(QStringLiteral("PopupMenu1"));
    m_menus.addTo(m_statusPopup, BoardMenus::popupMenu(commands));
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    // Both menus are added to the same m_menus table, which is why the loop below and menuAction
    // can find entries of either one by name.
    m_menus.addTo(menuBar(), BoardMenus::mainMenu(commands));

    // Event numbers run from 1 to 12 and the arrays from 0 to 11, so event 1 is at index 0. The
    // action's data holds the plain title and its text the caption as drawn; eventTitle reads the
    // data.
    for (int k = 1; k <= 12; ++k) {
        m_popupEvents[k - 1] = m_menus.action(BoardMenus::popupEventName(k));
        // The title until the folder's titles are read.
        m_popupEvents[k - 1]->setData(BoardMenus::popupEventCaption(k));
        m_menuEvents[k - 1] = m_menus.action(BoardMenus::mainEventName(k));
    }
}

// Creates the timers without starting them. startUp starts the idle and delayed-save timers; the
// other two begin with the first delayed-save tick.
void BoardWindow::buildTimers()
{
    const auto makeTimer = [this](const char* name, int interval, void (BoardWindow::*tick)()) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QString::fromLatin1(name));
        timer->setInterval(interval);
        connect(timer, &QTimer::timeout, this, tick);
        return timer;
    };
    // Intervals are in milliseconds: a refresh every 15 seconds, a save after 5 seconds, a scan
    // every 3 minutes and the idle end after 21,600,000 / 3,600,000 = 6 hours.
    m_refreshTimer = makeTimer("Timer1", 15000, &BoardWindow::refreshTick);
    m_delayedSaveTimer = makeTimer("Timer2", 5000, &BoardWindow::delayedSaveTick);
    // Single shot, and each start counts the 5 seconds anew. With keys at 0, 3 and 6 seconds the
    // save comes at 11 seconds, once the typing has stopped.
    m_delayedSaveTimer->setSingleShot(true);
    m_preCheckTimer = makeTimer("timerPreCheck", 180000, &BoardWindow::runPreCheckScan);
    m_idleShutdownTimer = makeTimer("timerShutDown", 21600000, &BoardWindow::idleShutdownTick);
}

void BoardWindow::connectGrid()
{
    ui::CellStyle base;
    base.font = gridFont();
    dm.boardModel->setBaseStyle(base);
    // The styler captures the window, and the model belongs to the data module, so the destructor
    // has to clear it.
    dm.boardModel->setCellStyler([this](int row, const QString& field, ui::CellStyle& style) {
        styleCell(row, field, style);
    });
    // The out colour, in words for a screen reader.
    dm.boardModel->setRowNote([this](int row) {
        const QString situation = dm.inOutTable.valueAt(row, Field::Situation).toString();
        // Event 1 is the "in" state and any other text counts as out, an empty one too. If event 1
        // is titled "In", a row with "Lunch" gives the note "out: Lunch" and a row with "In" gives
        // none.
        return situation != eventTitle(1) ? QStringLiteral("out: ") + situation : QString();
    });
    m_grid->setTableModel(dm.boardModel);

    m_grid->onKeyDown = [this](QKeyEvent* e) { return gridKeyPressed(e); };
    connect(m_grid, &ui::DataGrid::cellDoubleClicked, this, [this] { gridDoubleClicked(); });
    connect(m_grid, &ui::DataGrid::rightButtonPressed, this, &BoardWindow::gridRightClicked);
    connect(m_grid, &ui::DataGrid::titleButtonClicked, this, &BoardWindow::columnTitleClicked);
    connect(m_grid, &ui::DataGrid::rowChanged, this, &BoardWindow::gridRowChanged);
    connect(m_grid, &ui::DataGrid::columnMoved, this, [this] { m_settings->saveColumnLayout(); });
    connect(m_grid, &ui::DataGrid::tableBusy, this, [this] { showBusy(true); });
    connect(m_grid, &ui::DataGrid::memoEditing, this, [this](bool open) {
        if (open) {
            // Closing the memo does not restart the refresh directly. The delayed save started
            // below resumes it, so the notes are stored before the rows are read again.
            m_refreshTimer->stop();
            m_idleShutdownTimer->stop();
            return;
        }
        // The edited notes are saved like typed ones, a moment later.
        m_idleShutdownTimer->start();
        m_delayedSaveTimer->start();
    });
    connect(m_returnTimes, &ui::LookupCombo::beforeDropDown, this,
            &BoardWindow::returnTimesAboutToOpen);
    connect(m_returnTimes, &ui::LookupCombo::dropDown, this, &BoardWindow::returnTimesOpened);
    connect(m_returnTimes, &ui::LookupCombo::closeUp, this, &BoardWindow::returnTimesClosed);
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { pageChosen(); });

    // Called for changes to any field of the table, whether typed or set by code; only these two
    // fields have a follow-up here.
    dm.inOutTable.onFieldChange = [this](engine::Table&, const QString& field) {
        if (field == Field::Return_Date)
            returnDateChanged();
        else if (field == Field::Job_Site)
            m_status->notesChanged();
    };
}

QAction* BoardWindow::menuAction(const QString& name) const
{
    return m_menus.action(name);
}

QString BoardWindow::eventTitle(int k) const
{
    if (k < 1 || k > 12)
        return {};
    // Taken from the action's data because the text has its "&" doubled. The result is compared
    // with the Situation values of the rows, so it must match the table's spelling exactly.
    return m_popupEvents[k - 1]->data().toString();
}

QWidget* BoardWindow::dialogOwner()
{
    return this;
}

QString BoardWindow::eventMenuCaption(int k) const
{
    if (k < 1 || k > 12)
        return {};
    return QString(m_menuEvents[k - 1]->text()).remove(QLatin1Char('&'));
}

void BoardWindow::stopRefresh()
{
    m_refreshTimer->stop();
}

void BoardWindow::startRefresh()
{
    m_refreshTimer->start();
}

void BoardWindow::stopDelayedSave()
{
    m_delayedSaveTimer->stop();
}

void BoardWindow::startDelayedSave()
{
    m_delayedSaveTimer->start();
}

void BoardWindow::stopPreCheckScan()
{
    m_preCheckTimer->stop();
}

void BoardWindow::startPreCheckScan()
{
    m_preCheckTimer->start();
}

void BoardWindow::stopIdleShutdown()
{
    m_idleShutdownTimer->stop();
}

void BoardWindow::startIdleShutdown()
{
    m_idleShutdownTimer->start();
}

// True while a mass status change runs. watchBoard passes this state on to the live refresh.
bool BoardWindow::everyoneChange() const
{
    return m_state.everyoneChange;
}

void BoardWindow::setEveryoneChange(bool on)
{
    m_state.everyoneChange = on;
}

void BoardWindow::showBusy(bool busy)
{
    statusBar()->setVisible(busy);
}

bool BoardWindow::isShowingBusy() const
{
    // Asks for the hidden flag and not for isVisible, which would also be false whenever the
    // window itself is not on screen.
    return !statusBar()->isHidden();
}

void BoardWindow::selectField(const QString& field)
{
    m_grid->selectField(field);
}

void BoardWindow::selectColumn(int visualColumn)
{
    m_grid->selectVisualColumn(visualColumn);
}

void BoardWindow::focusBoard()
{
    m_grid->setFocus();
}

void BoardWindow::commitPendingEdit()
{
    m_grid->commitPendingEdit();
}

void BoardWindow::discardPendingEdit()
{
    m_grid->discardPendingEdit();
}

void BoardWindow::repaintBoard()
{
    m_grid->viewport()->update();
}

void BoardWindow::setBoardPainting(bool on)
{
    // While this is off the grid draws nothing at all, so a caller that turns it off must turn it
    // on again on every way out. Turning it on also brings a repaint.
    m_grid->setUpdatesEnabled(on);
}

void BoardWindow::settleSelection()
{
    // Runs the calls queued for this window now, such as the column selection queued by
    // returnDateChanged. Otherwise that selection would come later and override one the caller
    // makes next.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

QStringList BoardWindow::columnLayout() const
{
    return m_grid->columnLayout();
}

void BoardWindow::restoreColumnLayout(const QStringList& fields)
{
    m_grid->restoreColumnLayout(fields);
}

// Errors are routed first so that a failure in the later steps already reaches handleError. The
// first-start dialog comes before the titles are read, because the same reading puts the company
// name into the caption.
void BoardWindow::startUp()
{
    dm.end.routeErrorsTo([this](const std::exception& e) { handleError(e); });
    m_state = BoardState{};
    m_idleShutdownTimer->start();
    // The first tick is due 5 seconds from here, and it starts the refresh and scan timers.
    m_delayedSaveTimer->start();
    m_announcement = new platform::WindowAnnouncement(core::RegistryName::Summary, this);
    connect(m_announcement, &platform::WindowAnnouncement::raiseRequested, this,
            [this] { platform::raiseAndActivate(this); });
    m_announcement->announce();

    showFirstStartDialog();
    reloadColours();
    // Without tables there is nothing to watch or list. m_layoutLoaded also stays false, so the
    // destructor does not write over the stored column layout.
    if (!reloadEventTitles())
        return;
    fillReturnTimes();
    m_layoutLoaded = m_settings->loadColumnLayout();
    watchBoard();
}

void BoardWindow::watchBoard()
{
    m_boardWatcher = dm.mainConnection.watch({dm.inOutTable.tableName()}, this);
    m_liveRefresh = new ui::LiveGridRefresh(
        m_grid, m_boardWatcher, [this] { boardTableChanged(); },
        [this] { return m_returnTimes->isDroppedDown() || m_state.everyoneChange; }, this);
    m_liveRefresh->setObjectName(QStringLiteral("liveRefresh"));
    // Started last, when the live refresh is already attached to receive what the watcher reports.
    m_boardWatcher->start();
}

void BoardWindow::boardTableChanged()
{
    // A change can be reported after the tables were closed; a closed table is left alone.
    if (!dm.inOutTable.isActive())
        return;
    dm.inOutTable.refresh();
    showBusy(false);
}

void BoardWindow::showFirstStartDialog()
{
    // A folder made by the setup tool has no company name yet: that is how
    // the first start on a new folder is recognised.
    bool firstStart = false;
    try {
        engine::Table& choices = dm.choicesEditTable;
        choices.open();
        choices.first();
        // A table without rows does not count as a first start. There has to be a row, and its
        // company name has to be empty.
        firstStart = !choices.eof() && choices.asString(Field::CompanyName).isEmpty();
        choices.close();
    } catch (const std::exception&) {
        // Opening the tables reports what is wrong with them.
        dm.choicesEditTable.close();
        return;
    }
    if (!firstStart)
        return;
    // Reached only when the table has been closed again. The dialog's result is not looked at, so
    // the start goes on however it was left.
    CompanyNameDialog dialog(dm, this);
    dialog.exec();
}

// Used at start and again by the command objects through BoardControl. False means the tables
// could not be opened, and the titles and caption then stay as they were.
bool BoardWindow::reloadEventTitles()
{
    if (!dm.openTables())
        return false;
    engine::Table& choices = dm.choicesTable;
    choices.first();
    const QString company = choices.asString(Field::CompanyName);
    setWindowTitle(company.isEmpty() ? QStringLiteral(" Whereboard")
                                     : QStringLiteral("   ") + company);
    for (int k = 0; k < 12; ++k) {
        // With fewer than twelve rows the last title repeats. Both menus show
        // the title the entry acts with.
        const QString title = choices.asString(Field::EventName);
        m_popupEvents[k]->setData(title);
        m_popupEvents[k]->setText(literalCaption(title));
        m_menuEvents[k]->setText(literalCaption(title));
        choices.next();
    }
    dm.statusChange().setEventOneTitle(eventTitle(1));
    // Closed only after the loop has copied every title into the menu actions; from then on
    // eventTitle answers without the table.
    choices.close();
    dm.shortWorkConnection.disconnect();
    m_delayedSaveTimer->start();
    // The rows are coloured by comparing them with the title of event 1, so a new title can change
    // the colour of rows already on screen.
    repaintBoard();
    return true;
}

void BoardWindow::reloadColours()
{
    bool readable = false;
    const ScreenColors read = ScreenColors::read(ScreenColors{}, &readable);
    if (!readable) {
        ui::MessageBox::information(QStringLiteral("An error occured in the GetColors module"));
        return;
    }
    // Reached only after a successful read. When the read fails, the colours in use stay, which at
    // start are the defaults of ScreenColors.
    m_state.colours = read;
}

void BoardWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Placed on the first showing only, so a window that is hidden and shown again keeps the size
    // and position the user gave it.
    if (!m_shown) {
        m_shown = true;
        placeOnScreen();
    }
}

void BoardWindow::placeOnScreen()
{
    engine::Table& board = dm.inOutTable;
    const bool open = board.isActive();
    const int rows = open ? board.recordCount() : 0;
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->geometry().height() : 600;
    // More than 22 rows take the screen's height less 40, so 1040 on a screen of 1080; up to 22
    // rows, or a closed table, get 596.
    const int height = rows > 22 ? screenHeight - 40 : 596;

    m_grid->setFocus();
    if (open)
        board.first();

    const bool large = platform::isMoreThan96Dpi();
    const int width = large ? 1190 : 1122;
    const int nameChars = large ? 28 : 26;
    const int statusChars = large ? 25 : 17;
    ui::TableModel* model = dm.boardModel;
    for (const auto& [field, chars] :
         {std::pair{Field::EmpName, nameChars}, {Field::Situation, statusChars}}) {
        // The width is kept twice: in characters in the model and in pixels in the header, which
        // is what the grid draws with.
        model->setColumnWidth(field, chars);
        m_grid->horizontalHeader()->resizeSection(model->columnOf(field),
                                                  m_grid->charactersToPixels(chars));
    }
    // Replaces the 115 percent set in buildGrid, now that the screen's resolution is known.
    m_grid->setRowHeightPercent(large ? 125 : 120);

    resize(width, height);
    if (screen)
        move(screen->geometry().center() - QPoint(width / 2, height / 2));
    m_grid->selectField(Field::Job_Site);
}

void BoardWindow::closeEvent(QCloseEvent* event)
{
    closeTables();
    event->accept();
}

void BoardWindow::closeTables()
{
    // Several paths end in close(), and a window can receive it more than once. The flag lets the
    // saving and closing run a single time; handleError sets it beforehand to skip them.
    if (m_closed)
        return;
    m_closed = true;
    stopRefresh();
    stopPreCheckScan();
    engine::Table& board = dm.inOutTable;
    if (board.isActive()) {
        // The editor's text has to reach the row before the row is posted, or the last typing
        // would be left out of what is stored.
        m_grid->commitPendingEdit();
        if (board.isEditing())
            board.post();
    }
    dm.closeAll();
    if (m_announcement)
        m_announcement->withdraw();
}

void BoardWindow::sessionEnding()
{
    // The flag makes a repeated signal skip the saving. The window is still closed and the end of
    // the program requested each time.
    if (m_state.tablesOpen) {
        stopRefresh();
        stopDelayedSave();
        stopPreCheckScan();
        // What the receptionist typed in the last seconds is kept, if the
        // table still takes it; the session ends either way.
        try {
            m_grid->commitPendingEdit();
            if (dm.inOutTable.isActive() && dm.inOutTable.isEditing())
                dm.inOutTable.post();
        } catch (const std::exception&) {
        }
        dm.closeAll();
        m_state.tablesOpen = false;
    }
    close();
    dm.end.request(0);
}

void BoardWindow::handleError(const std::exception& error)
{
    // The message box below runs its own event loop, in which timers keep firing. Stopped first,
    // they cannot touch the tables again and raise further errors behind the box.
    stopRefresh();
    stopDelayedSave();
    stopPreCheckScan();
    stopIdleShutdown();
    ui::MessageBox::error(QString::fromUtf8(error.what()));
    dm.closeAll();
    // Ends with code 1, where the end of a session asks for 0.
    dm.end.request(1);
    m_closed = true; // the tables are closed; closing the window has nothing left to save
    close();
}

void BoardWindow::refreshTick()
{
    // An open cell editor holds what the receptionist is changing; re-reading
    // the rows would close it and lose the change, so the refresh waits.
    if (m_grid->isEditing() || m_returnTimes->isDroppedDown())
        return;
    if (!dm.inOutTable.isActive())
        return;
    try {
        dm.inOutTable.refresh();
        showBusy(false);
    } catch (const engine::EngineError& e) {
        // Only a lock is expected here and waited out. Any other engine error is passed on to the
        // caller.
        if (e.kind() != engine::ErrorKind::Locked)
            throw;
        // Another program is writing: keep what is shown, try at the next tick.
        showBusy(true);
    }
}

void BoardWindow::delayedSaveTick()
{
    // The first tick also runs the first scan and starts the scan's timer.
    const bool firstTick = m_state.firstTick;
    // Cleared before the work starts, so the first-tick path is taken once even if the save below
    // throws.
    m_state.firstTick = false;
    // The delayed save is in the first set but not in the second. It is a single-shot timer and
    // runs again only when a key, closed notes or a command starts it.
    TimerPause pause(*this, BoardTimer::DelayedSave | BoardTimer::Refresh,
                     firstTick ? BoardTimer::Refresh | BoardTimer::PreCheckScan
                               : BoardTimers(BoardTimer::Refresh));
    try {
        engine::Table& board = dm.inOutTable;
        m_grid->commitPendingEdit();
        if (board.isActive() && board.state() == engine::Table::State::Edit)
            board.post();
        if (m_returnTimes->isDroppedDown())
            m_returnTimes->hidePopup();
        if (firstTick)
            runPreCheckScan();
    } catch (const std::exception&) {
        // A save that fails now is tried again by the next refresh or key.
    }
}

void BoardWindow::runPreCheckScan()
{
    if (m_preCheck)
        m_preCheck->runScan();
}

// Runs after six hours without a restart of the idle timer. Row changes on the board and closed
// notes are among the things that restart it.
void BoardWindow::idleShutdownTick()
{
    stopRefresh();
    for (engine::Table* t : {&dm.inOutTable, &dm.backAtTable}) {
        // Each table has its own try, so a failed save in one does not keep the other from being
        // saved or the program from closing.
        try {
            if (t->isActive() && t->isEditing())
                t->post();
        } catch (const std::exception&) {
        }
    }
    dm.closeAll();
    close();
}

// Called for each cell as it is drawn. Later settings win over earlier ones, so the order counts:
// general style, then the two special fields, then the row's background, and the out-only look
// last.
void BoardWindow::styleCell(int row, const QString& field, ui::CellStyle& style)
{
    style.font.setBold(true);
    style.foreground = m_state.colours.font;
    if (field == Field::Job_Site) {
        style.font.setPointSize(8);
        style.foreground = Qt::black;
    } else {
        style.font.setPointSize(9);
    }
    if (field == Field::SignOut)
        style.foreground = QColor(0, 0, 128);

    engine::Table& board = dm.inOutTable;
    const QString situation = board.valueAt(row, Field::Situation).toString();
    style.background =
        situation != eventTitle(1) ? m_state.colours.highlight : m_state.colours.background;
    style.lineColor = QColor(128, 128, 128);

    // Both must hold: the view can be chosen while no filter is active on the table, and then the
    // normal colours stay.
    if (m_views->outOnlyView() && board.isFiltered())
        ui::applyOutOnlyStyle(style);
}

bool BoardWindow::gridKeyPressed(QKeyEvent* event)
{
    const QString field = m_grid->selectedField();
    if (field == Field::Situation && event->key() != Qt::Key_Control) {
        // Keeps the refresh from running while the message box is open, since its event loop would
        // let the timer fire.
        const TimerPause pause(*this, BoardTimer::Refresh);
        ui::MessageBox::information(
            QStringLiteral("Do not make entries in this column !\r\rTo change a person's status "
                           "simply click your right mouse button !"));
        // Undoes both stages of an entry: the text still in the editor and then any change already
        // in the row.
        m_grid->discardPendingEdit();
        if (dm.inOutTable.isActive())
            dm.inOutTable.cancel();
        return false;
    }
    if ((field == Field::Job_Site || field == Field::Cell_Phone || field == Field::EmailAddress ||
         field == Field::AM_PM) &&
        event->key() != Qt::Key_Alt) {
        // Typing holds the refresh off; the delayed save, counted again from
        // this key, stores the row and resumes it.
        m_refreshTimer->stop();
        m_delayedSaveTimer->start();
    }
    return false;
}

void BoardWindow::gridDoubleClicked()
{
    const TimerPause pause(*this, BoardTimer::IdleShutdown);
    if (m_grid->selectedField() == Field::AM_PM)
        m_views->toggleDepartment();
}

void BoardWindow::gridRightClicked(const QPoint& globalPos)
{
    // Opens to the right of and below the pointer, so a click at (300, 200) puts the menu's corner
    // at (355, 220). popup returns at once, and the chosen entry acts later through its action.
    m_statusPopup->popup(globalPos + QPoint(55, 20));
}

void BoardWindow::columnTitleClicked(const QString& field)
{
    engine::Table& board = dm.inOutTable;
    if (!board.isActive())
        return;
    try {
        // Only these two columns change the row order; a click on any other title leaves it as it
        // is.
        if (field == Field::AM_PM)
            board.setIndexName(core::Files::DeptIdx);
        else if (field == Field::EmpName)
            board.setIndexName(core::Files::NamesIdx);
    } catch (const engine::EngineError& e) {
        if (e.kind() != engine::ErrorKind::Locked)
            throw;
        showBusy(true);
    }
}

void BoardWindow::gridRowChanged()
{
    // Six idle hours are counted from the last move on the board.
    m_idleShutdownTimer->start();
}

void BoardWindow::fillReturnTimes()
{
    engine::Table& list = dm.backAtTable;
    if (!list.isActive())
        return;
    // Clearing the list would also empty the edit field, so the text on show is kept here and put
    // back at the end.
    const QString shown = m_returnTimes->currentText();
    QStringList times;
    for (list.first(); !list.eof(); list.next())
        times << list.asString(Field::ReturnTime);
    // Without this, clearing and filling would send change signals as if the user had picked a
    // time.
    const QSignalBlocker quiet(m_returnTimes);
    m_returnTimes->clear();
    m_returnTimes->addItems(times);
    m_returnTimes->setEditText(shown);
}

void BoardWindow::returnTimesAboutToOpen()
{
    // Opened anew for each drop-down so that the list shows the current times; returnTimesClosed
    // closes the table again.
    dm.backAtTable.open();
    fillReturnTimes();
}

void BoardWindow::returnTimesOpened()
{
    // Paired with the start in returnTimesClosed, so no timed refresh is under way while a time is
    // being picked.
    stopRefresh();
}

void BoardWindow::returnTimesClosed()
{
    dm.backAtTable.close();
    // The chosen time goes into the row now; the row is saved with the next
    // refresh or delayed save.
    m_grid->commitPendingEdit();
    m_grid->selectVisualColumn(4);
    startRefresh();
}

void BoardWindow::returnDateChanged()
{
    // Queued: the change may arrive while the grid is still closing an editor.
    QMetaObject::invokeMethod(
        this, [this] { m_grid->selectVisualColumn(4); }, Qt::QueuedConnection);
}

void BoardWindow::exitChosen()
{
    // Goes through closeEvent, so leaving by the menu saves and closes the tables just as the
    // title bar's button does.
    close();
}

void BoardWindow::openHistory()
{
    // The timers start afresh afterwards: no first tick is owed.
    m_state.firstTick = false;
    m_history->openHistory();
}

void BoardWindow::pageChosen()
{
    // Going back to the board page below emits currentChanged again and re-enters this method;
    // this test ends that second call.
    if (m_pages->currentWidget() != m_quickListPage)
        return;
    m_help->showQuickList(*dm.boardModel);
    // ReportAfterPreview: the board again, so choosing "Emergency" once more
    // makes a fresh list.
    m_pages->setCurrentWidget(m_boardPage);
}

} // namespace deskboard
