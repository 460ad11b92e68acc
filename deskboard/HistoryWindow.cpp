#include "HistoryWindow.h"

#include "DataModule.h"
#include "HistoryComboBox.h"
#include "HistoryExport.h"
#include "HistoryReport.h"

#include <core/HistoryQueries.h>
#include <core/Schema.h>
#include <engine/Filter.h>
#include <platform/ScreenDpi.h>
#include <platform/WindowRegistry.h>
#include <ui/BusyCursor.h>
#include <ui/DataGrid.h>
#include <ui/MessageBox.h>
#include <ui/TableModel.h>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QProgressDialog>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <core/WindowNames.h>

namespace deskboard {

namespace Field = core::Field;
using namespace Qt::StringLiterals;

namespace {

QList<ui::GridColumn> logColumns()
{
    QList<ui::GridColumn> columns{
        {.field = Field::Logon, .title = u"NAME"_s, .width = 24},
        {.field = Field::AM_PM, .title = u"DEPT"_s, .width = 10, .alignment = Qt::AlignCenter},
        {.field = Field::Situation,
         .title = u"STATUS"_s,
         .width = 19,
         .alignment = Qt::AlignCenter},
        {.field = Field::Time_Out,
         .title = u" DATE - TIME"_s,
         .width = 23,
         .alignment = Qt::AlignCenter,
         .displayFormat = u"ddddd t"_s},
        {.field = Field::Job_Site, .title = u"COMMENTS"_s, .width = 31},
    };
    for (ui::GridColumn& c : columns)
        c.readOnly = true;
    return columns;
}

const QString emptyFailureText = QStringLiteral(
    "An error occurred in the logs module while trying to empty the event logs !\r\rPlease try "
    "again later.  If error persists please make sure your computer person has given you full "
    "rights and permissions to ALL of the files in the in/out program folder !");

// The closed box in white on blue. Its palette, not a style sheet: a style
// sheet's text colour also reaches the lines of the open list, which keeps
// the light background of the desktop, and white on light grey cannot be
// read. The list keeps the desktop's own text and background colours.
// Styles draw the face lighter than its colour: from full blue, white
// would stand out too little to read; a slightly deeper blue is drawn blue.
void showWhiteOnBlue(QComboBox* box)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Button, QColor(0, 0, 192));
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, Qt::white); // "       Everyone"
    box->setPalette(palette);
}

} // namespace

HistoryWindow::HistoryWindow(DataModule& dataModule, QWidget* parent)
    : QDialog(parent), dm(dataModule),
      m_logs(dataModule.mainConnection, core::TableName::EventLog, core::Files::LogonIdx)
{
    setObjectName(u"frmLogForm"_s);
    setWindowTitle(u"Event Log"_s);
    buildUi();
    FormCreate();
    m_announcement = new platform::WindowAnnouncement(core::RegistryName::LogForm, this);
    connect(m_announcement, &platform::WindowAnnouncement::raiseRequested, this,
            [this] { platform::raiseAndActivate(this); });
    m_announcement->announce();
}

HistoryWindow::~HistoryWindow()
{
    FormClose();
}

