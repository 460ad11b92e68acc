/*
 * Declares a month grid on top of QTableWidget whose settings live in member fields and are
 * published as Qt properties. The displayed month is the pair m_month and m_year; dates go in
 * through gotoDate() and selectDate() and come back through selectedDate() and the click signals.
 * Grid rows have fixed roles, while dayCell() and findDateCell() count weeks from 0, so code
 * moving between the two must add or subtract FirstWeekRow. Events are held back while either
 * m_building or m_holdEvents says so, and eventsHeld() combines the two.
 */
#pragma once

#include <QColor>
#include <QDate>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QTableWidget>

class QComboBox;

namespace wallcalendar {

class DayCell;
class YearField;

// A month drawn as a paper wall calendar (unit WallCalendar): a navigation
// row, a row of weekday names and six week rows of seven large day cells into
// which the application writes lines under the day number. Cells are read
// and written through the grid's own item text; each day cell also carries
// its date, so clicks report dates and the application finds a date's cell.
class WallCalendar : public QTableWidget
{
    Q_OBJECT
public:
    // Counts from Sunday = 0 to Saturday = 6, whereas QDate::dayOfWeek() runs from Monday = 1 to
    // Sunday = 7. Taking the QDate value modulo 7 converts it: Sunday 7 gives 0, Wednesday 3 stays
    // 3. Reordering the entries would break that arithmetic.
    enum DayOfWeek
    {
        Sunday,
        Monday,
        Tuesday,
        Wednesday,
        Thursday,
        Friday,
        Saturday
    };
    Q_ENUM(DayOfWeek)
    enum Month
    {
        // Zero-based, so January is 0 and December 11, while QDate months run from 1 to 12: add 1
        // when building a QDate and subtract 1 when reading one.
        January,
        February,
        March,
        April,
        May,
        June,
        July,
        August,
        September,
        October,
        November,
        December
    };
    Q_ENUM(Month)

    Q_PROPERTY(DayOfWeek StartDayofWeek READ startDayOfWeek WRITE setStartDayOfWeek)
    Q_PROPERTY(int CalendarYear READ calendarYear WRITE setCalendarYear)
    Q_PROPERTY(Month CalendarMonth READ calendarMonth WRITE setCalendarMonth)
    Q_PROPERTY(int FixedRowHeight READ fixedRowHeight WRITE setFixedRowHeight)
    Q_PROPERTY(int DayCellWidth READ dayCellWidth WRITE setDayCellWidth)
    Q_PROPERTY(int DayCellHeight READ dayCellHeight WRITE setDayCellHeight)
    Q_PROPERTY(QString DecreaseCalendarCaption READ decreaseCalendarCaption WRITE
                   setDecreaseCalendarCaption)
    Q_PROPERTY(QString IncreaseCalendarCaption READ increaseCalendarCaption WRITE
                   setIncreaseCalendarCaption)
    Q_PROPERTY(bool ShowMonthImages READ showMonthImages WRITE setShowMonthImages)
    Q_PROPERTY(bool StretchMonthImages READ stretchMonthImages WRITE setStretchMonthImages)
    Q_PROPERTY(QColor CellTextColor READ cellTextColor WRITE setCellTextColor)
    Q_PROPERTY(QColor CellBackGroundColor READ cellBackGroundColor WRITE setCellBackGroundColor)
    Q_PROPERTY(QString Version READ version CONSTANT)
    Q_PROPERTY(bool ShowDayHighlight READ showDayHighlight WRITE setShowDayHighlight)
    Q_PROPERTY(bool ShowCalendarHeader READ showCalendarHeader WRITE setShowCalendarHeader)
    Q_PROPERTY(bool ShowExtraDays READ showExtraDays WRITE setShowExtraDays)
    Q_PROPERTY(QColor ExtraDayColor READ extraDayColor WRITE setExtraDayColor)
    Q_PROPERTY(bool RetainSelectedDay READ retainSelectedDay WRITE setRetainSelectedDay)
    Q_PROPERTY(QFont CellTextFont READ cellTextFont WRITE setCellTextFont)
    Q_PROPERTY(QFont DayofWeekFont READ dayOfWeekFont WRITE setDayOfWeekFont)
    Q_PROPERTY(QFont NavigationFont READ navigationFont WRITE setNavigationFont)
    Q_PROPERTY(
        QPixmap IncreaseCalendarGlyph READ increaseCalendarGlyph WRITE setIncreaseCalendarGlyph)
    Q_PROPERTY(
        QPixmap DecreaseCalendarGlyph READ decreaseCalendarGlyph WRITE setDecreaseCalendarGlyph)
    Q_PROPERTY(QPixmap IncreaseYearGlyph READ increaseYearGlyph WRITE setIncreaseYearGlyph)
    Q_PROPERTY(QPixmap DecreaseYearGlyph READ decreaseYearGlyph WRITE setDecreaseYearGlyph)
    Q_PROPERTY(bool ShowMonthButtons READ showMonthButtons WRITE setShowMonthButtons)
    Q_PROPERTY(bool ShowYearButtons READ showYearButtons WRITE setShowYearButtons)
    Q_PROPERTY(QString DecreaseYearCaption READ decreaseYearCaption WRITE setDecreaseYearCaption)
    Q_PROPERTY(QString IncreaseYearCaption READ increaseYearCaption WRITE setIncreaseYearCaption)
    Q_PROPERTY(bool ShowDateInHint READ showDateInHint WRITE setShowDateInHint)
    Q_PROPERTY(Qt::Alignment CellTextAlignment READ cellTextAlignment WRITE setCellTextAlignment)
    Q_PROPERTY(Qt::Alignment DayNumberAlignment READ dayNumberAlignment WRITE setDayNumberAlignment)
    Q_PROPERTY(bool CellWordWrap READ cellWordWrap WRITE setCellWordWrap)
    Q_PROPERTY(bool AutoSize READ autoSize WRITE setAutoSize)

public:
    // YearField.cpp keeps its own copies of these two limits for its arrows, so a change of range
    // has to be made in both places.
    static constexpr int FirstYear = 1900;
    static constexpr int LastYear = 2099;
    static constexpr int NavigationRow = 0;
    static constexpr int WeekdayRow = 1;
    // Grid row = week + FirstWeekRow: week 0 is row 2 and week 5 is row 7, which makes eight rows
    // in all.
    static constexpr int FirstWeekRow = 2;

