#include "ui/BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {

namespace {
// Bumped each time all override cursors are popped; a BusyCursor from an
// earlier generation no longer owns anything on the stack.
unsigned cursorGeneration = 0;
} // namespace

BusyCursor::BusyCursor() : m_generation(cursorGeneration)
{
    if (qGuiApp)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    if (qGuiApp && m_generation == cursorGeneration)
        QGuiApplication::restoreOverrideCursor();
}

void restoreNormalCursor()
{
    ++cursorGeneration;
    if (!qGuiApp)
        return;
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace ui
