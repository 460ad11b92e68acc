#pragma once

#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>

namespace deskboard {

// A person on the board, as the Employee pick list offers them.
struct BoardPerson
{
    QString name;
    QString logon;
    QString dept;
};

// The editors of the manager's cells: the Employee pick list (names and
// log-on names, no typing), the Situation pick list of the sign-out events,
// date and time pickers, and plain text for the comment and department.
class PreCheckCellEditors : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit PreCheckCellEditors(QObject* parent = nullptr);

    void setPeople(QList<BoardPerson> people) { m_people = std::move(people); }
    const QList<BoardPerson>& people() const { return m_people; }
    void setEvents(QStringList events) { m_events = std::move(events); }

    QWidget* openEditor() const { return m_open; }

    // The Employee and Situation columns take their value from a pick list.
    static bool isPickList(int column);
    // Shows the list of a pick-list editor that is open and not dropped down.
    static void dropDown(QWidget* editor);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

signals:
    // Another name went into the Employee cell, from the list or the keys.
    void employeeChosen(const QString& name);
    // The Employee list closed (wwDBLookupCombo1CloseUp) on this name.
    void employeeClosedUp(const QString& name);
    // The Situation list closed (wwDBLookupCombo2CloseUp).
    void situationClosedUp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<BoardPerson> m_people;
    QStringList m_events;
    mutable QPointer<QWidget> m_open;
};

} // namespace deskboard
