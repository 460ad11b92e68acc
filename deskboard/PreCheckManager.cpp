/*
 * Shows the planned absences in a grid and carries each add, edit or deletion through to the
 * table. The constructor builds the widgets, then opens the tables, fills the pick lists and
 * starts watching for changes by others. An add or edit lives in m_plansModel's open entry, with
 * m_logon beside it and m_original holding the plan an edit began from; acceptClicked checks these
 * and store writes them. Accept, Cancel and Delete finish through goIdle, which drops the entry
 * and reads the table again. Commands stop the idle timer while they run and start it again before
 * they return.
 */
#include "deskboard/PreCheckManager.h"

#include "deskboard/DataModule.h"
#include "deskboard/PreCheckCellEditors.h"
#include "deskboard/PreCheckGrid.h"
#include "deskboard/PreCheckListModel.h"

#include <calendar/CalendarReport.h>
#include <calendar/CalendarWindow.h>
#include <core/Clock.h>
#include <core/PlanChecks.h>
#include <core/PlanStore.h>
#include <core/Schema.h>
#include <engine/Database.h>
#include <engine/EngineError.h>
#include <engine/Store.h>
#include <platform/LogonName.h>
#include <platform/ScreenDpi.h>
#include <ui/BusyCursor.h>
#include <ui/Fonts.h>
#include <ui/MessageBox.h>
#include <ui/ReportViewer.h>
#include <ui/report/RowSource.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace deskboard {

namespace {

namespace Field = core::Field;
using Col = PreCheckListModel::Column;

const QString HintText = u"Click  \"Add New\"  on the menu bar to create a new pre-check out !"_s;
const QString CompleteEntryText = u"Please click ACCEPT or CANCEL to complete your entry!"_s;
const QString CreateErrorText = u"An error occured in Form Pre-Check Outs Create execution"_s;
const QString NeedTimesText = u"You must have a \"Depart Time\" and a \"Return Time\"!\r\rIf no "
                              u"entry created please click the \"Cancel\" button before exiting!"_s;
const QString RequiredBlankText =
    u"A required field was blank during the posting process.  You may\r have accidentally "
    u"clicked on a different line.\r\rPlease try again !"_s;
// Another program got to the plan first.
const QString PlanGoneText =
    u"This pre-check out was changed or deleted by another user in the meantime.\r\rThe list "
    u"now shows the pre-check outs as they are; nothing was changed."_s;
const QString BusyText =
    u"The pre-check outs are in use by another program at the moment.\r\rPlease try again."_s;

// Widths are in average characters and follow the order of Column, so a new column needs its
// number at the same position. buildUi turns them into pixels: with an average character of 7
// pixels, 22 becomes 22 * 7 + 8 = 162.
constexpr int ColumnWidths[PreCheckListModel::ColumnCount] = {22, 13, 10, 17, 13, 10, 30, 12};

} // namespace

