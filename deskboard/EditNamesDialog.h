#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace ui {
class DataGrid;
class TableModel;
struct CellStyle;
} // namespace ui

namespace deskboard {

class DataModule;

// The edit-names window: the display names of everybody on the board,
// edited in place on the board's own InOut cursor. Log-on names are shown
// but never edited: a wrong one is put right by removing and adding the person.
class EditNamesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit EditNamesDialog(DataModule& dm, QWidget* parent = nullptr);
    ~EditNamesDialog() override;

    // However the window closes, a name still being edited is saved.
    void done(int result) override;

private:
    void buildUi();
    void savePendingEdit();
    // Log-on names grey and plain: they are shown, not edited.
    void styleCell(int row, const QString& field, ui::CellStyle& style);
    // Ctrl+Delete deletes the current row after asking; false lets the grid
    // handle the key.
    bool gridKeyPressed(QKeyEvent* event);
    void closeClicked();

    DataModule& m_dm;
    ui::DataGrid* m_grid = nullptr;       // objectName wwDBGrid1
    ui::TableModel* m_names = nullptr;    // dsNames
    QLabel* m_logonAdvice = nullptr;      // Label1: a wrong log-on name is re-added
    QLabel* m_addAdvice = nullptr;        // Label2: new people come through Add Names
    QPushButton* m_closeButton = nullptr; // btnClose
    bool m_saved = false;
};

} // namespace deskboard
