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
    logon.readOnly = true;
    return {name, logon};
}

} // namespace

EditNamesDialog::EditNamesDialog(DataModule& dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmEditNames"));
    buildUi();
}

EditNamesDialog::~EditNamesDialog()
{
    // The grid lets go of the cursor before its model goes.
    wwDBGrid1->setTableModel(nullptr);
}

void EditNamesDialog::buildUi()
{
    setWindowTitle(QStringLiteral("  Edit Employee Names"));
    const bool large = platform::isMoreThan96Dpi();
    const QSize window = large ? QSize(645, 711) : QSize(505, 643);
    const QSize grid = large ? QSize(519, 471) : QSize(411, 443);
    const int closeTop = large ? static_cast<int>(std::lround(window.height() * 0.83)) : 552;
    setFixedSize(window);

    Label1 = new QLabel(QStringLiteral("If you need to change a  \"Network Login Name\"  please  "
                                       "\"Delete\"  the employee\nand  \"Add\"  them back in with "
                                       "the correct  login name."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(12, 10, window.width() - 24, 36);
    Label2 = new QLabel(QStringLiteral("If adding a new employee, please exit and click \"Add "
                                       "Names\""),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(12, 52, window.width() - 24, 18);

    const QFont gridFont = ui::formFont(12, true);

    dsNames = new ui::TableModel(m_dm.inOutTable, nameColumns(), this);
    ui::CellStyle base;
    base.font = gridFont;
    dsNames->setBaseStyle(base);
    dsNames->setCellStyler([this](int row, const QString& field, ui::CellStyle& style) {
        wwDBGrid1CalcCellColors(row, field, style);
    });

    wwDBGrid1 = new ui::DataGrid(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setAccessibleName(QStringLiteral("Current Names"));
    wwDBGrid1->setFont(gridFont);
    wwDBGrid1->horizontalHeader()->setFont(gridFont);
    wwDBGrid1->setGeometry((window.width() - grid.width()) / 2, 80, grid.width(), grid.height());
    // The editor is always open on the current cell.
    wwDBGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    wwDBGrid1->setTableModel(dsNames);
    wwDBGrid1->onKeyDown = [this](QKeyEvent* e) { return wwDBGrid1KeyDown(e); };

    btnClose = new QPushButton(QStringLiteral("  Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    btnClose->setGeometry((window.width() - 90) / 2, closeTop, 90, 28);
    connect(btnClose, &QPushButton::clicked, this, &EditNamesDialog::btnCloseClick);
}

void EditNamesDialog::wwDBGrid1CalcCellColors(int, const QString& field, ui::CellStyle& style)
{
    if (field == core::Field::Logon) {
        style.foreground = Qt::gray;
        style.font.setBold(false);
    } else {
        style.foreground = Qt::black;
    }
}

bool EditNamesDialog::wwDBGrid1KeyDown(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Delete || !(event->modifiers() & Qt::ControlModifier))
        return false;
    engine::Table& board = m_dm.inOutTable;
    if (!board.isActive() || board.rowId() < 0)
        return true;
    if (!ui::MessageBox::confirmYesNo(QStringLiteral("Delete record?")))
        return true;
    wwDBGrid1->discardPendingEdit();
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
    if (m_saved)
        return;
    m_saved = true;
    // A name still in the editor is saved as leaving its row would save it.
    wwDBGrid1->commitPendingEdit();
    engine::Table& board = m_dm.inOutTable;
    if (board.isActive() && board.isEditing())
        board.post();
}

void EditNamesDialog::btnCloseClick()
{
    close();
}

void EditNamesDialog::done(int result)
{
    savePendingEdit();
    QDialog::done(result);
}

} // namespace deskboard