void HistoryWindow::buildUi()
{
    const bool large = platform::isMoreThan96Dpi();
    resize(large ? 912 : 810, height());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(u"MainMenu1"_s);
    MainMenu1->setNativeMenuBar(false);
    layout->setMenuBar(MainMenu1);
    buildMenu();

    auto* top = new QHBoxLayout;
    Label1 = new QLabel(u"To print an individual's report select a name >"_s, this);
    Label1->setObjectName(u"Label1"_s);
    cbxEmp = new HistoryComboBox(this);
    cbxEmp->setObjectName(u"cbxEmp"_s);
    cbxEmp->setAccessibleName(u"Person"_s);
    cbxEmp->setMaxVisibleItems(25);
    cbxEmp->setMinimumContentsLength(24);
    cbxEmp->setPlaceholderText(everyoneText());
    showWhiteOnBlue(cbxEmp);
    Label1->setBuddy(cbxEmp);
    cbxDEPT = new HistoryComboBox(this);
    cbxDEPT->setObjectName(u"cbxDEPT"_s);
    cbxDEPT->setAccessibleName(u"Department"_s);
    cbxDEPT->setMaxVisibleItems(25);
    cbxDEPT->setMinimumContentsLength(12);
    cbxDEPT->hide();
    lblFilter = new QLabel(u"Filter is on - Click \"Reset List\""_s, this);
    lblFilter->setObjectName(u"lblFilter"_s);
    lblFilter->setStyleSheet(u"color: red;"_s);
    lblFilter->hide();
    lblDeleteDate = new QLabel(u"Please select a date >"_s, this);
    lblDeleteDate->setObjectName(u"lblDeleteDate"_s);
    lblDeleteDate->setStyleSheet(u"color: red;"_s);
    lblDeleteDate->hide();
    dpDatePicker2 = new QDateEdit(this);
    dpDatePicker2->setObjectName(u"dpDatePicker2"_s);
    dpDatePicker2->setAccessibleName(u"Delete entries before"_s);
    dpDatePicker2->setCalendarPopup(true);
    dpDatePicker2->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    dpDatePicker2->setStyleSheet(u"QDateEdit { background: #00c000; }"_s);
    dpDatePicker2->hide();
    lblDeleteDate->setBuddy(dpDatePicker2);
    top->addWidget(Label1);
    top->addWidget(cbxEmp);
    top->addWidget(cbxDEPT);
    top->addWidget(lblFilter);
    top->addStretch();
    top->addWidget(lblDeleteDate);
    top->addWidget(dpDatePicker2);
    layout->addLayout(top);

    auto* range = new QHBoxLayout;
    chkRange = new QCheckBox(u"Only from"_s, this);
    chkRange->setObjectName(u"chkRange"_s);
    dtFrom = new QDateEdit(QDate::currentDate().addDays(-7), this);
    dtFrom->setObjectName(u"dtFrom"_s);
    dtFrom->setAccessibleName(u"From date"_s);
    dtFrom->setCalendarPopup(true);
    auto* toLabel = new QLabel(u"to"_s, this);
    dtTo = new QDateEdit(QDate::currentDate(), this);
    dtTo->setObjectName(u"dtTo"_s);
    dtTo->setAccessibleName(u"To date"_s);
    dtTo->setCalendarPopup(true);
    toLabel->setBuddy(dtTo);
    auto* statusLabel = new QLabel(u"Status:"_s, this);
    cbxStatus = new QComboBox(this);
    cbxStatus->setObjectName(u"cbxStatus"_s);
    cbxStatus->setAccessibleName(u"Status"_s);
    statusLabel->setBuddy(cbxStatus);
    range->addWidget(chkRange);
    range->addWidget(dtFrom);
    range->addWidget(toLabel);
    range->addWidget(dtTo);
    range->addSpacing(16);
    range->addWidget(statusLabel);
    range->addWidget(cbxStatus);
    range->addStretch();
    layout->addLayout(range);

    theGrid = new ui::DataGrid(this);
    theGrid->setObjectName(u"theGrid"_s);
    theGrid->setAccessibleName(u"History"_s);
    theGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    theGrid->setSingleLineRows();
    layout->addWidget(theGrid, 1);

    // The open lists are named like the boxes they drop from.
    for (QComboBox* box :
         {static_cast<QComboBox*>(cbxEmp), static_cast<QComboBox*>(cbxDEPT), cbxStatus})
        box->view()->setAccessibleName(box->accessibleName() + u" list"_s);

    connect(cbxEmp, &QComboBox::activated, this, [this] { cbxEmpSelect(); });
    connect(cbxDEPT, &HistoryComboBox::closedUp, this, [this] { cbxDEPTCloseUp(); });
    // The picker's calendar closes after the chosen date is set; the
    // question waits until the click that closed it is over.
    dpDatePicker2->calendarWidget()->window()->installEventFilter(this);
    connect(chkRange, &QCheckBox::toggled, this, [this] { RangeChanged(); });
    connect(dtFrom, &QDateEdit::dateChanged, this, [this] { RangeChanged(); });
    connect(dtTo, &QDateEdit::dateChanged, this, [this] { RangeChanged(); });
    connect(cbxStatus, &QComboBox::activated, this, [this] { RangeChanged(); });
}

