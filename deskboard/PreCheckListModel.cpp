/*
 * Presents the planned absences as a flat table, with at most one row open as an entry. The entry
 * is a separate copy in m_entry at row m_entryRow, and reading that row gives the copy while the
 * list in m_plans stays untouched. beginAdd or beginEdit opens it, setData changes it, and
 * endEntry drops it without storing it. Whoever wants to keep an entry must therefore take it with
 * planAt() before ending it, and new contents of the list arrive through setPlans().
 */
#include "deskboard/PreCheckListModel.h"

#include <QLocale>

namespace deskboard {

namespace {

struct ColumnInfo
{
    const char* title; // "~" starts the second title line
};

// Indexed by column number in headerData, so the order must follow the Column values.
constexpr ColumnInfo columnInfo[PreCheckListModel::ColumnCount] = {
    {"Employee"},    {"Depart~Date"}, {"Depart~Time"}, {"Situation"},
    {"Return~Date"}, {"Return~Time"}, {"Comment"},     {"Dept"},
};

} // namespace

PreCheckListModel::PreCheckListModel(QObject* parent) : QAbstractTableModel(parent) {}

void PreCheckListModel::setPlans(QList<core::PlannedAbsence> plans)
{
    beginResetModel();
    m_plans = std::move(plans);
    // The entry's row number refers to the old list, so the entry is dropped inside the same
    // reset.
    m_entryRow = -1;
    m_entry = {};
    endResetModel();
}

core::PlannedAbsence PreCheckListModel::planAt(int row) const
{
    // Tested first, because an added entry lies one past the end of m_plans and an edited one must
    // hide the stored plan. Other rows outside the list give an empty plan.
    if (row == m_entryRow)
        return m_entry;
    return row >= 0 && row < m_plans.size() ? m_plans.at(row) : core::PlannedAbsence();
}

int PreCheckListModel::rowOfId(qint64 rowId) const
{
    // Searches the stored plans, so an entry still being added is not found.
    for (int r = 0; r < m_plans.size(); ++r) {
        if (m_plans.at(r).rowId == rowId)
            return r;
    }
    return -1;
}

int PreCheckListModel::beginAdd()
{
    // Ending an earlier entry first removes its extra row, so the new row number is right: with
    // three plans the entry becomes row 3.
    endEntry();
    const int row = int(m_plans.size());
    beginInsertRows({}, row, row);
    m_entry = {};
    // rowCount() includes the extra row once isAdding() holds, so this change belongs between the
    // begin and end calls that announce it to the views.
    m_entryRow = row;
    endInsertRows();
    return row;
}

void PreCheckListModel::beginEdit(int row)
{
    endEntry();
    // Checked after endEntry, so a bad row number still closes the earlier entry and leaves none
    // open.
    if (row < 0 || row >= m_plans.size())
        return;
    m_entry = m_plans.at(row);
    m_entryRow = row;
    entryChanged();
}

void PreCheckListModel::endEntry()
{
    if (m_entryRow < 0)
        return;
    // Remembered because m_entryRow is cleared before the views are told which row changed.
    const int row = m_entryRow;
    if (isAdding()) {
        beginRemoveRows({}, row, row);
        m_entryRow = -1;
        m_entry = {};
        endRemoveRows();
        return;
    }
    m_entryRow = -1;
    m_entry = {};
    // The row shows the stored plan again, so the views must read all its columns anew.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void PreCheckListModel::entryChanged()
{
    if (m_entryRow >= 0)
        emit dataChanged(index(m_entryRow, 0), index(m_entryRow, ColumnCount - 1));
}

QString PreCheckListModel::dateText(const QDate& date)
{
    // An unset date gives an empty cell; a set one follows the short format of the default locale.
    return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : QString();
}

QString PreCheckListModel::timeText(const QTime& time)
{
    return time.isValid() ? QLocale().toString(time, QStringLiteral("h:mm AP")) : QString();
}

int PreCheckListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return int(m_plans.size()) + (isAdding() ? 1 : 0);
}

int PreCheckListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PreCheckListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const core::PlannedAbsence p = planAt(index.row());
    // Editors get real dates and times here, not text, so nothing has to be parsed back from the
    // displayed form.
    if (role == Qt::EditRole) {
        switch (index.column()) {
        case Employee:
            return p.name;
        case DepartDate:
            return p.departDate;
        case DepartTime:
            return p.departTime;
        case Situation:
            return p.status;
        case ReturnDate:
            return p.returnDate;
        case ReturnTime:
            return p.backAt;
        case Comment:
            return p.comment;
        case Dept:
            return p.department;
        }
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        QString text;
        switch (index.column()) {
        case Employee:
            text = p.name;
            break;
        case DepartDate:
            text = dateText(p.departDate);
            break;
        case DepartTime:
            text = timeText(p.departTime);
            break;
        case Situation:
            text = p.status;
            break;
        case ReturnDate:
            text = dateText(p.returnDate);
            break;
        case ReturnTime:
            text = timeText(p.backAt);
            break;
        case Comment:
            text = p.comment;
            break;
        case Dept:
            text = p.department;
            break;
        }
        // A screen reader gets a word for an empty cell, while the display stays empty.
        if (role == Qt::AccessibleTextRole && text.isEmpty())
            return QStringLiteral("blank");
        return text;
    }
    return {};
}

bool PreCheckListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Stored plans are read-only here. The false result also keeps the delegate from announcing a
    // chosen employee when nothing was written.
    if (role != Qt::EditRole || !index.isValid() || index.row() != m_entryRow)
        return false;
    core::PlannedAbsence& p = m_entry;
    switch (index.column()) {
    case Employee:
        p.name = value.toString();
        break;
    case DepartDate:
        p.departDate = value.toDate();
        break;
    case DepartTime:
        p.departTime = value.toTime();
        break;
    case Situation:
        p.status = value.toString();
        break;
    case ReturnDate:
        p.returnDate = value.toDate();
        break;
    case ReturnTime:
        p.backAt = value.toTime();
        break;
    case Comment:
        p.comment = value.toString();
        break;
    case Dept:
        p.department = value.toString();
        break;
    }
    emit dataChanged(index, index);
    return true;
}

QVariant PreCheckListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // A pencil in the row header marks the open entry.
    if (orientation == Qt::Vertical)
        return section == m_entryRow ? QStringLiteral("\u270E") : QString();
    if (section < 0 || section >= ColumnCount)
        return {};
    // "Depart~Date" becomes "Depart" above "Date".
    return QString::fromLatin1(columnInfo[section].title)
        .replace(QLatin1Char('~'), QLatin1Char('\n'));
}

Qt::ItemFlags PreCheckListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Without this flag the view refuses to open an editor, so editing is confined to the entry's
    // row, matching the test in setData.
    if (index.row() == m_entryRow)
        f |= Qt::ItemIsEditable;
    return f;
}

} // namespace deskboard
