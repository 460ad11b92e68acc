#pragma once

#include <core/PlannedAbsence.h>

#include <QAbstractTableModel>

namespace deskboard {

// The planned absences as the manager's grid shows them: the plans read from
// the table, and the one entry being added or edited, which lives here until
// it is accepted, so nothing unchecked ever reaches the table.
class PreCheckListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        Employee,
        DepartDate,
        DepartTime,
        Situation,
        ReturnDate,
        ReturnTime,
        Comment,
        Dept,
        ColumnCount
    };

    explicit PreCheckListModel(QObject* parent = nullptr);

    void setPlans(QList<core::PlannedAbsence> plans);
    const QList<core::PlannedAbsence>& plans() const { return m_plans; }
    // The plan a row shows: the open entry on its row.
    core::PlannedAbsence planAt(int row) const;
    int rowOfId(qint64 rowId) const;

    // An empty entry after the last row; returns its row.
    int beginAdd();
    // The stored plan of the row becomes the open entry.
    void beginEdit(int row);
    // Forgets the open entry; the stored plans show again.
    void endEntry();
    bool hasEntry() const { return m_entryRow >= 0; }
    bool isAdding() const { return hasEntry() && m_entryRow == m_plans.size(); }
    int entryRow() const { return m_entryRow; }
    const core::PlannedAbsence& entry() const { return m_entry; }
    core::PlannedAbsence& entry() { return m_entry; }
    // Tells the grid that the open entry changed outside its editors.
    void entryChanged();

    // Texts as the grid shows them: dates in the short form, times "h:mm AM".
    static QString dateText(const QDate& date);
    static QString timeText(const QTime& time);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<core::PlannedAbsence> m_plans;
    core::PlannedAbsence m_entry;
    int m_entryRow = -1;
};

} // namespace deskboard
