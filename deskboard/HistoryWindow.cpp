/*
 * Shows the event history in a read-only grid, narrowed by person or department, days and status,
 * and offers printing, export, repair and deletion on it. The menu and control handlers set a few
 * members that describe the view, and applyFilter turns these into one filter on m_logs, the
 * cursor behind the grid's model, which the report and the exports read too. A second cursor,
 * m_dm.historyEventLogTable, serves the blank-row check and repair. The two are opened and reread
 * separately, so code that changes the history has to bring both up to date. The controls are
 * built before the cursors open, because opening fills them, and closeLogs ends the session once,
 * on close or destruction.
 */
#include "HistoryWindow.h"

#include "DataModule.h"
#include "HistoryComboBox.h"
#include "HistoryExport.h"
#include "HistoryReport.h"

#include <core/HistoryQueries.h>
#include <core/Schema.h>
#include <core/Statements.h>
#include <engine/Filter.h>
#include <platform/ScreenDpi.h>
#include <platform/WindowRegistry.h>
#include <ui/BusyCursor.h>
#include <ui/DataGrid.h>
#include <ui/MessageBox.h>
#include <ui/TableModel.h>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QProgressDialog>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <core/WindowNames.h>

namespace deskboard {

namespace Field = core::Field;
using namespace Qt::StringLiterals;

namespace {

// The field names don't tell what the window shows: AM_PM carries the department, Situation the
// status and Job_Site the comments. applyFilter uses the same fields, so a changed column here
// needs a look there too.
QList<ui::GridColumn> logColumns()
{
    QList<ui::GridColumn> columns{
        {.field = Field::Logon, .title = u"NAME"_s, .width = 24},
        {.field = Field::AM_PM, .title = u"DEPT"_s, .width = 10, .alignment = Qt::AlignCenter},
        {.field = Field::Situation,
         .title = u"STATUS"_s,
         .width = 19,
         .alignment = Qt::AlignCenter},
        {.field = Field::Time_Out,
         .title = u" DATE - TIME"_s,
         .width = 23,
         .alignment = Qt::AlignCenter,
         .displayFormat = u"ddddd t"_s},
        {.field = Field::Job_Site, .title = u"COMMENTS"_s, .width = 31},
    };
    // Set in one loop, so a column added to the list above is read-only without having to say so.
    for (ui::GridColumn& c : columns)
        c.readOnly = true;
    return columns;
}

// Shown through showEmptyFailure, both when the full emptying fails and when the delete before a
// date fails.
const QString emptyFailureText = QStringLiteral(
    "An error occurred in the logs module while trying to empty the event logs !\r\rPlease try "
    "again later.  If error persists please make sure your computer person has given you full "
    "rights and permissions to ALL of the files in the in/out program folder !");

// The closed box in white on blue. Its palette, not a style sheet: a style
// sheet's text colour also reaches the lines of the open list, which keeps
// the light background of the desktop, and white on light grey cannot be
// read. The list keeps the desktop's own text and background colours.
// Styles draw the face lighter than its colour: from full blue, white
// would stand out too little to read; a slightly deeper blue is drawn blue.
void showWhiteOnBlue(QComboBox* box)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Button, QColor(0, 0, 192));
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, Qt::white); // "       Everyone"
    box->setPalette(palette);
}

} // namespace

// The order matters: buildUi makes the boxes and the grid that openLogs fills, and m_logs is only
// constructed in the initializer list, then opened in openLogs. The window is announced last, so
// if opening the logs throws, no announcement has been made.
HistoryWindow::HistoryWindow(DataModule& dataModule, QWidget* parent)
    : QDialog(parent), m_dm(dataModule),
      m_logs(dataModule.mainConnection, core::TableName::EventLog, core::Files::LogonIdx)
{
    setObjectName(u"frmLogForm"_s);
    setWindowTitle(u"Event Log"_s);
    buildUi();
    openLogs();
    m_announcement = new platform::WindowAnnouncement(core::RegistryName::LogForm, this);
    connect(m_announcement, &platform::WindowAnnouncement::raiseRequested, this,
            [this] { platform::raiseAndActivate(this); });
    m_announcement->announce();
}

