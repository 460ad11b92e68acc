/*
 * Paints the steps of a plan through widget palettes and keeps nothing but the widget pointers
 * given at construction. The picker colour is written to and read back from the same palette role,
 * so the widgets themselves hold which step is lit. closeSteps() puts both halves, pickers and
 * events, back to rest.
 */
#include "selfboard/StepLook.h"

#include <ui/TextColour.h>

#include <QGroupBox>
#include <QPalette>
#include <QRadioButton>

namespace selfboard {

namespace {

const QColor kIdleTitles(128, 0, 0); // maroon
const QColor kIdleEvents(192, 192, 192);
const QColor kChoosingEvents(255, 255, 128);
const QColor kCurrentPicker(255, 255, 0);

} // namespace

StepLook::StepLook(std::array<QWidget*, 4> pickers, QGroupBox* eventsBox,
                   std::array<QRadioButton*, 12> eventButtons)
    : m_pickers(pickers), m_eventsBox(eventsBox), m_eventButtons(eventButtons)
{
}

QColor StepLook::pickerColour(const QWidget* picker)
{
    return picker->palette().color(QPalette::Active, QPalette::Base);
}

void StepLook::setPickerColour(QWidget* picker, bool current)
{
    // Active and Inactive get the same colour, so the current picker stays yellow when its window
    // loses the focus. The Disabled group is left as it was.
    QPalette p = picker->palette();
    p.setColor(QPalette::Active, QPalette::Base, current ? kCurrentPicker : Qt::white);
    p.setColor(QPalette::Inactive, QPalette::Base, current ? kCurrentPicker : Qt::white);
    picker->setPalette(p);
}

void StepLook::paintEventTitles(const QColor& colour)
{
    // The titles keep their colour while the group is switched off: the
    // colour tells whether choosing an event is the current step.
    for (QRadioButton* button : m_eventButtons)
        ui::setTextColour(button, colour, ui::DisabledText::SameColour);
}

void StepLook::setEventsActive(bool choosing)
{
    QPalette p = m_eventsBox->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Window, choosing ? kChoosingEvents : kIdleEvents);
    m_eventsBox->setPalette(p);
    paintEventTitles(choosing ? QColor(Qt::black) : kIdleTitles);
}

void StepLook::closeSteps()
{
    for (QWidget* picker : m_pickers) {
        picker->setEnabled(false);
        setPickerColour(picker, false);
    }
    m_eventsBox->setEnabled(false);
    setEventsActive(false);
    // The checked button of an auto-exclusive group ignores setChecked(false), so exclusiveness
    // goes off for that call and comes back at once.
    for (QRadioButton* button : m_eventButtons) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

} // namespace selfboard
