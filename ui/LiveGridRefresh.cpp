#include "ui/LiveGridRefresh.h"

#include "ui/DataGrid.h"

#include <engine/EngineError.h>
#include <engine/Store.h>

#include <QApplication>
#include <QScrollBar>

namespace ui {

LiveGridRefresh::LiveGridRefresh(DataGrid* grid, engine::ChangeSource* watcher,
                                 std::function<void()> reread, std::function<bool()> mustWait,
                                 QObject* parent)
    : QObject(parent), m_grid(grid), m_watcher(watcher), m_reread(std::move(reread)),
      m_mustWait(std::move(mustWait))
{
    connect(watcher, &engine::ChangeSource::changed, this, &LiveGridRefresh::tableChanged);
}

bool LiveGridRefresh::mustWait() const
{
    if (!m_grid)
        return true;
    // A model reset closes an open editor and takes what was typed with it; a
    // menu or dialog acts on the row that was current when it opened.
    // The grid's own window may itself be a modal dialog.
    const QWidget* modal = QApplication::activeModalWidget();
    if (m_grid->isEditing() || QApplication::activePopupWidget() ||
        (modal && modal != m_grid->window()))
        return true;
    return m_mustWait && m_mustWait();
}

void LiveGridRefresh::tableChanged()
{
    if (mustWait() || (m_sinceRefresh.isValid() && m_sinceRefresh.elapsed() < MinimumGapMs)) {
        m_pending = true;
        m_watcher->remindAtNextCheck();
        return;
    }
    m_pending = false;
    m_sinceRefresh.start();
    // The re-read moves the view to the current row; the person may have
    // scrolled away from it to read further down, and stays there.
    const int vertical = m_grid->verticalScrollBar()->value();
    const int horizontal = m_grid->horizontalScrollBar()->value();
    try {
        m_reread();
    } catch (const engine::EngineError& e) {
        if (e.kind() != engine::ErrorKind::Locked)
            throw;
        // Another program holds the table: the timed refresh catches up.
    }
    m_grid->verticalScrollBar()->setValue(vertical);
    m_grid->horizontalScrollBar()->setValue(horizontal);
    emit refreshed();
}

} // namespace ui