void HistoryWindow::buildMenu()
{
    const auto own = [this](void (HistoryWindow::*handler)()) {
        return ui::handlerOf(this, handler);
    };
    const ui::MenuEntry separator = ui::MenuEntry::separator();
    m_menus.addTo(MainMenu1,
                  {
                      {.objectName = u"Close1"_s,
                       .caption = u"Return"_s,
                       .handler = own(&HistoryWindow::Close1Click)},
                      {.objectName = u"Tools1"_s,
                       .caption = u"   Tools"_s,
                       .entries =
                           {
                               {.objectName = u"EmptyDatabase1"_s,
                                .caption = u"Empty Logs - Completely"_s,
                                .handler = own(&HistoryWindow::EmptyDatabase1Click)},
                               {.objectName = u"EmptyLogsPriorToselectdate1"_s,
                                .caption = u"Empty Logs - Before This Date"_s,
                                .handler = own(&HistoryWindow::EmptyLogsPriorToselectdate1Click)},
                               separator,
                               {.objectName = u"ExportToExcel1"_s,
                                .caption = u"  Export To Excel"_s,
                                .handler = own(&HistoryWindow::ExportToExcel1Click)},
                               {.objectName = u"ExportToCSV1"_s,
                                .caption = u"  Export to CSV"_s,
                                .handler = own(&HistoryWindow::ExportToCSV1Click)},
                               separator,
                               {.objectName = u"RepairHistoryLogs1"_s,
                                .caption = u"Repair History Logs"_s,
                                .handler = own(&HistoryWindow::RepairHistoryLogs1Click)},
                           }},
                      {.objectName = u"ResetList1"_s,
                       .caption = u"    Reset List"_s,
                       .handler = own(&HistoryWindow::ResetList1Click)},
                      {.objectName = u"View1"_s,
                       .caption = u"     View"_s,
                       .entries =
                           {
                               {.objectName = u"ByIndividuals1"_s,
                                .caption = u"By Individuals"_s,
                                .handler = own(&HistoryWindow::ByIndividuals1Click)},
                               {.objectName = u"ByDepartment1"_s,
                                .caption = u"By Departments"_s,
                                .handler = own(&HistoryWindow::ByDepartment1Click)},
                           }},
                      {.objectName = u"Reports1"_s,
                       .caption = u"     Reports"_s,
                       .entries =
                           {
                               {.objectName = u"PrintReport1"_s,
                                .caption = u"Print Report - By Names"_s,
                                .handler = own(&HistoryWindow::PrintReport1Click)},
                               {.objectName = u"PrintReportSelectDept1"_s,
                                .caption = u"Print Report - By Dept"_s,
                                .handler = own(&HistoryWindow::PrintReportSelectDept1Click)},
                           }},
                  });
}

void HistoryWindow::FormCreate()
{
    m_departmentView = m_personList = m_deletePending = false;
    // The opener connects the second connection and opens its cursors; a
    // window made on its own (the tests) does the same for itself.
    if (!dm.shortWorkConnection.isConnected())
        dm.shortWorkConnection.connect();
    if (!dm.historyEventLogTable.isActive())
        dm.historyEventLogTable.open();
    m_logs.open();
    wwDataSource1 = new ui::TableModel(m_logs, logColumns(), this);
    theGrid->setTableModel(wwDataSource1);
    LoadTheTextBox();

    // The statuses for the range filter: the twelve titles of the folder.
    cbxStatus->addItem(u"(any)"_s);
    try {
        engine::Table choices(dm.shortWorkConnection, core::TableName::Choices);
        choices.open();
        for (choices.first(); !choices.eof(); choices.next()) {
            const QString title = choices.asString(Field::EventName);
            if (!title.isEmpty() && cbxStatus->findText(title) < 0)
                cbxStatus->addItem(title);
        }
        choices.close();
    } catch (const std::exception&) {
        // Without the titles the status filter offers "(any)" alone.
    }
}

