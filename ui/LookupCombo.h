#pragma once

#include <QComboBox>

namespace ui {

// A drop-down list of fixed texts for one field, which tells its window when
// the list is about to open, has opened and has closed, so the window can read
// the list's table just in time and hold its refresh while the list is open.
// With Entry::Typed the text box shows the matching list entry while the
// user types; with Entry::ListOnly only a list entry can be chosen.
class LookupCombo : public QComboBox
{
    Q_OBJECT
public:
    enum class Entry
    {
        Typed,
        ListOnly
    };

    explicit LookupCombo(QWidget* parent = nullptr, Entry entry = Entry::Typed);

    void showPopup() override;
    void hidePopup() override;
    bool isDroppedDown() const { return m_dropped; }

signals:
    void beforeDropDown();
    void dropDown();
    void closeUp();

private:
    bool m_dropped = false;
};

} // namespace ui
