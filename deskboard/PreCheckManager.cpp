#include "deskboard/PreCheckManager.h"

#include "deskboard/DataModule.h"
#include "deskboard/PreCheckCellEditors.h"
#include "deskboard/PreCheckGrid.h"
#include "deskboard/PreCheckListModel.h"

#include <calendar/CalendarReport.h>
#include <calendar/CalendarWindow.h>
#include <core/Clock.h>
#include <core/PlanChecks.h>
#include <core/Schema.h>
#include <engine/Database.h>
#include <engine/EngineError.h>
#include <engine/TableChangeWatcher.h>
#include <platform/LogonName.h>
#include <platform/ScreenDpi.h>
#include <ui/BusyCursor.h>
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

constexpr int ColumnWidths[PreCheckListModel::ColumnCount] = {22, 13, 10, 17, 13, 10, 30, 12};

} // namespace

PreCheckManager::PreCheckManager(DataModule& dm, std::function<void()> signOutNow, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_pre(dm.preCheckTable),
      m_inOut(dm.mainConnection, core::TableName::InOut),
      m_choices(dm.mainConnection, core::TableName::Choices), m_signOutNow(std::move(signOutNow))
{
    setObjectName(u"frmPreCheckOuts"_s);
    buildUi();
    FormCreate();
}

PreCheckManager::~PreCheckManager()
{
    if (!m_closed)
        FormClose();
}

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
                           .handler = own(&PreCheckManager::Return1Click)},
                          {.objectName = u"AddNew1"_s,
                           .caption = u"Add New   "_s,
                           .handler = own(&PreCheckManager::AddNew1Click)},
                          {.objectName = u"EditExistin1"_s,
                           .caption = u"Edit Entry     "_s,
                           .handler = own(&PreCheckManager::EditExistin1Click)},
                          {.objectName = u"DeleteEntry1"_s,
                           .caption = u"  Delete Entry"_s,
                           .handler = own(&PreCheckManager::DeleteEntry1Click)},
                          {.objectName = u"PrintReport1"_s,
                           .caption = u"      Print Report"_s,
                           .handler = own(&PreCheckManager::PrintReport1Click)},
                          {.objectName = u"Calendar1"_s,
                           .caption = u"      Calendar View"_s,
                           .handler = own(&PreCheckManager::Calendar1Click)},
                      });
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);

    auto* top = new QHBoxLayout;
    auto* title = new QLabel(u"Pre - Check  Outs"_s, this);
    title->setObjectName(u"pnlTitle"_s);
    QFont titleFont(u"Arial"_s);
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setFrameShape(QFrame::Panel);
    title->setFrameShadow(QFrame::Raised);
    title->setMargin(6);
    top->addWidget(title);
    btnAccept = new QPushButton(u" Accept"_s, this);
    btnAccept->setObjectName(u"btnAccept"_s);
    btnCancel = new QPushButton(u" Cancel"_s, this);
    btnCancel->setObjectName(u"btnCancel"_s);
    for (QPushButton* b : {btnAccept, btnCancel}) {
        b->setAutoDefault(false);
        b->setFixedWidth(100);
        top->addWidget(b);
    }
    lblHint = new QLabel(HintText, this);
    lblHint->setObjectName(u"lblHint"_s);
    QFont hintFont = lblHint->font();
    hintFont.setBold(true);
    lblHint->setFont(hintFont);
    lblHint->setStyleSheet(u"color: #000080;"_s);
    top->addWidget(lblHint, 10);
    top->addStretch(1);
    layout->addLayout(top);
    connect(btnAccept, &QPushButton::clicked, this, &PreCheckManager::btnAcceptClick);
    connect(btnCancel, &QPushButton::clicked, this, &PreCheckManager::btnCancelClick);

    theGrid = new PreCheckGrid(this);
    theGrid->setObjectName(u"theGrid"_s);
    theGrid->setAccessibleName(u"Pre-check outs"_s);
    model = new PreCheckListModel(this);
    theGrid->setModel(model);
    for (int c = 0; c < PreCheckListModel::ColumnCount; ++c)
        theGrid->horizontalHeader()->resizeSection(
            c, ColumnWidths[c] * theGrid->fontMetrics().averageCharWidth() + 8);
    layout->addWidget(theGrid, 1);
    connect(theGrid->cells(), &PreCheckCellEditors::employeeClosedUp, this,
            &PreCheckManager::wwDBLookupCombo1CloseUp);
    connect(theGrid->cells(), &PreCheckCellEditors::situationClosedUp, this,
            &PreCheckManager::wwDBLookupCombo2CloseUp);
    // A name chosen with the keys in a closed list counts as picked too.
    connect(theGrid->cells(), &PreCheckCellEditors::employeeChosen, this,
            &PreCheckManager::rememberPerson);
    // theGridMouseUp: a click in the grid is the receptionist still at work.
    connect(theGrid, &PreCheckGrid::mouseReleased, this, [this] {
        if (timerShutDown.isActive())
            startIdleTimer();
    });

    timerShutDown.setObjectName(u"timerShutDown"_s);
    timerShutDown.setInterval(3600000);
    connect(&timerShutDown, &QTimer::timeout, this, &PreCheckManager::timerShutDownTimer);

    setEntryOpen(false);
}