// m_pre only refers to the data module's table, while m_inOut and m_choices are tables of this
// window's own on the same connection. buildUi must run before openPlans, which hands its lists to
// the grid's cell editors and its plans to the model.
PreCheckManager::PreCheckManager(DataModule& dm, std::function<void()> signOutNow, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_pre(dm.preCheckTable),
      m_inOut(dm.mainConnection, core::TableName::InOut),
      m_choices(dm.mainConnection, core::TableName::Choices), m_signOutNow(std::move(signOutNow))
{
    setObjectName(u"frmPreCheckOuts"_s);
    buildUi();
    openPlans();
}

// Covers a window destroyed without an accepted close event. The grid and the model are child
// objects and still exist here, because Qt deletes children only after this body has run.
PreCheckManager::~PreCheckManager()
{
    if (!m_closed)
        closePlans();
}

// The window lives on the stack, so it is gone when exec returns. The size set here replaces the
// one from buildUi: 856 wide on a screen above 96 dpi, otherwise 971.
void PreCheckManager::open(DataModule& dm, std::function<void()> signOutNow, QWidget* parent)
{
    PreCheckManager window(dm, std::move(signOutNow), parent);
    window.resize(platform::isMoreThan96Dpi() ? 856 : 971, 596);
    window.exec();
}

void PreCheckManager::buildUi()
{
    setWindowTitle(u"Pre-Check Outs"_s);
    resize(971, 596);

    auto* bar = new QMenuBar(this);
    bar->setObjectName(u"MainMenu1"_s);
    const auto own = [this](void (PreCheckManager::*handler)()) {
        return ui::handlerOf(this, handler);
    };
    m_menu.addTo(bar, {
                          {.objectName = u"Return1"_s,
                           .caption = u"Return       "_s,
                           .handler = own(&PreCheckManager::returnChosen)},
                          {.objectName = u"AddNew1"_s,
                           .caption = u"Add New   "_s,
                           .handler = own(&PreCheckManager::addNewChosen)},
                          {.objectName = u"EditExistin1"_s,
                           .caption = u"Edit Entry     "_s,
                           .handler = own(&PreCheckManager::editEntryChosen)},
                          {.objectName = u"DeleteEntry1"_s,
                           .caption = u"  Delete Entry"_s,
                           .handler = own(&PreCheckManager::deleteEntryChosen)},
                          {.objectName = u"PrintReport1"_s,
                           .caption = u"      Print Report"_s,
                           .handler = own(&PreCheckManager::printReportChosen)},
                          {.objectName = u"Calendar1"_s,
                           .caption = u"      Calendar View"_s,
                           .handler = own(&PreCheckManager::calendarViewChosen)},
                      });
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);

    auto* top = new QHBoxLayout;
    auto* title = new QLabel(u"Pre - Check  Outs"_s, this);
    title->setObjectName(u"pnlTitle"_s);
    title->setFont(ui::formFont(20, true));
    title->setFrameShape(QFrame::Panel);
    title->setFrameShadow(QFrame::Raised);
    title->setMargin(6);
    top->addWidget(title);
    m_acceptButton = new QPushButton(u" Accept"_s, this);
    m_acceptButton->setObjectName(u"btnAccept"_s);
    m_cancelButton = new QPushButton(u" Cancel"_s, this);
    m_cancelButton->setObjectName(u"btnCancel"_s);
    for (QPushButton* b : {m_acceptButton, m_cancelButton}) {
        // In a dialog, push buttons are auto-default, so Enter could press Accept or Cancel while
        // the receptionist is typing in the grid. Turning that off leaves both to a deliberate
        // click.
        b->setAutoDefault(false);
        b->setFixedWidth(100);
        top->addWidget(b);
    }
    m_hint = new QLabel(HintText, this);
    m_hint->setObjectName(u"lblHint"_s);
    QFont hintFont = m_hint->font();
    hintFont.setBold(true);
    m_hint->setFont(hintFont);
    m_hint->setStyleSheet(u"color: #000080;"_s);
    // The hint takes ten parts of the spare width against one for the stretch after it. While the
    // hint is hidden the stretch takes up the space, so the title and buttons stay at the left.
    top->addWidget(m_hint, 10);
    top->addStretch(1);
    layout->addLayout(top);
    connect(m_acceptButton, &QPushButton::clicked, this, &PreCheckManager::acceptClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &PreCheckManager::cancelClicked);

    m_grid = new PreCheckGrid(this);
    m_grid->setObjectName(u"theGrid"_s);
    m_grid->setAccessibleName(u"Pre-check outs"_s);
    m_plansModel = new PreCheckListModel(this);
    m_grid->setModel(m_plansModel);
    for (int c = 0; c < PreCheckListModel::ColumnCount; ++c)
        m_grid->horizontalHeader()->resizeSection(
            c, ColumnWidths[c] * m_grid->fontMetrics().averageCharWidth() + 8);
    layout->addWidget(m_grid, 1);
    connect(m_grid->cells(), &PreCheckCellEditors::employeeClosedUp, this,
            &PreCheckManager::employeeListClosed);
    connect(m_grid->cells(), &PreCheckCellEditors::situationClosedUp, this,
            &PreCheckManager::situationListClosed);
    // A name chosen with the keys in a closed list counts as picked too.
    connect(m_grid->cells(), &PreCheckCellEditors::employeeChosen, this,
            &PreCheckManager::rememberPerson);
    // theGridMouseUp: a click in the grid is the receptionist still at work.
    connect(m_grid, &PreCheckGrid::mouseReleased, this, [this] {
        // Starting a running timer begins the full hour again. A timer that a command has stopped
        // is left stopped, since that command starts it itself.
        if (m_idleTimer.isActive())
            startIdleTimer();
    });

    m_idleTimer.setObjectName(u"timerShutDown"_s);
    // 3600000 milliseconds are 60 * 60 * 1000, one hour. The timer is not single-shot, but
    // closeEvent stops it and starts it afresh when the close is refused, so the next attempt
    // comes a full hour later.
    m_idleTimer.setInterval(3600000);
    connect(&m_idleTimer, &QTimer::timeout, this, &PreCheckManager::idleTimeout);

    setEntryOpen(false);
}

