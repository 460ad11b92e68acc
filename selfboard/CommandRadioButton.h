#pragma once

#include <QRadioButton>

namespace selfboard {

// A radio button that gives a command and shows a state it never sets itself.
// A click, Space or Enter while it has the focus and an assistive technology's
// press or toggle all reach the program; the check mark is set only by the
// program, from what the tables hold, so a command that failed leaves no mark
// behind. Arrow keys move the focus along the group and change nothing.
class CommandRadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit CommandRadioButton(const QString& text, QWidget* parent = nullptr);

    // Unchecks the button even while it is the checked one of its group.
    void uncheck();
    // What Space, Enter and an assistive technology's action do.
    void activate();

signals:
    // The left mouse button went down on the button.
    void mouseDown();
    // The left mouse button was released on the button.
    void mouseUp();
    // Space or Enter while the button has the focus, or an assistive
    // technology's press or toggle.
    void activated();

protected:
    void nextCheckState() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

} // namespace selfboard
