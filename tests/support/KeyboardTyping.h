#pragma once

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

namespace testsupport {

// Characters a US keyboard gives only with Shift held.
inline bool needsShift(QChar c)
{
    static const QString shifted = QStringLiteral("~!@#$%^&*()_+{}|:\"<>?");
    return c.isUpper() || shifted.contains(c);
}

// The widget the keyboard types into now: the focus widget, as Qt delivers keys.
inline QWidget* keyboardTarget()
{
    return QApplication::focusWidget();
}

// Types the text key by key as a keyboard does: Shift is pressed as a key of
// its own before a capital or a shifted sign, the key comes with Shift held,
// and Shift is released after it. Each key goes to the widget that has the
// focus at that moment, so a key that moves the focus sends the rest on.
inline void typeLikeAKeyboard(const QString& text)
{
    for (const QChar c : text) {
        QWidget* target = keyboardTarget();
        if (!target)
            return;
        if (needsShift(c)) {
            QTest::keyPress(target, Qt::Key_Shift);
            QTest::keyClick(target, c.toLatin1(), Qt::ShiftModifier);
            QTest::keyRelease(target, Qt::Key_Shift, Qt::ShiftModifier);
        } else {
            QTest::keyClick(target, c.toLatin1());
        }
    }
}

// Presses one key where the focus is (Tab, Enter, Alt+Down ...).
inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (QWidget* target = keyboardTarget())
        QTest::keyClick(target, key, modifiers);
}

// Presses and releases a key that types nothing by itself and that QTest
// cannot name (AltGr, a dead accent key, the compose key ...).
inline void pressSilentKey(Qt::Key key)
{
    if (QWidget* target = keyboardTarget())
        QTest::sendKeyEvent(QTest::Click, target, key, QString(), Qt::NoModifier);
}

} // namespace testsupport
