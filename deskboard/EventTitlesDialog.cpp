#include "deskboard/EventTitlesDialog.h"

#include "deskboard/DataModule.h"

#include <core/Schema.h>
#include <engine/Table.h>
#include <platform/ScreenDpi.h>
#include <ui/DataGrid.h>
#include <ui/Fonts.h>
#include <ui/MenuTable.h>
#include <ui/MessageBox.h>
#include <ui/TableModel.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QVBoxLayout>

namespace deskboard {

namespace Field = core::Field;

namespace {

QList<ui::GridColumn> choiceColumns()
{
    ui::GridColumn number;
    number.field = Field::EventNumber;
    number.title = QStringLiteral("Event No.");
    number.width = 10;
    // Event numbers are what every program and the history mean by an event.
    number.readOnly = true;
    ui::GridColumn name;
    name.field = Field::EventName;
    name.title = QStringLiteral("Event Name");
    name.width = 17;
    name.wordWrap = true;
    return {number, name};
}

// A title of nothing but blanks would become a blank status on the board
// and in the history.
engine::Table::Decision refuseEmptyTitle(engine::Table& choices)
{
    if (!choices.asString(Field::EventName).trimmed().isEmpty())
        return engine::Table::Decision::Proceed;
    ui::MessageBox::information(
        QStringLiteral("An event title cannot be left empty !\r\rThe previous title has been "
                       "put back."));
    return engine::Table::Decision::Cancel;
}

} // namespace

EventTitlesDialog::EventTitlesDialog(DataModule& dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmChoices"));
    buildUi();
    FormCreate();
}

EventTitlesDialog::~EventTitlesDialog()
{
    FormClose();
    m_dm.choicesEditTable.onBeforePost = {};
    // The grid lets go of the cursor before its model goes.
    theGrid->setTableModel(nullptr);
}

void EventTitlesDialog::buildUi()
{
    setWindowTitle(QStringLiteral("Event List Titles"));
    resize(platform::isMoreThan96Dpi() ? QSize(394, 540) : QSize(313, 445));

    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPointSize(8);
    setFont(windowFont);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 8);
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    layout->setMenuBar(MainMenu1);
    m_menus.addTo(MainMenu1, {{.objectName = QStringLiteral("Exit1"),
                               .caption = QStringLiteral("E&xit"),
                               .handler = ui::handlerOf(this, &EventTitlesDialog::Exit1Click)}});

    auto* label1 = new QLabel(QStringLiteral("Type over any event title to make changes"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label1);

    const QFont gridFont = ui::formFont(12, true);

    dsChoices = new ui::TableModel(m_dm.choicesEditTable, choiceColumns(), this);
    ui::CellStyle base;
    base.font = gridFont;
    dsChoices->setBaseStyle(base);
    dsChoices->setCellStyler([this](int row, const QString& field, ui::CellStyle& style) {
        theGridCalcCellColors(row, field, style);
    });

    theGrid = new ui::DataGrid(this);
    theGrid->setObjectName(QStringLiteral("theGrid"));
    theGrid->setAccessibleName(QStringLiteral("Sign Out Choices"));
    theGrid->setFont(gridFont);
    theGrid->horizontalHeader()->setFont(gridFont);
    theGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // All twelve events in sight at once, "Other" included.
    theGrid->setRowHeightPercent(150);
    // The titles take the width the numbers leave.
    theGrid->horizontalHeader()->setStretchLastSection(true);
    theGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    edtTitle = new QLineEdit;
    edtTitle->setObjectName(QStringLiteral("edtTitle"));
    edtTitle->setFrame(false);
    theGrid->gridDelegate()->setPersistentEditor(Field::EventName, edtTitle);
    theGrid->setTableModel(dsChoices);
    theGrid->onKeyDown = [this](QKeyEvent* e) { return theGridKeyDown(e); };
    layout->addWidget(theGrid, 1);

    auto* label2 =
        new QLabel(QStringLiteral("It is recommended that the event  \"Other\"  remain "), this);
    label2->setObjectName(QStringLiteral("Label2"));
    auto* label3 =
        new QLabel(QStringLiteral("unchanged ... it is a \" catch all \" category."), this);
    label3->setObjectName(QStringLiteral("Label3"));
    for (QLabel* label : {label1, label2, label3}) {
        // The window keeps its size; a larger system font clips a label
        // rather than widening the window.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    layout->addWidget(label2);
    layout->addWidget(label3);
}

void EventTitlesDialog::FormCreate()
{
    engine::Table& choices = m_dm.choicesEditTable;
    try {
        if (!m_dm.shortWorkConnection.isConnected())
            m_dm.shortWorkConnection.connect();
        choices.open();
        choices.first();
        // Typing stops at the field's size, so no title is cut on saving.
        edtTitle->setMaxLength(choices.fieldDef(Field::EventName).size);
        choices.onBeforePost = refuseEmptyTitle;
    } catch (const std::exception&) {
        choices.close();
        ui::MessageBox::information(
            QStringLiteral("Cannot connect to the \"events\" table at thist time !"));
    }
}

void EventTitlesDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void EventTitlesDialog::FormShow()
{
    resize(width(), platform::isMoreThan96Dpi() ? 560 : 450);
}

bool EventTitlesDialog::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return handled;
}

void EventTitlesDialog::FormActivate()
{
    theGrid->setFocus();
    theGrid->selectField(Field::EventName);
}

void EventTitlesDialog::theGridCalcCellColors(int, const QString& field, ui::CellStyle& style)
{
    style.foreground = field == Field::EventName ? QColor(0, 0, 255) : QColor(0, 0, 0);
}

bool EventTitlesDialog::theGridKeyDown(QKeyEvent* event)
{
    engine::Table& choices = m_dm.choicesEditTable;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Deleting an event would renumber every event after it.
    if (event->key() == Qt::Key_Delete && ctrl)
        return true;
    const bool insertKey = event->key() == Qt::Key_Insert;
    const bool pastLastRow = event->key() == Qt::Key_Down && choices.isActive() &&
                             choices.position() == choices.recordCount() - 1;
    if (!insertKey && !pastLastRow)
        return false;
    if (!choices.isActive())
        return true;
    // A new row starts as the grid would start it: the row being edited is
    // saved first, then the table's new-record rule has its say.
    theGrid->commitPendingEdit();
    choices.append();
    return true;
}

void EventTitlesDialog::Exit1Click()
{
    close();
}

void EventTitlesDialog::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    engine::Table& choices = m_dm.choicesEditTable;
    if (!choices.isActive())
        return;
    try {
        theGrid->commitPendingEdit();
        if (choices.isEditing())
            choices.post();
    } catch (const std::exception& error) {
        // The window closes all the same; the receptionist learns that the
        // last title was not kept and can type it again.
        ui::MessageBox::error(QString::fromUtf8(error.what()));
        choices.cancel();
    }
    choices.close();
}

void EventTitlesDialog::done(int result)
{
    FormClose();
    QDialog::done(result);
}

} // namespace deskboard
