#pragma once

class QWidget;

namespace ui {
class TableModel;
}

namespace deskboard {

// The printed history of the rows a list shows. Placeholder: the report
// itself is built beside this window and replaces this header.
class HistoryReport
{
public:
    static void run(const ui::TableModel&, QWidget*) {}
};

} // namespace deskboard
