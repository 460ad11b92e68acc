#pragma once

#include "BusyCursor.h"
#include "MessageBox.h"

#include <core/UserDialog.h>

namespace ui {

// Hands the shared rules' messages and questions to the program's message seam.
class MessageBoxDialog : public core::UserDialog
{
public:
    void information(const QString& text) override { MessageBox::information(text); }
    void error(const QString& text) override { MessageBox::error(text); }
    bool askYesNo(const QString& text) override { return MessageBox::confirmYesNo(text); }
    void restoreNormalCursor() override { ui::restoreNormalCursor(); }
};

} // namespace ui