void PreCheckManager::openPlans()
{
    try {
        // The data module's table may already be open from other use, so it is opened only when it
        // is not. The refresh after the rebuild comes last so that reading starts from the new
        // order.
        if (!m_pre.isActive())
            m_pre.open();
        // Plans written by other programs come in the right order.
        m_dm.mainConnection.rebuildIndex(core::Files::PreCheckIdx);
        m_pre.refresh();
    } catch (const std::exception&) {
        // A blocked rebuild leaves the old index, which still orders the plans.
        ui::MessageBox::information(CreateErrorText);
    }
    m_mode = Mode::Idle;
    m_logon.clear();
    m_dept.clear();
    readLists();
    reloadPlans();
    // Watching begins after the first read, and the signal is connected before start, so no report
    // from the watcher can arrive without a receiver.
    m_planWatcher = m_dm.mainConnection.watch({m_pre.tableName()}, this);
    connect(m_planWatcher, &engine::ChangeSource::changed, this,
            &PreCheckManager::plansChangedElsewhere);
    m_planWatcher->start();
}

void PreCheckManager::plansChangedElsewhere()
{
    // A change may still be reported between closing and destruction; by then the window has
    // closed its tables and must not read again.
    if (m_closed)
        return;
    // Run through exec, this window is itself the active modal widget, so only a different one,
    // such as a message box or the calendar, counts as busy.
    const QWidget* modal = QApplication::activeModalWidget();
    const bool busy = m_mode != Mode::Idle || m_grid->openEditor() != nullptr ||
                      QApplication::activePopupWidget() || (modal && modal != this);
    if (busy) {
        m_planWatcher->remindAtNextCheck();
        return;
    }
    // Reloading replaces the rows and selects a cell, either of which can scroll the grid. Putting
    // the old position back keeps the view steady when the change came from elsewhere.
    const int scrolled = m_grid->verticalScrollBar()->value();
    reloadPlans();
    m_grid->verticalScrollBar()->setValue(scrolled);
}

void PreCheckManager::readLists()
{
    QList<BoardPerson> people;
    try {
        // The index is chosen before the table is opened, and only if its file exists and it is
        // not already set. Without the file the list is still read, in whatever order the table
        // gives.
        if (m_dm.mainConnection.folder().exists(core::Files::NamesIdx) &&
            m_inOut.indexName() != core::Files::NamesIdx)
            m_inOut.setIndexName(core::Files::NamesIdx);
        m_inOut.open();
        // The three values fill BoardPerson by position, so their order must match its members. If
        // reading fails part way, the people gathered so far are still offered in the list.
        for (m_inOut.first(); !m_inOut.eof(); m_inOut.next())
            people.append({m_inOut.asString(Field::EmpName), m_inOut.asString(Field::Logon),
                           m_inOut.asString(Field::AM_PM)});
    } catch (const std::exception&) {
        ui::MessageBox::information(CreateErrorText);
    }
    QStringList events;
    try {
        m_choices.open();
        for (m_choices.first(); !m_choices.eof(); m_choices.next()) {
            const QString title = m_choices.asString(Field::EventName);
            // Choices without an event name are left out, so the Situation list has no blank lines
            // from them.
            if (!title.isEmpty())
                events << title;
        }
    } catch (const std::exception&) {
        ui::MessageBox::information(CreateErrorText);
    }
    m_grid->cells()->setPeople(std::move(people));
    m_grid->cells()->setEvents(std::move(events));
}

