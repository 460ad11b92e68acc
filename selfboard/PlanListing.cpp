/*
 * Puts the wizard's plans cursor into a read-only grid and keeps it fresh without disturbing the
 * person. The timer and the change watcher both lead to refresh(); the tick asks mustWait() first
 * and the live refresh is handed it, while the wizard's commands call refresh() directly. The
 * cursor is shared: its currentChanged goes out as currentPlanChanged, and the wizard then reads
 * currentPlanTimes(). startWatching() comes once the plans are open, stopWatching() before they
 * are closed.
 */
#include "selfboard/PlanListing.h"

#include <core/Schema.h>
#include <engine/Database.h>
#include <engine/Store.h>
#include <engine/Table.h>
#include <ui/DataGrid.h>
#include <ui/Fonts.h>
#include <ui/LiveGridRefresh.h>
#include <ui/TableModel.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace selfboard {

namespace {

using core::Field::Back_At;
using core::Field::Comment;
using core::Field::DepartDate;
using core::Field::DepartTime;
using core::Field::EmpName;
using core::Field::Return_Date;
using core::Field::Situation;

} // namespace

PlanListing::PlanListing(engine::Table& plans, QWidget* parent) : QWidget(parent), m_plans(plans)
{
    auto* layout = new QVBoxLayout(this);
    // Laid out as a part of the window, not a frame of its own.
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(QStringLiteral("Pre-Check Out Listings"), this);
    caption->setFont(ui::formFont(13, true));
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);

    m_grid = new ui::DataGrid(this);
    m_grid->setObjectName(QStringLiteral("theGrid"));
    m_grid->setAccessibleName(QStringLiteral("Pre-Check Out Listings"));
    m_grid->setFont(ui::formFont(12));
    m_grid->horizontalHeader()->setFont(ui::formFont(12, true));
    m_grid->horizontalHeader()->setSectionsMovable(false);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QList<ui::GridColumn> columns{
        ui::readOnlyColumn(EmpName, QStringLiteral("Name"), 21, Qt::AlignLeft),
        ui::readOnlyColumn(Situation, QStringLiteral("Status"), 14, Qt::AlignLeft),
        ui::readOnlyColumn(DepartDate, QStringLiteral("Leave~Date"), 13, Qt::AlignHCenter),
        ui::readOnlyColumn(DepartTime, QStringLiteral("Leave~Time"), 11, Qt::AlignHCenter,
                           QStringLiteral("h:mm AP")),
        ui::readOnlyColumn(Return_Date, QStringLiteral("Return~Date"), 13, Qt::AlignHCenter),
        ui::readOnlyColumn(Back_At, QStringLiteral("Return~Time"), 10, Qt::AlignLeft,
                           QStringLiteral("h:mm AP")),
        ui::readOnlyColumn(Comment, QStringLiteral("Comment  "), 44, Qt::AlignLeft)};
    m_model = new ui::TableModel(m_plans, columns, this);
    m_model->setObjectName(QStringLiteral("dsPreCheck"));
    m_grid->setTableModel(m_model);
    m_grid->setRowHeightPercent(110);
    layout->addWidget(m_grid, 1);

    m_refreshTimer.setObjectName(QStringLiteral("ListingRefresh"));
    m_refreshTimer.setInterval(20000);
    connect(&m_refreshTimer, &QTimer::timeout, this, &PlanListing::refreshTick);
    connect(&m_plans, &engine::Table::currentChanged, this, &PlanListing::currentPlanChanged);
}

PlanListing::~PlanListing()
{
    // The watcher exists only after startWatching(), which the wizard leaves out when its opening
    // fails.
    if (m_watcher)
        m_watcher->stop();
}

void PlanListing::startWatching()
{
    m_refreshTimer.start();
    // A call makes a new watcher and a new live refresh, both owned by this widget, so this is
    // meant to run once. The watcher starts last, when its listener is in place.
    m_watcher = m_plans.database().watch({m_plans.tableName()}, this);
    m_liveRefresh = new ui::LiveGridRefresh(
        m_grid, m_watcher, [this] { refresh(); }, [this] { return mustWait(); }, this);
    m_watcher->start();
}

void PlanListing::stopWatching()
{
    // Set first and never cleared, so a late callback that still reaches refresh() does nothing.
    m_stopped = true;
    m_refreshTimer.stop();
    if (m_watcher)
        m_watcher->stop();
}

bool PlanListing::mustWait() const
{
    // A plan being made lives in the cursor; a question over the window is
    // answered about the row the person saw when it opened.
    const QWidget* modal = QApplication::activeModalWidget();
    // The wizard may itself be the modal window, so only a different one counts. An open popup,
    // such as a picker's calendar, holds the re-read back too.
    return m_plans.isEditing() || (modal && modal != window()) || QApplication::activePopupWidget();
}

void PlanListing::refresh()
{
    // The edit test is repeated here because the wizard's commands call refresh() without asking
    // mustWait().
    if (m_stopped || !m_plans.isActive() || m_plans.isEditing())
        return;
    try {
        m_plans.refresh();
    } catch (const std::exception&) {
        // Another program's lock passes; the next command or tick reads again.
    }
}

void PlanListing::refreshTick()
{
    if (!mustWait())
        refresh();
}

core::PlannedAbsence PlanListing::currentPlanTimes() const
{
    core::PlannedAbsence plan;
    // A row id below 0 means that the cursor stands on no row. The untouched plan returned then
    // leaves the pickers blank.
    if (!m_plans.isActive() || m_plans.rowId() < 0)
        return plan;
    plan.departDate = m_plans.value(DepartDate).toDate();
    plan.departTime = m_plans.value(DepartTime).toTime();
    plan.returnDate = m_plans.value(Return_Date).toDate();
    plan.backAt = m_plans.value(Back_At).toTime();
    return plan;
}

void PlanListing::selectFirstColumn()
{
    m_grid->selectVisualColumn(0);
}

void PlanListing::setBrowsable(bool browsable)
{
    m_grid->setEnabled(browsable);
}

void PlanListing::focusGrid()
{
    m_grid->setFocus(Qt::OtherFocusReason);
}

void PlanListing::showNewRow()
{
    m_grid->scrollToBottom();
    repaintRows();
}

void PlanListing::repaintRows()
{
    m_grid->viewport()->update();
}

} // namespace selfboard
