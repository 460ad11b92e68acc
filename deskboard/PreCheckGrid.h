#pragma once

#include <QTableView>

namespace deskboard {

class PreCheckCellEditors;

// The manager's grid (theGrid). The Up and Down keys do nothing here, so the
// current row changes only by a click; while an entry is open the grid keeps
// to its row, because leaving it would leave the entry half made.
class PreCheckGrid : public QTableView
{
    Q_OBJECT
public:
    explicit PreCheckGrid(QWidget* parent = nullptr);

    using QTableView::edit;

    // The row of the open entry; -1 lets every row be reached.
    void setEntryRow(int row) { m_entryRow = row; }
    int entryRow() const { return m_entryRow; }

    // Writes what the open cell editor holds into the entry.
    void commitOpenEditor();

    // Closes the open cell editor without writing what it holds.
    void discardOpenEditor();

    // The editor open in the current cell; nullptr when none is.
    QWidget* openEditor() const;
    PreCheckCellEditors* cells() const { return m_cells; }

signals:
    // A mouse button was released over the grid (theGridMouseUp).
    void mouseReleased();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    // Shows the list of the pick-list box just opened, after delayMs.
    void dropDownOpenList(int delayMs);

    PreCheckCellEditors* m_cells;
    int m_entryRow = -1;
    bool m_pressing = false; // a mouse press is being handled
};

} // namespace deskboard
