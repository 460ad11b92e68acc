#pragma once

#include <QObject>

namespace deskboard {

class BoardControl;

// The board's views: who is out, who is in, one department (by a double
// click in its column), everyone. A view is a filter on the board's cursor;
// the timed refresh rests while it changes. The window's menu table and its
// grid run these; they reach the window only through BoardControl.
class ViewCommands : public QObject
{
    Q_OBJECT
public:
    explicit ViewCommands(BoardControl& board);

    // "Show Out Only" chose the view in force: the rows are drawn in the
    // out-only style while the board is filtered.
    bool outOnlyView() const { return m_outOnly; }

    void showOutOnly();           // objectName WhosNotIn1
    void showInOnly();            // ShowOnlyWhosIn1
    void explainDepartmentView(); // ShowThisDept1
    void explainAllDepartments(); // ShowAllDepartments1
    void showEveryone();          // ShowEveryone1

    // A double click in the department column: the department of the
    // current row alone, or everyone again when a view is in force.
    void toggleDepartment();

private:
    void setFilter(const QString& filterText);

    BoardControl& m_board;
    bool m_outOnly = true;
};

} // namespace deskboard
