/*
 * Shows one month as a table of two fixed rows and six weeks, with a month list and a year field
 * set into the top row. Mouse, keys, list and field all end in changeShownMonth, which stores the
 * new month and year, lays the days out again, rebuilds the picture, reports the change and
 * restores the selected day. Each layout wipes what the application wrote into the day cells, so
 * entries have to be written again afterwards. Colours, fonts and alignments are only stored here;
 * the delegate reads them while painting.
 */
#include "WallCalendar.h"

#include "DayCell.h"
#include "DayCellDelegate.h"
#include "YearField.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

namespace wallcalendar {

namespace {

constexpr int Columns = 7;
constexpr int Weeks = 6;
constexpr int DayCells = Columns * Weeks;
constexpr int StartFixedRowHeight = 25;

// Indexed by Month, which counts from January = 0; QDate counts from 1, hence the "+ 1" wherever a
// QDate is made from m_month.
const char* const MonthNames[] = {"January",   "February", "March",    "April",
                                  "May",       "June",     "July",     "August",
                                  "September", "October",  "November", "December"};
const char* const WeekdayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                    "Thursday", "Friday", "Saturday"};

} // namespace

WallCalendar::WallCalendar(QWidget* parent) : QTableWidget(8, Columns, parent)
{
    // These are set before buildUi, which hands m_navigationFont to the month list and the year
    // field.
    m_cellTextFont = font();
    m_dayOfWeekFont = font();
    m_navigationFont = font();
    m_fixedColor = palette().color(QPalette::Button);
    m_hintDateFormat = QLocale().dateFormat(QLocale::LongFormat);
    buildUi();
    m_building = false;
}

WallCalendar::~WallCalendar() = default;

void WallCalendar::buildUi()
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setShowGrid(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setMouseTracking(true);
    setWordWrap(false);
    setItemDelegate(new DayCellDelegate(this));
    resize(550, 445);

    // The items must exist before writeNavigationRow, writeWeekdayRow and layoutMonth run, since
    // these use them without a null check.
    for (int row = 0; row < FirstWeekRow; ++row)
        for (int column = 0; column < Columns; ++column) {
            auto* item = new QTableWidgetItem;
            // Without flags the fixed cells are disabled, so the arrow keys cannot move the
            // selection into them.
            item->setFlags(Qt::NoItemFlags);
            setItem(row, column, item);
        }
    for (int week = 0; week < Weeks; ++week)
        for (int column = 0; column < Columns; ++column)
            setItem(FirstWeekRow + week, column, new DayCell);

    m_monthList = new QComboBox;
    m_monthList->setObjectName(QStringLiteral("MonthList"));
    m_monthList->setAccessibleName(tr("Month"));
    for (const char* name : MonthNames)
        m_monthList->addItem(QString::fromLatin1(name));
    m_monthList->setMaxVisibleItems(12);
    m_monthList->setFont(m_navigationFont);
    // activated comes only from a choice by the user, so the setCurrentIndex in changeShownMonth
    // does not lead back here.
    connect(m_monthList, &QComboBox::activated, this,
            [this](int i) { setCalendarMonth(Month(i)); });
    // The list spans columns 2 and 3 and the year field takes column 4, which leaves 0, 1, 5 and 6
    // for the buttons.
    setSpan(NavigationRow, 2, 1, 2);
    setCellWidget(NavigationRow, 2, m_monthList);

    m_yearField = new YearField;
    m_yearField->setObjectName(QStringLiteral("YearField"));
    m_yearField->setAccessibleName(tr("Year"));
    m_yearField->setFont(m_navigationFont);
    connect(m_yearField, &YearField::yearTyped, this, &WallCalendar::yearTyped);
    connect(m_yearField, &YearField::left, this, &WallCalendar::yearLeft);
    setCellWidget(NavigationRow, 4, m_yearField);

    writeNavigationRow();
    writeWeekdayRow();
    applySizes();
    m_monthList->setCurrentIndex(m_month);
    m_yearField->setYear(m_year);
    layoutMonth();
}

int WallCalendar::daysInMonth(int year, Month month)
{
    // 0 tells the caller that the calendar cannot show this year.
    if (year < FirstYear || year > LastYear)
        return 0;
    return QDate(year, month + 1, 1).daysInMonth();
}

QString WallCalendar::monthName(Month month)
{
    return QString::fromLatin1(MonthNames[month]);
}

QString WallCalendar::weekdayName(DayOfWeek day)
{
    return QString::fromLatin1(WeekdayNames[day]);
}

