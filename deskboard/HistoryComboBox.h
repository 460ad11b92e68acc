#pragma once

#include <QAbstractItemView>
#include <QComboBox>

namespace deskboard {

// A drop-down list of the history window that says when its list has
// closed, whether or not a line was chosen: the department view acts on
// every close, with the line chosen by it.
class HistoryComboBox : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void hidePopup() override
    {
        const bool wasOpen = view() && view()->isVisible();
        QComboBox::hidePopup();
        // The chosen line becomes current after the list has closed.
        if (wasOpen)
            QMetaObject::invokeMethod(this, &HistoryComboBox::closedUp, Qt::QueuedConnection);
    }

signals:
    void closedUp();
};

} // namespace deskboard