// Covers a window destroyed without a close event. The child widgets still exist here, since the
// QWidget base deletes them later, so closeLogs may still touch the filter note. After a normal
// close it returns at once.
HistoryWindow::~HistoryWindow()
{
    closeLogs();
}

void HistoryWindow::buildUi()
{
    // Only the width is settled here, 912 or 810 by screen resolution; showEvent sets the height
    // from the screen.
    const bool large = platform::isMoreThan96Dpi();
    resize(large ? 912 : 810, height());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(u"MainMenu1"_s);
    // Keeps the menu inside the window on platforms that would otherwise move it to a shared bar
    // at the top of the screen.
    m_menuBar->setNativeMenuBar(false);
    layout->setMenuBar(m_menuBar);
    buildMenu();

    auto* top = new QHBoxLayout;
    m_personPrompt = new QLabel(u"To print an individual's report select a name >"_s, this);
    m_personPrompt->setObjectName(u"Label1"_s);
    m_personBox = new HistoryComboBox(this);
    m_personBox->setObjectName(u"cbxEmp"_s);
    m_personBox->setAccessibleName(u"Person"_s);
    m_personBox->setMaxVisibleItems(25);
    m_personBox->setMinimumContentsLength(24);
    // The placeholder shows while no name is chosen (index -1), and personListText gives the same
    // text in that state, so "Everyone" is never an entry in the list.
    m_personBox->setPlaceholderText(everyoneText());
    showWhiteOnBlue(m_personBox);
    m_personPrompt->setBuddy(m_personBox);
    m_departmentBox = new HistoryComboBox(this);
    m_departmentBox->setObjectName(u"cbxDEPT"_s);
    m_departmentBox->setAccessibleName(u"Department"_s);
    m_departmentBox->setMaxVisibleItems(25);
    m_departmentBox->setMinimumContentsLength(12);
    m_departmentBox->hide();
    m_filterNote = new QLabel(u"Filter is on - Click \"Reset List\""_s, this);
    m_filterNote->setObjectName(u"lblFilter"_s);
    m_filterNote->setStyleSheet(u"color: red;"_s);
    m_filterNote->hide();
    m_deleteDatePrompt = new QLabel(u"Please select a date >"_s, this);
    m_deleteDatePrompt->setObjectName(u"lblDeleteDate"_s);
    m_deleteDatePrompt->setStyleSheet(u"color: red;"_s);
    m_deleteDatePrompt->hide();
    m_deleteDatePicker = new QDateEdit(this);
    m_deleteDatePicker->setObjectName(u"dpDatePicker2"_s);
    m_deleteDatePicker->setAccessibleName(u"Delete entries before"_s);
    m_deleteDatePicker->setCalendarPopup(true);
    // The same short local format is used in the question deleteDatePicked asks, so the user sees
    // the date written alike in both places.
    m_deleteDatePicker->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    m_deleteDatePicker->setStyleSheet(u"QDateEdit { background: #00c000; }"_s);
    m_deleteDatePicker->hide();
    m_deleteDatePrompt->setBuddy(m_deleteDatePicker);
    top->addWidget(m_personPrompt);
    top->addWidget(m_personBox);
    top->addWidget(m_departmentBox);
    top->addWidget(m_filterNote);
    top->addStretch();
    top->addWidget(m_deleteDatePrompt);
    top->addWidget(m_deleteDatePicker);
    layout->addLayout(top);

    auto* range = new QHBoxLayout;
    m_rangeCheck = new QCheckBox(u"Only from"_s, this);
    m_rangeCheck->setObjectName(u"chkRange"_s);
    // The range starts as the last week and has no effect until the box is ticked. Opened on 15
    // May it reads 8 May to 15 May, which is eight days, as applyFilter includes both ends.
    m_fromDate = new QDateEdit(QDate::currentDate().addDays(-7), this);
    m_fromDate->setObjectName(u"dtFrom"_s);
    m_fromDate->setAccessibleName(u"From date"_s);
    m_fromDate->setCalendarPopup(true);
    auto* toLabel = new QLabel(u"to"_s, this);
    m_toDate = new QDateEdit(QDate::currentDate(), this);
    m_toDate->setObjectName(u"dtTo"_s);
    m_toDate->setAccessibleName(u"To date"_s);
    m_toDate->setCalendarPopup(true);
    toLabel->setBuddy(m_toDate);
    auto* statusLabel = new QLabel(u"Status:"_s, this);
    m_statusBox = new QComboBox(this);
    m_statusBox->setObjectName(u"cbxStatus"_s);
    m_statusBox->setAccessibleName(u"Status"_s);
    statusLabel->setBuddy(m_statusBox);
    range->addWidget(m_rangeCheck);
    range->addWidget(m_fromDate);
    range->addWidget(toLabel);
    range->addWidget(m_toDate);
    range->addSpacing(16);
    range->addWidget(statusLabel);
    range->addWidget(m_statusBox);
    range->addStretch();
    layout->addLayout(range);

    m_grid = new ui::DataGrid(this);
    m_grid->setObjectName(u"theGrid"_s);
    m_grid->setAccessibleName(u"History"_s);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSingleLineRows();
    layout->addWidget(m_grid, 1);

    // The open lists are named like the boxes they drop from.
    for (QComboBox* box : {static_cast<QComboBox*>(m_personBox),
                           static_cast<QComboBox*>(m_departmentBox), m_statusBox})
        box->view()->setAccessibleName(box->accessibleName() + u" list"_s);

    // The signal activated comes from the user's choice only, so when loadNames and
    // resetListChosen set the index to -1 by code, personChosen doesn't run and set a filter
    // again.
    connect(m_personBox, &QComboBox::activated, this, [this] { personChosen(); });
    // Listens for the list closing rather than for a choice, so departmentListClosed also has to
    // deal with a list left without a department.
    connect(m_departmentBox, &HistoryComboBox::closedUp, this, [this] { departmentListClosed(); });
    // The picker's calendar closes after the chosen date is set; the
    // question waits until the click that closed it is over.
    m_deleteDatePicker->calendarWidget()->window()->installEventFilter(this);
    // Any change of range or status rebuilds the whole filter. A date changed while the box is
    // unticked leaves the filter text as it was, and applyFilter then merely refreshes the list.
    connect(m_rangeCheck, &QCheckBox::toggled, this, [this] { rangeChanged(); });
    connect(m_fromDate, &QDateEdit::dateChanged, this, [this] { rangeChanged(); });
    connect(m_toDate, &QDateEdit::dateChanged, this, [this] { rangeChanged(); });
    connect(m_statusBox, &QComboBox::activated, this, [this] { rangeChanged(); });
}

