/*
 * Shows one month of planned absences in a modal dialog, with plans written into the cells of
 * their departure days. The constructor builds the widgets, then starts the timers and the plan
 * watcher; a prompt covers the wait until a timer or a click reaches showCalendar. From there
 * fillMonth reads the month's plans and appends them to the cells, and m_loaded records that this
 * is done. Because it appends, the cells must be empty whenever m_loaded goes back to false, as
 * after a month change or a change to the plans. closeEvent stops the timers and closes the table.
 */
#include "CalendarWindow.h"

#include "calendar/ClickablePanel.h"

#include <core/Clock.h>
#include <core/Schema.h>
#include <core/Statements.h>
#include <engine/Database.h>
#include <engine/Query.h>
#include <engine/Store.h>
#include <platform/ScreenDpi.h>
#include <ui/BusyCursor.h>
#include <ui/Fonts.h>
#include <ui/MessageBox.h>
#include <ui/TextColour.h>
#include <wallcalendar/DayCell.h>

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace calendar {

namespace {

const char* const ShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

const QString HintsText =
    u"1. Double click on any day to see ALL of the entries for that day (there may be more than 1 "
    u"entry for a day).\r\r"
    u"2. You can speed up loading the calendar by clicking on the prompt that first appears while the calendar is loading!"_s;

} // namespace

CalendarWindow::CalendarWindow(engine::Database& db, const CalendarSettings& settings,
                               QWidget* parent)
    : QDialog(parent), m_db(db), m_settings(settings),
      m_plans(db, core::TableName::PreCheck, core::Files::PreCheckIdx)
{
    setObjectName(u"frmCalendar"_s);
    // open() keeps the window on the stack, so Qt must not delete it on close; the destructor runs
    // when open() returns.
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildUi();
    startLoading();
}

CalendarWindow::~CalendarWindow() = default;

void CalendarWindow::open(engine::Database& db, const CalendarSettings& settings, QWidget* parent)
{
    CalendarWindow window(db, settings, parent);
    if (platform::isMoreThan96Dpi())
        window.resize(979, window.height());
    window.exec();
}

void CalendarWindow::buildUi()
{
    setWindowTitle(u"  Pre-Sign Out Calendar"_s);
    // The window is still hidden, so Qt holds the resize event back until it is shown; by then the
    // widgets that resizeEvent moves exist.
    resize(797, 599);

    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(u"MainMenu1"_s);
    m_menu.addTo(menuBar, {{.objectName = u"Return1"_s,
                            .caption = u"Return"_s,
                            .handler = ui::handlerOf(this, &CalendarWindow::returnChosen)},
                           {.objectName = u"HelpfulHints1"_s,
                            .caption = u"    Helpful Hints"_s,
                            .handler = ui::handlerOf(this, &CalendarWindow::hintsChosen)}});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menuBar);

    m_loadingLabel = new QLabel(u"Loading  calendar . . ."_s, this);
    m_loadingLabel->setObjectName(u"Label1"_s);
    m_loadingLabel->setFont(ui::formFont(16, true));
    ui::setTextColour(m_loadingLabel, Qt::red, ui::DisabledText::SameColour);
    // This label is in no layout and resizeEvent centres it by its width, so it is fitted to its
    // text once the font is set.
    m_loadingLabel->adjustSize();

    m_skipPrompt = new ClickablePanel(
        u"Double click on day to see  ALL  of the entries for that day!"_s, this);
    m_skipPrompt->setObjectName(u"Panel9"_s);
    m_skipPrompt->setFont(ui::formFont(13, true));
    // Without this the panel would not paint its Window colour, and what lies behind it would show
    // through.
    m_skipPrompt->setAutoFillBackground(true);
    QPalette prompt = m_skipPrompt->palette();
    prompt.setColor(QPalette::Window, QColor(0xFA, 0xF4, 0xC5));
    m_skipPrompt->setPalette(prompt);
    m_skipPrompt->setFixedSize(417, 65);
    connect(m_skipPrompt, &ClickablePanel::clicked, this, &CalendarWindow::promptClicked);

    auto* c = new wallcalendar::WallCalendar(this);
    m_calendar = c;
    c->setObjectName(u"WallCalendar1"_s);
    c->setFixedColor(QColor(0xC0, 0xC0, 0xC0));
    c->setDayCellWidth(111);
    c->setDayCellHeight(82);
    c->setFixedRowHeight(25);
    c->setDecreaseCalendarCaption(u"      <<  Month  "_s);
    c->setIncreaseCalendarCaption(u"       Month  >>"_s);
    c->setShowMonthImages(true);
    c->setStretchMonthImages(true);
    c->setCellBackGroundColor(QColor(0xEF, 0xEF, 0xEF));
    c->setShowDayHighlight(false);
    c->setShowExtraDays(true);
    c->setExtraDayColor(QColor(0xC0, 0xC0, 0xC0));
    c->setCellTextFont(ui::formFont(11, false));
    c->setCellTextColor(Qt::black);
    c->setDayOfWeekFont(ui::formFont(12, true));
    QFont navigation(u"MS Sans Serif"_s);
    navigation.setPixelSize(11);
    navigation.setBold(true);
    c->setNavigationFont(navigation);
    c->setShowYearButtons(false);
    c->setDecreaseYearCaption(u"      <<  Year"_s);
    c->setIncreaseYearCaption(u"        Year  >"_s);
    c->hide();
    layout->addWidget(c);
    connect(c, &wallcalendar::WallCalendar::changeMonth, this, &CalendarWindow::monthChanged);
    connect(c, &wallcalendar::WallCalendar::changeYear, this, &CalendarWindow::monthChanged);
    connect(c, &wallcalendar::WallCalendar::increaseCalendar, this, &CalendarWindow::monthChanged);
    connect(c, &wallcalendar::WallCalendar::decreaseCalendar, this, &CalendarWindow::monthChanged);
    connect(c, &wallcalendar::WallCalendar::doubleClickCalendar, this,
            &CalendarWindow::dayDoubleClicked);
    connect(c, &wallcalendar::WallCalendar::clickCalendar, this, &CalendarWindow::calendarTouched);
    // A table view's mouse events go to its viewport, so a filter on the calendar itself would
    // miss them. m_calendar must already be set, since eventFilter reads it.
    c->viewport()->installEventFilter(this);
    // The weekday labels sit over the weekday row and follow its columns.
    connect(c->horizontalHeader(), &QHeaderView::sectionResized, this,
            &CalendarWindow::placeWeekdayPanels);

    // The order here is the column order, Sunday first, because placeWeekdayPanels uses the list
    // index as the column: Panel7 sits in column 3.
    const struct
    {
        const char16_t* name;
        const char16_t* caption;
    } panels[] = {{u"Panel1", u" Sunday"},    {u"Panel2", u" Monday"},   {u"Panel3", u" Tuesday"},
                  {u"Panel7", u" Wednesday"}, {u"Panel4", u" Thursday"}, {u"Panel5", u" Friday"},
                  {u"Panel8", u" Saturday"}};
    for (const auto& p : panels) {
        auto* label = new QLabel(QString::fromUtf16(p.caption), this);
        label->setObjectName(QString::fromUtf16(p.name));
        label->setFont(ui::formFont(12, true));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setAutoFillBackground(true);
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, QColor(0x00, 0x54, 0xA8));
        label->setPalette(pal);
        ui::setTextColour(label, Qt::white, ui::DisabledText::SameColour);
        label->resize(111, 25);
        label->hide();
        m_weekdayPanels << label;
    }

    m_promptTimer.setObjectName(u"Timer1"_s);
    m_promptTimer.setInterval(m_settings.promptInterval);
    connect(&m_promptTimer, &QTimer::timeout, this, &CalendarWindow::promptTimerTick);
    m_fillTimer.setObjectName(u"Timer2"_s);
    m_fillTimer.setInterval(m_settings.fillInterval);
    connect(&m_fillTimer, &QTimer::timeout, this, &CalendarWindow::fillTimerTick);
    m_idleCloseTimer.setObjectName(u"timerShutDown"_s);
    m_idleCloseTimer.setInterval(m_settings.idleCloseInterval);
    connect(&m_idleCloseTimer, &QTimer::timeout, this, &CalendarWindow::idleCloseTick);
}