void PreCheckManager::reloadPlans(qint64 keepRowId)
{
    // Without a given id, the plan under the cursor is the one to keep. The row must lie within
    // the stored plans: with 5 plans, an entry being added sits on row 5, which has no stored plan
    // to look up.
    if (keepRowId < 0 && currentRow() >= 0 && currentRow() < m_plansModel->plans().size())
        keepRowId = m_plansModel->plans().at(currentRow()).rowId;
    const int keepColumn = m_grid->currentIndex().isValid() ? m_grid->currentIndex().column() : 0;
    // Plans are gathered in a local list and reach the model only after the whole table was read.
    // A failure half way therefore cannot leave a partial list on show.
    QList<core::PlannedAbsence> plans;
    try {
        if (!m_pre.isActive())
            m_pre.open();
        else
            m_pre.refresh();
        for (m_pre.first(); !m_pre.eof(); m_pre.next())
            plans << core::PlannedAbsence::read(m_pre);
    } catch (const engine::EngineError&) {
        // What was read last stays on show until the table can be read.
        return;
    }
    // The grid forgets its entry row before the rows are replaced, as the old number could point
    // at a different plan afterwards.
    m_grid->setEntryRow(-1);
    m_plansModel->setPlans(std::move(plans));
    int row = m_plansModel->rowOfId(keepRowId);
    if (row < 0)
        row = 0;
    // An empty table has no cell to select. Otherwise a plan that was not found gives row 0, and
    // the column stays the one that was current.
    if (m_plansModel->rowCount() > 0)
        selectCell(std::min(row, m_plansModel->rowCount() - 1), keepColumn);
}

int PreCheckManager::currentRow() const
{
    return m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
}

void PreCheckManager::selectCell(int row, int column)
{
    // Rows out of range are ignored, so callers may pass the -1 that currentRow gives when no cell
    // is current, or a row remembered before the list became shorter.
    if (row < 0 || row >= m_plansModel->rowCount())
        return;
    m_grid->setCurrentIndex(m_plansModel->index(row, column));
}

// The visible Accept button also serves as the sign that an entry is open: addNewChosen and
// calendarViewChosen test it. With an entry open, merely moving to a cell starts its editor;
// otherwise nothing the user does in the grid starts one.
void PreCheckManager::setEntryOpen(bool open)
{
    m_acceptButton->setVisible(open);
    m_cancelButton->setVisible(open);
    m_grid->setEditTriggers(
        open ? QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                   QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                   QAbstractItemView::AnyKeyPressed
             : QAbstractItemView::NoEditTriggers);
}

void PreCheckManager::showHint(bool shown)
{
    m_hint->setVisible(shown);
}

void PreCheckManager::goIdle(qint64 keepRowId)
{
    // The editor is discarded first so that its text is not carried into anything that follows.
    // The entry is dropped and the edit triggers are off before the reload, so selecting a cell
    // there opens no editor.
    m_grid->discardOpenEditor();
    m_mode = Mode::Idle;
    m_plansModel->endEntry();
    m_grid->setEntryRow(-1);
    setEntryOpen(false);
    reloadPlans(keepRowId);
    selectCell(currentRow(), 0);
    // reloadPlans returns early when the table cannot be read, so the grid is repainted here in
    // any case and the dropped entry disappears from view.
    m_grid->viewport()->update();
    showHint(true);
}

void PreCheckManager::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    startIdleTimer(); // FormShow
}

// --- commands -------------------------------------------------------------

void PreCheckManager::returnChosen()
{
    // Going through close() means closeEvent decides, so an open entry keeps the window open here
    // as it does with the close box.
    close();
}

void PreCheckManager::addNewChosen()
{
    showHint(false);
    stopIdleTimer();
    if (m_acceptButton->isVisible()) {
        ui::MessageBox::information(
            u"Please click ACCEPT or CANCEL to complete your previous entry or edit!"_s);
    } else {
        m_mode = Mode::Adding;
        m_grid->setFocus();
        // The edit triggers must be on before the cell is selected below, because it is the change
        // of the current cell that opens the Employee editor.
        setEntryOpen(true);
        // The entry's row has to exist before it can be selected. With 5 stored plans on rows 0 to
        // 4 it is row 5, and that equality with the number of plans is how the model knows an add
        // from an edit.
        const int row = m_plansModel->beginAdd();
        m_grid->setEntryRow(row);
        selectCell(row, Col::Employee);
        // The department stays until a person is picked.
        m_logon.clear();
    }
    startIdleTimer();
}

