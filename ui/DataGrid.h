#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

class QKeyEvent;

namespace ui {

class TableModel;
class DataGrid;

// Paints a cell with the style of the model's cell styler (background, text
// colour, font, lines) and makes the editors: a window may supply its own
// editor for a field (a drop-down list, for example).
class DataGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DataGridDelegate(DataGrid* grid);

    // An editor the window keeps for the whole life of the grid; it is shown
    // over the cell while the cell is edited and hidden, never deleted, after.
    void setPersistentEditor(const QString& field, QWidget* editor);
    QWidget* openEditor() const { return m_open; }
    // The column's editor is a drop-down list: its cells show the list's button.
    bool hasDropDown(int column) const;
    QRect dropDownButtonRect(const QRect& cell) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    void paintDropDownButton(QPainter* painter, const QRect& button) const;

    DataGrid* m_grid;
    QHash<QString, QWidget*> m_persistent; // key: lower-case field name
    mutable QPointer<QWidget> m_open;
    mutable QPointer<QWidget> m_opening; // made for a cell, its value not yet set
};

// A grid over a TableModel whose current row and the cursor's current row
// follow each other: clicking or moving in the grid moves the cursor, moving
// the cursor (locate, refresh, filter) moves the grid. Titles are clickable
// buttons, columns can be moved and resized, widths are given in characters.
class DataGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    void setTableModel(TableModel* model);
    TableModel* tableModel() const { return m_model; }
    DataGridDelegate* gridDelegate() const { return m_delegate; }

    // Called for every key press in the grid and in its in-place editors,
    // before the grid or the editor acts on it. Return true to swallow the key.
    std::function<bool(QKeyEvent*)> onKeyDown;

    // The field of the current column; empty when there is none.
    QString selectedField() const;
    // Makes the column of the field current in the current row.
    void selectField(const QString& field);
    // Makes the column at a visual position (0 = leftmost as now laid out) current.
    void selectVisualColumn(int visualPosition);

    // Column widths from the model (characters of the grid's font).
    void applyColumnWidths();
    int charactersToPixels(int characters) const;
    // Widens the field's column where needed (never narrows it) so that each
    // of the texts shows whole in its cells, measured in the grid's font.
    void fitColumnTo(const QString& field, const QStringList& texts);
    // Row height as a percentage of the grid font's text height.
    void setRowHeightPercent(int percent);
    // Rows as high as one line of the grid's font and the cells' margins.
    void setSingleLineRows();

    // Writes what the open editor holds into the cursor; the editor stays open.
    void commitPendingEdit();
    // Closes the open editor without writing what it holds.
    void discardPendingEdit();
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }

    // Typing never jumps to another row: keys belong to the cell editors.
    void keyboardSearch(const QString&) override {}

    // The column layout as text: "field;;width" per column in visual order,
    // and its reverse. Unknown fields are skipped; missing ones stay behind.
    QStringList columnLayout() const;
    void restoreColumnLayout(const QStringList& layout);

signals:
    void rowChanged();  // another row became current
    void columnMoved(); // the user moved a column
    void titleButtonClicked(const QString& field);
    void cellDoubleClicked(const QString& field);
    void rightButtonPressed(const QPoint& globalPos);
    // Another program held the table when the grid moved to another row;
    // the grid stayed where the cursor is.
    void tableBusy();
    // The memo dialog of a cell opens (true) and closes (false).
    void memoEditing(bool open);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    friend class DataGridDelegate;
    void followCursor(int row);
    // Opens the cell's editor and its drop-down list.
    void openDropDown(const QModelIndex& index);
    void editMemo(const QModelIndex& index);
    void editorCreated(QWidget* editor);
    void reportRowChange();

    TableModel* m_model = nullptr;
    DataGridDelegate* m_delegate;
    bool m_following = false;
    QSet<int> m_sizedColumns; // columns given a width by the model, a layout or the user
    int m_column = 0;         // the current column, kept across model resets
    qint64 m_lastRowId = -1;  // the cursor's row last reported by rowChanged
};

} // namespace ui