void HistoryWindow::LoadTheTextBox()
{
    engine::Table& board = dm.historyInOutTable;
    if (!board.isActive())
        board.open();
    QStringList names;
    QStringList departments;
    for (board.first(); !board.eof(); board.next()) {
        names << board.asString(Field::EmpName);
        departments << board.asString(Field::AM_PM);
    }
    // The departments of the people on the board show whole in the grid
    // ("Accounting" is wider than ten average letters).
    theGrid->fitColumnTo(Field::AM_PM, departments);
    dm.historyEventLogTable.setFiltered(false);
    board.close();
    names.sort(Qt::CaseInsensitive);
    // People who have left are still in the history; they come after the
    // people on the board.
    QStringList gone;
    for (const QString& name : core::HistoryQueries::historyNames(dm.mainConnection))
        if (!names.contains(name, Qt::CaseInsensitive))
            gone << name;
    cbxEmp->clear();
    cbxEmp->addItems(names);
    cbxEmp->addItems(gone);
    cbxEmp->setCurrentIndex(-1);
}

QString HistoryWindow::personListText() const
{
    return cbxEmp->currentIndex() < 0 ? everyoneText() : cbxEmp->currentText();
}

bool HistoryWindow::event(QEvent* e)
{
    const bool handled = QDialog::event(e);
    // Each time the window becomes active, after the activation is through.
    if (e->type() == QEvent::WindowActivate)
        QTimer::singleShot(0, this, [this] { FormActivate(); });
    return handled;
}

void HistoryWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (QScreen* s = screen())
        resize(width(), s->geometry().height() - 40);
}

void HistoryWindow::FormActivate()
{
    // A message box closing makes the window active again; the check that
    // showed it must not start over inside itself.
    if (m_checking || m_closed)
        return;
    m_checking = true;
    try {
        // Once per opening: a window manager re-activates the window after
        // every box, and the advice would otherwise come back forever.
        if (!m_sizeAdviceShown &&
            core::HistoryQueries::hasMoreRowsThan(dm.mainConnection, MostRowsAdvised)) {
            m_sizeAdviceShown = true;
            ui::MessageBox::information(QStringLiteral(
                "There are more than 20,000 entries in the log!  I  recommend emptying the table "
                "(click \"Empty Database\") every month!\r\r 1. This will help prevent program "
                "slow downs!\r 2. The report (if printed) would exceed 100 pages!"));
        }
        m_sizeAdviceShown = true;
        if (core::HistoryQueries::startsWithBlank(historyCursor())) {
            ui::MessageBox::warning(QStringLiteral("There are blank records in the logs !\r\rI "
                                                   "will attempt to repair the logs now !"));
            RepairHistoryLogs1Click();
        }
    } catch (...) {
        m_checking = false;
        throw;
    }
    m_checking = false;
}

void HistoryWindow::RepairHistoryLogs1Click()
{
    ui::MessageBox::information(
        QStringLiteral("This utility will check for and remove records that have blank entries."));
    engine::Table& log = historyCursor();
    if (!core::HistoryQueries::startsWithBlank(log)) {
        ui::MessageBox::information(QStringLiteral("No blank records found !"));
        return;
    }
    core::HistoryQueries::repairBlankRows(log);
    ui::MessageBox::information(QStringLiteral("The utility completed successfully!"));
    reopenList();
}

engine::Table& HistoryWindow::historyCursor()
{
    // Emptying closes the cursor; a failed emptying leaves it closed.
    engine::Table& log = dm.historyEventLogTable;
    if (!log.isActive())
        log.open();
    return log;
}

void HistoryWindow::rereadHistory()
{
    // The history cursor still holds the rows it read before the delete;
    // the first of them, gone now, would read as a blank name.
    if (dm.historyEventLogTable.isActive())
        dm.historyEventLogTable.refresh();
}

void HistoryWindow::reopenList()
{
    m_logs.close();
    m_logs.open();
}

void HistoryWindow::hideDeletePicker()
{
    lblDeleteDate->hide();
    dpDatePicker2->hide();
}