void PreCheckManager::editEntryChosen()
{
    stopIdleTimer();
    showHint(false);
    // Edit Entry abandons an add in progress, unchecked.
    if (m_plansModel->isAdding()) {
        m_grid->setEntryRow(-1);
        m_plansModel->endEntry();
        setEntryOpen(false);
    }
    m_grid->setFocus();
    m_mode = Mode::Editing;
    selectCell(currentRow(), Col::Employee);
    if (m_plansModel->plans().isEmpty()) {
        ui::MessageBox::information(u"There are no pre-checkouts to edit!"_s);
        showHint(true);
    } else {
        // With no current cell, the first plan is taken. The list is known not to be empty here,
        // so row 0 exists.
        const int row = std::max(currentRow(), 0);
        const core::PlannedAbsence shown = m_plansModel->plans().at(row);
        if (ui::MessageBox::confirmYesNo(u"Make changes to "_s + shown.name + u"?"_s)) {
            // Kept as the plan was before any change. acceptClicked compares with it to see
            // whether there is anything to write, and store passes it on so that the replacement
            // applies to this plan only.
            m_original = shown;
            m_plansModel->beginEdit(row);
            m_grid->setEntryRow(row);
            // Accept writes m_logon into the plan, so it starts from the stored value. An edit
            // that never touches the Employee cell thus keeps its log-on name.
            m_logon = shown.logon;
            m_dept = shown.department;
            setEntryOpen(true);
            selectCell(row, Col::Employee);
            ui::MessageBox::information(u"Click \"Accept\" when complete !"_s);
            m_grid->edit(m_plansModel->index(row, Col::Employee));
        }
    }
    startIdleTimer();
}

void PreCheckManager::deleteEntryChosen()
{
    stopIdleTimer();
    showHint(false);
    if (!m_plansModel->plans().isEmpty() || m_plansModel->isAdding()) {
        const int row = std::max(currentRow(), 0);
        // An entry not yet stored is only dropped; a stored plan is deleted
        // as it was shown, never one that took its place.
        const bool stored = !(m_plansModel->isAdding() && row == m_plansModel->entryRow());
        // With 5 plans and an add open on row 5, row 5 gives the entry and row 2 gives the stored
        // plan there. On the row being edited, m_original is taken instead of the typed values,
        // because that is what the table was seen to hold.
        const core::PlannedAbsence shown =
            stored ? (m_plansModel->hasEntry() && row == m_plansModel->entryRow()
                          ? m_original
                          : m_plansModel->plans().at(row))
                   : m_plansModel->entry();
        if (ui::MessageBox::confirmYesNo(u"Delete pre-check out entry for "_s + shown.name +
                                         u"?"_s)) {
            // Starts as true so that dropping an entry that was never stored is not reported as a
            // plan gone missing.
            bool deleted = true;
            if (stored) {
                try {
                    deleted = core::PlanStore(m_pre).remove(shown);
                } catch (const std::exception&) {
                    // The entry and the mode are left as they are, so the deletion can be tried
                    // again once the table is free.
                    plansBusy();
                    startIdleTimer();
                    return;
                }
            }
            m_logon.clear();
            // The list is read again before planGone speaks, because its message says that the
            // list now shows the plans as they are. This also drops an open entry when a different
            // row was deleted.
            goIdle(-1);
            if (!deleted)
                planGone();
        }
    }
    startIdleTimer();
}

void PreCheckManager::printReportChosen()
{
    stopIdleTimer();
    try {
        // The rows are fetched through the connection, not from the grid's model, so an entry
        // still open in the window is not in the report.
        QList<ui::report::Row> rows = calendar::CalendarReport::rows(m_dm.mainConnection);
        if (rows.isEmpty()) {
            ui::MessageBox::information(u"There are no pre-check outs to report!"_s);
        } else {
            ui::BusyCursor busy;
            // The source takes over the rows and exists only until the end of this branch, so it
            // serves the viewer no longer than the call to show.
            ui::report::ListRowSource source(std::move(rows));
            ui::ReportViewer::show(calendar::CalendarReport::report(core::Clock::now()), source);
        }
    } catch (const engine::EngineError&) {
        plansBusy();
    }
    startIdleTimer();
}

