#include "deskboard/BoardWindow.h"

#include "deskboard/ColorSelectorDialog.h"
#include "deskboard/CompanyNameDialog.h"
#include "deskboard/DataModule.h"
#include "deskboard/DesktopLaunchers.h"
#include "deskboard/EventTitlesDialog.h"
#include "deskboard/HelpCommands.h"
#include "deskboard/HistoryCommands.h"
#include "deskboard/NamesCommands.h"
#include "deskboard/PreCheckCommands.h"
#include "deskboard/ScreenColors.h"
#include "deskboard/StatusCommands.h"

#include <core/BoardViews.h>
#include <core/Schema.h>
#include <engine/EngineError.h>
#include <engine/Filter.h>
#include <engine/TableChangeWatcher.h>
#include <platform/ScreenDpi.h>
#include <platform/SessionEnd.h>
#include <platform/SettingsFiles.h>
#include <platform/WindowRegistry.h>
#include <ui/Application.h>
#include <ui/BusyCursor.h>
#include <ui/DataGrid.h>
#include <ui/LiveGridRefresh.h>
#include <ui/LookupCombo.h>
#include <ui/MessageBox.h>
#include <ui/OutOnlyStyle.h>
#include <ui/TableModel.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <core/WindowNames.h>

namespace deskboard {

using namespace Qt::StringLiterals;
namespace Field = core::Field;

namespace {

const QString columnSettingsFile = QStringLiteral("Column_Settings.ini");
const QString columnSettingsGroup = QStringLiteral("theGrid");

// Event k's entries: object names and installed captions of the pop-up menu
// and of the "Change-A-Status" menu.
struct EventEntry
{
    const char* popupName;
    const char* popupCaption;
    const char* mainName;
    const char* mainCaption;
};
const std::array<EventEntry, 12> eventEntries{{
    {"In2", "In", "IN1", "In"},
    {"Lunch2", "Lunch", "Lunch1", "Lunch"},
    {"InMeeting2", "In Meeting", "InMeeting1", "In Meeting"},
    {"AtJobSite2", "At Job Site", "AtJobSite1", "At Job Site"},
    {"WithCustomer2", "With Customer", "WithCustomer1", "With Customer"},
    {"MedicalSick2", "Medical / Sick", "MedicalSick1", "Medical / Sick"},
    {"GoneForTheDay2", "Gone For The Day", "GoneForTheDay1", "Gone For The Day"},
    {"Vacation2", "Vacation", "Vacation1", "Vacation"},
    {"Other2", "Other", "Other1", "Other"},
    {"No101", "No10", "No102", "Do Not Disturb"},
    {"No111", "No11", "No112", "Gone For The Day"},
    {"No121", "No12", "No122", "Other"},
}};

// A title read from the table shown as a menu caption: an "&" in it is a
// character, not an access key.
QString literalCaption(const QString& title)
{
    return QString(title).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

BoardWindow::BoardWindow(DataModule& dataModule, QWidget* parent)
    : QMainWindow(parent), BoardControl(dataModule)
{
    setObjectName(QStringLiteral("TfrmSummary"));
    buildUi();
    FormCreate();
}

BoardWindow::~BoardWindow()
{
    // The grid keeps its layout for the next start on this computer; a window
    // that never read the stored layout has nothing of its own to keep.
    if (m_layoutLoaded)
        saveColumnLayout();
    dm.end.routeErrorsTo([dm = &dm](const std::exception& e) { dm->AppException(e); });
    if (m_announcement)
        m_announcement->withdraw();
    // The data module outlives the window: nothing of it may call back into
    // the window while the widgets close. The command objects unhook
    // themselves through BoardControl, so they go while the window is whole.
    dm.boardModel->setCellStyler({});
    dm.inOutTable.onFieldChange = {};
    delete statusCommands;
    statusCommands = nullptr;
    delete namesCommands;
    namesCommands = nullptr;
    delete helpCommands;
    helpCommands = nullptr;
    delete preCheckCommands;
    preCheckCommands = nullptr;
    delete historyCommands;
    historyCommands = nullptr;
    // The widgets close only after this part of the window is gone; what they
    // still report then (a list closing, a row change) must not reach it.
    theGrid->disconnect(this);
    luBackAt->disconnect(this);
}

void BoardWindow::buildUi()
{
    setWindowTitle(QStringLiteral("  Whereboard"));
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPointSize(8);
    setFont(windowFont);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    Main = new QWidget;
    Main->setObjectName(QStringLiteral("Main"));
    Emergency = new QWidget;
    Emergency->setObjectName(QStringLiteral("Emergency"));
    PageControl1->addTab(Main, QStringLiteral("Main"));
    PageControl1->addTab(Emergency, QStringLiteral("Emergency"));
    setCentralWidget(PageControl1);

    theGrid = new ui::DataGrid(Main);
    theGrid->setObjectName(QStringLiteral("theGrid"));
    theGrid->setAccessibleName(QStringLiteral("Board"));
    QFont gridFont(QStringLiteral("Arial"));
    gridFont.setPixelSize(12);
    gridFont.setBold(true);
    theGrid->setFont(gridFont);
    QPalette gridPalette = theGrid->palette();
    gridPalette.setColor(QPalette::Base, QColor(192, 192, 192));
    theGrid->setPalette(gridPalette);
    theGrid->horizontalHeader()->setFont(gridFont);
    theGrid->setRowHeightPercent(115);
    auto* mainLayout = new QVBoxLayout(Main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->addWidget(theGrid);

    auto* emergencyLayout = new QVBoxLayout(Emergency);
    lblPreparing = new QLabel(QStringLiteral("Prepairing Report ..."), Emergency);
    lblPreparing->setObjectName(QStringLiteral("Label1"));
    emergencyLayout->addWidget(lblPreparing, 0, Qt::AlignCenter);

    lblBusy = new QLabel(QStringLiteral("Another program is using the board's tables; the board "
                                        "shows what it last read and tries again shortly ..."),
                         this);
    lblBusy->setObjectName(QStringLiteral("lblBusy"));
    statusBar()->addWidget(lblBusy);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->hide();

    luBackAt = new ui::LookupCombo(theGrid->viewport());
    luBackAt->setObjectName(QStringLiteral("luBackAt"));
    luBackAt->setAccessibleName(QStringLiteral("Return Time"));
    luBackAt->setMaxVisibleItems(25);
    theGrid->gridDelegate()->setPersistentEditor(Field::Back_At, luBackAt);

    statusCommands = new StatusCommands(*this);
    namesCommands = new NamesCommands(*this);
    helpCommands = new HelpCommands(*this);
    preCheckCommands = new PreCheckCommands(*this);
    historyCommands = new HistoryCommands(*this);
    buildPopupMenu();
    buildMainMenu();
    buildTimers();

    ui::CellStyle base;
    base.font = gridFont;
    dm.boardModel->setBaseStyle(base);
    dm.boardModel->setCellStyler([this](int row, const QString& field, ui::CellStyle& style) {
        theGridCalcCellColors(row, field, style);
    });
    // The out colour, in words for a screen reader.
    dm.boardModel->setRowNote([this](int row) {
        const QString situation = dm.inOutTable.valueAt(row, Field::Situation).toString();
        return situation != eventTitle(1) ? QStringLiteral("out: ") + situation : QString();
    });
    theGrid->setTableModel(dm.boardModel);

    theGrid->onKeyDown = [this](QKeyEvent* e) { return theGridKeyDown(e); };
    connect(theGrid, &ui::DataGrid::cellDoubleClicked, this, [this] { theGridDblClick(); });
    connect(theGrid, &ui::DataGrid::rightButtonPressed, this, &BoardWindow::theGridMouseDown);
    connect(theGrid, &ui::DataGrid::titleButtonClicked, this,
            &BoardWindow::theGridTitleButtonClick);
    connect(theGrid, &ui::DataGrid::rowChanged, this, &BoardWindow::theGridRowChanged);
    connect(theGrid, &ui::DataGrid::columnMoved, this, &BoardWindow::theGridColumnMoved);
    connect(theGrid, &ui::DataGrid::tableBusy, this, [this] { showBusy(true); });
    connect(theGrid, &ui::DataGrid::memoEditing, this, [this](bool open) {
        if (open) {
            Timer1.stop();
            timerShutDown.stop();
            return;
        }
        // The edited notes are saved like typed ones, a moment later.
        timerShutDown.start();
        Timer2.start();
    });
    connect(luBackAt, &ui::LookupCombo::beforeDropDown, this, &BoardWindow::luBackAtBeforeDropDown);
    connect(luBackAt, &ui::LookupCombo::dropDown, this, &BoardWindow::luBackAtDropDown);
    connect(luBackAt, &ui::LookupCombo::closeUp, this, &BoardWindow::luBackAtCloseUp);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });

    dm.inOutTable.onFieldChange = [this](engine::Table&, const QString& field) {
        if (field == Field::Return_Date)
            mainTblInOut1Return_DateChange();
        else if (field == Field::Job_Site)
            statusCommands->mainTblInOut1Job_SiteChange();
    };

    sessionWatcher = new platform::SessionEndWatcher(this);
    connect(sessionWatcher, &platform::SessionEndWatcher::sessionEnding, this,
            &BoardWindow::WMQueryEndSession);
}

void BoardWindow::buildPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    std::vector<ui::MenuEntry> rows;
    for (int k = 1; k <= 12; ++k) {
        rows.push_back({.objectName = QString::fromLatin1(eventEntries[k - 1].popupName),
                        .caption = QString::fromLatin1(eventEntries[k - 1].popupCaption),
                        .handler = [c = statusCommands, k] { c->popupEventClick(k); }});
    }
    rows.push_back(ui::MenuEntry::separator());
    rows.push_back({.objectName = u"Email1"_s,
                    .caption = u"Send Email ..."_s,
                    .handler = ui::handlerOf(statusCommands, &StatusCommands::Email1Click)});
    m_menus.addTo(PopupMenu1, rows);

