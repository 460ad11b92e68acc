#pragma once

#include <QLineEdit>

namespace engine {
class Table;
}

namespace ui {

// A text box that moves a cursor while the user types: after each typed
// character the cursor's current row becomes the first row, in the cursor's
// own order, whose field begins with the text typed so far. With match text
// shown the box then holds the whole value found, the part not typed
// selected, so the next character typed replaces it.
class IncrementalSearchBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit IncrementalSearchBox(QWidget* parent = nullptr);

    void setSearchSource(engine::Table* table, const QString& field);
    void setCaseSensitive(bool on) { m_caseSensitive = on; }
    bool isCaseSensitive() const { return m_caseSensitive; }
    void setShowMatchText(bool on) { m_showMatchText = on; }

    // Moves the cursor to the first row whose field begins with the text;
    // returns the whole value found, or an empty text when nothing begins so
    // (the cursor then stays where it is).
    QString findPrefix(const QString& prefix);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void textTyped(const QString& text);

    engine::Table* m_table = nullptr;
    QString m_field;
    bool m_caseSensitive = true;
    bool m_showMatchText = true;
    bool m_deleting = false; // the edit under way comes from a deleting key
};

} // namespace ui
