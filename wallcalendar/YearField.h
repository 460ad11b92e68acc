#pragma once

#include <QAbstractSpinBox>

namespace wallcalendar {

// The calendar's year box: up to four digits with up and down arrows. Any
// digits may be typed (a year is often typed through values that are not yet
// a year), so the calendar decides what a text means while typing and on
// leaving; letters are refused as they are typed.
class YearField : public QAbstractSpinBox
{
    Q_OBJECT
public:
    explicit YearField(QWidget* parent = nullptr);

    void setYear(int year); // shows the year without reporting a change
    QString text() const;

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void stepBy(int steps) override;

signals:
    void yearTyped(const QString& text); // the text changed by typing or stepping
    void left(const QString& text);      // focus left the field

protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_quiet = false;
};

} // namespace wallcalendar