    for (int k = 0; k < 12; ++k) {
        popupEvents[k] = m_menus.action(QString::fromLatin1(eventEntries[k].popupName));
        // The title until the folder's titles are read.
        popupEvents[k]->setData(QString::fromLatin1(eventEntries[k].popupCaption));
    }
    Email1 = m_menus.action(u"Email1"_s);
}

void BoardWindow::buildMainMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(u"MainMenu1"_s);
    const auto own = [this](void (BoardWindow::*handler)()) {
        return ui::handlerOf(this, handler);
    };
    const auto status = [c = statusCommands](void (StatusCommands::*handler)()) {
        return ui::handlerOf(c, handler);
    };
    const auto names = [c = namesCommands](void (NamesCommands::*handler)()) {
        return ui::handlerOf(c, handler);
    };
    const auto help = [c = helpCommands](void (HelpCommands::*handler)()) {
        return ui::handlerOf(c, handler);
    };
    const ui::MenuEntry separator = ui::MenuEntry::separator();

    std::vector<ui::MenuEntry> events;
    for (int k = 1; k <= 12; ++k) {
        events.push_back({.objectName = QString::fromLatin1(eventEntries[k - 1].mainName),
                          .caption = QString::fromLatin1(eventEntries[k - 1].mainCaption),
                          .handler = [c = statusCommands, k] { c->mainMenuEventClick(k); }});
    }