void PreCheckManager::FormCreate()
{
    try {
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
    m_planWatcher =
        new engine::TableChangeWatcher(m_dm.mainConnection.folder(), {m_pre.fileName()}, this);
    connect(m_planWatcher, &engine::TableChangeWatcher::changed, this,
            &PreCheckManager::plansChangedElsewhere);
    m_planWatcher->start();
}

void PreCheckManager::plansChangedElsewhere()
{
    if (m_closed)
        return;
    const QWidget* modal = QApplication::activeModalWidget();
    const bool busy = m_mode != Mode::Idle || theGrid->openEditor() != nullptr ||
                      QApplication::activePopupWidget() || (modal && modal != this);
    if (busy) {
        m_planWatcher->remindAtNextPoll();
        return;
    }
    const int scrolled = theGrid->verticalScrollBar()->value();
    reloadPlans();
    theGrid->verticalScrollBar()->setValue(scrolled);
}

void PreCheckManager::readLists()
{
    QList<BoardPerson> people;
    try {
        if (m_dm.mainConnection.folder().exists(core::Files::NamesIdx) &&
            m_inOut.indexName() != core::Files::NamesIdx)
            m_inOut.setIndexName(core::Files::NamesIdx);
        m_inOut.open();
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
            if (!title.isEmpty())
                events << title;
        }
    } catch (const std::exception&) {
        ui::MessageBox::information(CreateErrorText);
    }
    theGrid->cells()->setPeople(std::move(people));
    theGrid->cells()->setEvents(std::move(events));
}

void PreCheckManager::reloadPlans(qint64 keepRowId)
{
    if (keepRowId < 0 && currentRow() >= 0 && currentRow() < model->plans().size())
        keepRowId = model->plans().at(currentRow()).rowId;
    const int keepColumn = theGrid->currentIndex().isValid() ? theGrid->currentIndex().column() : 0;
    QList<PreCheckPlan> plans;
    try {
        if (!m_pre.isActive())
            m_pre.open();
        else
            m_pre.refresh();
        for (m_pre.first(); !m_pre.eof(); m_pre.next())
            plans << PreCheckPlan::read(m_pre);
    } catch (const engine::EngineError&) {
        // What was read last stays on show until the table can be read.
        return;
    }
    theGrid->setEntryRow(-1);
    model->setPlans(std::move(plans));
    int row = model->rowOfId(keepRowId);
    if (row < 0)
        row = 0;
    if (model->rowCount() > 0)
        selectCell(std::min(row, model->rowCount() - 1), keepColumn);
}

int PreCheckManager::currentRow() const
{
    return theGrid->currentIndex().isValid() ? theGrid->currentIndex().row() : -1;
}

void PreCheckManager::selectCell(int row, int column)
{
    if (row < 0 || row >= model->rowCount())
        return;
    theGrid->setCurrentIndex(model->index(row, column));
}

void PreCheckManager::setEntryOpen(bool open)
{
    btnAccept->setVisible(open);
    btnCancel->setVisible(open);
    theGrid->setEditTriggers(
        open ? QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                   QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                   QAbstractItemView::AnyKeyPressed
             : QAbstractItemView::NoEditTriggers);
}

void PreCheckManager::showHint(bool shown)
{
    lblHint->setVisible(shown);
}

void PreCheckManager::goIdle(qint64 keepRowId)
{
    theGrid->discardOpenEditor();
    m_mode = Mode::Idle;
    model->endEntry();
    theGrid->setEntryRow(-1);
    setEntryOpen(false);
    reloadPlans(keepRowId);
    selectCell(currentRow(), 0);
    theGrid->viewport()->update();
    showHint(true);
}

void PreCheckManager::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    startIdleTimer(); // FormShow
}

// --- commands -------------------------------------------------------------

void PreCheckManager::Return1Click()
{
    close();
}

void PreCheckManager::AddNew1Click()
{
    showHint(false);
    stopIdleTimer();
    if (btnAccept->isVisible()) {
        ui::MessageBox::information(
            u"Please click ACCEPT or CANCEL to complete your previous entry or edit!"_s);
    } else {
        m_mode = Mode::Adding;
        theGrid->setFocus();
        setEntryOpen(true);
        const int row = model->beginAdd();
        theGrid->setEntryRow(row);
        selectCell(row, Col::Employee);
        // The department stays until a person is picked.
        m_logon.clear();
    }
    startIdleTimer();
}