QStringList WallCalendar::weekdayNames() const
{
    QStringList names;
    // With Monday (1) as the start day, column 0 gives Monday and column 6 gives (1 + 6) % 7 = 0,
    // Sunday.
    for (int column = 0; column < Columns; ++column)
        names << weekdayName(DayOfWeek((m_startDay + column) % Columns));
    return names;
}

DayCell* WallCalendar::dayCell(int column, int week) const
{
    if (column < 0 || column >= Columns || week < 0 || week >= Weeks)
        return nullptr;
    // The cast holds because buildUi puts a DayCell into each cell below the fixed rows; a plain
    // item set there later would break it.
    return static_cast<DayCell*>(item(FirstWeekRow + week, column));
}

QRect WallCalendar::cellRect(int column, int row) const
{
    return visualRect(model()->index(row, column));
}

// ---- layout ---------------------------------------------------------------

int WallCalendar::firstDayColumn() const
{
    const int weekday = QDate(m_year, m_month + 1, 1).dayOfWeek() % 7; // Sunday = 0
    // If the 1st is a Sunday (0) and weeks start on Monday (1), the result is (0 - 1 + 7) % 7 = 6,
    // the last column. Adding Columns keeps the value from going negative.
    return (weekday - m_startDay + Columns) % Columns;
}

// Also resets colours that were given to single cells, so each layout starts from the calendar's
// own two colours.
void WallCalendar::clearDays()
{
    for (int i = 0; i < DayCells; ++i) {
        DayCell* cell = dayCell(i % Columns, i / Columns);
        cell->setBackground(m_cellBackColor);
        cell->setForeground(m_cellTextColor);
        cell->setDate({});
        cell->setExtraLines({});
        cell->setExtraDay(false);
        cell->setText(QString());
    }
}

void WallCalendar::layoutMonth()
{
    // Clearing first matters because cells outside the month may not be written below, and would
    // keep the old month's dates.
    clearDays();
    const QDate first(m_year, m_month + 1, 1);
    const int n = daysInMonth(m_year, m_month);
    const int c = firstDayColumn();
    auto put = [this, &first, c](int index, bool extra) {
        // index counts cells from the top left and c is the cell of the 1st, so index c - 1 is the
        // last day of the previous month. At most 6 + 31 = 37 of the 42 cells are needed, so a
        // month always fits.
        const QDate date = first.addDays(index - c);
        DayCell* cell = dayCell(index % Columns, index / Columns);
        cell->setDate(date);
        cell->setExtraDay(extra);
        cell->setText(QString::number(date.day()));
    };
    // In the first month of the range the leading cells stay blank, and in the last month the
    // trailing ones, so no date outside the range is offered.
    const bool previousExists = !(m_year == FirstYear && m_month == January);
    if (m_showExtraDays && c > 0 && previousExists)
        for (int index = c - 1; index >= 0; --index)
            put(index, true);
    for (int index = c; index < c + n; ++index)
        put(index, false);
    const bool nextExists = !(m_year == LastYear && m_month == December);
    if (m_showExtraDays && nextExists)
        for (int index = c + n; index < DayCells; ++index)
            put(index, true);
    viewport()->update();
}

bool WallCalendar::findDateCell(const QDate& date, int& column, int& week) const
{
    // On failure both results are 0, which is also a real cell, so callers must check the return
    // value.
    column = 0;
    week = 0;
    if (!date.isValid())
        return false;
    const qint64 index = firstDayColumn() + QDate(m_year, m_month + 1, 1).daysTo(date);
    if (index < 0 || index >= DayCells)
        return false;
    // The cell for a neighbouring month's day is blank while extra days are off, so the position
    // alone does not prove that the date is shown.
    const DayCell* cell = dayCell(int(index % Columns), int(index / Columns));
    if (cell->date() != date)
        return false;
    column = int(index % Columns);
    week = int(index / Columns);
    return true;
}

bool WallCalendar::selectDate(const QDate& date)
{
    // Days of a neighbouring month are refused even when they are visible as extra days.
    if (!date.isValid() || date.year() != m_year || date.month() != m_month + 1)
        return false;
    int column = 0;
    int week = 0;
    if (!findDateCell(date, column, week))
        return false;
    setCurrentCell(FirstWeekRow + week, column);
    viewport()->update();
    return true;
}