    // Entries whose windows are not built yet are rows without a handler,
    // shown switched off.
    m_menus.addTo(
        bar,
        {
            {.objectName = u"Exit1"_s,
             .caption = u"E&xit"_s,
             .handler = own(&BoardWindow::Exit1Click)},
            {.objectName = u"ChangeStatus1"_s,
             .caption = u"    C&hange-A-Status"_s,
             .handler = status(&StatusCommands::ChangeStatus1Click),
             .entries = events},
            {.objectName = u"AddRemoveNames1"_s,
             .caption = u"    &Add / Remove  Names"_s,
             .entries =
                 {
                     {.objectName = u"AddNames1"_s,
                      .caption = u"Add Names"_s,
                      .entries =
                          {
                              {.objectName = u"AddNamesManually1"_s,
                               .caption = u"- Add Employee Names Manually"_s,
                               .handler = names(&NamesCommands::AddNamesManually1Click)},
                              separator,
                              {.objectName = u"ImportNamesfromCSVFile1"_s,
                               .caption = u"- Import Names from CSV File"_s,
                               .handler = names(&NamesCommands::ImportNamesfromCSVFile1Click)},
                          }},
                     separator,
                     {.objectName = u"RemoveName1"_s,
                      .caption = u"Remove Name"_s,
                      .handler = names(&NamesCommands::RemoveName1Click)},
                     separator,
                     {.objectName = u"EditCurrentNames1"_s,
                      .caption = u"Edit Current Names"_s,
                      .handler = names(&NamesCommands::EditCurrentNames1Click)},
                 }},
            {.objectName = u"Tools1"_s,
             .caption = u"    &Tools"_s,
             .entries =
                 {
                     {.objectName = u"Logs1"_s,
                      .caption = u"History Logs"_s,
                      .handler =
                          [this] {
                              // The timers start afresh afterwards: no first tick is owed.
                              state.firstTick = false;
                              historyCommands->Logs1Click();
                          }},
                     separator,
                     {.objectName = u"Repair1"_s,
                      .caption = u"Issues - Fix My Program !!"_s,
                      .handler = help(&HelpCommands::Repair1Click)},
                     separator,
                     {.objectName = u"EventList1"_s,
                      .caption = u"Sign Out Choices - Modify"_s,
                      .handler = own(&BoardWindow::EventList1Click)},
                     separator,
                     {.objectName = u"CheckEveryoneOut1"_s,
                      .caption = u"- Change everyone  \"In\"  to  \"Gone For The Day\""_s,
                      .handler = status(&StatusCommands::CheckEveryoneOut1Click)},
                     {.objectName = u"SignEveryoneCurrentlyGoneForTheDayBackIn1"_s,
                      .caption = u"- Change everyone  \"Gone For The Day\"  to  \"In\""_s,
                      .handler =
                          status(&StatusCommands::SignEveryoneCurrentlyGoneForTheDayBackIn1Click)},
                     separator,
                     {.objectName = u"MoveToANewServer1"_s,
                      .caption = u"Moving To A New Server ?"_s,
                      .handler = help(&HelpCommands::MoveToANewServer1Click)},
                     separator,
                     {.objectName = u"About1"_s,
                      .caption = u"About ..."_s,
                      .handler = help(&HelpCommands::About1Click)},
                 }},
            {.objectName = u"Views1"_s,
             .caption = u"      &Views"_s,
             .entries =
                 {
                     {.objectName = u"WhosNotIn1"_s,
                      .caption = u"Show Out Only"_s,
                      .handler = own(&BoardWindow::WhosNotIn1Click)},
                     {.objectName = u"ShowOnlyWhosIn1"_s,
                      .caption = u"Show IN Only"_s,
                      .handler = own(&BoardWindow::ShowOnlyWhosIn1Click)},
                     {.objectName = u"ShowThisDept1"_s,
                      .caption = u"Show A Selected Dept Only"_s,
                      .handler = own(&BoardWindow::ShowThisDept1Click)},
                     {.objectName = u"ShowAllDepartments1"_s,
                      .caption = u"Show All Departments !"_s,
                      .handler = own(&BoardWindow::ShowAllDepartments1Click)},
                     {.objectName = u"ShowEveryone1"_s,
                      .caption = u"Show Everyone !"_s,
                      .handler = own(&BoardWindow::ShowEveryone1Click)},
                     separator,
                     {.objectName = u"ChangeSceenColors1"_s,
                      .caption = u"- Change sceen colors"_s,
                      .handler = own(&BoardWindow::ChangeSceenColors1Click)},
                     separator,
                 }},
            {.objectName = u"PreCheckOuts1"_s,
             .caption = u"      &Pre Checkouts"_s,
             .handler = ui::handlerOf(preCheckCommands, &PreCheckCommands::PreCheckOuts1Click)},
            {.objectName = u"Search1"_s,
             .caption = u"    &Search ( F4 )    "_s,
             .shortcut = QKeySequence(Qt::Key_F4),
             .handler = names(&NamesCommands::Search1Click)},
            {.objectName = u"New1"_s,
             .caption = u"   Moving to a New Server?"_s,
             .handler = help(&HelpCommands::New1Click)},
            {.objectName = u"QuickStartGuide1"_s,
             .caption = u"         &Quick Start Guide"_s,
             .entries =
                 {
                     {.objectName = u"Usingtheprogram1"_s,
                      .caption = u"-  Quick start guide !"_s,
                      .handler = help(&HelpCommands::Usingtheprogram1Click)},
                     {.objectName = u"EnabletheReminder1"_s,
                      .caption = u"-  Enable / Disable the \"Reminder\""_s,
                      .handler = help(&HelpCommands::EnabletheReminder1Click)},
                     {.objectName = u"DesktopLaunchers1"_s,
                      .caption = u"-  Put the programs in the desktop's menu"_s,
                      .handler = [] { makeDesktopLaunchers(); }},
                     separator,
                     {.objectName = u"Needtorelocatetheinoutprogram1"_s,
                      .caption = u"-  Need to relocate the in/out program?"_s,
                      .handler = help(&HelpCommands::Needtorelocatetheinoutprogram1Click)},
                     {.objectName = u"Needtomovetoanewserver1"_s,
                      .caption = u"-  Need to move to a new server?"_s,
                      .handler = help(&HelpCommands::Needtomovetoanewserver1Click)},
                     separator,
                     {.objectName = u"About2"_s,
                      .caption = u"About ..."_s,
                      .handler = help(&HelpCommands::About2Click)},
                 }},
        });
    for (int k = 0; k < 12; ++k)
        mainMenuEvents[k] = m_menus.action(QString::fromLatin1(eventEntries[k].mainName));
}

