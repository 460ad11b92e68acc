#pragma once

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <optional>
#include <utility>

namespace ui {

// Free typing for the date and time pickers. A person types a whole value
// ("12/15/26", "9:30 PM") rather than stepping section by section, so the keys
// collect into a text of their own that the picker reads as a whole on Enter
// or when it is left. The first key replaces what was shown.
//
// While a value is being typed the box behaves as a plain text box: the arrow
// keys, Home and End move within the typed text, Backspace and Delete erase
// beside the cursor. Keys that only change what the next key types (Shift for
// ":" and capitals, Caps Lock, AltGr, a dead accent key) leave the typing as it
// is; any other key ends it and is the picker's own.
class PickerTyping
{
public:
    // Takes the key when it belongs to the typing; the text collected so far
    // is shown in the edit.
    bool key(QLineEdit* edit, const QKeyEvent* event)
    {
        if (isKeyboardStateKey(event->key()) && !isTypedText(event))
            return m_typed.has_value();
        const int key = event->key();
        const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
        if (m_typed && plain &&
            (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home ||
             key == Qt::Key_End)) {
            moveCursor(key);
            show(edit);
            return true;
        }
        const bool erase = key == Qt::Key_Backspace || key == Qt::Key_Delete;
        if (!erase && !isTypedText(event))
            return false;
        if (!m_typed || m_wholeSelected) {
            // What is shown (or was typed and then selected) goes at the first key.
            m_typed = QString();
            m_cursor = 0;
            m_wholeSelected = false;
            if (erase) {
                show(edit);
                return true;
            }
        }
        if (key == Qt::Key_Backspace) {
            if (m_cursor > 0)
                m_typed->remove(--m_cursor, 1);
        } else if (key == Qt::Key_Delete) {
            m_typed->remove(m_cursor, 1);
        } else {
            const QString text = event->text();
            m_typed->insert(m_cursor, text);
            m_cursor += text.size();
        }
        show(edit);
        return true;
    }

    bool isTyping() const { return m_typed.has_value(); }
    // The text typed so far; nullopt when nothing is being typed.
    const std::optional<QString>& typed() const { return m_typed; }

    // Keeps the typed text and selects it whole, so the next key replaces it
    // and Backspace erases it (a text the picker could not read, for example).
    void selectTyped(QLineEdit* edit)
    {
        if (!m_typed)
            return;
        m_wholeSelected = true;
        m_cursor = m_typed->size();
        show(edit);
    }

    // On entering the picker: typing left off when another window came to the
    // front is shown again; otherwise, entered by the keyboard or by a step of
    // the window, the whole text is selected, as the first key replaces it. A
    // click places the cursor itself.
    void enter(QLineEdit* edit, Qt::FocusReason reason) const
    {
        if (m_typed)
            show(edit);
        else if (reason != Qt::MouseFocusReason)
            edit->selectAll();
    }

    // Another window coming to the front (a message, a switch to another
    // program) is not leaving the picker: the typing goes on on return.
    static bool isLeaving(Qt::FocusReason reason) { return reason != Qt::ActiveWindowFocusReason; }

    // Shows the typed text again after the picker redrew its value over it
    // (the focus going to another window and back).
    void showAgain(QLineEdit* edit) const
    {
        if (m_typed)
            show(edit);
    }

    // The text typed since the last finish(); nullopt when nothing was typed.
    std::optional<QString> finish()
    {
        m_cursor = 0;
        m_wholeSelected = false;
        return std::exchange(m_typed, std::nullopt);
    }

    // Keys that change only what the next key types, or that compose a
    // character over several presses: modifiers, locks, AltGr and the level
    // switches, the compose key, dead accent keys and input-method toggles.
    static bool isKeyboardStateKey(int key)
    {
        return (key >= Qt::Key_Shift && key <= Qt::Key_ScrollLock) || key == Qt::Key_Super_L ||
               key == Qt::Key_Super_R || key == Qt::Key_Hyper_L || key == Qt::Key_Hyper_R ||
               key == Qt::Key_Direction_L || key == Qt::Key_Direction_R ||
               // AltGr, compose, the Japanese and Korean input keys, dead keys.
               (key >= Qt::Key_AltGr && key <= Qt::Key_Dead_Longsolidusoverlay) ||
               key == Qt::Key_unknown || key == 0;
    }

    // A key that types a character. Control, alone or with Shift, makes a
    // shortcut; Control with Alt is how Windows reports AltGr, which types.
    static bool isTypedText(const QKeyEvent* event)
    {
        const QString text = event->text();
        if (text.isEmpty() || !text.at(0).isPrint())
            return false;
        const Qt::KeyboardModifiers held = event->modifiers();
        const bool control = held & Qt::ControlModifier;
        const bool alt = held & Qt::AltModifier;
        return control == alt && !(held & Qt::MetaModifier);
    }

private:
    void moveCursor(int key)
    {
        const qsizetype end = m_typed->size();
        if (m_wholeSelected) {
            // As in a text box: Left and Home go to the start of a selection.
            m_wholeSelected = false;
            m_cursor = (key == Qt::Key_Left || key == Qt::Key_Home) ? 0 : end;
            return;
        }
        if (key == Qt::Key_Left)
            m_cursor = std::max<qsizetype>(0, m_cursor - 1);
        else if (key == Qt::Key_Right)
            m_cursor = std::min(end, m_cursor + 1);
        else
            m_cursor = key == Qt::Key_Home ? 0 : end;
    }

    void show(QLineEdit* edit) const
    {
        // The spin box must not read the half-typed text section by section.
        const QSignalBlocker quiet(edit);
        edit->setText(*m_typed);
        if (m_wholeSelected)
            edit->selectAll();
        else
            edit->setCursorPosition(int(m_cursor));
    }

    std::optional<QString> m_typed;
    qsizetype m_cursor = 0;
    bool m_wholeSelected = false;
};

} // namespace ui