void HistoryWindow::buildMenu()
{
    // Binds a member function to this window in the form the menu table takes, so each entry below
    // names only its method. The object names are what action() looks entries up by.
    const auto own = [this](void (HistoryWindow::*handler)()) {
        return ui::handlerOf(this, handler);
    };
    const ui::MenuEntry separator = ui::MenuEntry::separator();
    m_menus.addTo(m_menuBar, {
                                 {.objectName = u"Close1"_s,
                                  .caption = u"Return"_s,
                                  .handler = own(&HistoryWindow::returnChosen)},
                                 {.objectName = u"Tools1"_s,
                                  .caption = u"   Tools"_s,
                                  .entries =
                                      {
                                          {.objectName = u"EmptyDatabase1"_s,
                                           .caption = u"Empty Logs - Completely"_s,
                                           .handler = own(&HistoryWindow::emptyAllChosen)},
                                          {.objectName = u"EmptyLogsPriorToselectdate1"_s,
                                           .caption = u"Empty Logs - Before This Date"_s,
                                           .handler = own(&HistoryWindow::emptyBeforeDateChosen)},
                                          separator,
                                          {.objectName = u"ExportToExcel1"_s,
                                           .caption = u"  Export To Excel"_s,
                                           .handler = own(&HistoryWindow::exportWorkbookChosen)},
                                          {.objectName = u"ExportToCSV1"_s,
                                           .caption = u"  Export to CSV"_s,
                                           .handler = own(&HistoryWindow::exportCsvChosen)},
                                          separator,
                                          {.objectName = u"RepairHistoryLogs1"_s,
                                           .caption = u"Repair History Logs"_s,
                                           .handler = own(&HistoryWindow::repairChosen)},
                                      }},
                                 {.objectName = u"ResetList1"_s,
                                  .caption = u"    Reset List"_s,
                                  .handler = own(&HistoryWindow::resetListChosen)},
                                 {.objectName = u"View1"_s,
                                  .caption = u"     View"_s,
                                  .entries =
                                      {
                                          {.objectName = u"ByIndividuals1"_s,
                                           .caption = u"By Individuals"_s,
                                           .handler = own(&HistoryWindow::byIndividualsChosen)},
                                          {.objectName = u"ByDepartment1"_s,
                                           .caption = u"By Departments"_s,
                                           .handler = own(&HistoryWindow::byDepartmentChosen)},
                                      }},
                                 {.objectName = u"Reports1"_s,
                                  .caption = u"     Reports"_s,
                                  .entries =
                                      {
                                          {.objectName = u"PrintReport1"_s,
                                           .caption = u"Print Report - By Names"_s,
                                           .handler = own(&HistoryWindow::printByNamesChosen)},
                                          {.objectName = u"PrintReportSelectDept1"_s,
                                           .caption = u"Print Report - By Dept"_s,
                                           .handler = own(&HistoryWindow::printByDepartmentChosen)},
                                      }},
                             });
}

