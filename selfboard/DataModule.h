#pragma once

#include <core/StatusChange.h>
#include <engine/Database.h>
#include <engine/Table.h>
#include <ui/MessageBoxDialog.h>
#include <ui/ProgramEnd.h>

#include <QObject>

#include <exception>

namespace selfboard {

// Selfboard's data module: its connection to the data folder, its cursors
// under the names the windows use, and the status changes of the user's own
// row. Created before the main window, one per program.
class DataModule : public QObject
{
    Q_OBJECT
public:
    // Installs the module as the application-wide error handler. Connects
    // nothing yet: the session's start does that.
    explicit DataModule(QObject* parent = nullptr);
    ~DataModule() override;

    engine::Database mainConnection;

    engine::Table inOutTable;    // the user's own row
    engine::Table choicesTable;  // event titles and the organisation name, stored order
    engine::Table eventLogTable; // history rows
    engine::Table everyoneTable; // everybody, for the Everyone window
    engine::Table preCheckTable; // planned absences, for the wizard

    // Connects and opens InOut and Choices. When InOut cannot be opened the
    // two messages are shown and the program ends; returns false then. A
    // failure to open Choices is left to the application-wide error handler.
    bool openTables();

    // The status changes of the user's own InOut row, by Selfboard's rules.
    // The main window gives it the title of event 1 and the log-on name by
    // which a return finds the row again.
    core::StatusChange& statusChange() { return m_statusChange; }

    // The application-wide error handler: shows the error's own text, closes
    // the tables and the connection and ends the program.
    void endAfterError(const std::exception& error);
    // Closes every cursor, dropping unstored changes, and disconnects; never
    // throws.
    void closeAll();

    // How the program ends; also routes errors that escape event handlers.
    ui::ProgramEnd end{&mainConnection};

private:
    ui::MessageBoxDialog m_dialog;
    core::StatusChange m_statusChange;
};

} // namespace selfboard