void BoardWindow::buildTimers()
{
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(15000);
    Timer2.setObjectName(QStringLiteral("Timer2"));
    Timer2.setInterval(5000);
    Timer2.setSingleShot(true);
    timerPreCheck.setObjectName(QStringLiteral("timerPreCheck"));
    timerPreCheck.setInterval(180000);
    timerShutDown.setObjectName(QStringLiteral("timerShutDown"));
    timerShutDown.setInterval(21600000);
    connect(&Timer1, &QTimer::timeout, this, &BoardWindow::Timer1Timer);
    connect(&Timer2, &QTimer::timeout, this, &BoardWindow::Timer2Timer);
    connect(&timerPreCheck, &QTimer::timeout, this, &BoardWindow::timerPreCheckTimer);
    connect(&timerShutDown, &QTimer::timeout, this, &BoardWindow::timerShutDownTimer);
}

QAction* BoardWindow::menuAction(const QString& name) const
{
    return m_menus.action(name);
}

QString BoardWindow::eventTitle(int k) const
{
    if (k < 1 || k > 12)
        return {};
    return popupEvents[k - 1]->data().toString();
}

QWidget* BoardWindow::dialogOwner()
{
    return this;
}

QString BoardWindow::eventMenuCaption(int k) const
{
    if (k < 1 || k > 12)
        return {};
    return QString(mainMenuEvents[k - 1]->text()).remove(QLatin1Char('&'));
}