void HistoryWindow::applyFilter()
{
    QStringList parts;
    if (!m_person.isEmpty())
        parts << u"Logon = "_s + engine::filterConstant(m_person);
    if (m_departmentView && !m_department.isEmpty())
        parts << u"AM_PM = "_s + engine::filterConstant(m_department);
    if (chkRange->isChecked()) {
        // Stored times are ISO text: from the first day's start up to, not
        // including, the start of the day after the last.
        parts << u"Time_Out >= "_s +
                     engine::filterConstant(dtFrom->date().toString(u"yyyy-MM-dd"_s)) +
                     u" AND Time_Out < "_s +
                     engine::filterConstant(dtTo->date().addDays(1).toString(u"yyyy-MM-dd"_s));
    }
    if (cbxStatus->currentIndex() > 0)
        parts << u"Situation = "_s + engine::filterConstant(cbxStatus->currentText());
    const QString filter = parts.join(u" AND "_s);
    ui::BusyCursor busy;
    if (filter == m_logs.filter() && m_logs.isFiltered() == !parts.isEmpty()) {
        // The same view chosen again (Reset List above all) shows the
        // history as it is now, with what other desks wrote and pruned.
        m_logs.refresh();
        m_logs.first();
        return;
    }
    m_logs.setFiltered(false);
    m_logs.setFilter(filter);
    m_logs.setFiltered(!parts.isEmpty());
}

void HistoryWindow::RangeChanged()
{
    applyFilter();
}

void HistoryWindow::ResetList1Click()
{
    m_person.clear();
    m_department.clear();
    m_departmentView = false;
    applyFilter();
    m_logs.first();
    lblFilter->hide();
    hideDeletePicker();
    cbxDEPT->hide();
    Label1->show();
    cbxEmp->show();
    cbxEmp->setCurrentIndex(-1);
}

void HistoryWindow::ByIndividuals1Click()
{
    hideDeletePicker();
    m_personList = true;
    ResetList1Click();
}

void HistoryWindow::ByDepartment1Click()
{
    hideDeletePicker();
    if (!m_departmentView) {
        m_departmentView = true;
        QStringList departments;
        dm.departmentsQuery.open();
        const QString column = dm.departmentsQuery.columns().value(0);
        for (dm.departmentsQuery.first(); !dm.departmentsQuery.eof(); dm.departmentsQuery.next()) {
            const QString d = dm.departmentsQuery.value(column).toString();
            if (!d.isEmpty())
                departments << d;
        }
        dm.departmentsQuery.close();
        departments.sort(Qt::CaseInsensitive);
        cbxDEPT->clear();
        cbxDEPT->addItems(departments);
        cbxDEPT->setCurrentIndex(-1);
        lblFilter->hide();
        cbxEmp->hide();
        Label1->hide();
        cbxDEPT->show();
        ui::MessageBox::information(QStringLiteral("Please select a department!"));
    }
    m_personList = false;
}

void HistoryWindow::cbxDEPTCloseUp()
{
    hideDeletePicker();
    m_person.clear();
    if (cbxDEPT->currentIndex() < 0 || cbxDEPT->currentText().isEmpty()) {
        ui::MessageBox::information(QStringLiteral("No department has been selected!"));
        return;
    }
    m_department = cbxDEPT->currentText();
    applyFilter();
    m_logs.first();
}

void HistoryWindow::cbxEmpSelect()
{
    m_personList = true;
    hideDeletePicker();
    m_person = cbxEmp->currentText();
    applyFilter();
    m_logs.last();
    theGrid->setFocus();
    theGrid->selectVisualColumn(0);
    lblFilter->show();
}

void HistoryWindow::showEmptyFailure()
{
    ui::restoreNormalCursor();
    ui::MessageBox::information(emptyFailureText);
}

