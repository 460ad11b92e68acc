/*
 * Turns each edit by the user into a prefix search of a table and completes the text from the row
 * found. keyPressEvent() notes whether the key deletes, then lets QLineEdit change the text;
 * textEdited fires inside that call, so textTyped() runs while the note still holds.
 */
#include "ui/IncrementalSearchBox.h"

#include <engine/Table.h>

#include <QKeyEvent>

namespace ui {

IncrementalSearchBox::IncrementalSearchBox(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &IncrementalSearchBox::textTyped);
}

void IncrementalSearchBox::setSearchSource(engine::Table* table, const QString& field)
{
    m_table = table;
    m_field = field;
}

QString IncrementalSearchBox::findPrefix(const QString& prefix)
{
    // An empty prefix is turned away because every value starts with it, and the cursor would jump
    // to the first row.
    if (!m_table || !m_table->isActive() || prefix.isEmpty())
        return {};
    const Qt::CaseSensitivity cs = m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int rows = m_table->recordCount();
    for (int pos = 0; pos < rows; ++pos) {
        const QString value = m_table->valueAt(pos, m_field).toString();
        if (value.startsWith(prefix, cs)) {
            m_table->moveTo(pos);
            return value;
        }
    }
    return {};
}

void IncrementalSearchBox::keyPressEvent(QKeyEvent* event)
{
    m_deleting = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    QLineEdit::keyPressEvent(event);
    m_deleting = false;
}

void IncrementalSearchBox::textTyped(const QString& text)
{
    // A deletion only moves the cursor: filling the name in again would undo
    // the key that was just pressed.
    const QString found = findPrefix(text);
    if (m_showMatchText && !m_deleting && found.size() > text.size()) {
        // setText() emits textChanged though not textEdited; blocking keeps the completion from
        // reaching listeners as a further change.
        const QSignalBlocker quiet(this);
        setText(found);
        // The negative length leaves the cursor at the end of the typed part: with "Sm" typed and
        // "Smith" found, setSelection(5, -3) selects "ith" and the cursor stands after "Sm".
        setSelection(static_cast<int>(found.size()), -static_cast<int>(found.size() - text.size()));
    }
}

} // namespace ui