// Needs the finished controls from buildUi. The cursor is opened before the model is made on it,
// and the model is handed to the grid before loadNames, which fits a grid column to the department
// texts.
void HistoryWindow::openLogs()
{
    m_departmentView = m_personList = m_deletePending = false;
    // The opener connects the second connection and opens its cursors; a
    // window made on its own (the tests) does the same for itself.
    if (!m_dm.shortWorkConnection.isConnected())
        m_dm.shortWorkConnection.connect();
    if (!m_dm.historyEventLogTable.isActive())
        m_dm.historyEventLogTable.open();
    m_logs.open();
    m_logModel = new ui::TableModel(m_logs, logColumns(), this);
    m_logModel->setObjectName(u"wwDataSource1"_s);
    m_grid->setTableModel(m_logModel);
    loadNames();

    // The statuses for the range filter: the twelve titles of the folder.
    m_statusBox->addItem(u"(any)"_s);
    try {
        engine::Table choices(m_dm.shortWorkConnection, core::TableName::Choices);
        choices.open();
        for (choices.first(); !choices.eof(); choices.next()) {
            const QString title = choices.asString(Field::EventName);
            // Empty titles are left out, and so is a title already in the box. The comparison is
            // exact, so two titles that differ only in case would both be listed.
            if (!title.isEmpty() && m_statusBox->findText(title) < 0)
                m_statusBox->addItem(title);
        }
        choices.close();
    } catch (const std::exception&) {
        // Without the titles the status filter offers "(any)" alone.
    }
}

// Reads the board once for both names and departments and leaves its table closed, even if it was
// open before. The name box is then refilled in two blocks: board names sorted without regard to
// case, then the remaining history names in the order the query gives them.
void HistoryWindow::loadNames()
{
    engine::Table& board = m_dm.historyInOutTable;
    if (!board.isActive())
        board.open();
    QStringList names;
    QStringList departments;
    for (board.first(); !board.eof(); board.next()) {
        names << board.asString(Field::EmpName);
        departments << board.asString(Field::AM_PM);
    }
    // The departments of the people on the board show whole in the grid
    // ("Accounting" is wider than ten average letters).
    m_grid->fitColumnTo(Field::AM_PM, departments);
    // Takes any filter off the cursor that the blank-row check and repair use.
    m_dm.historyEventLogTable.setFiltered(false);
    board.close();
    names.sort(Qt::CaseInsensitive);
    // People who have left are still in the history; they come after the
    // people on the board.
    QStringList gone;
    // Compared without regard to case, so with "Smith" on the board a history name "SMITH" is not
    // listed a second time among those who have left.
    for (const QString& name : core::HistoryQueries::historyNames(m_dm.mainConnection))
        if (!names.contains(name, Qt::CaseInsensitive))
            gone << name;
    m_personBox->clear();
    m_personBox->addItems(names);
    m_personBox->addItems(gone);
    // Leaves no name chosen, which makes the box show the "Everyone" placeholder and matches the
    // empty m_person.
    m_personBox->setCurrentIndex(-1);
}

