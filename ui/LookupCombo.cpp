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
    if (wasDropped)
        emit closeUp();
}

} // namespace ui
