/*
 * Reports left-button presses and releases as signals sent after the base class has handled the
 * event, and offers a forced uncheck.
 */
#include "selfboard/MouseRadioButton.h"

#include <QMouseEvent>

namespace selfboard {

MouseRadioButton::MouseRadioButton(const QString& text, QWidget* parent)
    : QRadioButton(text, parent)
{
}

void MouseRadioButton::uncheck()
{
    // Qt keeps the checked button of an auto-exclusive group checked, so exclusivity is lifted for
    // the call and then restored.
    const bool exclusive = autoExclusive();
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(exclusive);
}

void MouseRadioButton::mousePressEvent(QMouseEvent* event)
{
    QRadioButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit mouseDown();
}

void MouseRadioButton::mouseReleaseEvent(QMouseEvent* event)
{
    const bool onButton =
        event->button() == Qt::LeftButton && hitButton(event->position().toPoint());
    QRadioButton::mouseReleaseEvent(event);
    if (onButton)
        emit mouseUp();
}

} // namespace selfboard