QString HistoryWindow::personListText() const
{
    return m_personBox->currentIndex() < 0 ? everyoneText() : m_personBox->currentText();
}

bool HistoryWindow::event(QEvent* e)
{
    const bool handled = QDialog::event(e);
    // Each time the window becomes active, after the activation is through.
    if (e->type() == QEvent::WindowActivate)
        QTimer::singleShot(0, this, [this] { activated(); });
    return handled;
}

void HistoryWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Runs at each show and keeps the width from buildUi. On a screen 1080 pixels high the window
    // becomes 1040 high; without a screen the height stays as it is.
    if (QScreen* s = screen())
        resize(width(), s->geometry().height() - 40);
}

// Runs from a zero timer, so it can arrive after the window has been closed but not yet destroyed;
// the m_closed test keeps it from opening the history cursor again then. The size advice comes
// first, then the blank-row check, which goes through repairChosen and its boxes while m_checking
// is still set.
void HistoryWindow::activated()
{
    // A message box closing makes the window active again; the check that
    // showed it must not start over inside itself.
    if (m_checking || m_closed)
        return;
    m_checking = true;
    try {
        // Once per opening: a window manager re-activates the window after
        // every box, and the advice would otherwise come back forever.
        if (!m_sizeAdviceShown &&
            core::HistoryQueries::hasMoreRowsThan(m_dm.mainConnection, MostRowsAdvised)) {
            m_sizeAdviceShown = true;
            ui::MessageBox::information(QStringLiteral(
                "There are more than 20,000 entries in the log!  I  recommend emptying the table "
                "(click \"Empty Database\") every month!\r\r 1. This will help prevent program "
                "slow downs!\r 2. The report (if printed) would exceed 100 pages!"));
        }
        // Set even when the log was small enough, so the row count is asked for at the first
        // completed check only and not at each activation.
        m_sizeAdviceShown = true;
        if (core::HistoryQueries::startsWithBlank(historyCursor())) {
            ui::MessageBox::warning(QStringLiteral("There are blank records in the logs !\r\rI "
                                                   "will attempt to repair the logs now !"));
            repairChosen();
        }
    } catch (...) {
        // Without this reset one failed check would leave m_checking set, and each later
        // activation would return without checking.
        m_checking = false;
        throw;
    }
    m_checking = false;
}

// Reached from the menu and from activated. The repair works on the history cursor, not on the
// cursor behind the grid, so the list has to be reopened afterwards to show the result. When no
// blank record is found, nothing is changed and the list is left as it is.
void HistoryWindow::repairChosen()
{
    ui::MessageBox::information(
        QStringLiteral("This utility will check for and remove records that have blank entries."));
    engine::Table& log = historyCursor();
    if (!core::HistoryQueries::startsWithBlank(log)) {
        ui::MessageBox::information(QStringLiteral("No blank records found !"));
        return;
    }
    core::HistoryQueries::repairBlankRows(log);
    ui::MessageBox::information(QStringLiteral("The utility completed successfully!"));
    reopenList();
}

// The blank-row check and the repair take the cursor through here rather than from the data module
// directly, so they find it open whatever happened before.
engine::Table& HistoryWindow::historyCursor()
{
    // Emptying closes the cursor; a failed emptying leaves it closed.
    engine::Table& log = m_dm.historyEventLogTable;
    if (!log.isActive())
        log.open();
    return log;
}

void HistoryWindow::rereadHistory()
{
    // The history cursor still holds the rows it read before the delete;
    // the first of them, gone now, would read as a blank name.
    if (m_dm.historyEventLogTable.isActive())
        m_dm.historyEventLogTable.refresh();
}

