#include "ui/LookupCombo.h"

#include <QCompleter>

namespace ui {

LookupCombo::LookupCombo(QWidget* parent) : QComboBox(parent)
{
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
