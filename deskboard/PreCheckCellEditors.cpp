/*
 * Makes, fills and reads back the cell editors of the pre-check-out grid, choosing the kind by
 * column. The view calls createEditor, then setEditorData to load the cell, setModelData to store
 * the result and destroyEditor at the end. A list or picker that closes also asks for a commit at
 * once, so a choice need not wait until the cell is left. m_open ties these steps together: it
 * names the current editor, lets late signals from an older one be ignored, and is what the grid
 * asks for.
 */
#include "deskboard/PreCheckCellEditors.h"

#include "deskboard/PreCheckListModel.h"

#include <core/Clock.h>
#include <ui/DatePicker.h>
#include <ui/LookupCombo.h>
#include <ui/TimePicker.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>

namespace deskboard {

namespace {

using Col = PreCheckListModel::Column;

// A pick list: a choice from the list, never free text.
ui::LookupCombo* pickList(QWidget* parent, const QString& name, int lines)
{
    auto* list = new ui::LookupCombo(parent, ui::LookupCombo::Entry::ListOnly);
    list->setObjectName(name);
    list->setMaxVisibleItems(lines);
    return list;
}

} // namespace

PreCheckCellEditors::PreCheckCellEditors(QObject* parent) : QStyledItemDelegate(parent) {}

bool PreCheckCellEditors::isPickList(int column)
{
    return column == Col::Employee || column == Col::Situation;
}

void PreCheckCellEditors::dropDown(QWidget* editor)
{
    auto* list = qobject_cast<ui::LookupCombo*>(editor);
    // A null pointer or another kind of editor is ignored, as qobject_cast gives null for both.
    // The queued call in eventFilter relies on this when its box has gone meanwhile.
    if (list && list->isVisible() && !list->isDroppedDown())
        list->showPopup();
}

bool PreCheckCellEditors::eventFilter(QObject* watched, QEvent* event)
{
    // In an open pick-list box F2 opens the list, and a letter opens it on
    // the first entry that begins with it, as they do on the cell before its
    // box is open.
    auto* list = qobject_cast<ui::LookupCombo*>(watched);
    // Once the list is down, keys take the ordinary path through the base class.
    if (list && event->type() == QEvent::KeyPress && !list->isDroppedDown()) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier) {
            dropDown(list);
            return true;
        }
        // Shift is allowed, so capitals count as typed; with Ctrl or Alt held the key may be a
        // shortcut and does not open the list.
        const bool typed = !key->text().isEmpty() && key->text().at(0).isPrint() &&
                           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (typed) {
            // The list finds the entry first; then it opens on it.
            QPointer<ui::LookupCombo> open(list);
            // Queued, so it runs after the box has handled this key. The QPointer turns null if
            // the editor is deleted before then.
            QMetaObject::invokeMethod(
                list, [open] { dropDown(open); }, Qt::QueuedConnection);
            // False lets the key go on to the box itself, which needs it to find the entry.
            return false;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

QWidget* PreCheckCellEditors::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                           const QModelIndex& index) const
{
    QWidget* editor = nullptr;
    switch (index.column()) {
    case Col::Employee: {
        auto* list = pickList(parent, QStringLiteral("wwDBLookupCombo1"), 25);
        // Each person with their log-on name, so two people of one name
        // can be told apart.
        auto* people = new QStandardItemModel(int(m_people.size()), 2, list);
        // The rows are copied from m_people as it is now, so a later setPeople() shows in the next
        // editor, not in this one. The model belongs to the box and goes with it.
        for (int r = 0; r < m_people.size(); ++r) {
            people->setItem(r, 0, new QStandardItem(m_people.at(r).name));
            people->setItem(r, 1, new QStandardItem(m_people.at(r).logon));
        }
        auto* view = new QTableView(list);
        view->horizontalHeader()->hide();
        view->verticalHeader()->hide();
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setShowGrid(false);
        list->setModel(people);
        list->setView(view);
        // The closed box shows and returns the name alone; the log-on name appears just in the
        // dropped list.
        list->setModelColumn(0);
        // Measured after setModel and setView, since before that the view has no rows to fit. The
        // hidden header still knows the total width of the columns.
        view->resizeColumnsToContents();
        view->setMinimumWidth(view->horizontalHeader()->length() + 24);
        // The commit comes first, so the choice has been offered to the model before
        // employeeClosedUp goes out. That signal is sent even if the name is unchanged or the box
        // is no longer the open editor. The casts are needed because createEditor is const and
        // signals are not.
        connect(list, &ui::LookupCombo::closeUp, this, [this, list] {
            if (m_open == list)
                emit const_cast<PreCheckCellEditors*>(this)->commitData(list);
            emit const_cast<PreCheckCellEditors*>(this)->employeeClosedUp(list->currentText());
        });
        editor = list;
        break;
    }
    case Col::Situation: {
        auto* list = pickList(parent, QStringLiteral("wwDBLookupCombo2"), 12);
        list->addItems(m_events);
        connect(list, &ui::LookupCombo::closeUp, this, [this, list] {
            if (m_open == list)
                emit const_cast<PreCheckCellEditors*>(this)->commitData(list);
            emit const_cast<PreCheckCellEditors*>(this)->situationClosedUp();
        });
        editor = list;
        break;
    }
    case Col::DepartDate:
    case Col::ReturnDate: {
        auto* picker = new ui::DatePicker(parent);
        picker->setToday([] { return core::Clock::today(); });
        // A day clicked in the calendar counts at once.
        connect(picker, &ui::DatePicker::closedUp, this, [this, picker] {
            if (m_open == picker)
                emit const_cast<PreCheckCellEditors*>(this)->commitData(picker);
        });
        editor = picker;
        break;
    }
    case Col::DepartTime:
    case Col::ReturnTime: {
        auto* picker = new ui::TimePicker(parent);
        connect(picker, &ui::TimePicker::closedUp, this, [this, picker] {
            if (m_open == picker)
                emit const_cast<PreCheckCellEditors*>(this)->commitData(picker);
        });
        editor = picker;
        break;
    }
    default: {
        auto* text = new QLineEdit(parent);
        // What the field holds, and not a letter more.
        text->setMaxLength(index.column() == Col::Comment ? 56 : 10);
        editor = text;
        break;
    }
    }
    // Kept in a mutable member because the delegate interface makes this method const.
    m_open = editor;
    return editor;
}

void PreCheckCellEditors::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // The base class deletes the editor later, not now, so the QPointer would still point to it
    // for a while. An editor that is no longer the current one must not clear the pointer to its
    // successor.
    if (m_open == editor)
        m_open = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

void PreCheckCellEditors::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // A value that is not in the pick list gives index -1, a box with nothing chosen. setModelData
    // skips that index, so merely opening and leaving such a cell keeps the stored text.
    const QVariant value = index.data(Qt::EditRole);
    if (auto* date = qobject_cast<ui::DatePicker*>(editor))
        date->showDate(value.toDate());
    else if (auto* time = qobject_cast<ui::TimePicker*>(editor))
        time->showTime(value.toTime());
    else if (auto* list = qobject_cast<QComboBox*>(editor))
        list->setCurrentIndex(list->findText(value.toString()));
    else if (auto* text = qobject_cast<QLineEdit*>(editor))
        text->setText(value.toString());
}

void PreCheckCellEditors::setModelData(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const
{
    // The grid hears of Enter, Tab and leaving before the picker does; the
    // pickers give what stands typed in them as it will be read.
    if (auto* date = qobject_cast<ui::DatePicker*>(editor))
        model->setData(index, date->shownDate());
    else if (auto* time = qobject_cast<ui::TimePicker*>(editor))
        model->setData(index, time->shownTime());
    else if (auto* list = qobject_cast<QComboBox*>(editor)) {
        // Read before setData, which would overwrite it. employeeChosen goes out if the model took
        // the value and the name differs, so choosing the same person again stays silent.
        const QString before = index.data(Qt::EditRole).toString();
        if (list->currentIndex() >= 0 && model->setData(index, list->currentText()) &&
            index.column() == Col::Employee && list->currentText() != before)
            emit const_cast<PreCheckCellEditors*>(this)->employeeChosen(list->currentText());
    } else if (auto* text = qobject_cast<QLineEdit*>(editor))
        model->setData(index, text->text());
}

} // namespace deskboard