void CalendarWindow::startLoading()
{
    m_calendar->gotoDate(core::Clock::today());
    m_plans.open();
    m_loaded = false;
    // The prompt and fill timers repeat until closeEvent stops them, so showCalendar may run many
    // times; m_loaded keeps later runs from writing the entries again.
    m_promptTimer.start();
    // Zero has to mean "not started": a QTimer running at 0 fires on each pass of the event loop.
    if (m_settings.fillInterval > 0)
        m_fillTimer.start();
    if (m_settings.idleCloseInterval > 0)
        m_idleCloseTimer.start();
    // A plan saved or applied by another program shows while the calendar is
    // open, as on the board.
    m_planWatcher = m_db.watch({core::TableName::PreCheck}, this);
    connect(m_planWatcher, &engine::ChangeSource::changed, this, &CalendarWindow::plansChanged);
    m_planWatcher->start();
}

void CalendarWindow::plansChanged()
{
    // Before the month is first filled there is nothing to bring up to date.
    if (!m_loaded)
        return;
    const QDate selected = m_calendar->selectedDate();
    // The month is laid out afresh before fillMonth appends to it, or the plans already shown
    // would appear twice. The flag is lowered too, as fillMonth returns at once while it is set.
    m_calendar->layoutMonth();
    m_loaded = false;
    try {
        fillMonth();
    } catch (const std::exception&) {
        // Another program holds the table: the next change, or the next
        // month shown, fills it again.
    }
    if (selected.isValid())
        m_calendar->selectDate(selected);
}

void CalendarWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // At 797 by 599 the 417 by 65 prompt lands at x = 190, y = 267, and the label ends at y = 234,
    // 33 pixels above it.
    m_loadingLabel->move((width() - m_loadingLabel->width()) / 2,
                         height() / 2 - m_skipPrompt->height() - m_loadingLabel->height());
    m_skipPrompt->move((width() - m_skipPrompt->width()) / 2,
                       (height() - m_skipPrompt->height()) / 2);
    placeWeekdayPanels();
}

void CalendarWindow::placeWeekdayPanels()
{
    // Cell rectangles count from the viewport's corner while the labels are children of the
    // window, hence the shift. Taking one pixel off the right and bottom leaves the cell's edge
    // uncovered.
    const QPoint origin = m_calendar->viewport()->mapTo(this, QPoint(0, 0));
    for (int column = 0; column < m_weekdayPanels.size(); ++column) {
        const QRect cell = m_calendar->cellRect(column, wallcalendar::WallCalendar::WeekdayRow);
        m_weekdayPanels[column]->setGeometry(cell.translated(origin).adjusted(0, 0, -1, -1));
    }
}

void CalendarWindow::showCalendar()
{
    m_loadingLabel->hide();
    m_skipPrompt->hide();
    // The calendar is shown before the labels are placed because a hidden widget takes no part in
    // the layout, so its columns have no settled position yet. The labels overlap it as siblings,
    // and raise() keeps them on top.
    m_calendar->show();
    placeWeekdayPanels();
    for (QLabel* panel : m_weekdayPanels) {
        panel->show();
        panel->raise();
    }
    fillMonth();
}

QString CalendarWindow::returnDayText(const QDate& returnDate)
{
    // A plan may leave its return open; the entry says so rather than
    // showing a made-up day.
    if (!returnDate.isValid())
        return u"?"_s;
    // Months count from 1 and the array from 0: 9 March takes index 2 and gives "Mar 9". The year
    // is left out.
    return QString::fromLatin1(ShortMonths[returnDate.month() - 1]) + u' ' +
           QString::number(returnDate.day());
}

