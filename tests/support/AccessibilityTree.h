#pragma once

#include <QAccessible>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace testsupport {

// What an assistive technology finds wrong in a window: every control that
// can take the focus must say what it is (a role) and which one it is (a
// name), or a screen-reader user hears only "edit" or nothing at all. Walks
// the window's accessibility tree as such a program does, through
// QAccessible's interfaces, and describes each control that fails by its
// path of object names and roles.
class AccessibilityTree
{
public:
    // Hidden controls count too: they are shown later in the same window.
    static QStringList unnamedControls(QWidget* window, int* focusable = nullptr)
    {
        QStringList found;
        int seen = 0;
        if (QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window))
            walk(root, QString(), found, seen, 0);
        else
            found << QStringLiteral("<no accessible interface for the window>");
        if (focusable)
            *focusable = seen;
        return found;
    }

    // The name a screen reader gives the widget.
    static QString nameOf(QWidget* widget)
    {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        return iface ? iface->text(QAccessible::Name) : QString();
    }

private:
    static QString label(QAccessibleInterface* iface)
    {
        QString name;
        if (QObject* object = iface->object())
            name = object->objectName();
        if (name.isEmpty())
            name = QString::number(int(iface->role()), 16);
        return name;
    }

    static void walk(QAccessibleInterface* iface, const QString& path, QStringList& found,
                     int& seen, int depth)
    {
        const QString here = path + QLatin1Char('/') + label(iface);
        const QAccessible::State state = iface->state();
        // A container that hands its focus on (a tab widget to its tab bar)
        // is no control of its own: the one it hands to is checked.
        const auto* widget = qobject_cast<const QWidget*>(iface->object());
        const bool handsFocusOn = widget && widget->focusProxy();
        if (state.focusable && !handsFocusOn) {
            ++seen;
            const QAccessible::Role role = iface->role();
            // A plain client area says nothing about what can be done in it.
            if (role == QAccessible::NoRole || role == QAccessible::Client)
                found << here + QStringLiteral(": no role");
            if (iface->text(QAccessible::Name).trimmed().isEmpty())
                found << here + QStringLiteral(": no name");
        }
        // Deep enough for any window built here; guards against a cycle.
        if (depth > 40)
            return;
        for (int i = 0; i < iface->childCount(); ++i)
            if (QAccessibleInterface* child = iface->child(i))
                walk(child, here, found, seen, depth + 1);
    }
};

// Fails the test with the list of controls a screen reader cannot name; a
// window with no control to reach at all is a walk that went wrong.
inline void expectAllNamed(QWidget* window)
{
    int focusable = 0;
    const QStringList unnamed = AccessibilityTree::unnamedControls(window, &focusable);
    QVERIFY2(focusable > 0, "no control that takes the focus was found");
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
}

} // namespace testsupport