void PreCheckManager::calendarViewChosen()
{
    stopIdleTimer();
    if (m_acceptButton->isVisible())
        ui::MessageBox::information(CompleteEntryText);
    else if (m_plansModel->plans().isEmpty())
        ui::MessageBox::information(u"There are no pre-check outs to display on the calendar!"_s);
    else
        calendar::CalendarWindow::open(m_dm.mainConnection, calendar::CalendarSettings::deskboard(),
                                       this);
    startIdleTimer();
}

void PreCheckManager::acceptClicked()
{
    stopIdleTimer();
    // Text still in an open cell editor is not yet in the entry. Committing it first means that
    // the checks and the write see what is on the screen.
    m_grid->commitOpenEditor();
    if (!m_plansModel->hasEntry()) {
        startIdleTimer();
        return;
    }
    // A copy is completed and checked, so a refused plan leaves the open entry as the receptionist
    // typed it.
    core::PlannedAbsence plan = m_plansModel->entry();
    if (const auto failure = PreCheckRules::check(plan)) {
        const QString text = PreCheckRules::message(*failure);
        if (failure == PreCheckRules::Failure::ReturnBeforeDeparture)
            ui::MessageBox::warning(text);
        else
            ui::MessageBox::information(text);
        if (failure == PreCheckRules::Failure::NoEmployee)
            selectCell(m_plansModel->entryRow(), Col::Employee);
        startIdleTimer();
        return;
    }
    plan.logon = m_logon;
    // For an edit this is already the id to return to, even when nothing is written. For an add,
    // store replaces it with the id of the new row.
    qint64 keep = plan.rowId;
    // An entry opened for editing but left as it was is not written.
    const bool changed = m_plansModel->isAdding() || !plan.sameValues(m_original);
    if (changed) {
        // Nobody can be signed out without a name and a log-on name.
        if (plan.name.isEmpty() || plan.logon.isEmpty()) {
            ui::MessageBox::information(RequiredBlankText);
            // The entry is dropped here, not left open for correction as after a failed check.
            // cancelClicked also starts the idle timer again.
            cancelClicked();
            return;
        }
        // The other plan is named; both are kept.
        try {
            if (const auto other = core::PlanChecks::findOverlap(m_dm.mainConnection, plan))
                ui::MessageBox::warning(core::PlanChecks::overlapWarning(*other));
        } catch (const engine::EngineError&) {
            // Not knowing of an overlap does not stop the plan.
        }
        // The clock is read once, so the question and the later sign-out rest on the same answer.
        // For a departure at 9:00 accepted at 9:20, the receptionist is asked first, and answering
        // No leaves the entry open.
        const bool begun = core::PlanChecks::departurePassed(plan, core::Clock::now());
        if (begun && !ui::MessageBox::confirmYesNo(core::PlanChecks::PastDepartureQuestion)) {
            startIdleTimer();
            return;
        }
        // When the table was busy the entry is still open and Accept can be clicked again. When
        // the plan had gone, store has already dropped the entry and reloaded the list.
        if (!store(plan, keep)) {
            startIdleTimer();
            return;
        }
        // The scan works on stored plans, so it runs after the write, and before goIdle so that
        // the list read there includes what it changed. The function may be empty, and calling an
        // empty one would throw.
        if (begun && m_signOutNow)
            m_signOutNow();
    }
    goIdle(keep);
    startIdleTimer();
}

void PreCheckManager::cancelClicked()
{
    stopIdleTimer();
    m_logon.clear();
    goIdle(-1);
    startIdleTimer();
}

void PreCheckManager::rememberPerson(const QString& name)
{
    // The first person with the name is taken. A blank or unknown name leaves the remembered
    // log-on name and department as they were.
    for (const BoardPerson& p : m_grid->cells()->people()) {
        if (p.name == name && !name.isEmpty()) {
            m_logon = p.logon;
            m_dept = p.dept;
            if (m_plansModel->hasEntry()) {
                // The department goes into the entry at once so that its cell shows it, while the
                // log-on name waits in m_logon until Accept.
                m_plansModel->entry().department = p.dept;
                m_plansModel->entryChanged();
            }
            break;
        }
    }
}

