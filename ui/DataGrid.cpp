#include "ui/DataGrid.h"

#include "ui/MemoDialog.h"
#include "ui/TableModel.h"

#include <engine/EngineError.h>
#include <engine/Table.h>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDate>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionButton>

#include <algorithm>

namespace ui {

namespace {

// The value an editor held when it was opened; an editor whose value is still
// that one writes nothing back, so opening and leaving a cell never edits a row.
const char* const initialValueProperty = "wbInitialValue";

// The room between a cell's edges and its text, beside and above/below it.
constexpr int CellMarginX = 3;
constexpr int CellMarginY = 1;

QVariant editorValue(const QWidget* editor)
{
    const QMetaProperty p = editor->metaObject()->userProperty();
    return p.isValid() ? p.read(editor) : QVariant();
}

// The first line of a text, without the line break.
QString firstLineOf(const QString& text)
{
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    return end < 0 ? text : text.left(end);
}

} // namespace

DataGridDelegate::DataGridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

void DataGridDelegate::setPersistentEditor(const QString& field, QWidget* editor)
{
    m_persistent.insert(field.toLower(), editor);
    editor->hide();
}

bool DataGridDelegate::hasDropDown(int column) const
{
    const TableModel* model = m_grid->tableModel();
    if (!model || column < 0 || column >= model->columnCount())
        return false;
    return qobject_cast<QComboBox*>(m_persistent.value(model->column(column).field.toLower()));
}

QRect DataGridDelegate::dropDownButtonRect(const QRect& cell) const
{
    const int width =
        std::min(cell.height(), m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
    return QRect(cell.right() - width, cell.top() + 1, width, cell.height() - 2);
}

void DataGridDelegate::paintDropDownButton(QPainter* painter, const QRect& button) const
{
    QStyleOptionButton face;
    face.initFrom(m_grid);
    face.rect = button;
    face.state = QStyle::State_Enabled | QStyle::State_Raised;
    m_grid->style()->drawControl(QStyle::CE_PushButtonBevel, &face, painter, m_grid);
    QStyleOption arrow;
    arrow.initFrom(m_grid);
    arrow.rect = button.adjusted(3, 3, -3, -3);
    arrow.state = QStyle::State_Enabled;
    arrow.palette.setColor(QPalette::ButtonText, Qt::black);
    m_grid->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, m_grid);
}

void DataGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    const TableModel* model = m_grid->tableModel();
    if (!model) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const CellStyle style = model->cellStyle(index.row(), index.column());
    const GridColumn& column = model->column(index.column());
    QColor background =
        style.background.isValid() ? style.background : option.palette.base().color();
    QColor foreground =
        style.foreground.isValid() ? style.foreground : option.palette.text().color();
    if (index == m_grid->currentIndex()) {
        background = option.palette.color(QPalette::Active, QPalette::Highlight);
        foreground = option.palette.color(QPalette::Active, QPalette::HighlightedText);
    }
    painter->save();
    painter->fillRect(option.rect, background);
    QRect textRect = option.rect.adjusted(CellMarginX, CellMarginY, -CellMarginX, -CellMarginY);
    if (hasDropDown(index.column())) {
        // The list's button stands in every cell of its column, not only in
        // the one being edited, so the receptionist sees where to click.
        const QRect button = dropDownButtonRect(option.rect);
        paintDropDownButton(painter, button);
        textRect.setRight(button.left() - 2);
    }
    painter->setFont(style.font);
    painter->setPen(foreground);
    const QString text = model->displayText(index.row(), index.column());
    const QFontMetrics metrics(style.font);
    if (column.memo) {
        // One line from the top: a note of many lines would otherwise be
        // cut above and below, readable nowhere.
        const QString first = firstLineOf(text);
        const QString shown =
            metrics.elidedText(first.size() < text.trimmed().size() ? first + QChar(0x2026) : first,
                               Qt::ElideRight, textRect.width());
        painter->drawText(textRect, int(column.alignment | Qt::AlignTop | Qt::TextSingleLine),
                          shown);
    } else if (column.wordWrap) {
        painter->drawText(textRect, int(column.alignment | Qt::AlignVCenter | Qt::TextWordWrap),
                          text);
    } else {
        const QString shown = metrics.elidedText(text, Qt::ElideRight, textRect.width());
        painter->drawText(textRect, int(column.alignment | Qt::AlignVCenter | Qt::TextSingleLine),
                          shown);
    }
    painter->setPen(style.lineColor.isValid() ? style.lineColor : QColor(128, 128, 128));
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}