void BoardWindow::stopRefresh()
{
    Timer1.stop();
}

void BoardWindow::startRefresh()
{
    Timer1.start();
}

void BoardWindow::stopDelayedSave()
{
    Timer2.stop();
}

void BoardWindow::stopPreCheckScan()
{
    timerPreCheck.stop();
}

void BoardWindow::startPreCheckScan()
{
    timerPreCheck.start();
}

void BoardWindow::stopIdleShutdown()
{
    timerShutDown.stop();
}

void BoardWindow::startIdleShutdown()
{
    timerShutDown.start();
}

bool BoardWindow::everyoneChange() const
{
    return state.everyoneChange;
}

void BoardWindow::setEveryoneChange(bool on)
{
    state.everyoneChange = on;
}

void BoardWindow::selectField(const QString& field)
{
    theGrid->selectField(field);
}

void BoardWindow::selectColumn(int visualColumn)
{
    theGrid->selectVisualColumn(visualColumn);
}

void BoardWindow::focusBoard()
{
    theGrid->setFocus();
}

void BoardWindow::discardPendingEdit()
{
    theGrid->discardPendingEdit();
}

void BoardWindow::setBoardPainting(bool on)
{
    theGrid->setUpdatesEnabled(on);
}

void BoardWindow::settleSelection()
{
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void BoardWindow::FormCreate()
{
    dm.end.routeErrorsTo([this](const std::exception& e) { AppException(e); });
    state = BoardState{};
    timerShutDown.start();
    Timer2.start();
    m_announcement = new platform::WindowAnnouncement(core::RegistryName::Summary, this);
    connect(m_announcement, &platform::WindowAnnouncement::raiseRequested, this,
            [this] { platform::raiseAndActivate(this); });
    m_announcement->announce();

    showFirstStartDialog();
    GetColors();
    if (!UpdateEventTitles())
        return;
    fillBackAtList();
    loadColumnLayout();
    watchBoard();
}

void BoardWindow::watchBoard()
{
    boardWatcher = new engine::TableChangeWatcher(dm.mainConnection.folder(),
                                                  {dm.inOutTable.fileName()}, this);
    liveRefresh = new ui::LiveGridRefresh(
        theGrid, boardWatcher, [this] { boardTableChanged(); },
        [this] { return luBackAt->isDroppedDown() || state.everyoneChange; }, this);
    boardWatcher->start();
}

void BoardWindow::boardTableChanged()
{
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
        firstStart = !choices.eof() && choices.asString(Field::CompanyName).isEmpty();
        choices.close();
    } catch (const std::exception&) {
        // Opening the tables reports what is wrong with them.
        dm.choicesEditTable.close();
        return;
    }
    if (!firstStart)
        return;
    CompanyNameDialog dialog(dm, this);
    dialog.exec();
}

bool BoardWindow::UpdateEventTitles()
{
    if (!dm.OpenTheTables())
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
        popupEvents[k]->setData(title);
        popupEvents[k]->setText(literalCaption(title));
        mainMenuEvents[k]->setText(literalCaption(title));
        choices.next();
    }
    dm.statusChange().setEventOneTitle(eventTitle(1));
    choices.close();
    dm.shortWorkConnection.disconnect();
    Timer2.start();
    theGrid->viewport()->update();
    return true;
}

void BoardWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void BoardWindow::FormShow()
{
    engine::Table& board = dm.inOutTable;
    const bool open = board.isActive();
    const int rows = open ? board.recordCount() : 0;
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->geometry().height() : 600;
    const int height = rows > 22 ? screenHeight - 40 : 596;

    theGrid->setFocus();
    if (open)
        board.first();

    const bool large = platform::isMoreThan96Dpi();
    const int width = large ? 1190 : 1122;
    const int nameChars = large ? 28 : 26;
    const int statusChars = large ? 25 : 17;
    ui::TableModel* model = dm.boardModel;
    for (const auto& [field, chars] :
         {std::pair{Field::EmpName, nameChars}, {Field::Situation, statusChars}}) {
        model->setColumnWidth(field, chars);
        theGrid->horizontalHeader()->resizeSection(model->columnOf(field),
                                                   theGrid->charactersToPixels(chars));
    }
    theGrid->setRowHeightPercent(large ? 125 : 120);

    resize(width, height);
    if (screen)
        move(screen->geometry().center() - QPoint(width / 2, height / 2));
    theGrid->selectField(Field::Job_Site);
}

void BoardWindow::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

void BoardWindow::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    Timer1.stop();
    timerPreCheck.stop();
    engine::Table& board = dm.inOutTable;
    if (board.isActive()) {
        theGrid->commitPendingEdit();
        if (board.isEditing())
            board.post();
    }
    dm.closeAll();
    if (m_announcement)
        m_announcement->withdraw();
}

void BoardWindow::WMQueryEndSession()
{
    if (state.tablesOpen) {
        Timer1.stop();
        Timer2.stop();
        timerPreCheck.stop();
        // What the receptionist typed in the last seconds is kept, if the
        // table still takes it; the session ends either way.
        try {
            theGrid->commitPendingEdit();
            if (dm.inOutTable.isActive() && dm.inOutTable.isEditing())
                dm.inOutTable.post();
        } catch (const std::exception&) {
        }
        dm.closeAll();
        state.tablesOpen = false;
    }
    close();
    dm.end.request(0);
}

void BoardWindow::AppException(const std::exception& error)
{
    Timer1.stop();
    Timer2.stop();
    timerPreCheck.stop();
    timerShutDown.stop();
    ui::MessageBox::error(QString::fromUtf8(error.what()));
    dm.closeAll();
    dm.end.request(1);
    m_closed = true; // the tables are closed; closing the window has nothing left to save
    close();
}

void BoardWindow::Timer1Timer()
{
    // An open cell editor holds what the receptionist is changing; re-reading
    // the rows would close it and lose the change, so the refresh waits.
    if (theGrid->isEditing() || luBackAt->isDroppedDown())
        return;
    if (!dm.inOutTable.isActive())
        return;
    try {
        dm.inOutTable.refresh();
        showBusy(false);
    } catch (const engine::EngineError& e) {
        if (e.kind() != engine::ErrorKind::Locked)
            throw;
        // Another program is writing: keep what is shown, try at the next tick.
        showBusy(true);
    }
}

void BoardWindow::showBusy(bool busy)
{
    statusBar()->setVisible(busy);
}

bool BoardWindow::isShowingBusy() const
{
    return !statusBar()->isHidden();
}

void BoardWindow::Timer2Timer()
{
    Timer2.stop();
    Timer1.stop();
    try {
        engine::Table& board = dm.inOutTable;
        theGrid->commitPendingEdit();
        if (board.isActive() && board.state() == engine::Table::State::Edit)
            board.post();
        if (luBackAt->isDroppedDown())
            luBackAt->hidePopup();
        if (state.firstTick) {
            StartPreCheckOuts();
            timerPreCheck.start();
        }
        state.firstTick = false;
        Timer1.start();
    } catch (const std::exception&) {
        // A save that fails now is tried again by the next refresh or key.
        Timer1.start();
        if (state.firstTick)
            timerPreCheck.start();
        state.firstTick = false;
    }
}

void BoardWindow::timerPreCheckTimer()
{
    StartPreCheckOuts();
}

void BoardWindow::StartPreCheckOuts()
{
    if (preCheckCommands)
        preCheckCommands->StartPreCheckOuts();
}

void BoardWindow::timerShutDownTimer()
{
    Timer1.stop();
    for (engine::Table* t : {&dm.inOutTable, &dm.backAtTable}) {
        try {
            if (t->isActive() && t->isEditing())
                t->post();
        } catch (const std::exception&) {
        }
    }
    dm.closeAll();
    close();
}

void BoardWindow::theGridCalcCellColors(int row, const QString& field, ui::CellStyle& style)
{
    style.font.setBold(true);
    style.foreground = state.HighlightFontColor;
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
        situation != eventTitle(1) ? state.HighlightBrushColor : state.HighlightBackGroundColor;
    style.lineColor = QColor(128, 128, 128);

    if (state.outView && board.isFiltered())
        ui::applyOutOnlyStyle(style);
}

