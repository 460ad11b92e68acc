#pragma once

#include <QFrame>

class QPushButton;
class QVBoxLayout;

namespace selfboard {

// The cream Instructions panel: the Quick Start guide over the whole working
// area, with the "Return" button that leaves it.
class QuickStartGuide : public QFrame
{
    Q_OBJECT
public:
    explicit QuickStartGuide(QWidget* parent = nullptr);

    QPushButton* Button1 = nullptr; // "Return"

private:
    void addHeading(const QString& text, const QString& aside = {});
    // One numbered line: the key word underlined in blue between two plain parts.
    void addLine(const QString& before, const QString& keyWord = {}, const QString& after = {});

    QVBoxLayout* m_lines = nullptr;
};

} // namespace selfboard
