#pragma once

#include <QColor>

#include <array>

class QGroupBox;
class QRadioButton;
class QWidget;

namespace selfboard {

// How the wizard shows which step of a new plan is the current one: the
// picker being filled in is yellow, the others white; while an event is to be
// chosen the events' box is light yellow with black titles, otherwise grey
// with maroon ones. The wizard decides the steps; this only shows them.
class StepLook
{
public:
    // pickers: leave date, leave time, return date, return time.
    StepLook(std::array<QWidget*, 4> pickers, QGroupBox* eventsBox,
             std::array<QRadioButton*, 12> eventButtons);

    // The picker colours: white, and yellow while it is the current step.
    static QColor pickerColour(const QWidget* picker);
    static void setPickerColour(QWidget* picker, bool current);

    // Whether choosing an event is the current step.
    void setEventsActive(bool choosing);

    // No step open: every picker off and white, the events off and grey,
    // none of them chosen.
    void closeSteps();

private:
    void paintEventTitles(const QColor& colour);

    std::array<QWidget*, 4> m_pickers;
    QGroupBox* m_eventsBox;
    std::array<QRadioButton*, 12> m_eventButtons;
};

} // namespace selfboard
