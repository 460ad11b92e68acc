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

    ui::DataGrid* wwDBGrid1 = nullptr;
    ui::TableModel* dsNames = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* btnClose = nullptr;

    void wwDBGrid1CalcCellColors(int row, const QString& field, ui::CellStyle& style);
    // Ctrl+Delete deletes the current row after asking; false lets the grid
    // handle the key.
    bool wwDBGrid1KeyDown(QKeyEvent* event);
    void btnCloseClick();

    // However the window closes, a name still being edited is saved.
    void done(int result) override;

private:
    void buildUi();
    void savePendingEdit();

    DataModule& m_dm;
    bool m_saved = false;
};

} // namespace deskboard