QWidget* DataGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    QWidget* editor = nullptr;
    const TableModel* model = m_grid->tableModel();
    const QString field = model ? model->column(index.column()).field.toLower() : QString();
    if (QWidget* kept = m_persistent.value(field)) {
        kept->setParent(parent);
        editor = kept;
    } else {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* date = qobject_cast<QDateEdit*>(editor))
            date->setCalendarPopup(true);
    }
    if (editor && model)
        editor->setFont(model->cellStyle(index.row(), index.column()).font);
    m_open = editor;
    m_opening = editor;
    if (editor)
        m_grid->editorCreated(editor);
    return editor;
}

void DataGridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    if (m_open == editor)
        m_open = nullptr;
    for (QWidget* kept : m_persistent) {
        if (kept == editor) {
            editor->hide();
            return;
        }
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void DataGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    QStyledItemDelegate::setEditorData(editor, index);
    if (auto* date = qobject_cast<QDateEdit*>(editor); date && !index.data(Qt::EditRole).isValid())
        date->setDate(QDate::currentDate());
    editor->setProperty(initialValueProperty, editorValue(editor));
    if (editor == m_opening) {
        m_opening = nullptr;
        // A drop-down list's text box opens with its text selected, as a text
        // editor does: the key that opened the editor, and any typed after it,
        // replace what the cell showed rather than being added to it. (Only
        // on opening: a refresh while the cell is edited leaves the typing be.)
        if (auto* list = qobject_cast<QComboBox*>(editor); list && list->lineEdit())
            list->lineEdit()->selectAll();
    }
}

void DataGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const
{
    const QVariant now = editorValue(editor);
    if (now == editor->property(initialValueProperty))
        return;
    QStyledItemDelegate::setModelData(editor, model, index);
    editor->setProperty(initialValueProperty, now);
}

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), m_delegate(new DataGridDelegate(this))
{
    setItemDelegate(m_delegate);
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::SelectedClicked);
    setTabKeyNavigation(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWordWrap(true);
    QHeaderView* titles = horizontalHeader();
    titles->setSectionsMovable(true);
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    titles->setDefaultAlignment(Qt::AlignCenter);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setStretchLastSection(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionsClickable(false);
    verticalHeader()->setFixedWidth(18);
    // A title is a button: pressing it must not select the column under it.
    disconnect(titles, &QHeaderView::sectionPressed, this, nullptr);
    disconnect(titles, &QHeaderView::sectionEntered, this, nullptr);
    connect(titles, &QHeaderView::sectionClicked, this, [this](int logical) {
        if (m_model && logical >= 0 && logical < m_model->columnCount())
            emit titleButtonClicked(m_model->column(logical).field);
    });
    connect(titles, &QHeaderView::sectionMoved, this, [this] {
        if (!m_following)
            emit columnMoved();
    });
}

void DataGrid::setTableModel(TableModel* model)
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    setModel(model);
    if (model) {
        connect(model, &TableModel::cursorRowChanged, this, &DataGrid::followCursor);
        connect(model, &TableModel::modelReset, this, [this] { applyColumnWidths(); });
        applyColumnWidths();
        followCursor(model->currentRow());
    }
}

QString DataGrid::selectedField() const
{
    const QModelIndex i = currentIndex();
    if (!m_model || !i.isValid())
        return {};
    return m_model->column(i.column()).field;
}

void DataGrid::selectField(const QString& field)
{
    if (!m_model)
        return;
    const int column = m_model->columnOf(field);
    if (column < 0)
        return;
    int row = currentIndex().isValid() ? currentIndex().row() : m_model->currentRow();
    if (row < 0)
        row = m_model->currentRow();
    if (row < 0)
        return;
    setCurrentIndex(m_model->index(row, column));
}

