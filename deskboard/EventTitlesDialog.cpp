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
    openTitles();
}

EventTitlesDialog::~EventTitlesDialog()
{
    closeTitles();
    m_dm.choicesEditTable.onBeforePost = {};
    // The grid lets go of the cursor before its model goes.
    m_grid->setTableModel(nullptr);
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
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("MainMenu1"));
    layout->setMenuBar(m_menuBar);
    m_menus.addTo(m_menuBar, {{.objectName = QStringLiteral("Exit1"),
                               .caption = QStringLiteral("E&xit"),
                               .handler = ui::handlerOf(this, &EventTitlesDialog::exitChosen)}});

    auto* label1 = new QLabel(QStringLiteral("Type over any event title to make changes"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label1);

    const QFont gridFont = ui::formFont(12, true);

    m_titles = new ui::TableModel(m_dm.choicesEditTable, choiceColumns(), this);
    m_titles->setObjectName(QStringLiteral("dsChoices"));
    ui::CellStyle base;
    base.font = gridFont;
    m_titles->setBaseStyle(base);
    m_titles->setCellStyler([this](int row, const QString& field, ui::CellStyle& style) {
        styleCell(row, field, style);
    });

    m_grid = new ui::DataGrid(this);
    m_grid->setObjectName(QStringLiteral("theGrid"));
    m_grid->setAccessibleName(QStringLiteral("Sign Out Choices"));
    m_grid->setFont(gridFont);
    m_grid->horizontalHeader()->setFont(gridFont);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // All twelve events in sight at once, "Other" included.
    m_grid->setRowHeightPercent(150);
    // The titles take the width the numbers leave.
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_titleEditor = new QLineEdit;
    m_titleEditor->setObjectName(QStringLiteral("edtTitle"));
    m_titleEditor->setFrame(false);
    m_grid->gridDelegate()->setPersistentEditor(Field::EventName, m_titleEditor);
    m_grid->setTableModel(m_titles);
    m_grid->onKeyDown = [this](QKeyEvent* e) { return gridKeyPressed(e); };
    layout->addWidget(m_grid, 1);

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

void EventTitlesDialog::openTitles()
{
    engine::Table& choices = m_dm.choicesEditTable;
    try {
        if (!m_dm.shortWorkConnection.isConnected())
            m_dm.shortWorkConnection.connect();
        choices.open();
        choices.first();
        // Typing stops at the field's size, so no title is cut on saving.
        m_titleEditor->setMaxLength(choices.fieldDef(Field::EventName).size);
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
        firstShown();
    }
}

void EventTitlesDialog::firstShown()
{
    resize(width(), platform::isMoreThan96Dpi() ? 560 : 450);
}

bool EventTitlesDialog::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        activated();
    return handled;
}

void EventTitlesDialog::activated()
{
    m_grid->setFocus();
    m_grid->selectField(Field::EventName);
}

void EventTitlesDialog::styleCell(int, const QString& field, ui::CellStyle& style)
{
    style.foreground = field == Field::EventName ? QColor(0, 0, 255) : QColor(0, 0, 0);
}

bool EventTitlesDialog::gridKeyPressed(QKeyEvent* event)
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
    m_grid->commitPendingEdit();
    choices.append();
    return true;
}

void EventTitlesDialog::exitChosen()
{
    close();
}

void EventTitlesDialog::closeTitles()
{
    if (m_closed)
        return;
    m_closed = true;
    engine::Table& choices = m_dm.choicesEditTable;
    if (!choices.isActive())
        return;
    try {
        m_grid->commitPendingEdit();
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
    closeTitles();
    QDialog::done(result);
}

} // namespace deskboard
