/*
 * Makes a framed, word-wrapped label clickable: releasing the left button inside its rectangle
 * emits clicked(), while dragging off it before letting go does not.
 */
#include "ClickablePanel.h"

#include <QMouseEvent>

namespace calendar {

ClickablePanel::ClickablePanel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
}

void ClickablePanel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace calendar