void DataGrid::selectVisualColumn(int visualPosition)
{
    if (!m_model)
        return;
    const int logical = horizontalHeader()->logicalIndex(visualPosition);
    if (logical >= 0)
        selectField(m_model->column(logical).field);
}

int DataGrid::charactersToPixels(int characters) const
{
    return characters * fontMetrics().averageCharWidth() + 6;
}

void DataGrid::applyColumnWidths()
{
    if (!m_model)
        return;
    // Widths that the receptionist set by hand (or a stored layout) stay; only
    // columns that have never been sized take the model's width.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (!m_sizedColumns.contains(c)) {
            horizontalHeader()->resizeSection(c, charactersToPixels(m_model->column(c).width));
            m_sizedColumns.insert(c);
        }
    }
}

void DataGrid::fitColumnTo(const QString& field, const QStringList& texts)
{
    if (!m_model)
        return;
    const int column = m_model->columnOf(field);
    if (column < 0)
        return;
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, fontMetrics().horizontalAdvance(text));
    QHeaderView* titles = horizontalHeader();
    titles->resizeSection(column, std::max(titles->sectionSize(column), widest + 2 * CellMarginX));
    m_sizedColumns.insert(column);
}

void DataGrid::setSingleLineRows()
{
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2 * CellMarginY);
}

void DataGrid::setRowHeightPercent(int percent)
{
    const int height = fontMetrics().height() * percent / 100;
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(height);
}

void DataGrid::commitPendingEdit()
{
    // An editor on its way out has already said what it holds.
    if (!isEditing())
        return;
    if (QWidget* editor = m_delegate->openEditor())
        commitData(editor);
}