    explicit WallCalendar(QWidget* parent = nullptr);
    ~WallCalendar() override;

    // 0 outside 1900 to 2099.
    static int daysInMonth(int year, Month month);

    DayOfWeek startDayOfWeek() const { return m_startDay; }
    void setStartDayOfWeek(DayOfWeek day);
    int calendarYear() const { return m_year; }
    void setCalendarYear(int year);
    Month calendarMonth() const { return m_month; }
    void setCalendarMonth(Month month);
    int fixedRowHeight() const { return m_fixedRowHeight; }
    void setFixedRowHeight(int height);
    int dayCellWidth() const { return m_dayCellWidth; }
    void setDayCellWidth(int width);
    int dayCellHeight() const { return m_dayCellHeight; }
    void setDayCellHeight(int height);
    QString decreaseCalendarCaption() const { return m_decreaseCaption; }
    void setDecreaseCalendarCaption(const QString& text);
    QString increaseCalendarCaption() const { return m_increaseCaption; }
    void setIncreaseCalendarCaption(const QString& text);
    bool showMonthImages() const { return m_showMonthImages; }
    void setShowMonthImages(bool on);
    bool stretchMonthImages() const { return m_stretchMonthImages; }
    void setStretchMonthImages(bool on);
    QColor cellTextColor() const { return m_cellTextColor; }
    void setCellTextColor(const QColor& color);
    QColor cellBackGroundColor() const { return m_cellBackColor; }
    void setCellBackGroundColor(const QColor& color);
    QString version() const { return QStringLiteral("2.1"); }
    bool showDayHighlight() const { return m_showDayHighlight; }
    void setShowDayHighlight(bool on);
    bool showCalendarHeader() const { return m_showHeader; }
    void setShowCalendarHeader(bool on);
    bool showExtraDays() const { return m_showExtraDays; }
    void setShowExtraDays(bool on);
    QColor extraDayColor() const { return m_extraDayColor; }
    void setExtraDayColor(const QColor& color);
    bool retainSelectedDay() const { return m_retainSelectedDay; }
    // Stores the flag and nothing else: no redraw or new layout follows, and the setting counts
    // from the next time it is read. setShowDateInHint() and setHintDateFormat() work the same
    // way.
    void setRetainSelectedDay(bool on) { m_retainSelectedDay = on; }
    QFont cellTextFont() const { return m_cellTextFont; }
    void setCellTextFont(const QFont& font);
    QFont dayOfWeekFont() const { return m_dayOfWeekFont; }
    void setDayOfWeekFont(const QFont& font);
    QFont navigationFont() const { return m_navigationFont; }
    void setNavigationFont(const QFont& font);
    QPixmap increaseCalendarGlyph() const { return m_increaseGlyph; }
    void setIncreaseCalendarGlyph(const QPixmap& glyph);
    QPixmap decreaseCalendarGlyph() const { return m_decreaseGlyph; }
    void setDecreaseCalendarGlyph(const QPixmap& glyph);
    QPixmap increaseYearGlyph() const { return m_increaseYearGlyph; }
    void setIncreaseYearGlyph(const QPixmap& glyph);
    QPixmap decreaseYearGlyph() const { return m_decreaseYearGlyph; }
    void setDecreaseYearGlyph(const QPixmap& glyph);
    bool showMonthButtons() const { return m_showMonthButtons; }
    void setShowMonthButtons(bool on);
    bool showYearButtons() const { return m_showYearButtons; }
    void setShowYearButtons(bool on);
    QString decreaseYearCaption() const { return m_decreaseYearCaption; }
    void setDecreaseYearCaption(const QString& text);
    QString increaseYearCaption() const { return m_increaseYearCaption; }
    void setIncreaseYearCaption(const QString& text);
    bool showDateInHint() const { return m_showDateInHint; }
    void setShowDateInHint(bool on) { m_showDateInHint = on; }
    Qt::Alignment cellTextAlignment() const { return m_cellTextAlignment; }
    void setCellTextAlignment(Qt::Alignment alignment);
    Qt::Alignment dayNumberAlignment() const { return m_dayNumberAlignment; }
    void setDayNumberAlignment(Qt::Alignment alignment);
    bool cellWordWrap() const { return m_cellWordWrap; }
    void setCellWordWrap(bool on);
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);