void PreCheckManager::EditExistin1Click()
{
    stopIdleTimer();
    showHint(false);
    // Edit Entry abandons an add in progress, unchecked.
    if (model->isAdding()) {
        theGrid->setEntryRow(-1);
        model->endEntry();
        setEntryOpen(false);
    }
    theGrid->setFocus();
    m_mode = Mode::Editing;
    selectCell(currentRow(), Col::Employee);
    if (model->plans().isEmpty()) {
        ui::MessageBox::information(u"There are no pre-checkouts to edit!"_s);
        showHint(true);
    } else {
        const int row = std::max(currentRow(), 0);
        const PreCheckPlan shown = model->plans().at(row);
        if (ui::MessageBox::confirmYesNo(u"Make changes to "_s + shown.name + u"?"_s)) {
            m_original = shown;
            model->beginEdit(row);
            theGrid->setEntryRow(row);
            m_logon = shown.logon;
            m_dept = shown.dept;
            setEntryOpen(true);
            selectCell(row, Col::Employee);
            ui::MessageBox::information(u"Click \"Accept\" when complete !"_s);
            theGrid->edit(model->index(row, Col::Employee));
        }
    }
    startIdleTimer();
}

void PreCheckManager::DeleteEntry1Click()
{
    stopIdleTimer();
    showHint(false);
    if (!model->plans().isEmpty() || model->isAdding()) {
        const int row = std::max(currentRow(), 0);
        // An entry not yet stored is only dropped; a stored plan is deleted
        // as it was shown, never one that took its place.
        const bool stored = !(model->isAdding() && row == model->entryRow());
        const PreCheckPlan shown =
            stored ? (model->hasEntry() && row == model->entryRow() ? m_original
                                                                    : model->plans().at(row))
                   : model->entry();
        if (ui::MessageBox::confirmYesNo(u"Delete pre-check out entry for "_s + shown.name +
                                         u"?"_s)) {
            bool deleted = true;
            if (stored) {
                try {
                    if (locateUnchanged(shown))
                        m_pre.remove();
                    else
                        deleted = false;
                } catch (const engine::EngineError& e) {
                    deleted = false;
                    if (e.kind() != engine::ErrorKind::Changed) {
                        ui::MessageBox::information(BusyText);
                        startIdleTimer();
                        return;
                    }
                }
            }
            m_logon.clear();
            goIdle(-1);
            if (!deleted)
                planGone();
        }
    }
    startIdleTimer();
}

void PreCheckManager::PrintReport1Click()
{
    stopIdleTimer();
    try {
        QList<ui::report::Row> rows = calendar::CalendarReport::rows(m_dm.mainConnection);
        if (rows.isEmpty()) {
            ui::MessageBox::information(u"There are no pre-check outs to report!"_s);
        } else {
            ui::BusyCursor busy;
            ui::report::ListRowSource source(std::move(rows));
            ui::ReportViewer::show(calendar::CalendarReport::report(core::Clock::now()), source);
        }
    } catch (const engine::EngineError&) {
        ui::MessageBox::information(BusyText);
    }
    startIdleTimer();
}

void PreCheckManager::Calendar1Click()
{
    stopIdleTimer();
    if (btnAccept->isVisible())
        ui::MessageBox::information(CompleteEntryText);
    else if (model->plans().isEmpty())
        ui::MessageBox::information(u"There are no pre-check outs to display on the calendar!"_s);
    else
        calendar::CalendarWindow::open(m_dm.mainConnection, calendar::CalendarSettings::deskboard(),
                                       this);
    startIdleTimer();
}

void PreCheckManager::btnAcceptClick()
{
    stopIdleTimer();
    theGrid->commitOpenEditor();
    if (!model->hasEntry()) {
        startIdleTimer();
        return;
    }
    PreCheckPlan plan = model->entry();
    if (const auto failure = PreCheckRules::check(plan)) {
        const QString text = PreCheckRules::message(*failure);
        if (failure == PreCheckRules::Failure::ReturnBeforeDeparture)
            ui::MessageBox::warning(text);
        else
            ui::MessageBox::information(text);
        if (failure == PreCheckRules::Failure::NoEmployee)
            selectCell(model->entryRow(), Col::Employee);
        startIdleTimer();
        return;
    }
    plan.logon = m_logon;
    qint64 keep = plan.rowId;
    // An entry opened for editing but left as it was is not written.
    const bool changed = model->isAdding() || !plan.sameValues(m_original);
    if (changed) {
        // Nobody can be signed out without a name and a log-on name.
        if (plan.name.isEmpty() || plan.logon.isEmpty()) {
            ui::MessageBox::information(RequiredBlankText);
            btnCancelClick();
            return;
        }
        // The other plan is named; both are kept.
        try {
            if (const auto other = core::PlanChecks::findOverlap(
                    m_dm.mainConnection, plan.asPlannedAbsence(), plan.logon,
                    model->isAdding() ? -1 : m_original.rowId))
                ui::MessageBox::warning(core::PlanChecks::overlapWarning(*other));
        } catch (const engine::EngineError&) {
            // Not knowing of an overlap does not stop the plan.
        }
        const bool begun = PreCheckRules::departurePassed(plan, core::Clock::now());
        if (begun && !ui::MessageBox::confirmYesNo(core::PlanChecks::PastDepartureQuestion)) {
            startIdleTimer();
            return;
        }
        if (!store(plan, keep)) {
            startIdleTimer();
            return;
        }
        if (begun && m_signOutNow)
            m_signOutNow();
    }
    goIdle(keep);
    startIdleTimer();
}

