/*
 * Edits a year as text and hands that text on rather than a number. Typing reaches yearTyped
 * through the line edit's signal, stepping emits it directly, and losing focus emits left. Only
 * stepping clamps to 1900 to 2099.
 */
#include "YearField.h"

#include <QLineEdit>

namespace wallcalendar {

namespace {
constexpr int FirstYear = 1900;
constexpr int LastYear = 2099;
} // namespace

YearField::YearField(QWidget* parent) : QAbstractSpinBox(parent)
{
    lineEdit()->setMaxLength(4);
    setKeyboardTracking(true);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
        if (!m_quiet)
            emit yearTyped(t);
    });
}

void YearField::setYear(int year)
{
    m_quiet = true;
    lineEdit()->setText(QString::number(year));
    m_quiet = false;
}

QString YearField::text() const
{
    return lineEdit()->text();
}

QValidator::State YearField::validate(QString& input, int&) const
{
    if (input.size() > 4)
        return QValidator::Invalid;
    for (QChar c : input)
        if (!c.isDigit())
            return QValidator::Invalid;
    // Empty text gets here too, as the loop has nothing to reject.
    return QValidator::Acceptable;
}

void YearField::fixup(QString&) const {}

void YearField::stepBy(int steps)
{
    bool ok = false;
    int year = text().toInt(&ok);
    if (!ok)
        year = FirstYear;
    // Clamping also rescues partial years: 5 stepped up becomes 6 and then 1900. Empty text counts
    // as 1900, so one step up gives 1901.
    const int next = std::clamp(year + steps, FirstYear, LastYear);
    lineEdit()->setText(QString::number(next));
    // QLineEdit::setText() does not emit textEdited, so the step must be reported here.
    emit yearTyped(lineEdit()->text());
}

QAbstractSpinBox::StepEnabled YearField::stepEnabled() const
{
    bool ok = false;
    const int year = text().toInt(&ok);
    if (!ok)
        return StepUpEnabled | StepDownEnabled;
    StepEnabled e;
    if (year < LastYear)
        e |= StepUpEnabled;
    if (year > FirstYear)
        e |= StepDownEnabled;
    return e;
}

void YearField::focusOutEvent(QFocusEvent* event)
{
    QAbstractSpinBox::focusOutEvent(event);
    emit left(text());
}

} // namespace wallcalendar
