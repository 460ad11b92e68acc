#include "ui/TableModel.h"

#include <engine/EngineError.h>
#include <engine/Table.h>
#include <engine/Values.h>

#include <QBrush>
#include <QLocale>
#include <QRegularExpression>

namespace ui {

GridColumn readOnlyColumn(const QString& field, const QString& title, int width,
                          Qt::Alignment alignment, const QString& displayFormat)
{
    GridColumn column;
    column.field = field;
    column.title = title;
    column.width = width;
    column.alignment = alignment;
    column.displayFormat = displayFormat;
    column.readOnly = true;
    return column;
}

TableModel::TableModel(engine::Table& table, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_table(&table), m_columns(std::move(columns))
{
    connect(m_table, &engine::Table::rowsReset, this, &TableModel::cursorRowsReset);
    connect(m_table, &engine::Table::currentChanged, this, &TableModel::cursorCurrentChanged);
    connect(m_table, &engine::Table::stateChanged, this, &TableModel::cursorStateChanged);
    if (m_table->isActive())
        m_rowCount = m_table->recordCount();
}

int TableModel::columnOf(const QString& field) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void TableModel::setColumnWidth(const QString& field, int characters)
{
    const int c = columnOf(field);
    if (c < 0)
        return;
    m_columns[c].width = characters;
    emit headerDataChanged(Qt::Horizontal, c, c);
}

void TableModel::setBaseStyle(const CellStyle& style)
{
    m_baseStyle = style;
    if (m_rowCount > 0)
        emit dataChanged(index(0, 0), index(m_rowCount - 1, columnCount() - 1));
}

void TableModel::setCellStyler(CellStyler styler)
{
    m_styler = std::move(styler);
}

void TableModel::setRowNote(RowNote note)
{
    m_rowNote = std::move(note);
}

QString TableModel::accessibleText(int row, int column) const
{
    // An empty cell still has a name, so a screen reader moving along the
    // row does not fall silent on it.
    QString text = displayText(row, column).trimmed();
    if (text.isEmpty())
        text = QStringLiteral("blank");
    QString note;
    try {
        if (m_rowNote && row >= 0 && row < m_rowCount)
            note = m_rowNote(row);
    } catch (const engine::EngineError&) {
        // A row that cannot be read now is named by its cell alone.
    }
    return note.isEmpty() ? text : text + QStringLiteral(", ") + note;
}

CellStyle TableModel::cellStyle(int row, int column) const
{
    CellStyle style = m_baseStyle;
    if (!m_styler || row < 0 || row >= m_rowCount || column < 0 || column >= m_columns.size())
        return style;
    try {
        m_styler(row, m_columns.at(column).field, style);
    } catch (const engine::EngineError&) {
        // A row that cannot be read now is drawn plain until the next refresh.
        return m_baseStyle;
    }
    return style;
}

int TableModel::currentRow() const
{
    if (!m_table->isActive())
        return -1;
    return m_table->position();
}

bool TableModel::cursorAppends() const
{
    return m_table->state() == engine::Table::State::Insert;
}

void TableModel::cursorRowsReset()
{
    beginResetModel();
    m_rowCount = m_table->isActive() ? m_table->recordCount() : 0;
    m_appended = cursorAppends();
    endResetModel();
    m_lastCurrent = currentRow();
    emit cursorRowChanged(m_lastCurrent);
}

void TableModel::cursorStateChanged()
{
    // A row being appended shows as a row of its own below the stored ones,
    // which stay as they are until it is posted or dropped.
    const bool appends = cursorAppends();
    if (appends && !m_appended) {
        beginInsertRows({}, m_rowCount, m_rowCount);
        m_appended = true;
        endInsertRows();
        emit headerDataChanged(Qt::Vertical, 0, m_rowCount);
    } else if (!appends && m_appended) {
        beginRemoveRows({}, m_rowCount, m_rowCount);
        m_appended = false;
        endRemoveRows();
        if (m_rowCount > 0)
            emit headerDataChanged(Qt::Vertical, 0, m_rowCount - 1);
    }
    cursorCurrentChanged();
}

void TableModel::cursorCurrentChanged()
{
    if (!m_table->isActive())
        return;
    const int now = currentRow();
    if (now >= m_rowCount) {
        // A row was added by this cursor without a re-read of the rows.
        cursorRowsReset();
        return;
    }
    // The current row's values may have changed (edit, post, cancel).
    for (int row : {m_lastCurrent, now}) {
        if (row >= 0 && row < m_rowCount)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    if (now != m_lastCurrent) {
        const int before = m_lastCurrent;
        m_lastCurrent = now;
        emit headerDataChanged(Qt::Vertical, std::max(0, std::min(before, now)),
                               std::max(before, now));
        emit cursorRowChanged(now);
    }
}

QString TableModel::formatValue(const QVariant& value, const QString& displayFormat)
{
    if (!value.isValid() || value.isNull())
        return {};
    const QLocale locale;
    const int type = value.typeId();
    if (type != QMetaType::QDate && type != QMetaType::QTime && type != QMetaType::QDateTime)
        return value.toString();
    const QDateTime moment = type == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0))
                             : type == QMetaType::QTime
                                 ? QDateTime(QDate(2000, 1, 1), value.toTime())
                                 : value.toDateTime();
    if (displayFormat.isEmpty()) {
        if (type == QMetaType::QDate)
            return locale.toString(moment.date(), QLocale::ShortFormat);
        if (type == QMetaType::QTime)
            return locale.toString(moment.time(), QLocale::ShortFormat);
        return locale.toString(moment, QLocale::ShortFormat);
    }
    // "ddddd" is the short date and a lone "t" the short time; "ampm" is the
    // AM/PM marker. What lies between them is an ordinary date-time pattern,
    // formatted whole: an hour and its AM/PM marker must be read together,
    // or "h:mm AP" shows 13:00 as "13:00 PM".
    static const QRegularExpression words(QStringLiteral("ddddd|\\bt\\b"));
    const auto pattern = [&](const QString& part) {
        if (part.trimmed().isEmpty())
            return part;
        return locale.toString(moment,
                               QString(part).replace(QLatin1String("ampm"), QLatin1String("AP")));
    };
    QString out;
    qsizetype last = 0;
    auto it = words.globalMatch(displayFormat);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += pattern(displayFormat.mid(last, m.capturedStart() - last));
        if (m.captured() == QLatin1String("ddddd"))
            out += locale.toString(moment.date(), QLocale::ShortFormat);
        else
            out += locale.toString(moment.time(), QLocale::ShortFormat);
        last = m.capturedEnd();
    }
    out += pattern(displayFormat.mid(last));
    return out;
}