QDate WallCalendar::selectedDate() const
{
    // Without a current cell currentRow() is -1, which ends here too. A blank day cell also gives
    // an invalid date.
    if (currentRow() < FirstWeekRow)
        return {};
    const DayCell* cell = dayCell(currentColumn(), currentRow() - FirstWeekRow);
    return cell ? cell->date() : QDate();
}

void WallCalendar::selectDayNumber(int day)
{
    // A remembered 31 becomes 30 in April, and 28 or 29 in February.
    day = std::min(day, daysInMonth(m_year, m_month));
    selectDate(QDate(m_year, m_month + 1, day));
}

bool WallCalendar::gotoDate(const QDate& date)
{
    if (!date.isValid() || date < QDate(FirstYear, 1, 1) || date > QDate(LastYear, 12, 31))
        return false;
    // A jump the application asked for is not a change the user made.
    ++m_holdEvents;
    // This lays the month out even when it is already shown, so entries are wiped in that case
    // too. The date is selected afterwards because the layout has to fill the cells first.
    changeShownMonth(Month(date.month() - 1), date.year());
    --m_holdEvents;
    selectDate(date);
    return true;
}

// ---- month and year -------------------------------------------------------

void WallCalendar::changeShownMonth(Month month, int year)
{
    const Month previousMonth = m_month;
    const int previousYear = m_year;
    // Read before the layout replaces the dates in the cells. 0 stands for "nothing to restore";
    // the current cell then stays where it is and takes on the new month's date.
    const QDate selected = selectedDate();
    const int remembered = m_retainSelectedDay && selected.isValid() ? selected.day() : 0;
    m_month = month;
    m_year = year;
    m_monthList->setCurrentIndex(m_month);
    m_yearField->setYear(m_year);
    layoutMonth();
    if (m_showMonthImages)
        prepareMonthImage();
    // Reported after the layout, so a handler sees the new month and can write entries that stay.
    // Each signal carries the value that was left.
    if (!eventsHeld()) {
        if (m_month != previousMonth)
            emit changeMonth(previousMonth);
        if (m_year != previousYear)
            emit changeYear(previousYear);
    }
    // Uses the month and year as they are now, so a handler that changed them again still gets a
    // valid day.
    if (remembered > 0)
        selectDayNumber(remembered);
}

void WallCalendar::setCalendarMonth(Month month)
{
    // Choosing the month already shown must not cause a layout, which would wipe the entries.
    if (month == m_month)
        return;
    changeShownMonth(month, m_year);
}

void WallCalendar::setCalendarYear(int year)
{
    // Clamped before the comparison, so a request beyond the range does nothing when the calendar
    // is already at that end.
    year = std::clamp(year, FirstYear, LastYear);
    if (year == m_year)
        return;
    changeShownMonth(m_month, year);
}

void WallCalendar::stepMonth(int delta)
{
    const Month previousMonth = m_month;
    const int previousYear = m_year;
    // Counting in months carries over the year: December 2023 is 2023 * 12 + 11 = 24287, one more
    // is 24288, and that splits into year 2024 and month 0, January.
    int index = m_year * 12 + m_month + delta;
    index = std::clamp(index, FirstYear * 12, LastYear * 12 + December);
    // The month buttons report themselves and nothing else.
    ++m_holdEvents;
    // At either end of the range the month stays and no layout happens, but the button's signal is
    // still sent, with the month and year shown before the step.
    if (index != m_year * 12 + m_month)
        changeShownMonth(Month(index % 12), index / 12);
    --m_holdEvents;
    if (delta < 0)
        emit decreaseCalendar(previousMonth, previousYear);
    else
        emit increaseCalendar(previousMonth, previousYear);
}

void WallCalendar::yearTyped(const QString& text)
{
    bool ok = false;
    const int year = text.toInt(&ok);
    // Other text is ignored and left in the field; yearLeft settles it later.
    if (ok && year >= FirstYear && year <= LastYear)
        setCalendarYear(year);
}

void WallCalendar::yearLeft(const QString& text)
{
    bool ok = false;
    const int year = text.toInt(&ok);
    // Empty, too small or too large: the nearest year the calendar can show.
    if (!ok || year < FirstYear)
        setCalendarYear(FirstYear);
    else if (year > LastYear)
        setCalendarYear(LastYear);
    // Needed even when the year did not change, since setCalendarYear then returns early and the
    // rejected text would stay in the field. A year within the range is not applied here, as that
    // is the work of yearTyped.
    m_yearField->setYear(m_year);
}

// ---- navigation by mouse and keys ------------------------------------------

