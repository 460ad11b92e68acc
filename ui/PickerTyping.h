#pragma once

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include <optional>
#include <utility>

namespace ui {

// Free typing for the date and time pickers. A person types a whole value
// ("12/15/26", "9:30 PM") rather than stepping section by section, so the keys
// collect into a text of their own that the picker reads as a whole on Enter
// or when it is left. The first key replaces what was shown.
class PickerTyping
{
public:
    // Takes the key when it is typing (a printable character, Backspace,
    // Delete); the text collected so far is shown in the edit.
    bool key(QLineEdit* edit, const QKeyEvent* event)
    {
        const bool erase = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
        const QString text = event->text();
        const bool printable = !text.isEmpty() && text.at(0).isPrint() &&
                               !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (!erase && !printable)
            return false;
        if (!m_typed)
            m_typed = QString();
        if (erase)
            m_typed->chop(1);
        else
            *m_typed += text;
        // The spin box must not read the half-typed text section by section.
        const QSignalBlocker quiet(edit);
        edit->setText(*m_typed);
        edit->setCursorPosition(m_typed->size());
        return true;
    }

    bool isTyping() const { return m_typed.has_value(); }
    // The text typed so far; nullopt when nothing is being typed.
    const std::optional<QString>& typed() const { return m_typed; }

    // The text typed since the last finish(); nullopt when nothing was typed.
    std::optional<QString> finish() { return std::exchange(m_typed, std::nullopt); }

private:
    std::optional<QString> m_typed;
};

} // namespace ui
