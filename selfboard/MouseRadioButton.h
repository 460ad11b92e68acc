#pragma once

#include <QRadioButton>

namespace selfboard {

// A radio button that tells apart a press and a release of the mouse on it.
// The status and return-time buttons act only on the mouse: moving the
// selection with the keyboard must never change a table.
class MouseRadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit MouseRadioButton(const QString& text, QWidget* parent = nullptr);

    // Unchecks the button even while it is the checked one of its group.
    void uncheck();

signals:
    // After the button has taken the press; it is checked only at the release.
    void mouseDown();
    // After the button has reacted to a release on it: it is checked by now.
    void mouseUp();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace selfboard