void WallCalendar::navigate(int column)
{
    // The year buttons stop at the ends of the range without a signal. Inside it they report
    // through changeYear, whereas stepMonth holds changeMonth and changeYear back and sends its
    // own signal.
    if (m_showMonthButtons && column == 1)
        stepMonth(-1);
    else if (m_showMonthButtons && column == 5)
        stepMonth(+1);
    else if (m_showYearButtons && column == 0 && m_year > FirstYear)
        setCalendarYear(m_year - 1);
    else if (m_showYearButtons && column == 6 && m_year < LastYear)
        setCalendarYear(m_year + 1);
}

void WallCalendar::pressed(QMouseEvent* event, bool second)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    if (index.row() == NavigationRow) {
        // Any button works the navigation row.
        navigate(index.column());
        return;
    }
    if (index.row() < FirstWeekRow || event->button() != Qt::LeftButton)
        return;
    // The base class never sees the press, so focus and current cell are set by hand.
    setFocus(Qt::MouseFocusReason);
    setCurrentCell(index.row(), index.column());
    viewport()->update();
    const int week = index.row() - FirstWeekRow;
    const QDate date = dayCell(index.column(), week)->date();
    // A blank cell can become the current one, but is not reported as a click.
    if (!date.isValid())
        return;
    if (second)
        emit doubleClickCalendar(index.column(), week, date);
    else
        emit clickCalendar(index.column(), week, date);
}

void WallCalendar::mousePressEvent(QMouseEvent* event)
{
    pressed(event, false);
}

// Qt delivers the second of two quick presses as this event instead of a press. A day therefore
// reports a click and then a double click, and a navigation button steps both times.
void WallCalendar::mouseDoubleClickEvent(QMouseEvent* event)
{
    pressed(event, true);
}

void WallCalendar::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageUp:
        // The key is used up even while the month buttons are hidden, so the table's own paging
        // never moves the selection.
        if (m_showMonthButtons)
            stepMonth(-1);
        return;
    case Qt::Key_PageDown:
        if (m_showMonthButtons)
            stepMonth(+1);
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Space is a click on the selected day, Enter a double click.
        const QDate date = selectedDate();
        if (date.isValid()) {
            const int week = currentRow() - FirstWeekRow;
            if (event->key() == Qt::Key_Space)
                emit clickCalendar(currentColumn(), week, date);
            else
                emit doubleClickCalendar(currentColumn(), week, date);
        }
        return;
    }
    default:
        QTableWidget::keyPressEvent(event);
        // The highlight is painted by the delegate, so both the cell that was left and the new one
        // need drawing again.
        viewport()->update();
    }
}

// ---- sizes --------------------------------------------------------------------

void WallCalendar::applySizes()
{
    const int fixed = m_showHeader ? m_fixedRowHeight : 0;
    setRowHeight(NavigationRow, fixed);
    setRowHeight(WeekdayRow, fixed);
    for (int week = 0; week < Weeks; ++week)
        setRowHeight(FirstWeekRow + week, m_dayCellHeight);
    for (int column = 0; column < Columns; ++column)
        setColumnWidth(column, m_dayCellWidth);
    // With auto size on, the widget's size is the input and must not be set here, or resizeEvent
    // and autoSizeCells would call each other again.
    if (!m_autoSize) {
        const int line = showGrid() ? 1 : 0;
        resize(Columns * m_dayCellWidth + 8 * line + 3,
               Weeks * m_dayCellHeight + 2 * fixed + 7 * line + 4);
    }
}

void WallCalendar::autoSizeCells()
{
    const int line = showGrid() ? 1 : 0;
    const int fixed = m_showHeader ? m_fixedRowHeight : 0;
    // This reverses the sums in applySizes. At 550 by 445 with grid and 25-pixel fixed rows, 445 -
    // 50 - 7 - 4 = 384 gives cells 64 high, and 550 - 8 - 3 = 539 gives cells 77 wide.
    const int height = this->height() - 2 * fixed - 7 * line - 4;
    // With less than one pixel for each week the old sizes stay; a width that is too small keeps
    // only the old width.
    if (height < Weeks)
        return;
    m_dayCellHeight = height / Weeks;
    const int width = this->width() - 8 * line - 3;
    if (width >= Columns)
        m_dayCellWidth = width / Columns;
    applySizes();
    // The picture buffer is made for one cell size, so it has to follow the new one.
    prepareMonthImage();
}

void WallCalendar::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    if (m_autoSize)
        autoSizeCells();
}

