#pragma once

#include <QObject>
#include <QString>

// A control of a window by the objectName the window keeps for tests. A
// name the window does not have stops the run at once, so a renamed control
// cannot make a test pass by finding nothing.
template <typename T> T* childNamed(const QObject& owner, const char* name)
{
    T* found = owner.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("%s has no %s", qPrintable(owner.objectName()), name);
    return found;
}
