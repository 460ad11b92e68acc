#include "deskboard/PreCheckGrid.h"

#include "deskboard/PreCheckCellEditors.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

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

bool PreCheckGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!PreCheckCellEditors::isPickList(index.column()))
        return QTableView::edit(index, trigger, event);
    // A pick list opened by the person shows its list: a click, a double
    // click, F2 or a typed letter. Arriving in the cell by Tab or by the
    // window's own move only opens the box, whose list Alt+Down, F4, F2 or a
    // letter then opens. A click on the current cell opens the box at once
    // rather than after the grid's wait for a second click; the list itself
    // waits that long, so that the second click of a double click, which
    // lands on the box, opens it instead of closing it.
    const bool byMouse = trigger == SelectedClicked || trigger == DoubleClicked ||
                         (trigger == CurrentChanged && m_pressing);
    const bool byKey = trigger == EditKeyPressed || trigger == AnyKeyPressed;
    if (!QTableView::edit(index, trigger == SelectedClicked ? DoubleClicked : trigger, event))
        return false;
    if (byMouse)
        dropDownOpenList(QApplication::doubleClickInterval());
    else if (byKey)
        dropDownOpenList(0);
    return true;
}

void PreCheckGrid::dropDownOpenList(int delayMs)
{
    QPointer<QWidget> editor = openEditor();
    if (!editor)
        return;
    QTimer::singleShot(delayMs, this, [this, editor] {
        if (editor && editor == openEditor())
            PreCheckCellEditors::dropDown(editor);
    });
}

void PreCheckGrid::keyPressEvent(QKeyEvent* event)
{
    // Alt+Down and F4 open the list of a pick-list cell, as in any drop-down box.
    const bool listKey = (event->key() == Qt::Key_Down && event->modifiers() & Qt::AltModifier) ||
                         (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier);
    if (listKey && PreCheckCellEditors::isPickList(currentIndex().column())) {
        edit(currentIndex(), EditKeyPressed, nullptr);
        event->accept();
        return;
    }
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
    m_pressing = true;
    QTableView::mousePressEvent(event);
    m_pressing = false;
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