void WallCalendar::showEvent(QShowEvent* event)
{
    QTableWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The first showing starts from clean cells, whatever was written before.
    const QDate selected = selectedDate();
    layoutMonth();
    // Falls back to the 1st when nothing was selected, or when the selected date is not in the
    // shown month.
    if (!selectDate(selected))
        selectDayNumber(1);
}

void WallCalendar::setFixedRowHeight(int height)
{
    m_fixedRowHeight = height <= 0 ? StartFixedRowHeight : height;
    applySizes();
}

void WallCalendar::setDayCellWidth(int width)
{
    m_dayCellWidth = width;
    applySizes();
}

void WallCalendar::setDayCellHeight(int height)
{
    m_dayCellHeight = height;
    applySizes();
}

void WallCalendar::setAutoSize(bool on)
{
    m_autoSize = on;
    if (m_autoSize)
        autoSizeCells();
    else
        applySizes();
}

void WallCalendar::setShowCalendarHeader(bool on)
{
    m_showHeader = on;
    // Turning the header on discards a height given to setFixedRowHeight, so a custom height must
    // be set after this call.
    if (on)
        m_fixedRowHeight = StartFixedRowHeight;
    m_monthList->setVisible(on);
    m_yearField->setVisible(on);
    applySizes();
}

// ---- the rest of the properties -----------------------------------------------

void WallCalendar::setStartDayOfWeek(DayOfWeek day)
{
    // Both the names and the day positions derive from m_startDay, so they are renewed together.
    // The current cell keeps its place and may now show another date.
    m_startDay = day;
    writeWeekdayRow();
    layoutMonth();
}

void WallCalendar::writeWeekdayRow()
{
    const QStringList names = weekdayNames();
    for (int column = 0; column < Columns; ++column)
        item(WeekdayRow, column)->setText(names.at(column));
}

void WallCalendar::writeNavigationRow()
{
    const QString captions[Columns] = {m_showYearButtons ? m_decreaseYearCaption : QString(),
                                       m_showMonthButtons ? m_decreaseCaption : QString(),
                                       {},
                                       {},
                                       {},
                                       m_showMonthButtons ? m_increaseCaption : QString(),
                                       m_showYearButtons ? m_increaseYearCaption : QString()};
    const QString names[Columns] = {tr("Previous year"), tr("Previous month"), {}, {}, {},
                                    tr("Next month"),    tr("Next year")};
    for (int column = 0; column < Columns; ++column) {
        item(NavigationRow, column)->setText(captions[column]);
        // An empty caption takes the accessible name away too, so a button switched off is not
        // announced.
        item(NavigationRow, column)
            ->setData(Qt::AccessibleTextRole,
                      captions[column].isEmpty() ? QString() : names[column]);
    }
    viewport()->update();
}

void WallCalendar::setDecreaseCalendarCaption(const QString& text)
{
    m_decreaseCaption = text;
    writeNavigationRow();
}

void WallCalendar::setIncreaseCalendarCaption(const QString& text)
{
    m_increaseCaption = text;
    writeNavigationRow();
}

void WallCalendar::setDecreaseYearCaption(const QString& text)
{
    m_decreaseYearCaption = text;
    writeNavigationRow();
}

void WallCalendar::setIncreaseYearCaption(const QString& text)
{
    m_increaseYearCaption = text;
    writeNavigationRow();
}

void WallCalendar::setShowMonthButtons(bool on)
{
    m_showMonthButtons = on;
    writeNavigationRow();
}

void WallCalendar::setShowYearButtons(bool on)
{
    m_showYearButtons = on;
    writeNavigationRow();
}

void WallCalendar::setShowMonthImages(bool on)
{
    m_showMonthImages = on;
    prepareMonthImage();
}

void WallCalendar::setStretchMonthImages(bool on)
{
    m_stretchMonthImages = on;
    prepareMonthImage();
}

void WallCalendar::setMonthImage(Month month, const QPixmap& picture)
{
    m_monthImages.insert(month, picture);
    prepareMonthImage();
}

