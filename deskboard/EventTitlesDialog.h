#pragma once

#include <ui/MenuTable.h>

#include <QDialog>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenuBar;

namespace ui {
class DataGrid;
class TableModel;
struct CellStyle;
} // namespace ui

namespace deskboard {

class DataModule;

// The sign-out choices editor (TfrmChoices): the twelve event titles typed
// over in place, straight into the shared Choices table on the data
// module's second connection. The number of events is fixed and event
// numbers never change: no row is added or deleted here.
class EventTitlesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit EventTitlesDialog(DataModule& dm, QWidget* parent = nullptr);
    ~EventTitlesDialog() override;

    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    // Opens the titles on the second connection and limits typing to the
    // field's size; a table that cannot be opened is reported.
    void openTitles();
    void firstShown();
    // The focus goes to the first title, ready to type over.
    void activated();
    // Posts a row still being edited and closes the table; runs once however
    // the window closes.
    void closeTitles();
    void exitChosen();
    void styleCell(int row, const QString& field, ui::CellStyle& style);
    bool gridKeyPressed(QKeyEvent* event);

    DataModule& m_dm;
    ui::DataGrid* m_grid = nullptr;     // objectName theGrid
    ui::TableModel* m_titles = nullptr; // dsChoices
    QMenuBar* m_menuBar = nullptr;      // MainMenu1
    QLineEdit* m_titleEditor = nullptr; // edtTitle: limited to the field's size
    ui::MenuTable m_menus;
    bool m_shown = false;
    bool m_closed = false;
};

} // namespace deskboard
