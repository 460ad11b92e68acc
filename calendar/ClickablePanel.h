#pragma once

#include <QLabel>

namespace calendar {

// A framed text panel that reports a click, for the prompt that lets a
// person skip the wait for the calendar.
class ClickablePanel : public QLabel
{
    Q_OBJECT
public:
    explicit ClickablePanel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace calendar