void WallCalendar::prepareMonthImage()
{
    // A month without a picture yields a null pixmap. The empty buffer then makes paintDay fill
    // the cells with their own colour.
    const QPixmap picture = m_monthImages.value(m_month);
    if (!m_showMonthImages || picture.isNull()) {
        m_imageBuffer = QPixmap();
        viewport()->update();
        return;
    }
    // One pixel for each column and row allows for the grid lines: cells of 77 by 64 give an area
    // of 546 by 390.
    const QSize area(Columns * m_dayCellWidth + Columns, Weeks * m_dayCellHeight + Weeks);
    m_imageBuffer = QPixmap(area + QSize(20, 20));
    m_imageBuffer.fill(m_cellBackColor);
    QPainter painter(&m_imageBuffer);
    if (m_stretchMonthImages) {
        painter.drawPixmap(QRect(QPoint(), area), picture);
    } else {
        // Centred, and cut to the day area when larger.
        const QRect target(
            QPoint((area.width() - picture.width()) / 2, (area.height() - picture.height()) / 2),
            picture.size());
        painter.setClipRect(QRect(QPoint(), area));
        // A picture 600 wide in an area of 546 starts at (546 - 600) / 2 = -27, so 27 pixels are
        // cut off on each side.
        painter.drawPixmap(target, picture);
    }
    viewport()->update();
}

void WallCalendar::setCellTextColor(const QColor& color)
{
    m_cellTextColor = color;
    // The stored colour serves later layouts; the loop brings the cells shown now into line and
    // replaces colours set on single cells.
    for (int i = 0; i < DayCells; ++i)
        dayCell(i % Columns, i / Columns)->setForeground(color);
}

void WallCalendar::setCellBackGroundColor(const QColor& color)
{
    m_cellBackColor = color;
    for (int i = 0; i < DayCells; ++i)
        dayCell(i % Columns, i / Columns)->setBackground(color);
    // The buffer is filled with this colour around the picture, so it has to be made again.
    prepareMonthImage();
}

void WallCalendar::setShowDayHighlight(bool on)
{
    m_showDayHighlight = on;
    viewport()->update();
}

void WallCalendar::setShowExtraDays(bool on)
{
    // An unchanged setting returns early because the layout would wipe the entries for nothing.
    if (on == m_showExtraDays)
        return;
    m_showExtraDays = on;
    layoutMonth();
}

void WallCalendar::setExtraDayColor(const QColor& color)
{
    m_extraDayColor = color;
    viewport()->update();
}

void WallCalendar::setCellTextFont(const QFont& font)
{
    m_cellTextFont = font;
    viewport()->update();
}

void WallCalendar::setDayOfWeekFont(const QFont& font)
{
    m_dayOfWeekFont = font;
    viewport()->update();
}

void WallCalendar::setNavigationFont(const QFont& font)
{
    m_navigationFont = font;
    // The list and the field are widgets that draw themselves, so unlike the captions they must be
    // handed the font.
    m_monthList->setFont(font);
    m_yearField->setFont(font);
    viewport()->update();
}

// Cuts from the top left to the cell size in force now: a 100 by 40 glyph in a cell of 77 by 25
// becomes 77 by 25. Later size changes do not cut again, so sizes should be set before glyphs. A
// null glyph stays null, which makes the delegate draw the caption.
QPixmap WallCalendar::cutGlyph(const QPixmap& glyph) const
{
    if (glyph.isNull())
        return glyph;
    return glyph.copy(0, 0, std::min(glyph.width(), m_dayCellWidth),
                      std::min(glyph.height(), m_fixedRowHeight));
}

void WallCalendar::setIncreaseCalendarGlyph(const QPixmap& glyph)
{
    m_increaseGlyph = cutGlyph(glyph);
    viewport()->update();
}

void WallCalendar::setDecreaseCalendarGlyph(const QPixmap& glyph)
{
    m_decreaseGlyph = cutGlyph(glyph);
    viewport()->update();
}

void WallCalendar::setIncreaseYearGlyph(const QPixmap& glyph)
{
    m_increaseYearGlyph = cutGlyph(glyph);
    viewport()->update();
}

void WallCalendar::setDecreaseYearGlyph(const QPixmap& glyph)
{
    m_decreaseYearGlyph = cutGlyph(glyph);
    viewport()->update();
}

// Applies to the extra lines only; the cell's own text, with any lines appended to the day number,
// follows setDayNumberAlignment.
void WallCalendar::setCellTextAlignment(Qt::Alignment alignment)
{
    m_cellTextAlignment = alignment;
    viewport()->update();
}

void WallCalendar::setDayNumberAlignment(Qt::Alignment alignment)
{
    m_dayNumberAlignment = alignment;
    viewport()->update();
}

// Affects the extra lines only, as the delegate draws the day text without wrapping.
void WallCalendar::setCellWordWrap(bool on)
{
    m_cellWordWrap = on;
    viewport()->update();
}

void WallCalendar::setFixedColor(const QColor& color)
{
    m_fixedColor = color;
    viewport()->update();
}

} // namespace wallcalendar
