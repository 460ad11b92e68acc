#pragma once

#include <core/PlannedAbsence.h>

#include <QDir>
#include <QTimer>
#include <QWidget>

namespace engine {
class Table;
class ChangeSource;
} // namespace engine

namespace ui {
class DataGrid;
class LiveGridRefresh;
class TableModel;
} // namespace ui

namespace selfboard {

// Every plan of the board, as the wizard lists them under its caption. The
// listing re-reads itself every 20 seconds and as soon as another program
// changes the plans, but never while a plan is being made or a question is
// open over the window: the person's work and the row under it stay put.
class PlanListing : public QWidget
{
    Q_OBJECT
public:
    // plans: the wizard's cursor, which the grid shows and points with.
    PlanListing(engine::Table& plans, QWidget* parent = nullptr);
    ~PlanListing() override;

    // Starts the timed re-read and the watch on the plans' file in folder.
    void startWatching();
    // For good: nothing is re-read after this.
    void stopWatching();

    // Re-reads now; quiet about failures (another program's lock passes).
    void refresh();

    // The dates and times of the plan the listing points at; blank when the
    // listing is empty or the plans are closed.
    core::PlannedAbsence currentPlanTimes() const;

    // The grid's part in the steps of a new plan.
    void selectFirstColumn();
    void setBrowsable(bool browsable);
    void focusGrid();
    // The new plan is its own row at the foot; the plans above it stay in view.
    void showNewRow();
    // A value of the row being made changed.
    void repaintRows();

signals:
    // The listing points at another plan, or the plan it points at changed.
    void currentPlanChanged();

private:
    bool mustWait() const;
    void refreshTick();

    engine::Table& m_plans;
    ui::DataGrid* m_grid = nullptr; // objectName theGrid
    ui::TableModel* m_model = nullptr;
    QTimer m_refreshTimer{this}; // objectName ListingRefresh; the watcher's fallback
    engine::ChangeSource* m_watcher = nullptr;
    ui::LiveGridRefresh* m_liveRefresh = nullptr;
    bool m_stopped = false;
};

} // namespace selfboard
