#include "ui/LookupCombo.h"

#include <QCompleter>

namespace ui {

LookupCombo::LookupCombo(QWidget* parent, Entry entry) : QComboBox(parent)
{
    // A list-only box never gets a text box: one made and thrown away again
    // would have been the box's focus proxy, and its going takes the focus
    // from the box, which closes a cell editor the moment it opens.
    if (entry == Entry::ListOnly)
        return;
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    completer()->setCompletionMode(QCompleter::InlineCompletion);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
}

void LookupCombo::showPopup()
{
    emit beforeDropDown();
    QComboBox::showPopup();
    m_dropped = true;
    emit dropDown();
}

void LookupCombo::hidePopup()
{
    const bool wasDropped = m_dropped;
    QComboBox::hidePopup();
    m_dropped = false;
    // A click or Enter on an item closes the list first and only then makes
    // the item current; the window hears of the close once the chosen item
    // stands in the box.
    if (wasDropped)
        QMetaObject::invokeMethod(this, &LookupCombo::closeUp, Qt::QueuedConnection);
}

} // namespace ui
