#pragma once

#include <QFrame>

class QVBoxLayout;

namespace selfboard {

// The cream Instructions panel: the Quick Start guide over the whole working
// area, with the "Return" button that leaves it.
class QuickStartGuide : public QFrame
{
    Q_OBJECT
public:
    explicit QuickStartGuide(QWidget* parent = nullptr);

    // Greys the lines about the pre-check-out entry while the menu entry is
    // switched off, so the guide does not send the user to a dead entry.
    void setPreCheckOutOffered(bool offered);

signals:
    // The "Return" button (objectName Button1) was clicked.
    void returnChosen();

private:
    void addHeading(const QString& text, const QString& aside = {});
    // One numbered line: the key word underlined in blue between two plain parts.
    void addLine(const QString& before, const QString& keyWord = {}, const QString& after = {});

    QVBoxLayout* m_lines = nullptr;
    // The pre-check-out section's labels, as a range of this panel's children.
    qsizetype m_preCheckOutFrom = 0;
    qsizetype m_preCheckOutTo = 0;
};

} // namespace selfboard