QString CalendarWindow::entryText(const QString& name, const QString& situation,
                                  const QDate& returnDate)
{
    // The breaks at both ends set entries apart: "Ann", "Leave" and 9 March give the lines Ann,
    // (Leave) and Until Mar 9, and a second plan in the same cell follows after a blank line.
    return QLatin1Char('\n') + name + u"\n("_s + situation + u")\nUntil "_s +
           returnDayText(returnDate) + QLatin1Char('\n');
}

void CalendarWindow::fillMonth()
{
    if (m_loaded)
        return;
    ui::BusyCursor busy;
    const int year = m_calendar->calendarYear();
    const int month = m_calendar->calendarMonth() + 1;
    const QDate first(year, month, 1);
    // Only the displayed month's plans, in the order of "ixPrChck.ind", so
    // several plans of one day stack as the table orders them.
    engine::Query q(m_db);
    q.setStatement(core::statement::plansOfMonth);
    // The last day is the first of the next month minus one, which gets month lengths and leap
    // years right: February 2024 gives 2024-02-01 and 2024-02-29.
    q.setParams(
        {first.toString(Qt::ISODate), first.addMonths(1).addDays(-1).toString(Qt::ISODate)});
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QDate depart =
            QDate::fromString(q.value(core::Field::DepartDate).toString(), Qt::ISODate);
        int column = 0;
        int week = 0;
        // A date that cannot be parsed is an invalid QDate with year and month 0, so it is passed
        // over here, as is one for which the calendar has no cell.
        if (depart.year() != year || depart.month() != month ||
            !m_calendar->findDateCell(depart, column, week))
            continue;
        const QDate back =
            QDate::fromString(q.value(core::Field::Return_Date).toString(), Qt::ISODate);
        auto* cell = m_calendar->dayCell(column, week);
        cell->setText(cell->text() + entryText(q.value(core::Field::EmpName).toString(),
                                               q.value(core::Field::Situation).toString(), back));
    }
    m_loaded = true;
}

// Under Deskboard's settings this tick shows the calendar; under Selfboard's it hides the panel
// and leaves the showing to fillTimerTick.
void CalendarWindow::promptTimerTick()
{
    if (m_settings.promptTimerFills)
        showCalendar();
    else
        m_skipPrompt->hide();
}

void CalendarWindow::fillTimerTick()
{
    showCalendar();
}

void CalendarWindow::promptClicked()
{
    showCalendar();
}

void CalendarWindow::monthChanged()
{
    m_loaded = false;
    fillMonth();
}

void CalendarWindow::dayDoubleClicked(int column, int week, const QDate&)
{
    ui::MessageBox::information(m_calendar->dayCell(column, week)->text());
}

// Any click on the calendar counts as use: the idle close starts over.
void CalendarWindow::calendarTouched()
{
    // Starting a running QTimer begins its full interval again. The test keeps Selfboard's window,
    // whose interval is 0, from gaining an idle close.
    if (m_settings.idleCloseInterval > 0)
        m_idleCloseTimer.start();
}

bool CalendarWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_calendar->viewport() && event->type() == QEvent::MouseButtonRelease)
        calendarTouched();
    return QDialog::eventFilter(watched, event);
}

void CalendarWindow::idleCloseTick()
{
    m_idleCloseTimer.stop();
    close();
}

void CalendarWindow::hintsChosen()
{
    const bool idleClose = m_idleCloseTimer.isActive();
    // The window must not close beneath an open message, so the count is halted and afterwards
    // begins again in full. The earlier state is kept so that a timer that was not running stays
    // off.
    m_idleCloseTimer.stop();
    ui::MessageBox::information(HintsText);
    if (idleClose)
        m_idleCloseTimer.start();
}

void CalendarWindow::returnChosen()
{
    close();
}

void CalendarWindow::closeEvent(QCloseEvent* event)
{
    // The object outlives the close until open() returns, so the timers are stopped here rather
    // than left to the destructor.
    m_promptTimer.stop();
    m_fillTimer.stop();
    m_idleCloseTimer.stop();
    m_plans.close();
    QDialog::closeEvent(event);
}

} // namespace calendar