void PreCheckManager::employeeListClosed(const QString& pickedName)
{
    // The person picked, by the name now in the cell: the list's own
    // position is not to be trusted after the list was left with Escape.
    rememberPerson(pickedName);
    const int row = currentRow();
    // The move is queued so that the signal from the closing list is finished before the current
    // cell, and with it the editor, changes. The row is taken now, in case the cursor moves in
    // between. With this as context, Qt drops the call if the window is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, row] { selectCell(row, Col::DepartDate); }, Qt::QueuedConnection);
}

void PreCheckManager::situationListClosed()
{
    const int row = currentRow();
    // Queued for the same reason as after the Employee list; the cursor skips on to the return
    // date.
    QMetaObject::invokeMethod(
        this, [this, row] { selectCell(row, Col::ReturnDate); }, Qt::QueuedConnection);
}

void PreCheckManager::idleTimeout()
{
    close();
}

// --- storing ---------------------------------------------------------------

bool PreCheckManager::store(const core::PlannedAbsence& plan, qint64& storedId)
{
    try {
        core::PlanStore plans(m_pre);
        if (m_plansModel->isAdding()) {
            // The new row's id goes back to acceptClicked, which uses it to put the cursor on the
            // added plan.
            storedId = plans.add(plan, platform::logonName()).rowId;
            return true;
        }
        // A false result means the plan was no longer as m_original has it. Control then falls
        // through to the end, where the entry is dropped and the list reloaded before the message.
        if (plans.replace(m_original, plan)) {
            storedId = m_original.rowId;
            return true;
        }
    } catch (const std::exception&) {
        plansBusy();
        return false;
    }
    goIdle(-1);
    planGone();
    return false;
}

void PreCheckManager::planGone()
{
    ui::MessageBox::information(PlanGoneText);
}

void PreCheckManager::plansBusy()
{
    ui::MessageBox::information(BusyText);
}

// --- closing ---------------------------------------------------------------

bool PreCheckManager::mayClose()
{
    // Commits the open cell first, so that a time just typed counts in the tests below.
    m_grid->commitOpenEditor();
    // An entry being added counts, even in an empty table.
    if (m_plansModel->plans().isEmpty() && !m_plansModel->isAdding())
        return true;
    if (!m_plansModel->hasEntry())
        return true;
    const core::PlannedAbsence& entry = m_plansModel->entry();
    const bool edited = !m_plansModel->isAdding() && !entry.sameValues(m_original);
    // Both messages refuse the close and differ only in their text. An add with a departure time
    // but no valid return gets the first; with both valid it gets the second. An edit with changed
    // values gets the first whatever its times.
    if (edited || (m_plansModel->isAdding() && !entry.departTime.isValid()) ||
        !entry.backAt.isValid()) {
        // The message tells the user to click Cancel, so that button has to be visible.
        m_cancelButton->show();
        ui::MessageBox::information(NeedTimesText);
        return false;
    }
    ui::MessageBox::information(CompleteEntryText);
    return false;
}

// The timer rests while mayClose may be showing a message. QDialog's own handler is not called,
// because it would call reject, which here calls close again.
void PreCheckManager::closeEvent(QCloseEvent* event)
{
    stopIdleTimer();
    if (!mayClose()) {
        startIdleTimer();
        event->ignore();
        return;
    }
    closePlans();
    event->accept();
}

void PreCheckManager::reject()
{
    // Escape closes the window only as its close box does.
    close();
}

void PreCheckManager::closePlans()
{
    if (m_closed)
        return;
    // Set before anything is released, so a second call does nothing and a late change report is
    // ignored.
    m_closed = true;
    stopIdleTimer();
    if (m_planWatcher)
        m_planWatcher->stop();
    // An entry still open here was never accepted, so it is not stored:
    // nothing unchecked reaches the table.
    m_plansModel->endEntry();
    // Only the window's own two tables are closed. m_pre belongs to the data module and stays open
    // for its other users.
    m_inOut.close();
    m_choices.close();
}

} // namespace deskboard