void HistoryWindow::EmptyDatabase1Click()
{
    ResetList1Click();
    hideDeletePicker();
    if (!ui::MessageBox::confirmYesNo(
            QStringLiteral("Warning: this will erase ALL entries in the history log!  Are you "
                           "sure you want to empty the database ?")))
        return;
    if (!ui::MessageBox::confirmYesNo(QStringLiteral("Click \"Yes\" to empty the database !")))
        return;
    try {
        ui::BusyCursor busy;
        dm.historyEventLogTable.close();
        dm.oneOffStatement.close();
        dm.oneOffStatement.setSql(QStringLiteral("Delete From EventLog"));
        dm.oneOffStatement.execSql();
        dm.oneOffStatement.close();
        // Both cursors read again, so the next check or repair finds an
        // empty history rather than a closed one.
        dm.historyEventLogTable.open();
        reopenList();
    } catch (const std::exception&) {
        showEmptyFailure();
        return;
    }
    ui::MessageBox::information(QStringLiteral("The database was successfully emptied!"));
}

void HistoryWindow::EmptyLogsPriorToselectdate1Click()
{
    ResetList1Click();
    m_deletePending = true;
    lblDeleteDate->show();
    dpDatePicker2->setDate(QDate::currentDate());
    dpDatePicker2->show();
}

bool HistoryWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Hide && dpDatePicker2 &&
        watched == dpDatePicker2->calendarWidget()->window())
        QTimer::singleShot(0, this, [this] { dpDatePicker2CloseUp(); });
    return QDialog::eventFilter(watched, e);
}

void HistoryWindow::dpDatePicker2CloseUp()
{
    if (!m_deletePending)
        return;
    m_deletePending = false;
    const QDate day = dpDatePicker2->date();
    if (!ui::MessageBox::confirmOkCancel(u"Delete log entries prior to "_s +
                                         QLocale().toString(day, QLocale::ShortFormat) + u"?"_s)) {
        hideDeletePicker();
        return;
    }
    hideDeletePicker();
    QProgressDialog progress(u"Deleting log entries ..."_s, QString(), 0, 100, this);
    progress.setObjectName(u"prgDelete"_s);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setValue(0);
    try {
        core::HistoryQueries::deleteBefore(
            dm.mainConnection, day, [&progress](int percent) { progress.setValue(percent); });
    } catch (const std::exception&) {
        progress.close();
        reopenList();
        showEmptyFailure();
        return;
    }
    progress.close();
    rereadHistory();
    ui::MessageBox::information(QStringLiteral("The operation was successful!"));
    reopenList();
    ResetList1Click();
}

void HistoryWindow::runReport()
{
    HistoryReport::run(*wwDataSource1, this);
}

void HistoryWindow::PrintReport1Click()
{
    hideDeletePicker();
    if (m_personList) {
        if (ui::MessageBox::confirmYesNo(u"Print report for "_s + personListText() + u"?"_s))
            runReport();
    } else {
        m_personList = true;
        ResetList1Click();
        if (ui::MessageBox::confirmYesNo(
                QStringLiteral("Print report that includes everyone's name?")))
            runReport();
        else
            ui::MessageBox::information(QStringLiteral("Please select a name!"));
    }
    m_personList = true;
    m_departmentView = false;
}

void HistoryWindow::PrintReportSelectDept1Click()
{
    hideDeletePicker();
    if (m_departmentView) {
        dm.departmentsQuery.open();
        const bool none = dm.departmentsQuery.eof();
        dm.departmentsQuery.close();
        if (none)
            ui::MessageBox::information(QStringLiteral("There is no data for the report !"));
        else
            runReport();
    } else {
        ByDepartment1Click();
    }
    m_personList = false;
}

void HistoryWindow::ExportToExcel1Click()
{
    hideDeletePicker();
    if (HistoryExport::toWorkbook(*wwDataSource1, this)) {
        m_exportAttempted = true;
        Close1Click();
    }
}

void HistoryWindow::ExportToCSV1Click()
{
    hideDeletePicker();
    HistoryExport::toCsv(*wwDataSource1, this);
}

void HistoryWindow::Close1Click()
{
    close();
}

void HistoryWindow::closeEvent(QCloseEvent* e)
{
    FormClose();
    QDialog::closeEvent(e);
}

void HistoryWindow::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    lblFilter->hide();
    m_logs.close();
    dm.departmentsQuery.close();
    if (m_announcement)
        m_announcement->withdraw();
}

} // namespace deskboard