bool BoardWindow::theGridKeyDown(QKeyEvent* event)
{
    const QString field = theGrid->selectedField();
    if (field == Field::Situation && event->key() != Qt::Key_Control) {
        Timer1.stop();
        ui::MessageBox::information(
            QStringLiteral("Do not make entries in this column !\r\rTo change a person's status "
                           "simply click your right mouse button !"));
        theGrid->discardPendingEdit();
        if (dm.inOutTable.isActive())
            dm.inOutTable.cancel();
        Timer1.start();
        return false;
    }
    if ((field == Field::Job_Site || field == Field::Cell_Phone || field == Field::EmailAddress ||
         field == Field::AM_PM) &&
        event->key() != Qt::Key_Alt) {
        Timer1.stop();
        Timer2.stop();
        Timer2.start();
    }
    return false;
}

void BoardWindow::theGridDblClick()
{
    timerShutDown.stop();
    engine::Table& board = dm.inOutTable;
    if (theGrid->selectedField() == Field::AM_PM && board.isActive()) {
        try {
            if (board.isFiltered()) {
                board.setFiltered(false);
            } else {
                Timer1.stop();
                board.setFilter(core::BoardViews::departmentFilter(board.asString(Field::AM_PM)));
                board.setFiltered(true);
                Timer1.start();
                timerShutDown.start();
                theGrid->selectVisualColumn(0);
                state.outView = false;
            }
        } catch (const engine::EngineError& e) {
            if (e.kind() != engine::ErrorKind::Locked)
                throw;
            Timer1.start();
            showBusy(true);
        }
    }
    timerShutDown.start();
}

void BoardWindow::theGridMouseDown(const QPoint& globalPos)
{
    PopupMenu1->popup(globalPos + QPoint(55, 20));
}

