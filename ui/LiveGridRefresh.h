#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <functional>

namespace engine {
class ChangeSource;
}

namespace ui {

class DataGrid;

// Re-reads what a grid shows as soon as its table changed in another program,
// the way a person expects a live board to behave: the current row stays
// current (the cursor keeps it across a refresh), the scroll position stays
// where the person left it, and nothing is re-read while they are in the middle
// of something - a cell editor, a drop-down list, a menu or a dialog open.
// Then the change waits and is applied at the first poll after they are done.
class LiveGridRefresh : public QObject
{
    Q_OBJECT
public:
    // reread: re-reads the grid's cursor. It may throw; a refresh that meets
    // another program's lock is left to the window's timed refresh.
    // mustWait: the window's own reasons to hold a refresh back (empty: none).
    LiveGridRefresh(DataGrid* grid, engine::ChangeSource* watcher, std::function<void()> reread,
                    std::function<bool()> mustWait = {}, QObject* parent = nullptr);

    // Under a stream of changes the grid is re-read at most this often: every
    // re-read takes the table's read lock for each row it shows again, and
    // many boards doing that four times a second hold up the writers.
    static constexpr int MinimumGapMs = 500;

    // A change has been seen and waits for the person to finish.
    bool isPending() const { return m_pending; }
    // Whether a refresh now would disturb the person.
    bool mustWait() const;

    // The watcher's changed(): re-reads now, or waits.
    void tableChanged();

signals:
    void refreshed();

private:
    QPointer<DataGrid> m_grid;
    engine::ChangeSource* m_watcher;
    std::function<void()> m_reread;
    std::function<bool()> m_mustWait;
    bool m_pending = false;
    QElapsedTimer m_sinceRefresh;
};

} // namespace ui