void PreCheckManager::btnCancelClick()
{
    stopIdleTimer();
    m_logon.clear();
    goIdle(-1);
    startIdleTimer();
}

void PreCheckManager::rememberPerson(const QString& name)
{
    for (const BoardPerson& p : theGrid->cells()->people()) {
        if (p.name == name && !name.isEmpty()) {
            m_logon = p.logon;
            m_dept = p.dept;
            if (model->hasEntry()) {
                model->entry().dept = p.dept;
                model->entryChanged();
            }
            break;
        }
    }
}

void PreCheckManager::wwDBLookupCombo1CloseUp(const QString& pickedName)
{
    // The person picked, by the name now in the cell: the list's own
    // position is not to be trusted after the list was left with Escape.
    rememberPerson(pickedName);
    const int row = currentRow();
    QMetaObject::invokeMethod(
        this, [this, row] { selectCell(row, Col::DepartDate); }, Qt::QueuedConnection);
}

void PreCheckManager::wwDBLookupCombo2CloseUp()
{
    const int row = currentRow();
    QMetaObject::invokeMethod(
        this, [this, row] { selectCell(row, Col::ReturnDate); }, Qt::QueuedConnection);
}

void PreCheckManager::timerShutDownTimer()
{
    close();
}

// --- storing ---------------------------------------------------------------

bool PreCheckManager::locateUnchanged(const PreCheckPlan& shown)
{
    m_pre.refresh();
    for (m_pre.first(); !m_pre.eof(); m_pre.next()) {
        if (m_pre.rowId() == shown.rowId)
            return PreCheckPlan::read(m_pre).sameValues(shown);
    }
    return false;
}

bool PreCheckManager::store(const PreCheckPlan& plan, qint64& storedId)
{
    try {
        if (model->isAdding()) {
            m_pre.append();
            plan.writeTo(m_pre);
            // Who made the plan, where the folder's table has room for it;
            // folders set up before it was kept do not record it.
            if (m_pre.hasField(Field::MadeBy))
                m_pre.setValue(Field::MadeBy, platform::logonName());
        } else {
            if (!locateUnchanged(m_original)) {
                goIdle(-1);
                planGone();
                return false;
            }
            m_pre.edit();
            plan.writeTo(m_pre);
        }
        m_pre.post();
        storedId = m_pre.rowId();
        return true;
    } catch (const engine::EngineError& e) {
        if (m_pre.isEditing())
            m_pre.cancel();
        if (e.kind() == engine::ErrorKind::Changed) {
            goIdle(-1);
            planGone();
        } else {
            ui::MessageBox::information(BusyText);
        }
        return false;
    }
}

void PreCheckManager::planGone()
{
    ui::MessageBox::information(PlanGoneText);
}

// --- closing ---------------------------------------------------------------

bool PreCheckManager::FormCloseQuery()
{
    theGrid->commitOpenEditor();
    // An entry being added counts, even in an empty table.
    if (model->plans().isEmpty() && !model->isAdding())
        return true;
    if (!model->hasEntry())
        return true;
    const PreCheckPlan& entry = model->entry();
    const bool edited = !model->isAdding() && !entry.sameValues(m_original);
    if (edited || (model->isAdding() && !entry.departTime.isValid()) || !entry.backAt.isValid()) {
        btnCancel->show();
        ui::MessageBox::information(NeedTimesText);
        return false;
    }
    ui::MessageBox::information(CompleteEntryText);
    return false;
}

void PreCheckManager::closeEvent(QCloseEvent* event)
{
    stopIdleTimer();
    if (!FormCloseQuery()) {
        startIdleTimer();
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void PreCheckManager::reject()
{
    // Escape closes the window only as its close box does.
    close();
}

void PreCheckManager::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    stopIdleTimer();
    if (m_planWatcher)
        m_planWatcher->stop();
    // An entry still open here was never accepted, so it is not stored:
    // nothing unchecked reaches the table.
    model->endEntry();
    m_inOut.close();
    m_choices.close();
}

} // namespace deskboard