void BoardWindow::theGridTitleButtonClick(const QString& field)
{
    engine::Table& board = dm.inOutTable;
    if (!board.isActive())
        return;
    try {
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

void BoardWindow::theGridRowChanged()
{
    // Six idle hours are counted from the last move on the board.
    timerShutDown.stop();
    timerShutDown.start();
}

void BoardWindow::theGridColumnMoved()
{
    saveColumnLayout();
}

void BoardWindow::saveColumnLayout()
{
    try {
        auto settings = platform::openSettingsFile(columnSettingsFile);
        settings->remove(columnSettingsGroup);
        settings->beginGroup(columnSettingsGroup);
        const QStringList layout = theGrid->columnLayout();
        for (int i = 0; i < layout.size(); ++i)
            settings->setValue(QStringLiteral("Column%1").arg(i + 1), layout.at(i));
        settings->endGroup();
        settings->sync();
    } catch (const std::exception&) {
        // The layout is a convenience; the board works without it.
    }
}

void BoardWindow::loadColumnLayout()
{
    try {
        auto settings = platform::openSettingsFile(columnSettingsFile);
        settings->beginGroup(columnSettingsGroup);
        QStringList layout;
        for (int i = 1; settings->contains(QStringLiteral("Column%1").arg(i)); ++i)
            layout << settings->value(QStringLiteral("Column%1").arg(i)).toString();
        settings->endGroup();
        theGrid->restoreColumnLayout(layout);
        m_layoutLoaded = true;
    } catch (const std::exception&) {
    }
}

void BoardWindow::fillBackAtList()
{
    engine::Table& list = dm.backAtTable;
    if (!list.isActive())
        return;
    const QString shown = luBackAt->currentText();
    QStringList times;
    for (list.first(); !list.eof(); list.next())
        times << list.asString(Field::ReturnTime);
    const QSignalBlocker quiet(luBackAt);
    luBackAt->clear();
    luBackAt->addItems(times);
    luBackAt->setEditText(shown);
}

void BoardWindow::luBackAtBeforeDropDown()
{
    dm.backAtTable.open();
    fillBackAtList();
}

void BoardWindow::luBackAtDropDown()
{
    Timer1.stop();
}

void BoardWindow::luBackAtCloseUp()
{
    dm.backAtTable.close();
    // The chosen time goes into the row now; the row is saved with the next
    // refresh or delayed save.
    theGrid->commitPendingEdit();
    theGrid->selectVisualColumn(4);
    Timer1.start();
}

void BoardWindow::mainTblInOut1Return_DateChange()
{
    // Queued: the change may arrive while the grid is still closing an editor.
    QMetaObject::invokeMethod(
        this, [this] { theGrid->selectVisualColumn(4); }, Qt::QueuedConnection);
}

void BoardWindow::setBoardFilter(const QString& filterText)
{
    engine::Table& board = dm.inOutTable;
    const QString oldFilter = board.filter();
    const bool wasFiltered = board.isFiltered();
    ui::BusyCursor busy;
    Timer1.stop();
    try {
        board.refresh();
        board.setFilter(filterText);
        board.setFiltered(true);
        theGrid->setFocus();
        theGrid->selectVisualColumn(0);
    } catch (const std::exception&) {
        // The board keeps the view it had.
        try {
            board.setFiltered(false);
            board.setFilter(oldFilter);
            board.setFiltered(wasFiltered);
        } catch (const std::exception&) {
        }
    }
    Timer1.start();
}

void BoardWindow::GetColors()
{
    bool readable = false;
    const ScreenColors read = ScreenColors::read(ScreenColors{}, &readable);
    if (!readable) {
        ui::MessageBox::information(QStringLiteral("An error occured in the GetColors module"));
        return;
    }
    state.HighlightBrushColor = read.highlight;
    state.HighlightBackGroundColor = read.background;
    state.HighlightFontColor = read.font;
}

void BoardWindow::EventList1Click()
{
    ui::MessageBox::information(QStringLiteral(
        "Please do not modify or change events No.1 or No.12.\r\r- Event No.1 must remain as "
        "\"In\".  This sets the display colors!\r- Event No.12 ( \"Other\" ) is a catch all "
        "event!"));
    Timer1.stop();
    try {
        if (dm.inOutTable.isActive())
            dm.inOutTable.refresh();
    } catch (const engine::EngineError& e) {
        if (e.kind() != engine::ErrorKind::Locked)
            throw;
        showBusy(true);
    }
    {
        EventTitlesDialog editor(dm, this);
        editor.exec();
    }
    // The new titles reach both status menus, the caption and the board's
    // colours (event 1 decides who is In).
    dm.choicesTable.close();
    if (!UpdateEventTitles())
        return;
    Timer1.start();
}

void BoardWindow::ChangeSceenColors1Click()
{
    Timer1.stop();
    timerShutDown.stop();
    engine::Table& board = dm.inOutTable;
    const bool shown = board.isActive() && board.recordCount() > 1;
    if (!shown) {
        ui::MessageBox::information(QStringLiteral(
            "Please add more employee names to the program before adjusting \rscreen colors!"));
    } else {
        ui::MessageBox::information(QStringLiteral(
            "Before trying different screen colors please make sure several of the employees in "
            "the list are checked out of the office so that all of the colors (including the "
            "highlight color) will be viewable!"));
        timerPreCheck.stop();
        {
            ColorSelectorDialog selector(dm, eventTitle(1), this);
            selector.exec();
        }
        GetColors();
        theGrid->viewport()->update();
        // Notes typed before the selector opened are kept, not dropped with
        // the closing cursor.
        theGrid->commitPendingEdit();
        if (board.isEditing())
            board.post();
        board.close();
        board.open();
    }
    Timer1.start();
    timerShutDown.start();
    if (shown)
        timerPreCheck.start();
    theGrid->selectField(Field::Job_Site);
}

void BoardWindow::WhosNotIn1Click()
{
    state.outView = true;
    setBoardFilter(core::BoardViews::OutOnlyFilter);
}

void BoardWindow::ShowOnlyWhosIn1Click()
{
    state.outView = false;
    setBoardFilter(core::BoardViews::InOnlyFilter);
}

void BoardWindow::ShowThisDept1Click()
{
    ui::MessageBox::information(QStringLiteral(
        "To see everyone in a particular department:\r\r1. Simply double click on any department "
        "in the \"DEPT\" column !\r2. Double click in the \"DEPT\" column again to see everyone "
        "!\r\r(hint: make sure you have assigned everyone to a department)"));
}

void BoardWindow::ShowAllDepartments1Click()
{
    ui::MessageBox::information(
        QStringLiteral("Double click again in the \"Department\" column to show everyone !"));
}

void BoardWindow::ShowEveryone1Click()
{
    ui::BusyCursor busy;
    Timer1.stop();
    try {
        engine::Table& board = dm.inOutTable;
        if (board.isActive()) {
            board.setFiltered(false);
            board.refresh();
        }
        theGrid->setFocus();
        theGrid->selectVisualColumn(0);
    } catch (const std::exception&) {
        ui::MessageBox::information(
            QStringLiteral("An error occured in the Show Everyone execution"));
    }
    Timer1.start();
}

void BoardWindow::Exit1Click()
{
    close();
}

void BoardWindow::PageControl1Change()
{
    if (PageControl1->currentWidget() != Emergency)
        return;
    helpCommands->showQuickList(*dm.boardModel);
    // ReportAfterPreview: the board again, so choosing "Emergency" once more
    // makes a fresh list.
    PageControl1->setCurrentWidget(Main);
}

} // namespace deskboard
