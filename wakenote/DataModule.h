#pragma once

#include <core/HistoryRow.h>
#include <engine/Database.h>
#include <engine/Table.h>
#include <ui/ProgramEnd.h>

#include <QObject>
#include <QString>

#include <exception>
#include <optional>

namespace wakenote {

// The reminder's data module: one connection to the data folder and the two
// tables the reminder touches, plus what one run knows about its user. It
// lives from start-up to the end of the program.
class DataModule : public QObject
{
    Q_OBJECT
public:
    // Routes errors to the error handler and guards the history. Nothing is
    // opened yet: the window opens InOut.
    explicit DataModule(QObject* parent = nullptr);
    ~DataModule() override;

    // A directory database with no location: the current folder.
    engine::Database mainConnection;
    engine::Table inOutTable;    // "InOut.dat", stored order
    engine::Table eventLogTable; // "EventLog.dat", opened only to append

    // The log-on name as read, in upper case, and the display name of the
    // person's row once found.
    QString logonName;
    QString displayName;

    // The lookup key: the log-on name without surrounding blanks. An empty
    // key (no name, or one too long to read) never matches a row.
    QString logonKey() const { return logonName.trimmed(); }
    // Makes the person's InOut row current; false when there is none.
    bool locateUser();

    // The application-wide error handler: the error's own text in the error
    // box, then the end of the program.
    void endAfterError(const std::exception& error);

    // "Ok": finds the person again and, if still there, checks them back In
    // by the single-write return (the comments question only when there are
    // comments; then the history row and the row in one write). A failure of
    // either write is thrown to the caller, and nothing is stored. Empty when
    // the person was no longer on the board and nothing was written.
    std::optional<core::HistoryRow::Stored> checkUserIn();
    bool isCheckingIn() const { return m_checkingIn; }

    // Closes both tables, dropping an unstored change, and disconnects; never
    // throws.
    void closeAll();

    // How the program ends; also routes errors that escape event handlers.
    ui::ProgramEnd end{&mainConnection};

private:
    void installHandlers();

    bool m_checkingIn = false;
};

} // namespace wakenote