// Closes and opens the grid's cursor only. The history cursor is separate and is brought up to
// date by rereadHistory or by its own reopening.
void HistoryWindow::reopenList()
{
    m_logs.close();
    m_logs.open();
}

void HistoryWindow::hideDeletePicker()
{
    m_deleteDatePrompt->hide();
    m_deleteDatePicker->hide();
}

// Builds the filter afresh from m_person, m_department and the range and status controls, so
// callers set those first and then call this. Each condition is optional and they are joined with
// AND: person "Lee" with status "Lunch" gives one condition on Logon and one on Situation. With
// nothing chosen the text is empty and filtering is switched off.
void HistoryWindow::applyFilter()
{
    QStringList parts;
    if (!m_person.isEmpty())
        parts << u"Logon = "_s + engine::filterConstant(m_person);
    if (m_departmentView && !m_department.isEmpty())
        parts << u"AM_PM = "_s + engine::filterConstant(m_department);
    // For 1 to 7 March 2024 the bounds are "2024-03-01" and "2024-03-08". A time on the 7th, such
    // as "2024-03-07T17:05", sorts as text before the upper bound and is kept, while the bare date
    // "2024-03-07" as the bound would lose it. A from date later than the to date matches no row.
    if (m_rangeCheck->isChecked()) {
        // Stored times are ISO text: from the first day's start up to, not
        // including, the start of the day after the last.
        parts << u"Time_Out >= "_s +
                     engine::filterConstant(m_fromDate->date().toString(u"yyyy-MM-dd"_s)) +
                     u" AND Time_Out < "_s +
                     engine::filterConstant(m_toDate->date().addDays(1).toString(u"yyyy-MM-dd"_s));
    }
    if (m_statusBox->currentIndex() > 0)
        parts << u"Situation = "_s + engine::filterConstant(m_statusBox->currentText());
    const QString filter = parts.join(u" AND "_s);
    ui::BusyCursor busy;
    // Both the text and the on/off state must agree before the filter is left alone. For the
    // unfiltered view that means an empty text and filtering off.
    if (filter == m_logs.filter() && m_logs.isFiltered() == !parts.isEmpty()) {
        // The same view chosen again (Reset List above all) shows the
        // history as it is now, with what other desks wrote and pruned.
        m_logs.refresh();
        m_logs.first();
        return;
    }
    // Filtering is off while the text is replaced and goes on again only if there is a condition.
    m_logs.setFiltered(false);
    m_logs.setFilter(filter);
    m_logs.setFiltered(!parts.isEmpty());
}

void HistoryWindow::rangeChanged()
{
    applyFilter();
}

// The view members are cleared before applyFilter reads them; the other way round the old person
// or department would stay in the filter. The day range and the status are not touched and go on
// narrowing the list. m_personList is left to the callers, several of which set it themselves.
void HistoryWindow::resetListChosen()
{
    m_person.clear();
    m_department.clear();
    m_departmentView = false;
    applyFilter();
    m_logs.first();
    m_filterNote->hide();
    hideDeletePicker();
    m_departmentBox->hide();
    m_personPrompt->show();
    m_personBox->show();
    m_personBox->setCurrentIndex(-1);
}

void HistoryWindow::byIndividualsChosen()
{
    hideDeletePicker();
    m_personList = true;
    resetListChosen();
}

// Only the first call sets up the department view; called again while it is on, it leaves the box
// and its choice alone. The rows in the grid don't change here: the department condition is
// applied when the list closes, in departmentListClosed.
void HistoryWindow::byDepartmentChosen()
{
    hideDeletePicker();
    if (!m_departmentView) {
        m_departmentView = true;
        QStringList departments;
        m_dm.departmentsQuery.open();
        // The department is read by position, as the query's first column, so the name of that
        // column doesn't matter here.
        const QString column = m_dm.departmentsQuery.columns().value(0);
        for (m_dm.departmentsQuery.first(); !m_dm.departmentsQuery.eof();
             m_dm.departmentsQuery.next()) {
            const QString d = m_dm.departmentsQuery.value(column).toString();
            if (!d.isEmpty())
                departments << d;
        }
        m_dm.departmentsQuery.close();
        departments.sort(Qt::CaseInsensitive);
        m_departmentBox->clear();
        m_departmentBox->addItems(departments);
        m_departmentBox->setCurrentIndex(-1);
        m_filterNote->hide();
        m_personBox->hide();
        m_personPrompt->hide();
        m_departmentBox->show();
        ui::MessageBox::information(QStringLiteral("Please select a department!"));
    }
    m_personList = false;
}