QVariant TableModel::valueAt(int row, const QString& field) const
{
    if (m_appended && row == m_rowCount)
        return m_table->value(field);
    return m_table->valueAt(row, field);
}

QString TableModel::displayText(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns.size())
        return {};
    try {
        const GridColumn& c = m_columns.at(column);
        return formatValue(valueAt(row, c.field), c.displayFormat);
    } catch (const engine::EngineError&) {
        // A row that cannot be read now shows empty until the next refresh.
        return {};
    }
}

int TableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount + (m_appended ? 1 : 0);
}

int TableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant TableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= m_columns.size())
        return {};
    const GridColumn& c = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::EditRole:
        try {
            return valueAt(index.row(), c.field);
        } catch (const engine::EngineError&) {
            return {};
        }
    case Qt::AccessibleTextRole:
        return accessibleText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.alignment | Qt::AlignVCenter);
    case Qt::BackgroundRole: {
        const QColor color = cellStyle(index.row(), index.column()).background;
        return color.isValid() ? QVariant(QBrush(color)) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor color = cellStyle(index.row(), index.column()).foreground;
        return color.isValid() ? QVariant(QBrush(color)) : QVariant();
    }
    case Qt::FontRole:
        return cellStyle(index.row(), index.column()).font;
    case Qt::ToolTipRole: {
        // A memo shows only its first line in the cell; the whole text is
        // one hover away.
        if (!c.memo)
            return {};
        const QString text = displayText(index.row(), index.column());
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    default:
        return {};
    }
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount())
        return false;
    const GridColumn& c = m_columns.at(index.column());
    if (c.readOnly)
        return false;
    if (m_appended) {
        // While a row is appended only that row takes values.
        if (index.row() != m_rowCount)
            return false;
        m_table->setValue(c.field, value);
        emit dataChanged(index, index);
        return true;
    }
    if (m_table->position() != index.row())
        m_table->moveTo(index.row());
    if (m_table->position() != index.row())
        return false;
    // An editor handing back what the row already holds changes nothing, so
    // leaving a cell does not put the row into edit mode.
    const QVariant old = m_table->value(c.field);
    const bool bothEmpty = (old.isNull() || old.toString().isEmpty()) &&
                           (value.isNull() || value.toString().isEmpty());
    if (bothEmpty || (old == value && !m_table->isEditing()))
        return true;
    if (!m_table->isEditing())
        m_table->edit();
    m_table->setValue(c.field, value);
    emit dataChanged(index, index);
    return true;
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= m_columns.size())
            return {};
        if (role == Qt::DisplayRole)
            return QString(m_columns.at(section).title)
                .replace(QLatin1Char('~'), QLatin1Char('\n'));
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignCenter);
        return {};
    }
    // The row indicator: an arrow beside the cursor's current row.
    if (role == Qt::DisplayRole)
        return section == (m_appended ? m_rowCount : m_lastCurrent) ? QStringLiteral("\u25B6")
                                                                    : QString();
    if (role == Qt::ForegroundRole)
        return QBrush(Qt::blue);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!m_columns.at(index.column()).readOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

} // namespace ui
