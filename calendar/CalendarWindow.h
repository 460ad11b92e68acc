#pragma once

#include "calendar/CalendarSettings.h"

#include <engine/Table.h>
#include <ui/MenuTable.h>
#include <wallcalendar/WallCalendar.h>

#include <QDialog>
#include <QTimer>

class QLabel;

namespace engine {
class Database;
class TableChangeWatcher;
} // namespace engine

namespace calendar {

class ClickablePanel;

// The pre-sign-out calendar (TfrmCalendar): one month of the wall calendar
// with every planned absence written into the cell of its departure day.
// Deskboard opens it from the pre-check-out manager, Selfboard from the
// wizard; it only reads the plans, through a cursor of its own, so opening
// it never moves the opener's cursor.
class CalendarWindow : public QDialog
{
    Q_OBJECT
public:
    CalendarWindow(engine::Database& db, const CalendarSettings& settings,
                   QWidget* parent = nullptr);
    ~CalendarWindow() override;

    // Opens the window modally, wider on screens of more than 96 DPI, and
    // frees it afterwards.
    static void open(engine::Database& db, const CalendarSettings& settings,
                     QWidget* parent = nullptr);

    wallcalendar::WallCalendar* calendar() const { return WallCalendar1; }
    bool isLoaded() const { return m_loaded; }

    // The entry lines of one plan, as written under the day number.
    static QString entryText(const QString& name, const QString& situation,
                             const QDate& returnDate);
    // "Mar 9"; "?" when the plan has no return date.
    static QString CalculateDays(const QDate& returnDate);

    void SynchTheCalendar();
    void Timer1Timer();
    void Timer2Timer();
    void Panel9Click();
    // Every navigation of the calendar (month or year changed, a month
    // button) comes here: the cells are empty again, so the new month is
    // written.
    void WallCalendar1ChangeMonth();
    void timerShutDownTimer();
    void HelpfulHints1Click();
    void Return1Click();
    // Another program changed the plans: the month shown is written again.
    void plansChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void FormCreate();
    void showCalendar();
    void placeWeekdayPanels();
    void WallCalendar1DoubleClickCalendar(int column, int week, const QDate& date);
    void WallCalendar1ClickCalendar();
    void WallCalendar1MouseUp();

    engine::Database& m_db;
    CalendarSettings m_settings;
    engine::Table preCheckTable;
    bool m_loaded = false;

    ui::MenuTable m_menu;
    QLabel* Label1 = nullptr;
    ClickablePanel* Panel9 = nullptr;
    wallcalendar::WallCalendar* WallCalendar1 = nullptr;
    QList<QLabel*> m_weekdayPanels; // Panel1 .. Panel8, in column order
    // Children of the window, so they are found by name like its controls.
    QTimer Timer1{this};
    QTimer Timer2{this};
    QTimer timerShutDown{this};
    engine::TableChangeWatcher* m_planWatcher = nullptr;
};

} // namespace calendar
