#include "CalendarWindow.h"

#include "calendar/ClickablePanel.h"

#include <core/Clock.h>
#include <core/Schema.h>
#include <engine/Database.h>
#include <engine/Query.h>
#include <engine/TableChangeWatcher.h>
#include <platform/ScreenDpi.h>
#include <ui/BusyCursor.h>
#include <ui/MessageBox.h>
#include <wallcalendar/DayCell.h>

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>
#include <ui/Fonts.h>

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
      preCheckTable(db, core::TableName::PreCheck, core::Files::PreCheckIdx)
{
    setObjectName(u"frmCalendar"_s);
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildUi();
    FormCreate();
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
    resize(797, 599);

    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(u"MainMenu1"_s);
    m_menu.addTo(menuBar, {{.objectName = u"Return1"_s,
                            .caption = u"Return"_s,
                            .handler = ui::handlerOf(this, &CalendarWindow::Return1Click)},
                           {.objectName = u"HelpfulHints1"_s,
                            .caption = u"    Helpful Hints"_s,
                            .handler = ui::handlerOf(this, &CalendarWindow::HelpfulHints1Click)}});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menuBar);

    Label1 = new QLabel(u"Loading  calendar . . ."_s, this);
    Label1->setObjectName(u"Label1"_s);
    Label1->setFont(ui::formFont(16, true));
    Label1->setStyleSheet(u"color: red;"_s);
    Label1->adjustSize();

    Panel9 = new ClickablePanel(u"Double click on day to see  ALL  of the entries for that day!"_s,
                                this);
    Panel9->setObjectName(u"Panel9"_s);
    Panel9->setFont(ui::formFont(13, true));
    Panel9->setAutoFillBackground(true);
    QPalette prompt = Panel9->palette();
    prompt.setColor(QPalette::Window, QColor(0xFA, 0xF4, 0xC5));
    Panel9->setPalette(prompt);
    Panel9->setFixedSize(417, 65);
    connect(Panel9, &ClickablePanel::clicked, this, &CalendarWindow::Panel9Click);

    auto* c = new wallcalendar::WallCalendar(this);
    WallCalendar1 = c;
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
    connect(c, &wallcalendar::WallCalendar::changeMonth, this,
            &CalendarWindow::WallCalendar1ChangeMonth);
    connect(c, &wallcalendar::WallCalendar::changeYear, this,
            &CalendarWindow::WallCalendar1ChangeMonth);
    connect(c, &wallcalendar::WallCalendar::increaseCalendar, this,
            &CalendarWindow::WallCalendar1ChangeMonth);
    connect(c, &wallcalendar::WallCalendar::decreaseCalendar, this,
            &CalendarWindow::WallCalendar1ChangeMonth);
    connect(c, &wallcalendar::WallCalendar::doubleClickCalendar, this,
            &CalendarWindow::WallCalendar1DoubleClickCalendar);
    connect(c, &wallcalendar::WallCalendar::clickCalendar, this,
            &CalendarWindow::WallCalendar1ClickCalendar);
    c->viewport()->installEventFilter(this);
    // The weekday labels sit over the weekday row and follow its columns.
    connect(c->horizontalHeader(), &QHeaderView::sectionResized, this,
            &CalendarWindow::placeWeekdayPanels);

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
        pal.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(pal);
        label->resize(111, 25);
        label->hide();
        m_weekdayPanels << label;
    }

    Timer1.setObjectName(u"Timer1"_s);
    Timer1.setInterval(m_settings.timer1Interval);
    connect(&Timer1, &QTimer::timeout, this, &CalendarWindow::Timer1Timer);
    Timer2.setObjectName(u"Timer2"_s);
    Timer2.setInterval(m_settings.timer2Interval);
    connect(&Timer2, &QTimer::timeout, this, &CalendarWindow::Timer2Timer);
    timerShutDown.setObjectName(u"timerShutDown"_s);
    timerShutDown.setInterval(m_settings.shutDownInterval);
    connect(&timerShutDown, &QTimer::timeout, this, &CalendarWindow::timerShutDownTimer);
}

void CalendarWindow::FormCreate()
{
    WallCalendar1->gotoDate(core::Clock::today());
    preCheckTable.open();
    m_loaded = false;
    Timer1.start();
    if (m_settings.timer2Interval > 0)
        Timer2.start();
    if (m_settings.shutDownInterval > 0)
        timerShutDown.start();
    // A plan saved or applied by another program shows while the calendar is
    // open, as on the board.
    m_planWatcher = new engine::TableChangeWatcher(m_db.folder(), {core::Files::PreCheck}, this);
    connect(m_planWatcher, &engine::TableChangeWatcher::changed, this,
            &CalendarWindow::plansChanged);
    m_planWatcher->start();
}

void CalendarWindow::plansChanged()
{
    // Before the month is first filled there is nothing to bring up to date.
    if (!m_loaded)
        return;
    const QDate selected = WallCalendar1->selectedDate();
    WallCalendar1->layoutMonth();
    m_loaded = false;
    try {
        SynchTheCalendar();
    } catch (const std::exception&) {
        // Another program holds the table: the next change, or the next
        // month shown, fills it again.
    }
    if (selected.isValid())
        WallCalendar1->selectDate(selected);
}

void CalendarWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Label1->move((width() - Label1->width()) / 2,
                 height() / 2 - Panel9->height() - Label1->height());
    Panel9->move((width() - Panel9->width()) / 2, (height() - Panel9->height()) / 2);
    placeWeekdayPanels();
}

void CalendarWindow::placeWeekdayPanels()
{
    const QPoint origin = WallCalendar1->viewport()->mapTo(this, QPoint(0, 0));
    for (int column = 0; column < m_weekdayPanels.size(); ++column) {
        const QRect cell = WallCalendar1->cellRect(column, wallcalendar::WallCalendar::WeekdayRow);
        m_weekdayPanels[column]->setGeometry(cell.translated(origin).adjusted(0, 0, -1, -1));
    }
}

void CalendarWindow::showCalendar()
{
    Label1->hide();
    Panel9->hide();
    WallCalendar1->show();
    placeWeekdayPanels();
    for (QLabel* panel : m_weekdayPanels) {
        panel->show();
        panel->raise();
    }
    SynchTheCalendar();
}

QString CalendarWindow::CalculateDays(const QDate& returnDate)
{
    // A plan may leave its return open; the entry says so rather than
    // showing a made-up day.
    if (!returnDate.isValid())
        return u"?"_s;
    return QString::fromLatin1(ShortMonths[returnDate.month() - 1]) + u' ' +
           QString::number(returnDate.day());
}

QString CalendarWindow::entryText(const QString& name, const QString& situation,
                                  const QDate& returnDate)
{
    return QLatin1Char('\n') + name + u"\n("_s + situation + u")\nUntil "_s +
           CalculateDays(returnDate) + QLatin1Char('\n');
}

void CalendarWindow::SynchTheCalendar()
{
    if (m_loaded)
        return;
    ui::BusyCursor busy;
    const int year = WallCalendar1->calendarYear();
    const int month = WallCalendar1->calendarMonth() + 1;
    const QDate first(year, month, 1);
    // Only the displayed month's plans, in the order of "ixPrChck.ind", so
    // several plans of one day stack as the table orders them.
    engine::Query q(m_db);
    q.setSql(
        u"SELECT EmpName, Situation, DepartDate, Return_Date FROM PreCheck "
        u"WHERE DepartDate >= ? AND DepartDate <= ? ORDER BY DepartDate, DepartTime, EmpName"_s);
    q.setParams(
        {first.toString(Qt::ISODate), first.addMonths(1).addDays(-1).toString(Qt::ISODate)});
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const QDate depart =
            QDate::fromString(q.value(core::Field::DepartDate).toString(), Qt::ISODate);
        int column = 0;
        int week = 0;
        if (depart.year() != year || depart.month() != month ||
            !WallCalendar1->findDateCell(depart, column, week))
            continue;
        const QDate back =
            QDate::fromString(q.value(core::Field::Return_Date).toString(), Qt::ISODate);
        auto* cell = WallCalendar1->dayCell(column, week);
        cell->setText(cell->text() + entryText(q.value(core::Field::EmpName).toString(),
                                               q.value(core::Field::Situation).toString(), back));
    }
    m_loaded = true;
}

void CalendarWindow::Timer1Timer()
{
    if (m_settings.timer1Fills)
        showCalendar();
    else
        Panel9->hide();
}

void CalendarWindow::Timer2Timer()
{
    showCalendar();
}

void CalendarWindow::Panel9Click()
{
    showCalendar();
}

void CalendarWindow::WallCalendar1ChangeMonth()
{
    m_loaded = false;
    SynchTheCalendar();
}

void CalendarWindow::WallCalendar1DoubleClickCalendar(int column, int week, const QDate&)
{
    ui::MessageBox::information(WallCalendar1->dayCell(column, week)->text());
}

void CalendarWindow::WallCalendar1ClickCalendar()
{
    if (m_settings.shutDownInterval > 0)
        timerShutDown.start();
}

void CalendarWindow::WallCalendar1MouseUp()
{
    WallCalendar1ClickCalendar();
}

bool CalendarWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == WallCalendar1->viewport() && event->type() == QEvent::MouseButtonRelease)
        WallCalendar1MouseUp();
    return QDialog::eventFilter(watched, event);
}

void CalendarWindow::timerShutDownTimer()
{
    timerShutDown.stop();
    close();
}

void CalendarWindow::HelpfulHints1Click()
{
    const bool idleClose = timerShutDown.isActive();
    timerShutDown.stop();
    ui::MessageBox::information(HintsText);
    if (idleClose)
        timerShutDown.start();
}

void CalendarWindow::Return1Click()
{
    close();
}

void CalendarWindow::closeEvent(QCloseEvent* event)
{
    Timer1.stop();
    Timer2.stop();
    timerShutDown.stop();
    preCheckTable.close();
    QDialog::closeEvent(event);
}

} // namespace calendar
