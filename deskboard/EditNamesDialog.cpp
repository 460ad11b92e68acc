/*
 * Lets the receptionist correct employee names in a grid that works directly on the data module's
 * InOut table, and delete a person with Ctrl+Delete. The table, its model and the grid share one
 * current row, so a deletion acts on the row the grid stands on. Text being typed lives in the
 * grid's editor until it is committed to the table, and the table's edit lasts until it is posted.
 * Closing the window runs both steps in that order through done().
 */
#include "deskboard/EditNamesDialog.h"
#include <core/Schema.h>

#include "deskboard/DataModule.h"

#include <platform/ScreenDpi.h>
#include <ui/DataGrid.h>
#include <ui/Fonts.h>
#include <ui/MessageBox.h>
#include <ui/TableModel.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace deskboard {

namespace {

QList<ui::GridColumn> nameColumns()
{
    ui::GridColumn name;
    name.field = core::Field::EmpName;
    name.title = QStringLiteral("Employee  Name");
    name.width = 25;
    name.wordWrap = true;
    ui::GridColumn logon;
    logon.field = core::Field::Logon;
    logon.title = QStringLiteral("Network Login Name");
    logon.width = 25;
    // Read-only in the model's column; the grey in styleCell() is only the look that goes with it.
    logon.readOnly = true;
    return {name, logon};
}

} // namespace

EditNamesDialog::EditNamesDialog(DataModule& dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmEditNames"));
    buildUi();
}

// Grid and model are children of the dialog and are deleted by the base class after this body, so
// both still exist here.
EditNamesDialog::~EditNamesDialog()
{
    // The grid lets go of the cursor before its model goes.
    m_grid->setTableModel(nullptr);
}

void EditNamesDialog::buildUi()
{
    setWindowTitle(QStringLiteral("  Edit Employee Names"));
    const bool large = platform::isMoreThan96Dpi();
    const QSize window = large ? QSize(645, 711) : QSize(505, 643);
    const QSize grid = large ? QSize(519, 471) : QSize(411, 443);
    // The larger window puts the button at 711 * 0.83, rounded to 590, clear of the grid's bottom
    // edge at 80 + 471 = 551.
    const int closeTop = large ? static_cast<int>(std::lround(window.height() * 0.83)) : 552;
    setFixedSize(window);

    m_logonAdvice =
        new QLabel(QStringLiteral("If you need to change a  \"Network Login Name\"  please  "
                                  "\"Delete\"  the employee\nand  \"Add\"  them back in with "
                                  "the correct  login name."),
                   this);
    m_logonAdvice->setObjectName(QStringLiteral("Label1"));
    m_logonAdvice->setGeometry(12, 10, window.width() - 24, 36);
    m_addAdvice = new QLabel(QStringLiteral("If adding a new employee, please exit and click \"Add "
                                            "Names\""),
                             this);
    m_addAdvice->setObjectName(QStringLiteral("Label2"));
    m_addAdvice->setGeometry(12, 52, window.width() - 24, 18);

    const QFont gridFont = ui::formFont(12, true);

    m_names = new ui::TableModel(m_dm.inOutTable, nameColumns(), this);
    m_names->setObjectName(QStringLiteral("dsNames"));
    ui::CellStyle base;
    base.font = gridFont;
    m_names->setBaseStyle(base);
    m_names->setCellStyler([this](int row, const QString& field, ui::CellStyle& style) {
        styleCell(row, field, style);
    });

    m_grid = new ui::DataGrid(this);
    m_grid->setObjectName(QStringLiteral("wwDBGrid1"));
    m_grid->setAccessibleName(QStringLiteral("Current Names"));
    m_grid->setFont(gridFont);
    m_grid->horizontalHeader()->setFont(gridFont);
    // Centred across the window: (505 - 411) / 2 leaves 47 pixels on each side, or 63 in the
    // larger layout.
    m_grid->setGeometry((window.width() - grid.width()) / 2, 80, grid.width(), grid.height());
    // The editor is always open on the current cell.
    m_grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_grid->setTableModel(m_names);
    // A true result means the key has been dealt with and the grid must not act on it.
    m_grid->onKeyDown = [this](QKeyEvent* e) { return gridKeyPressed(e); };

    m_closeButton = new QPushButton(QStringLiteral("  Close"), this);
    m_closeButton->setObjectName(QStringLiteral("btnClose"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter pressed while typing
    // a name could then close the window.
    m_closeButton->setAutoDefault(false);
    m_closeButton->setGeometry((window.width() - 90) / 2, closeTop, 90, 28);
    connect(m_closeButton, &QPushButton::clicked, this, &EditNamesDialog::closeClicked);
}

void EditNamesDialog::styleCell(int, const QString& field, ui::CellStyle& style)
{
    if (field == core::Field::Logon) {
        style.foreground = Qt::gray;
        style.font.setBold(false);
    } else {
        style.foreground = Qt::black;
    }
}

bool EditNamesDialog::gridKeyPressed(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Delete || !(event->modifiers() & Qt::ControlModifier))
        return false;
    engine::Table& board = m_dm.inOutTable;
    // With no table or no current row there is nothing to delete, but the key is still kept from
    // the grid, as it is after a "No".
    if (!board.isActive() || board.rowId() < 0)
        return true;
    if (!ui::MessageBox::confirmYesNo(QStringLiteral("Delete record?")))
        return true;
    // Dropped only after the "Yes", so a "No" leaves the typing alone. It must precede remove(),
    // or the open editor would still hold text for a row that is gone.
    m_grid->discardPendingEdit();
    try {
        board.remove();
    } catch (const std::exception&) {
        ui::MessageBox::information(QStringLiteral("Cannot delete employee yet ... database is "
                                                   "busy!   Please try again in a few seconds !"));
    }
    return true;
}

void EditNamesDialog::savePendingEdit()
{
    // done() may be reached more than once; the save runs the first time only.
    if (m_saved)
        return;
    m_saved = true;
    // A name still in the editor is saved as leaving its row would save it.
    m_grid->commitPendingEdit();
    engine::Table& board = m_dm.inOutTable;
    // Posts only if the table is still in an edit, so closing without a change writes nothing.
    if (board.isActive() && board.isEditing())
        board.post();
}

void EditNamesDialog::closeClicked()
{
    // For a visible dialog close() leads through reject() to done(), the same path as Esc and the
    // title bar.
    close();
}

void EditNamesDialog::done(int result)
{
    // Saved first, because QDialog::done() hides the window and lets exec() return to the caller.
    savePendingEdit();
    QDialog::done(result);
}

} // namespace deskboard