void HistoryWindow::departmentListClosed()
{
    hideDeletePicker();
    // A department replaces the person. If m_person were kept, applyFilter would join both with
    // AND and show only that person's rows in the department.
    m_person.clear();
    if (m_departmentBox->currentIndex() < 0 || m_departmentBox->currentText().isEmpty()) {
        ui::MessageBox::information(QStringLiteral("No department has been selected!"));
        return;
    }
    m_department = m_departmentBox->currentText();
    applyFilter();
    m_logs.first();
}

// m_personList is set so that a following print by names asks about this person instead of
// switching to everyone. The move to the last row has to come after applyFilter, which itself goes
// to the first row when the filter is unchanged.
void HistoryWindow::personChosen()
{
    m_personList = true;
    hideDeletePicker();
    m_person = m_personBox->currentText();
    applyFilter();
    m_logs.last();
    m_grid->setFocus();
    m_grid->selectVisualColumn(0);
    m_filterNote->show();
}

void HistoryWindow::showEmptyFailure()
{
    // Done before the box opens, so the user doesn't answer it under a busy pointer.
    ui::restoreNormalCursor();
    ui::MessageBox::information(emptyFailureText);
}

// Asks twice before anything is erased. The view is reset before the questions, so answering No to
// either still leaves the list without its person or department.
void HistoryWindow::emptyAllChosen()
{
    resetListChosen();
    hideDeletePicker();
    if (!ui::MessageBox::confirmYesNo(
            QStringLiteral("Warning: this will erase ALL entries in the history log!  Are you "
                           "sure you want to empty the database ?")))
        return;
    if (!ui::MessageBox::confirmYesNo(QStringLiteral("Click \"Yes\" to empty the database !")))
        return;
    try {
        ui::BusyCursor busy;
        // The history cursor is closed before its rows are deleted. If the statement throws, the
        // cursor stays closed and historyCursor opens it at the next check or repair.
        m_dm.historyEventLogTable.close();
        m_dm.oneOffStatement.close();
        m_dm.oneOffStatement.setStatement(core::statement::emptyHistory);
        m_dm.oneOffStatement.execSql();
        m_dm.oneOffStatement.close();
        // Both cursors read again, so the next check or repair finds an
        // empty history rather than a closed one.
        m_dm.historyEventLogTable.open();
        reopenList();
    } catch (const std::exception&) {
        showEmptyFailure();
        return;
    }
    ui::MessageBox::information(QStringLiteral("The database was successfully emptied!"));
}

// Deletes nothing itself. It shows the date field and sets m_deletePending; the question follows
// in deleteDatePicked once the field's calendar has closed. The date starts at today each time,
// not at the one used before.
void HistoryWindow::emptyBeforeDateChosen()
{
    resetListChosen();
    m_deletePending = true;
    m_deleteDatePrompt->show();
    m_deleteDatePicker->setDate(QDate::currentDate());
    m_deleteDatePicker->show();
}

// Only watches: the result of the base class is returned, so the calendar still handles its own
// hide event. The calendar hiding is what counts, whether or not the date was changed.
bool HistoryWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Hide && m_deleteDatePicker &&
        watched == m_deleteDatePicker->calendarWidget()->window())
        QTimer::singleShot(0, this, [this] { deleteDatePicked(); });
    return QDialog::eventFilter(watched, e);
}