void DataGrid::discardPendingEdit()
{
    if (QWidget* editor = m_delegate->openEditor())
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

QStringList DataGrid::columnLayout() const
{
    QStringList layout;
    if (!m_model)
        return layout;
    const QHeaderView* titles = horizontalHeader();
    for (int visual = 0; visual < titles->count(); ++visual) {
        const int logical = titles->logicalIndex(visual);
        layout << m_model->column(logical).field + QStringLiteral(";;") +
                      QString::number(titles->sectionSize(logical));
    }
    return layout;
}

void DataGrid::restoreColumnLayout(const QStringList& layout)
{
    if (!m_model)
        return;
    QHeaderView* titles = horizontalHeader();
    m_following = true; // the moves below are not the receptionist's
    int place = 0;
    for (const QString& entry : layout) {
        const QStringList parts = entry.split(QStringLiteral(";;"));
        const int logical = m_model->columnOf(parts.value(0));
        if (logical < 0)
            continue;
        titles->moveSection(titles->visualIndex(logical), place++);
        bool ok = false;
        const int width = parts.value(1).toInt(&ok);
        if (ok && width > 0 && width < 5000) {
            titles->resizeSection(logical, width);
            m_sizedColumns.insert(logical);
        }
    }
    m_following = false;
}

void DataGrid::followCursor(int row)
{
    if (!m_model)
        return;
    m_following = true;
    int column = currentIndex().isValid() ? currentIndex().column() : -1;
    if (column < 0)
        column = m_column;
    if (row >= 0 && row < m_model->rowCount())
        setCurrentIndex(m_model->index(row, std::clamp(column, 0, m_model->columnCount() - 1)));
    m_following = false;
    reportRowChange();
    viewport()->update();
}

void DataGrid::reportRowChange()
{
    // A person is the same row wherever a refresh or a new sort puts them.
    const engine::Table& table = m_model->table();
    const qint64 id = table.isActive() ? table.rowId() : -1;
    if (id != m_lastRowId) {
        m_lastRowId = id;
        emit rowChanged();
    }
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        m_column = current.column();
    viewport()->update(visualRect(previous));
    viewport()->update(visualRect(current));
    if (m_following || !m_model || !current.isValid())
        return;
    engine::Table& table = m_model->table();
    if (table.isActive() && table.position() != current.row()) {
        try {
            table.moveTo(current.row()); // the cursor follows; cursorRowChanged tells the rest
        } catch (const engine::EngineError& e) {
            if (e.kind() != engine::ErrorKind::Locked)
                throw;
            // Another program holds the table: the cursor stays on its row,
            // and so does the grid, so no command acts on a row other than
            // the one shown.
            QMetaObject::invokeMethod(
                this, [this] { followCursor(m_model->currentRow()); }, Qt::QueuedConnection);
            emit tableBusy();
            return;
        }
    }
    reportRowChange();
}

void DataGrid::editorCreated(QWidget* editor)
{
    editor->installEventFilter(this);
    for (QWidget* child : editor->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && onKeyDown && qobject_cast<QWidget*>(watched) &&
        m_delegate->openEditor() &&
        (watched == m_delegate->openEditor() ||
         m_delegate->openEditor()->isAncestorOf(static_cast<QWidget*>(watched)))) {
        if (onKeyDown(static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QTableView::eventFilter(watched, event);
}

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    if (onKeyDown && onKeyDown(event))
        return;
    if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier) && !isEditing() &&
        currentIndex().isValid() && m_delegate->hasDropDown(currentIndex().column())) {
        // Alt+Down opens a cell's drop-down list, as it opens any drop-down
        // list; it is not a move to the next row.
        openDropDown(currentIndex());
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !isEditing() &&
        currentIndex().isValid()) {
        // Enter moves on to the next field, as on the board it always did.
        const int visual = horizontalHeader()->visualIndex(currentIndex().column());
        if (visual + 1 < horizontalHeader()->count())
            selectVisualColumn(visual + 1);
        return;
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex under = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && under.isValid() &&
        m_delegate->hasDropDown(under.column()) &&
        m_delegate->dropDownButtonRect(visualRect(under)).contains(event->position().toPoint())) {
        // The button painted in the cell opens the list with one click.
        setCurrentIndex(under);
        if (m_model->currentRow() == under.row()) // else the row could not be reached
            openDropDown(under);
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
    if (event->button() == Qt::RightButton) {
        // The row under the pointer becomes current first, so the menu acts on it.
        const QModelIndex under = indexAt(event->position().toPoint());
        if (under.isValid() && under != currentIndex())
            setCurrentIndex(under);
        emit rightButtonPressed(event->globalPosition().toPoint());
    }
}

void DataGrid::openDropDown(const QModelIndex& index)
{
    edit(index);
    if (auto* list = qobject_cast<QComboBox*>(m_delegate->openEditor()))
        list->showPopup();
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!m_model || !index.isValid() || event->button() != Qt::LeftButton)
        return;
    if (index != currentIndex())
        setCurrentIndex(index);
    emit cellDoubleClicked(m_model->column(index.column()).field);
    // A memo opens in the memo dialog, where every line of it can be read.
    const QModelIndex now = currentIndex();
    if (now.isValid() && m_model->column(now.column()).memo &&
        (m_model->flags(now) & Qt::ItemIsEditable))
        editMemo(now);
}

void DataGrid::editMemo(const QModelIndex& index)
{
    if (isEditing())
        closeEditor(m_delegate->openEditor(), QAbstractItemDelegate::SubmitModelCache);
    const QString before = m_model->data(index, Qt::EditRole).toString();
    emit memoEditing(true);
    const std::optional<QString> edited = MemoDialog::execute(before, this);
    if (edited && *edited != before)
        m_model->setData(index, *edited, Qt::EditRole);
    emit memoEditing(false);
}

void DataGrid::contextMenuEvent(QContextMenuEvent* event)
{
    // The mouse opens the menu on the button press; only the keyboard's menu
    // key arrives here.
    if (event->reason() != QContextMenuEvent::Keyboard)
        return;
    const QRect cell = visualRect(currentIndex());
    emit rightButtonPressed(viewport()->mapToGlobal(cell.isValid() ? cell.center() : QPoint()));
}

} // namespace ui
