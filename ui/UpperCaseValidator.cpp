#include "ui/UpperCaseValidator.h"

#include <algorithm>

namespace ui {

QValidator::State UpperCaseValidator::validate(QString& input, int& pos) const
{
    input = input.toUpper();
    // A few letters grow when capitalised; the cursor stays inside the text.
    pos = std::min<int>(pos, static_cast<int>(input.size()));
    return Acceptable;
}

} // namespace ui
