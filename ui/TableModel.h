#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QPointer>

#include <functional>

namespace engine {
class Table;
}

namespace ui {

// How one field of a cursor is shown in a grid.
struct GridColumn
{
    QString field;
    QString title;  // "~" starts a second title line
    int width = 10; // in characters of the grid's font
    Qt::Alignment alignment = Qt::AlignLeft;
    // Dates and times: a QDateTime/QDate/QTime format; the words "ddddd" and "t"
    // stand for the locale's short date and short time. Empty: the engine's text.
    QString displayFormat;
    bool readOnly = false;
    bool wordWrap = false; // text shown over several lines inside the cell
    // Long text: the cell shows its first line from the top, the tooltip the
    // whole text, and a double click opens it in the memo dialog.
    bool memo = false;
};

// A column the person reads but never types into, as the listings show them.
GridColumn readOnlyColumn(const QString& field, const QString& title, int width,
                          Qt::Alignment alignment, const QString& displayFormat = {});

// What a window's ...CalcCellColors callback may change for one cell.
struct CellStyle
{
    QColor background;
    QColor foreground;
    QColor lineColor; // the lines drawn right of and below the cell
    QFont font;
};

// The rows of a cursor (engine::Table) as a table model: one row per row of
// the cursor in its current order and filter, one column per GridColumn. The
// model never moves the cursor to show a row; it reads other rows through
// Table::valueAt, which reads the ids and rows near the ones shown, so a
// grid over a million rows reads only what is on screen and its row count
// is one count(*). Editing writes into the cursor's current row (edit() then
// setValue); posting is left to the window that owns the cursor. A row the
// cursor is appending shows as one more row at the foot until it is posted
// or dropped.
class TableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using CellStyler = std::function<void(int row, const QString& field, CellStyle& style)>;
    // What a row's colours say in words ("out: Lunch"); empty for a row whose
    // colours say nothing more than its cells.
    using RowNote = std::function<QString(int row)>;

    TableModel(engine::Table& table, QList<GridColumn> columns, QObject* parent = nullptr);

    engine::Table& table() const { return *m_table; }
    const QList<GridColumn>& columns() const { return m_columns; }
    const GridColumn& column(int index) const { return m_columns.at(index); }
    int columnOf(const QString& field) const; // -1 when the field is not shown
    void setColumnWidth(const QString& field, int characters);

    // The starting style of every cell, handed to the styler to change.
    void setBaseStyle(const CellStyle& style);
    const CellStyle& baseStyle() const { return m_baseStyle; }
    void setCellStyler(CellStyler styler);
    CellStyle cellStyle(int row, int column) const;
    // Colour is never the only sign: a screen reader names each cell of a
    // row with the row's note after the cell's text.
    void setRowNote(RowNote note);
    QString accessibleText(int row, int column) const;

    // The cursor's current row, -1 when it has none or is closed.
    int currentRow() const;
    QString displayText(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Formats a value the way a column shows it.
    static QString formatValue(const QVariant& value, const QString& displayFormat);

signals:
    // The cursor moved to another row (or its rows were re-read).
    void cursorRowChanged(int row);

private:
    void cursorRowsReset();
    void cursorStateChanged();
    void cursorCurrentChanged();
    bool cursorAppends() const;
    QVariant valueAt(int row, const QString& field) const;

    engine::Table* m_table;
    QList<GridColumn> m_columns;
    CellStyle m_baseStyle;
    CellStyler m_styler;
    RowNote m_rowNote;
    int m_rowCount = 0;      // the cursor's stored rows
    bool m_appended = false; // and the row it appends, below them
    int m_lastCurrent = -1;
};

} // namespace ui
