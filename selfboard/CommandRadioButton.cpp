#include "selfboard/CommandRadioButton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>

namespace selfboard {

namespace {

// What an assistive technology sees of the button. Qt's own interface for a
// radio button toggles the check mark without a click, which would show a
// status the tables never got; this one gives the command instead.
class CommandRadioButtonAccessible : public QAccessibleWidget
{
public:
    explicit CommandRadioButtonAccessible(CommandRadioButton* button)
        : QAccessibleWidget(button, QAccessible::RadioButton)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return button()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = button()->isChecked();
        s.pressed = button()->isDown();
        return s;
    }

    QStringList actionNames() const override
    {
        return QStringList{toggleAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override
    {
        if (name == toggleAction() || name == pressAction()) {
            if (button()->isEnabled())
                button()->activate();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    CommandRadioButton* button() const { return static_cast<CommandRadioButton*>(widget()); }
};

QAccessibleInterface* accessibleFor(const QString&, QObject* object)
{
    if (auto* button = qobject_cast<CommandRadioButton*>(object))
        return new CommandRadioButtonAccessible(button);
    return nullptr;
}

bool isEnter(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

CommandRadioButton::CommandRadioButton(const QString& text, QWidget* parent)
    : QRadioButton(text, parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
}

void CommandRadioButton::uncheck()
{
    const bool exclusive = autoExclusive();
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(exclusive);
}

void CommandRadioButton::activate()
{
    emit activated();
}

void CommandRadioButton::nextCheckState()
{
    // A click checks nothing: the program shows what the command stored. Qt
    // also "clicks" the next button when an arrow key leaves a checked one.
}

void CommandRadioButton::mousePressEvent(QMouseEvent* event)
{
    QRadioButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit mouseDown();
}

void CommandRadioButton::mouseReleaseEvent(QMouseEvent* event)
{
    const bool onButton =
        event->button() == Qt::LeftButton && hitButton(event->position().toPoint());
    QRadioButton::mouseReleaseEvent(event);
    if (onButton)
        emit mouseUp();
}

void CommandRadioButton::keyPressEvent(QKeyEvent* event)
{
    // A radio button does nothing with Enter on its own; here it gives the
    // command, as Space does.
    if (isEnter(event)) {
        if (!event->isAutoRepeat())
            activate();
        event->accept();
        return;
    }
    QRadioButton::keyPressEvent(event);
}

void CommandRadioButton::keyReleaseEvent(QKeyEvent* event)
{
    // Space pressed the button down; its release on a button still down is
    // the click that a person gave with the keyboard.
    const bool spaceClick = event->key() == Qt::Key_Space && !event->isAutoRepeat() && isDown();
    QRadioButton::keyReleaseEvent(event);
    if (spaceClick)
        activate();
}

} // namespace selfboard
