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
class ChangeSource;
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

    // The entry lines of one plan, as written under the day number.
    static QString entryText(const QString& name, const QString& situation,
                             const QDate& returnDate);
    // "Mar 9"; "?" when the plan has no return date.
    static QString returnDayText(const QDate& returnDate);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void startLoading();
    void showCalendar();
    void placeWeekdayPanels();
    // Writes the plans of the month shown into its cells, once per month.
    void fillMonth();
    void promptTimerTick();
    void fillTimerTick();
    void promptClicked();
    // Every navigation of the calendar (month or year changed, a month
    // button) comes here: the cells are empty again, so the new month is
    // written.
    void monthChanged();
    // Another program changed the plans: the month shown is written again.
    void plansChanged();
    void dayDoubleClicked(int column, int week, const QDate& date);
    void calendarTouched();
    void idleCloseTick();
    void hintsChosen();
    void returnChosen();

    engine::Database& m_db;
    CalendarSettings m_settings;
    engine::Table m_plans; // "PreCheck.dat" by departure, read only
    bool m_loaded = false;

    ui::MenuTable m_menu;
    QLabel* m_loadingLabel = nullptr;                 // objectName Label1
    ClickablePanel* m_skipPrompt = nullptr;           // Panel9
    wallcalendar::WallCalendar* m_calendar = nullptr; // WallCalendar1
    QList<QLabel*> m_weekdayPanels;                   // Panel1 .. Panel8, in column order
    // Children of the window, so they are found by name like its controls.
    QTimer m_promptTimer{this};    // Timer1
    QTimer m_fillTimer{this};      // Timer2
    QTimer m_idleCloseTimer{this}; // timerShutDown
    engine::ChangeSource* m_planWatcher = nullptr;
};

} // namespace calendar
