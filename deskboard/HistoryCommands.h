#pragma once

class QWidget;

namespace engine {
class Database;
}

namespace deskboard {

class BoardControl;

// Opens the history logs window from the board (menu entry Logs1): the board's
// timers rest while it is open, the second connection serves it, and an
// export that was answered Yes ends Deskboard once the window has closed.
class HistoryCommands
{
public:
    explicit HistoryCommands(BoardControl& board);

    void openHistory();

    // A folder made by an older version gets the history index this
    // version's orders need, with a progress window while it is built (a
    // few seconds on a million rows). Returns whether anything was built.
    static bool upgradeIndexes(engine::Database& db, QWidget* parent);

private:
    BoardControl& m_board;
};

} // namespace deskboard
