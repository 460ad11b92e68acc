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

    ui::DataGrid* theGrid = nullptr;
    ui::TableModel* dsChoices = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    // The in-place editor of the titles, limited to the field's size.
    QLineEdit* edtTitle = nullptr;

    void FormCreate();
    void FormShow();
    void FormActivate();
    // Posts a row still being edited and closes the table; runs once however
    // the window closes.
    void FormClose();
    void Exit1Click();
    void theGridCalcCellColors(int row, const QString& field, ui::CellStyle& style);
    bool theGridKeyDown(QKeyEvent* event);

    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();

    DataModule& m_dm;
    ui::MenuTable m_menus;
    bool m_shown = false;
    bool m_closed = false;
};

} // namespace deskboard
