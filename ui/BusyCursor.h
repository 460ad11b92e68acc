#pragma once

namespace ui {

// Shows the wait cursor while alive. A message shown in between restores the
// normal cursor for good (restoreNormalCursor); the BusyCursor then leaves the
// cursors pushed after that alone when it ends.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    unsigned m_generation;
};

// Pops every override cursor, so the normal cursor shows.
void restoreNormalCursor();

} // namespace ui