    // Colour of the navigation and weekday rows.
    QColor fixedColor() const { return m_fixedColor; }
    void setFixedColor(const QColor& color);
    QString hintDateFormat() const { return m_hintDateFormat; }
    void setHintDateFormat(const QString& format) { m_hintDateFormat = format; }
    // One picture per month, laid behind the day cells with ShowMonthImages.
    void setMonthImage(Month month, const QPixmap& picture);

    // false, changing nothing, unless the date lies in 1900 to 2099; otherwise
    // shows its month and selects its cell.
    bool gotoDate(const QDate& date);
    // Selects the date's cell when it is in the displayed month.
    bool selectDate(const QDate& date);
    // The cell of a date of the displayed month or of an extra day on
    // display; false with both set to 0 otherwise.
    bool findDateCell(const QDate& date, int& column, int& week) const;
    void layoutMonth();
    void clearDays();

    // The day cell of a column (0 to 6) and week row (0 to 5).
    DayCell* dayCell(int column, int week) const;
    // The date of the selected cell, invalid when it has none.
    QDate selectedDate() const;
    // Where a navigation button or a day cell is, in viewport coordinates.
    QRect cellRect(int column, int row) const;
    // The weekday names in column order.
    QStringList weekdayNames() const;

    static QString monthName(Month month);
    static QString weekdayName(DayOfWeek day);

signals:
    // Column comes before week in the arguments, as in dayCell() and findDateCell();
    // QTableWidget's own functions take the row first.
    void clickCalendar(int column, int week, const QDate& cellDate);
    void doubleClickCalendar(int column, int week, const QDate& cellDate);
    // The parameter type is written fully qualified because string-based connections compare
    // signatures as text. The argument is the month being left; the new one is not passed, so a
    // slot has to ask the calendar for it.
    void changeMonth(wallcalendar::WallCalendar::Month previousMonth);
    void changeYear(int previousYear);
    void increaseCalendar(wallcalendar::WallCalendar::Month previousMonth, int previousYear);
    void decreaseCalendar(wallcalendar::WallCalendar::Month previousMonth, int previousYear);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // This also introduces the name into the enclosing namespace, so only a DayCellDelegate
    // defined in wallcalendar gets access to the private members.
    friend class DayCellDelegate;
    void buildUi();
    void pressed(QMouseEvent* event, bool second);
    void navigate(int column);
    void stepMonth(int delta);
    void changeShownMonth(Month month, int year);
    void selectDayNumber(int day);
    void writeWeekdayRow();
    void writeNavigationRow();
    void applySizes();
    void autoSizeCells();
    void prepareMonthImage();
    // Receives unfinished text: typing 1985 reports 1, 19, 198 and then 1985, and clearing the box
    // reports an empty string. YearField lets any of these through, so the test against FirstYear
    // and LastYear belongs on this side. The same holds for yearLeft(), as focus can leave the box
    // with any such text in it.
    void yearTyped(const QString& text);
    void yearLeft(const QString& text);
    QPixmap cutGlyph(const QPixmap& glyph) const;
    int firstDayColumn() const;
    bool eventsHeld() const { return m_building || m_holdEvents > 0; }

