#pragma once

class QWidget;

namespace ui {
class TableModel;
}

namespace deskboard {

// The history as the logs window lists it (its order, its filter), written
// to a file a spreadsheet opens.
class HistoryExport
{
public:
    // Asks first, then writes a workbook with the sheet "Event Logs" where the
    // save dialog says. True when the question was answered Yes: the program
    // must then close, whether or not the workbook was written.
    static bool toWorkbook(const ui::TableModel& rows, QWidget* parent);
    // The same columns as comma-separated text; the program stays open.
    static void toCsv(const ui::TableModel& rows, QWidget* parent);
};

} // namespace deskboard
