#pragma once

#include <QString>

namespace core {

// What a shared rule may say to, or ask of, the person using the program. Each
// program hands in its message seam; the rules never show a window themselves.
class UserDialog
{
public:
    virtual ~UserDialog() = default;
    virtual void information(const QString& text) = 0;
    virtual void error(const QString& text) = 0;
    virtual bool askYesNo(const QString& text) = 0;
    virtual void restoreNormalCursor() = 0;
};

} // namespace core