    // With this day in column 0, weekday d falls in column (d - m_startDay + 7) % 7. For a week
    // starting on Monday (1), Sunday gives (0 - 1 + 7) % 7 = 6, the last column; without the + 7
    // the result would be negative.
    DayOfWeek m_startDay = Sunday;
    int m_year = 2000;
    Month m_month = January;
    int m_fixedRowHeight = 25;
    // Size of one day cell in pixels. At the defaults the day area is 7 * 78 = 546 wide and 6 * 64
    // = 384 high, before grid lines and frame.
    int m_dayCellWidth = 78;
    int m_dayCellHeight = 64;
    QString m_decreaseCaption = QStringLiteral("         <");
    QString m_increaseCaption = QStringLiteral("         >");
    bool m_showMonthImages = false;
    bool m_stretchMonthImages = false;
    QColor m_cellTextColor = Qt::black;
    QColor m_cellBackColor = Qt::white;
    bool m_showDayHighlight = true;
    bool m_showHeader = true;
    // Six weeks of seven days give 42 cells, and a month fills 28 to 31 of them, so 11 to 14 cells
    // always lie outside the displayed month. This flag concerns those cells.
    bool m_showExtraDays = false;
    QColor m_extraDayColor = QColor(0xC0, 0xC0, 0xC0);
    bool m_retainSelectedDay = false;
    QFont m_cellTextFont;
    QFont m_dayOfWeekFont;
    QFont m_navigationFont;
    // The four glyphs start as null pixmaps, so isNull() tells whether a picture has been set.
    QPixmap m_increaseGlyph;
    QPixmap m_decreaseGlyph;
    QPixmap m_increaseYearGlyph;
    QPixmap m_decreaseYearGlyph;
    bool m_showMonthButtons = true;
    bool m_showYearButtons = false;
    QString m_decreaseYearCaption = QStringLiteral("        <-");
    QString m_increaseYearCaption = QStringLiteral("        ->");
    bool m_showDateInHint = false;
    Qt::Alignment m_cellTextAlignment = Qt::AlignLeft;
    Qt::Alignment m_dayNumberAlignment = Qt::AlignLeft;
    bool m_cellWordWrap = true;
    bool m_autoSize = true;
    QColor m_fixedColor;
    QString m_hintDateFormat;

    // Keyed by int, to which a Month converts implicitly. Look pictures up with value(), which
    // returns a null pixmap for a month that has none; operator[] on a non-const hash would insert
    // an empty entry instead.
    QHash<int, QPixmap> m_monthImages;
    // Derived from the month, its picture, the cell sizes and the stretch setting, so it goes
    // stale when one of them changes and has to be prepared again before it is painted.
    QPixmap m_imageBuffer; // the day area with the month's picture
    // Both editors are null until they are created, so code that can run earlier, such as an event
    // handler, has to test them first.
    QComboBox* m_monthList = nullptr;
    YearField* m_yearField = nullptr;
    // Starts out true so that eventsHeld() already answers true before the constructor body runs;
    // it has to be cleared once building is done, or the hold never ends.
    bool m_building = true; // events are held while the control builds itself
    // A count rather than a flag, so holds can nest: an outer and an inner hold raise it to 2, the
    // inner release leaves 1, and events stay held until the outer one brings it to 0. Every
    // increment needs its decrement on each way out, early returns included.
    int m_holdEvents = 0;   // and while it moves itself (GotoDate, month buttons)
    bool m_shownOnce = false;
};

} // namespace wallcalendar
