#pragma once

#include <core/StatusChange.h>
#include <engine/Database.h>
#include <engine/Query.h>
#include <engine/Table.h>
#include <ui/MessageBoxDialog.h>
#include <ui/ProgramEnd.h>

#include <QObject>

#include <exception>

namespace ui {
class TableModel;
}

namespace deskboard {

// Deskboard's data module: its two connections to the data folder and every
// cursor and statement of the board, under the names the rest of the program
// uses. Created before the main window and living as long as the program.
class DataModule : public QObject
{
    Q_OBJECT
public:
    // Connects mainConnection and installs the module's error handler
    // (DataModuleCreate). Throws when the folder cannot be reached.
    explicit DataModule(QObject* parent = nullptr);
    ~DataModule() override;

    // The long-lived connection of the board, and the one for short work
    // (history, choices editor) that is connected only while it is used.
    engine::Database mainConnection;
    engine::Database shortWorkConnection;

    // On mainConnection.
    engine::Table inOutTable;
    engine::Table choicesTable;
    engine::Table eventLogTable;
    engine::Table backAtTable;
    engine::Table preCheckTable;
    engine::Query oneOffStatement;       // text set by each user (emptying the history ...)
    engine::Query deleteBlanksStatement; // removes the history rows without a name
    engine::Query departmentsQuery;      // the departments on the board

    // On shortWorkConnection.
    engine::Table choicesEditTable;     // the sign-out choices editor
    engine::Table historyInOutTable;    // the history window's people
    engine::Table historyEventLogTable; // the history window's rows

    // The board cursor as the grids show it: its fields with their titles,
    // widths, alignment and formats.
    ui::TableModel* boardModel;

    // Set while the pre-check-out scan is running.
    bool preCheckBusy = false;

    // Connects both connections and opens the board's tables. On failure
    // shows the three messages, closes everything and ends the program;
    // returns false then.
    bool openTables();

    // The status changes of the person on the board's current row, by
    // Deskboard's rules. The main window sets the title of event 1 when it
    // loads the titles.
    core::StatusChange& statusChange() { return m_statusChange; }
    // The pre-check-out flag: while set, checkOut takes the person and the
    // planned departure from the current preCheckTable row and leaves InOut
    // alone (the scan has written it already).
    void setPreCheckOut(bool on) { m_statusChange.setPreCheckOut(on ? &preCheckTable : nullptr); }
    bool preCheckOut() const { return m_statusChange.preCheckOutFlag(); }

    // The history-size check after a return to In: above the bound it offers
    // to empty the history, and otherwise clears out the nameless rows.
    void checkHistorySize();
    // Removes the history rows without a name. Its errors are not caught.
    void deleteBlankHistoryRows();
    // More history rows than this slow every program down.
    static constexpr int MostHistoryRows = 20000;

    // The new-record rule of choicesEditTable: the number of events is
    // fixed, so a new row is refused, however it was started.
    static engine::Table::Decision refuseNewChoiceRow(engine::Table& choices);

    // The application-wide error handler until the main window takes over:
    // the error's own text, then every table closed and the program ended.
    void endAfterError(const std::exception& error);
    // Closes every cursor of both connections, dropping unstored changes, and
    // disconnects; never throws.
    void closeAll();

    // How the program ends; also routes errors that escape event handlers.
    ui::ProgramEnd end{&mainConnection, &shortWorkConnection};

    // The shown form of "Status Updated": short date, four blanks, short time.
    static QString signOutFormat() { return QStringLiteral("ddddd    t"); }

private:
    ui::MessageBoxDialog m_dialog;
    core::StatusChange m_statusChange;
};

} // namespace deskboard
