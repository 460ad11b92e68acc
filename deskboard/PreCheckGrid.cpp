#include "deskboard/PreCheckGrid.h"

#include "deskboard/PreCheckCellEditors.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace deskboard {

PreCheckGrid::PreCheckGrid(QWidget* parent)
    : QTableView(parent), m_cells(new PreCheckCellEditors(this))
{
    setItemDelegate(m_cells);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(true);
    setWordWrap(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setFixedWidth(18);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Two title lines.
    horizontalHeader()->setMinimumHeight(fontMetrics().height() * 2 + 8);
    // Rows a tenth taller than the text.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() * 110 / 100 + 6);
}

void PreCheckGrid::commitOpenEditor()
{
    if (QWidget* editor = openEditor())
        commitData(editor);
}

void PreCheckGrid::discardOpenEditor()
{
    if (QWidget* editor = openEditor())
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

QWidget* PreCheckGrid::openEditor() const
{
    return state() == QAbstractItemView::EditingState ? m_cells->openEditor() : nullptr;
}

void PreCheckGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void PreCheckGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex under = indexAt(event->position().toPoint());
    if (m_entryRow >= 0 && under.isValid() && under.row() != m_entryRow) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void PreCheckGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    emit mouseReleased();
}

QModelIndex PreCheckGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex to = QTableView::moveCursor(action, modifiers);
    if (m_entryRow >= 0 && to.isValid() && to.row() != m_entryRow)
        return currentIndex();
    return to;
}

} // namespace deskboard
