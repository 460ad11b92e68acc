#pragma once

#include <engine/SqlWords.h>

#include <QString>
#include <QStringList>

// Every fixed SQL statement of the programs, named after what it does. Each
// gives its text in the words of the store it runs on (Query::setStatement,
// or NamedStatement::text with Database::words()), so one statement serves
// every kind of store. Table and field names come from the schema and are
// always quoted; values are always bound ("?"). Nothing outside the engine
// writes SQL anywhere else.
namespace core::statement {

// --- The history (EventLog) ---

// The record number of the row after the first `?` rows, if there is one:
// whether the history is longer than a bound, in a walk of that many entries.
extern const engine::NamedStatement historyRowPastBound;
// At most blankHistoryRowsPerWrite history rows without a name (no value or
// empty text) deleted in one short write.
extern const engine::NamedStatement deleteBlankHistoryRows;
constexpr int blankHistoryRowsPerWrite = 500;
// The record number of a person's latest history row; the name is bound
// twice (the case-blind index search, then the exact spelling).
extern const engine::NamedStatement historyLatestOfPerson;
// Every name in the history, one spelling per name without case, in that
// order: a walk from one name to the next that ends by itself (read whole).
extern const engine::NamedStatement historyNamesWalk;
// The lowest and the highest record number of the history (Column1, Column2).
extern const engine::NamedStatement historyRecNoRange;
// The rows of a run of record numbers (above the first value, up to the
// second) whose time out lies in [third value, fourth value).
extern const engine::NamedStatement deleteHistoryRunBefore;
// Every history row.
extern const engine::NamedStatement emptyHistory;
// The notes (Job_Site) of the history row with a record number.
extern const engine::NamedStatement historyNotesOfRow;

// --- The board (InOut) ---

// Sign-out times older than the bound day are forgotten (an upgrade's
// clean-up of a folder left alone for long).
extern const engine::NamedStatement clearSignOutsBefore;
// The departments found on the board, each once.
extern const engine::NamedStatement departments;
// How many people on the board have a log-on name (Column1).
extern const engine::NamedStatement countLogonTaken;
// Every person's row id and log-on name, for an import to match its lines.
extern const engine::NamedStatement boardLogons;
// A new person from an import: name, log-on name, status, department, phone,
// e-mail address.
extern const engine::NamedStatement addImportedPerson;

// Sets `fields` of the person with a row id: one bound value per field, in
// that order, then the row id. The fields come from the schema.
engine::NamedStatement updatePersonFields(const QStringList& fields);

// --- Planned absences (PreCheck) ---

// Every plan, by departure date and time.
extern const engine::NamedStatement plansByDeparture;
// The name, status, departure and return dates of the plans that depart
// between two dates (both included), in the order of the planner's index.
extern const engine::NamedStatement plansOfMonth;

} // namespace core::statement
