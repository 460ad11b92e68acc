#pragma once

#include <QValidator>

namespace ui {

// Makes a text box type in upper case: every edit is turned to capitals as
// it is made. Text set by the program is not touched.
class UpperCaseValidator : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

} // namespace ui
