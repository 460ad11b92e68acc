#pragma once

class QWidget;

namespace ui {
class TableModel;
}

namespace deskboard {

// The rows a list shows written to a workbook or a CSV file. Placeholder:
// the export itself is built beside this window and replaces this header.
class HistoryExport
{
public:
    // Returns true when the program must now close.
    static bool toWorkbook(const ui::TableModel&, QWidget*) { return false; }
    static void toCsv(const ui::TableModel&, QWidget*) {}
};

} // namespace deskboard