void HistoryWindow::deleteDatePicked()
{
    // The flag is taken down before the question is asked, so one request leads to one question,
    // and a calendar that hides with no request pending does nothing.
    if (!m_deletePending)
        return;
    m_deletePending = false;
    const QDate day = m_deleteDatePicker->date();
    if (!ui::MessageBox::confirmOkCancel(u"Delete log entries prior to "_s +
                                         QLocale().toString(day, QLocale::ShortFormat) + u"?"_s)) {
        hideDeletePicker();
        return;
    }
    hideDeletePicker();
    // The null button text leaves out the Cancel button, so the delete can't be broken off from
    // here.
    QProgressDialog progress(u"Deleting log entries ..."_s, QString(), 0, 100, this);
    progress.setObjectName(u"prgDelete"_s);
    // For a modal progress dialog setValue also processes waiting events, which keeps the bar
    // painted during the delete; the modality keeps the user from working in this window
    // meanwhile.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // The bar stays up at 100 percent until close() is called, so it ends with the delete itself
    // and not with the last progress report.
    progress.setAutoClose(false);
    progress.setValue(0);
    try {
        core::HistoryQueries::deleteBefore(
            m_dm.mainConnection, day, [&progress](int percent) { progress.setValue(percent); });
    } catch (const std::exception&) {
        progress.close();
        // Some rows may be gone before the failure, so the list is read again to show what is
        // left.
        reopenList();
        showEmptyFailure();
        return;
    }
    progress.close();
    // Has to come before the message box: closing the box activates the window, and the blank-row
    // check then walks this cursor.
    rereadHistory();
    ui::MessageBox::information(QStringLiteral("The operation was successful!"));
    reopenList();
    resetListChosen();
}

void HistoryWindow::runReport()
{
    HistoryReport::run(*m_logModel, this);
}

// With m_personList set, it asks about the name in the box and prints the list as it stands: with
// "Lee" chosen the question is "Print report for Lee?". Otherwise, as in a newly opened window or
// the department view, it resets to everyone first and then asks. Both ways end with m_personList
// set, so after a No the next call takes the first path.
void HistoryWindow::printByNamesChosen()
{
    hideDeletePicker();
    if (m_personList) {
        if (ui::MessageBox::confirmYesNo(u"Print report for "_s + personListText() + u"?"_s))
            runReport();
    } else {
        m_personList = true;
        resetListChosen();
        if (ui::MessageBox::confirmYesNo(
                QStringLiteral("Print report that includes everyone's name?")))
            runReport();
        else
            ui::MessageBox::information(QStringLiteral("Please select a name!"));
    }
    m_personList = true;
    m_departmentView = false;
}

// Prints only when the department view is already on. From another view the first call just
// switches over and asks for a department, and a later call prints.
void HistoryWindow::printByDepartmentChosen()
{
    hideDeletePicker();
    if (m_departmentView) {
        m_dm.departmentsQuery.open();
        // A query standing at its end right after opening has no rows, so this tells whether there
        // are departments at all; the report itself reads the grid's model.
        const bool none = m_dm.departmentsQuery.eof();
        m_dm.departmentsQuery.close();
        if (none)
            ui::MessageBox::information(QStringLiteral("There is no data for the report !"));
        else
            runReport();
    } else {
        byDepartmentChosen();
    }
    m_personList = false;
}

void HistoryWindow::exportWorkbookChosen()
{
    hideDeletePicker();
    if (HistoryExport::toWorkbook(*m_logModel, this)) {
        // Set before the window closes, so that code acting on the close already finds it. The CSV
        // export neither sets this nor closes the window.
        m_exportAttempted = true;
        returnChosen();
    }
}

void HistoryWindow::exportCsvChosen()
{
    hideDeletePicker();
    HistoryExport::toCsv(*m_logModel, this);
}

void HistoryWindow::returnChosen()
{
    close();
}

void HistoryWindow::closeEvent(QCloseEvent* e)
{
    closeLogs();
    QDialog::closeEvent(e);
}

// Reached from closeEvent and from the destructor; m_closed lets the work happen once and also
// stops a check still waiting in the timer.
void HistoryWindow::closeLogs()
{
    if (m_closed)
        return;
    m_closed = true;
    m_filterNote->hide();
    m_logs.close();
    m_dm.departmentsQuery.close();
    // The pointer is still null if closing comes before the constructor has made the announcement.
    if (m_announcement)
        m_announcement->withdraw();
}

} // namespace deskboard
