// boardload: many real processes changing statuses on one data folder through
// the shared rules, then a check that nothing was lost, doubled or damaged.
//
//   boardload --writers N --changes M [--folder DIR] [--kills K] [--seed S]
//             [--think MS] [--slow MS] [--expect-no-failures]
//
// Writers take turns at three styles: an employee on their own row (as from
// their status window), a receptionist on random people, and the log-on
// reminder returning its own person to In. Each writer keeps a journal of
// every change it begins and ends (outside the data folder); the check
// compares the folder with the journals. With --kills, random writers are
// killed with SIGKILL at random moments and replaced, until K kills are done.
// While the writers run, the board row and the last history row of every
// person are sampled together, and must agree at every sample. --think sets
// the longest pause between two changes of a writer (0: none), --slow holds
// every commit that long with its locks taken, as a slow file share does.
// A change that was not stored counts as lost; a lost change that nobody was
// told about counts as silent. --expect-no-failures makes any lost change a
// problem.
#include <core/Clock.h>
#include <core/Schema.h>
#include <core/SingleWriteReturn.h>
#include <core/StatusChange.h>
#include <engine/Database.h>
#include <engine/EngineError.h>
#include <engine/ServerSettings.h>
#include <engine/Table.h>
#include <engine/Transaction.h>
#include <setup/DataFolderSetup.h>
#include <support/UserDialogScript.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <libpq-fe.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace {

// The styles are told apart by these texts alone: runWriter picks one by the writer's index and
// compares it wherever the styles differ.
const QString kSelfStyle = QStringLiteral("self");
const QString kDeskStyle = QStringLiteral("desk");
const QString kWakeStyle = QStringLiteral("wake");

// Wall-clock time rather than a timer started in the process, because the check compares begin and
// end times from several processes with each other and with the sign-out times stored on the
// board.
qint64 epochMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// One row of the board table, copied out so that a writer can pick people without holding the
// table open.
struct Person
{
    QString name, logon, dept;
};

// Reads the whole board in the order of the names index, and that order decides which person a
// writer's index stands for. No path is given to the Database here; main makes the data folder its
// current directory first, and starts each writer with it as working directory.
QList<Person> readPeople()
{
    engine::Database db;
    engine::Table t(db, core::TableName::InOut, core::Files::NamesIdx);
    t.open();
    QList<Person> people;
    for (t.first(); !t.eof(); t.next())
        people << Person{t.asString(core::Field::EmpName), t.asString(core::Field::Logon),
                         t.asString(core::Field::AM_PM)};
    return people;
}

// The order of the titles matters: callers take the first one as the status that means being back
// In, and any other as a check-out.
QStringList readTitles()
{
    engine::Database db;
    engine::Table t(db, core::TableName::Choices);
    t.open();
    QStringList titles;
    for (t.first(); !t.eof(); t.next())
        titles << t.asString(core::Field::EventName);
    return titles;
}

// ---- a writer ---------------------------------------------------------------

int runWriter(int index, int changes, const QString& journalPath, quint32 seed, int thinkMs,
              int slowMs)
{
    // Set before this process makes its first change, so that every change it makes is held alike.
    if (slowMs > 0)
        engine::Transaction::setBeforeCommit([slowMs] { QThread::msleep(slowMs); });
    QFile journal(journalPath);
    // Unbuffered, so that a line is handed to the system as it is written and a SIGKILL straight
    // afterwards cannot lose it. Append leaves any lines already in the file in place.
    if (!journal.open(QIODevice::Append | QIODevice::Unbuffered))
        return 3;
    const auto note = [&](const QString& line) {
        journal.write((line + QLatin1Char('\n')).toUtf8());
    };
    // The same seed gives a writer the same run of draws, so its people and statuses can be
    // repeated; how the processes interleave still differs from run to run.
    QRandomGenerator random(seed);
    const QList<Person> people = readPeople();
    const QStringList titles = readTitles();
    // Styles go round by index: writers 0, 3 and 6 are self, 1, 4 and 7 desk, 2, 5 and 8 wake. A
    // replacement started with the same index therefore gets the same style and the same own
    // person.
    const QString style = QList<QString>{kSelfStyle, kDeskStyle, kWakeStyle}.at(index % 3);
    // Needs at least one person on the board, as the index is taken modulo their number. With 24
    // people, writer 25 shares person 1 with writer 1.
    const Person own = people.at(index % people.size());

    engine::Database board, history;
    engine::Table inOut(board, core::TableName::InOut, core::Files::NamesIdx);
    engine::Table eventLog(history, core::TableName::EventLog, core::Files::LogonIdx);
    if (style != kSelfStyle)
        core::installNamelessHistoryGuard(eventLog);
    testsupport::UserDialogScript dialog;
    // A question the rules put to the user is answered with no, so a writer runs on without
    // anybody at the keyboard.
    dialog.unscriptedAnswer = false;
    core::StatusChange rules(style == kSelfStyle ? core::StatusRules::selfboard()
                                                 : core::StatusRules::deskboard(),
                             inOut, eventLog, dialog);
    // The rules must know the same title as In that the loop below uses to choose between checkIn
    // and checkOut.
    rules.setEventOneTitle(titles.first());
    rules.setLogonName(own.logon);
    core::SingleWriteReturn reminderReturn(inOut, eventLog, dialog);

    for (int n = 0; n < changes; ++n) {
        // The upper bound of the draw is exclusive, hence the + 1: with 40 the pause is 5 to 40
        // ms, with 1 it is 0 or 1 ms.
        if (thinkMs > 0)
            QThread::msleep(random.bounded(thinkMs / 8, thinkMs + 1)); // think time
        // Desk writers may pick a person whom another writer is changing at the same moment, which
        // is what makes changes to one row overlap.
        const Person who = style == kDeskStyle ? people.at(random.bounded(people.size())) : own;
        // The draw is made for the wake style too and then overwritten, as that style sets nothing
        // but In.
        QString status = titles.at(random.bounded(titles.size()));
        if (style == kWakeStyle)
            status = titles.first();
        // Cleared for each change, so that the messages in its end line belong to this change and
        // not to an earlier one.
        dialog.shown.clear();
        const qint64 begin = epochMs();
        // Noted before any table is touched. If the writer is killed from here on, the journal
        // still names the change, and the check allows for its row being there or not. The five
        // fields are the least that readJournals accepts.
        note(QStringLiteral("begin\t%1\t%2\t%3\t%4").arg(who.name, status).arg(begin).arg(index));
        bool inOutOk = true;
        try {
            // Opened and closed again for each change, so the time measured covers finding the
            // person as well as the write.
            inOut.open();
            // A missing person is thrown into the handler below, and so ends up in the journal as
            // a change that was not stored, with this text as its message.
            if (!inOut.locate(core::Field::EmpName, who.name))
                throw std::runtime_error("person not found");
            if (style == kWakeStyle) {
                reminderReturn.returnToIn();
            } else if (status == titles.first()) {
                rules.checkIn();
            } else {
                rules.checkOut(status);
            }
        } catch (const std::exception& e) {
            // The reminder's status write reports through its error handler.
            dialog.shown << QString::fromUtf8(e.what());
            inOutOk = false;
        }
        // Closed on the failed path as well, since the next round opens the table again, and
        // before the end time is taken, so that closing counts towards the change.
        inOut.close();
        const qint64 end = epochMs();
        // The history row and the board row are written in one transaction,
        // so a failure told about either table means neither was stored.
        for (const QString& text : dialog.shown)
            if (text.contains(core::TableName::EventLog) || text.contains(core::TableName::InOut) ||
                text.contains(QStringLiteral("UpDate InOut")))
                inOutOk = false;
        // Both flags have the same value because of the single transaction; the journal still
        // carries them as two fields, which the check reads for the history and for the board
        // separately.
        const bool historyOk = inOutOk;
        // Split at the tabs, the fields are: 0 the word end, 1 person, 2 status, 3 begin, 4
        // writer, 5 end, 6 history stored, 7 board stored, 8 messages. Fields 1 to 3 repeat the
        // begin line and tie the two together. Line breaks in the messages become spaces, because
        // the reader takes one line as one record.
        note(QStringLiteral("end\t%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8")
                 .arg(who.name, status)
                 .arg(begin)
                 .arg(index)
                 .arg(end)
                 .arg(historyOk ? 1 : 0)
                 .arg(inOutOk ? 1 : 0)
                 .arg(QString(dialog.shown.join(QStringLiteral(" | ")))
                          .replace(QLatin1Char('\n'), QLatin1Char(' '))));
    }
    return 0;
}

// ---- the check ----------------------------------------------------------------

struct Change
{
    // The person is the board's EmpName, which is also what the check looks for in the history's
    // Logon column.
    QString person, status;
    qint64 begin = 0, end = -1; // end -1: never finished (writer killed)
    // True until an end line says otherwise, so a change cut off by a kill stays among those that
    // may have reached the board.
    bool historyOk = true, inOutOk = true;
    // The messages shown during the change, joined into one text; empty when there were none.
    QString seen;
};

// Rebuilds the changes from the journals. A begin line adds a change, and a later end line with
// the same person, status and begin time completes it; a change whose end line never came keeps
// end at -1.
QList<Change> readJournals(const QDir& journals)
{
    QList<Change> changes;
    for (const QString& name : journals.entryList({QStringLiteral("*.journal")}, QDir::Files)) {
        QFile f(journals.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // One map per file, as each started process has a journal of its own. It holds positions
        // rather than pointers, because appending to the list may move its elements.
        QHash<QString, int> open; // begin key -> index into changes
        for (const QByteArray& raw : f.readAll().split('\n')) {
            const QStringList parts = QString::fromUtf8(raw).split(QLatin1Char('\t'));
            // Passes over the empty piece after the last line break and over a line that was cut
            // short.
            if (parts.size() < 5)
                continue;
            const QString key =
                parts.at(1) + QLatin1Char('\t') + parts.at(2) + QLatin1Char('\t') + parts.at(3);
            if (parts.at(0) == QLatin1String("begin")) {
                Change c;
                c.person = parts.at(1);
                c.status = parts.at(2);
                c.begin = parts.at(3).toLongLong();
                // The size before appending is the position the new change is about to get, so
                // this has to come before the append.
                open.insert(key, changes.size());
                changes << c;
            } else if (parts.at(0) == QLatin1String("end") && parts.size() >= 8 &&
                       open.contains(key)) {
                Change& c = changes[open.value(key)];
                c.end = parts.at(5).toLongLong();
                c.historyOk = parts.at(6) == QLatin1String("1");
                c.inOutOk = parts.at(7) == QLatin1String("1");
                c.seen = parts.size() > 8 ? parts.at(8) : QString();
            }
        }
    }
    return changes;
}

// Whether the folder's tables are on a server (its settings file names one).
bool onServer(const QDir& folder)
{
    return folder.exists(engine::ServerSettings::fileName());
}

// What checkFolder found. Each entry in problems makes the run fail; the counts and times are for
// the report, though main also turns seenFailures into a problem under the strict option.
struct CheckResult
{
    QStringList problems;
    int finished = 0, unfinished = 0, seenFailures = 0;
    int silent = 0; // history rows missing for changes reported as stored
    qint64 slowestMs = 0, p99Ms = 0;
};

// Goes from the files to their contents: table files intact, history rows against the journals,
// each board row against the changes that could have been last, then leftover .net files. A
// problem is noted and the check carries on, so one run lists them together. It must run after the
// writers have ended, or rows would still be arriving while it counts.
CheckResult checkFolder(const QDir& folder, const QList<Change>& changes, const QString& eventOne)
{
    CheckResult r;
    std::vector<qint64> latencies;
    // (person, status) -> [finished with history, unfinished]
    std::map<std::pair<QString, QString>, std::pair<int, int>> expected;
    for (const Change& c : changes) {
        // The entry is made even for a change that failed. Its count of 0 then means that any
        // history row found for it is one too many.
        auto& e = expected[{c.person, c.status}];
        if (c.end < 0) {
            ++r.unfinished;
            ++e.second;
            continue;
        }
        ++r.finished;
        latencies.push_back(c.end - c.begin);
        if (!c.seen.isEmpty())
            ++r.seenFailures;
        if (c.historyOk)
            ++e.first;
    }
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        r.slowestMs = latencies.back();
        // The position is cut down to a whole number: 200 changes give 198, the second slowest,
        // while 50 give 49, the slowest. Without finished changes both times stay 0.
        r.p99Ms = latencies.at(std::min(latencies.size() - 1, latencies.size() * 99 / 100));
    }

    // A server keeps its own tables whole; only the table files are checked.
    const QStringList tableFiles =
        onServer(folder) ? QStringList()
                         : QStringList{QStringLiteral("InOut.dat"), QStringLiteral("EventLog.dat"),
                                       QStringLiteral("Choices.dat"), QStringLiteral("BackAt.dat"),
                                       QStringLiteral("PreCheck.dat")};
    for (const QString& file : tableFiles) {
        // Caught for each file on its own, so that one that cannot be opened does not keep the
        // others from being checked.
        try {
            // Without the create flag a missing file is an error instead of a new empty database.
            // Write access lets SQLite roll back the journal of a writer that was killed in the
            // middle of a commit.
            SQLite::Database db(folder.filePath(file).toStdString(), SQLite::OPEN_READWRITE);
            const std::string ok = db.execAndGet("PRAGMA integrity_check").getString();
            if (ok != "ok")
                r.problems << QStringLiteral("%1: integrity check says %2")
                                  .arg(file, QString::fromStdString(ok));
        } catch (const std::exception& e) {
            r.problems << QStringLiteral("%1: %2").arg(file, QString::fromUtf8(e.what()));
        }
    }

    std::map<std::pair<QString, QString>, int> found;
    engine::Database db(folder.path());
    {
        engine::Table log(db, core::TableName::EventLog);
        log.open();
        // Counts the rows of each person and status over the whole history, in the same key form
        // as the expected counts.
        for (log.first(); !log.eof(); log.next())
            ++found[{log.asString(core::Field::Logon), log.asString(core::Field::Situation)}];
    }
    for (const auto& [key, counts] : expected) {
        const int got = found.count(key) ? found.at(key) : 0;
        r.silent += std::max(0, counts.first - got);
        // Finished changes must be there, unfinished ones may be. With 3 finished and 1
        // unfinished, 3 or 4 rows pass; 2 rows are a problem and add 1 to silent, and 5 are a
        // problem because something was written twice.
        if (got < counts.first || got > counts.first + counts.second)
            r.problems << QStringLiteral(
                              "history of %1 / %2: %3 rows for %4 finished changes (%5 unfinished)")
                              .arg(key.first, key.second)
                              .arg(got)
                              .arg(counts.first)
                              .arg(counts.second);
    }
    // The journals cover this run alone, so the history must hold no named rows when the run
    // starts: older rows for a pair no writer used would be listed here. Rows without a name are
    // left out.
    for (const auto& [key, got] : found)
        if (!expected.count(key) && !key.first.isEmpty())
            r.problems << QStringLiteral("history of %1 / %2: %3 rows nobody wrote")
                              .arg(key.first, key.second)
                              .arg(got);

    // A person's row must show one of the changes that could have been the last.
    QHash<QString, QList<Change>> byPerson;
    // Changes reported as failed are dropped, as they cannot be what the board shows. Killed ones
    // remain, because their flag was never cleared.
    for (const Change& c : changes)
        if (c.inOutOk)
            byPerson[c.person] << c;
    engine::Table inOut(db, core::TableName::InOut);
    inOut.open();
    for (inOut.first(); !inOut.eof(); inOut.next()) {
        const QString name = inOut.asString(core::Field::EmpName);
        QList<Change> mine = byPerson.value(name);
        std::sort(mine.begin(), mine.end(),
                  [](const Change& a, const Change& b) { return a.begin < b.begin; });
        // Nobody touched this person, or no change to them was stored, so the journals say nothing
        // about what the row should show.
        if (mine.isEmpty())
            continue;
        // A killed writer's change is stored whole or not at all, so the
        // last finished change stays a candidate after a later one was killed.
        qint64 lastBegin = 0;
        // The latest begin among the finished changes. A change that ended before that moment was
        // certainly followed by another and cannot be the last.
        for (const Change& c : mine)
            if (c.end >= 0)
                lastBegin = std::max(lastBegin, c.begin);
        const QString situation = inOut.asString(core::Field::Situation);
        const QString backAt = inOut.asString(core::Field::Back_At);
        const qint64 signOut = inOut.asDateTime(core::Field::SignOut).toMSecsSinceEpoch();
        // Only killed changes, none stored: the row is still as it was made.
        bool matches = lastBegin == 0 && signOut < mine.first().begin - 1000;
        // One fitting candidate is enough, since overlapping changes may have been stored in
        // either order. Take changes at 100..200, 150..300 and 250..400: the latest begin is 250,
        // so the first is ruled out and either of the other two may be on the board.
        for (const Change& c : mine) {
            const bool couldBeLast = c.end < 0 || c.end >= lastBegin;
            // Back_At is part of the change: it must be empty after a return to In and filled
            // after a check-out. A mixture would mean that a row was half written.
            const bool sameShape = c.status == eventOne ? backAt.isEmpty() : !backAt.isEmpty();
            // A second of slack on each side covers a sign-out time kept in whole seconds: a
            // change begun at 10,400 ms may be stored as 10,000. A killed change has no known end,
            // so it has no upper limit.
            const bool inTime = signOut >= c.begin - 1000 && (c.end < 0 || signOut <= c.end + 1000);
            matches = matches || (couldBeLast && c.status == situation && sameShape && inTime);
        }
        if (!matches) {
            // The person's latest changes beside the row's sign-out time, so
            // that a failure says which change the check expected.
            QStringList latest;
            // At most the last four by begin time. A change from 9,800 to 10,050 beside a sign-out
            // at 10,000 is printed as -200..50, so a range that spans 0 is one that fits.
            for (qsizetype i = std::max<qsizetype>(0, mine.size() - 4); i < mine.size(); ++i)
                latest << QStringLiteral("%1 %2..%3")
                              .arg(mine.at(i).status)
                              .arg(mine.at(i).begin - signOut)
                              .arg(mine.at(i).end < 0 ? QStringLiteral("killed")
                                                      : QString::number(mine.at(i).end - signOut));
            r.problems << QStringLiteral("%1 shows %2 (%3), which is not the last change applied "
                                         "(ms from its sign-out time: %4)")
                              .arg(name, situation, backAt, latest.join(QStringLiteral(", ")));
        }
    }
    inOut.close();
    // The check's own connection ends before the search below, so that a .net file found there
    // cannot be put down to a database still open here.
    db.disconnect();

    for (const QString& net : folder.entryList({QStringLiteral("*.net")}, QDir::Files))
        r.problems << QStringLiteral("%1 left behind").arg(net);
    return r;
}

// The board row and the last history row of every person, read at one
// moment: one read over both files, the history first, in the order in which
// a change takes their locks. Returns the people whose two rows disagree.
QStringList disagreeingPeople(SQLite::Database& both)
{
    QHash<QString, QString> lastStatus;
    QStringList disagree;
    // One transaction around both reads. The shared lock on the history, taken by the first
    // SELECT, is held until the end; without it a change could be stored between the two reads and
    // its person would seem to disagree.
    both.exec("BEGIN");
    try {
        // SQLite takes the plain column Situation from the row that holds the max(), so this is
        // the status of the newest row for each name. Other databases do not promise that.
        SQLite::Statement history(both, "SELECT Logon, Situation, max(TheRecNo) FROM main.EventLog "
                                        "GROUP BY Logon");
        while (history.executeStep())
            lastStatus.insert(QString::fromUtf8(history.getColumn(0).getText()),
                              QString::fromUtf8(history.getColumn(1).getText()));
        SQLite::Statement board(both, "SELECT EmpName, Situation FROM board.InOut");
        while (board.executeStep()) {
            const QString name = QString::fromUtf8(board.getColumn(0).getText());
            const QString situation = QString::fromUtf8(board.getColumn(1).getText());
            // A person without history has nothing to compare with and is passed over.
            if (lastStatus.contains(name) && lastStatus.value(name) != situation)
                disagree << QStringLiteral("%1 (board %2, history %3)")
                                .arg(name, situation, lastStatus.value(name));
        }
    } catch (...) {
        // The sampler uses this connection again. A transaction left open would make the next
        // BEGIN fail and would keep its locks in the writers' way.
        both.exec("ROLLBACK");
        throw;
    }
    both.exec("COMMIT");
    return disagree;
}

// The same comparison on a server: one statement, so one snapshot of both
// tables; each person's last history row found through the history's index.
QStringList disagreeingPeople(PGconn* server)
{
    // The comparison through lower() can use an index on that expression, and the exact one then
    // drops names that differ in case. The join leaves out people without history, as the file
    // version does. IS DISTINCT FROM also reports a NULL against a value, which a plain <> would
    // pass over.
    const char* const sql =
        "SELECT b.\"EmpName\", b.\"Situation\", h.\"Situation\" FROM \"InOut\" b "
        "JOIN LATERAL (SELECT e.\"Situation\" FROM \"EventLog\" e "
        "WHERE lower(e.\"Logon\") = lower(b.\"EmpName\") AND e.\"Logon\" = b.\"EmpName\" "
        "ORDER BY e.\"TheRecNo\" DESC LIMIT 1) h ON true "
        "WHERE h.\"Situation\" IS DISTINCT FROM b.\"Situation\"";
    // The result is freed on the throwing path too. PQexec may return null when it cannot get a
    // result at all; PQresultStatus reports that as an error, so it ends in the throw below.
    std::unique_ptr<PGresult, decltype(&PQclear)> rows(PQexec(server, sql), &PQclear);
    if (PQresultStatus(rows.get()) != PGRES_TUPLES_OK)
        throw std::runtime_error(PQerrorMessage(server));
    QStringList disagree;
    for (int r = 0; r < PQntuples(rows.get()); ++r)
        disagree << QStringLiteral("%1 (board %2, history %3)")
                        .arg(QString::fromUtf8(PQgetvalue(rows.get(), r, 0)),
                             QString::fromUtf8(PQgetvalue(rows.get(), r, 1)),
                             QString::fromUtf8(PQgetvalue(rows.get(), r, 2)));
    return disagree;
}

// What takes the samples: a read over both table files, or a connection to
// the folder's server.
std::function<QStringList()> sampler(const QDir& folder)
{
    // The connection is made once and kept by the returned function, so a sample costs a read and
    // not a new log-in. A failed connection throws here, before main has started any writer.
    if (onServer(folder)) {
        const engine::ServerSettings settings =
            engine::ServerSettings::readFile(folder.filePath(engine::ServerSettings::fileName()));
        // Kept in a variable because the two arrays below hold pointers into its strings, which
        // must live until the connect call has returned.
        const auto pairs = settings.keywords();
        std::vector<const char*> keys, values;
        for (const auto& [k, v] : pairs) {
            keys.push_back(k.constData());
            values.push_back(v.constData());
        }
        // libpq finds the end of both arrays by a null entry in the keywords.
        keys.push_back(nullptr);
        values.push_back(nullptr);
        // Owned before the status is looked at, because a failed connection also returns an object
        // that has to go to PQfinish.
        std::shared_ptr<PGconn> server(PQconnectdbParams(keys.data(), values.data(), 0), &PQfinish);
        if (PQstatus(server.get()) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(server.get()));
        return [server] { return disagreeingPeople(server.get()); };
    }
    // The last argument is the busy timeout in milliseconds: a sample waits for a writer's locks
    // instead of failing at once, which would be listed as a problem. It is shared because
    // std::function needs something it can copy.
    auto both = std::make_shared<SQLite::Database>(
        folder.filePath(QStringLiteral("EventLog.dat")).toStdString(), SQLite::OPEN_READWRITE,
        60000);
    // The history is the main database and the board is attached under the name that the sampling
    // query uses. Binding the path spares quoting it.
    SQLite::Statement attach(*both, "ATTACH DATABASE ? AS board");
    attach.bind(1, folder.filePath(QStringLiteral("InOut.dat")).toStdString());
    attach.exec();
    return [both] { return disagreeingPeople(*both); };
}

// The programs must start on the folder as left by the writers (crashed ones
// included) without a single message: the board shows and ends by itself,
// the employee window shows and ends at the session's end.
QStringList startPrograms(const QDir& programs, const QDir& folder, const QString& logon)
{
    QStringList problems;
    // Starts from the present environment, so that the programs still find their libraries; the
    // offscreen platform lets them show windows without a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("WHEREBOARD_UNATTENDED"), QStringLiteral("1"));
    env.insert(QStringLiteral("WHEREBOARD_LOGON_NAME"), logon);
    // The process id gives each run its own value, so two load tests at the same time do not use
    // the same one.
    env.insert(QStringLiteral("WHEREBOARD_TEST_SCOPE"),
               QStringLiteral("boardload-%1").arg(QCoreApplication::applicationPid()));
    // Used once for each program after it was waited for. An abnormal end and every line on its
    // error output that starts with "message:" are separate problems, so a program that ends well
    // but spoke up still fails.
    const auto check = [&](const QString& name, QProcess& proc) {
        const QString err = QString::fromUtf8(proc.readAllStandardError());
        if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0)
            problems << QStringLiteral("%1 did not end normally (exit %2)")
                            .arg(name)
                            .arg(proc.exitCode());
        for (const QString& line : err.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("message:")))
                problems << QStringLiteral("%1 said %2").arg(name, line);
    };
    QProcess desk;
    desk.setProcessEnvironment(env);
    desk.setWorkingDirectory(folder.path());
    desk.start(programs.filePath(QStringLiteral("Deskboard")),
               {QStringLiteral("--screenshot"),
                QDir::temp().filePath(QStringLiteral("boardload-desk.png"))});
    if (!desk.waitForFinished(60000)) {
        desk.kill();
        problems << QStringLiteral("Deskboard did not end");
    }
    check(QStringLiteral("Deskboard"), desk);

    QProcess self;
    self.setProcessEnvironment(env);
    self.setWorkingDirectory(folder.path());
    self.start(programs.filePath(QStringLiteral("Selfboard")), {logon});
    // Here the timeout is the good case: the window is expected to be still open after three
    // seconds.
    if (self.waitForFinished(3000)) {
        problems << QStringLiteral("Selfboard ended at once");
    } else {
        self.terminate(); // the end of the session
        if (!self.waitForFinished(30000)) {
            self.kill();
            problems << QStringLiteral("Selfboard did not end at the end of the session");
        }
    }
    check(QStringLiteral("Selfboard"), self);
    for (const QString& net : folder.entryList({QStringLiteral("*.net")}, QDir::Files))
        problems << QStringLiteral("%1 left behind by the programs").arg(net);
    return problems;
}

} // namespace

// Runs in two roles. Started by hand it makes the folder if need be, starts copies of itself as
// writers, kills and samples while they run, then checks and reports. Started with --child it is
// one of those writers. The parent returns 0 for a consistent folder, 1 for problems and 2 if the
// folder could not be made.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    const QCommandLineOption writersOpt(QStringLiteral("writers"), QStringLiteral("processes"),
                                        QStringLiteral("N"), QStringLiteral("4"));
    const QCommandLineOption changesOpt(QStringLiteral("changes"),
                                        QStringLiteral("changes per process"), QStringLiteral("M"),
                                        QStringLiteral("25"));
    const QCommandLineOption folderOpt(QStringLiteral("folder"),
                                       QStringLiteral("data folder (made if missing)"),
                                       QStringLiteral("DIR"));
    const QCommandLineOption killsOpt(QStringLiteral("kills"), QStringLiteral("SIGKILLs to deal"),
                                      QStringLiteral("K"), QStringLiteral("0"));
    const QCommandLineOption seedOpt(QStringLiteral("seed"), QStringLiteral("random seed"),
                                     QStringLiteral("S"), QStringLiteral("1"));
    const QCommandLineOption programsOpt(
        QStringLiteral("programs"),
        QStringLiteral("afterwards, start Deskboard and Selfboard from DIR on the folder"),
        QStringLiteral("DIR"));
    const QCommandLineOption thinkOpt(QStringLiteral("think"),
                                      QStringLiteral("longest pause between changes, ms"),
                                      QStringLiteral("MS"), QStringLiteral("40"));
    const QCommandLineOption slowOpt(QStringLiteral("slow"),
                                     QStringLiteral("hold every commit this long, ms"),
                                     QStringLiteral("MS"), QStringLiteral("0"));
    const QCommandLineOption strictOpt(QStringLiteral("expect-no-failures"),
                                       QStringLiteral("a change that was not stored is a problem"));
    const QCommandLineOption childOpt(QStringLiteral("child"), QStringLiteral("internal"),
                                      QStringLiteral("I"));
    const QCommandLineOption journalOpt(QStringLiteral("journal"), QStringLiteral("internal"),
                                        QStringLiteral("FILE"));
    p.addOptions({writersOpt, changesOpt, folderOpt, killsOpt, seedOpt, programsOpt, thinkOpt,
                  slowOpt, strictOpt, childOpt, journalOpt});
    p.addHelpOption();
    p.process(app);

    const int changes = p.value(changesOpt).toInt();
    const quint32 seed = p.value(seedOpt).toUInt();
    // A writer leaves before any of the set-up below. It finds the data through its working
    // directory, which startWriter has set.
    if (p.isSet(childOpt))
        return runWriter(p.value(childOpt).toInt(), changes, p.value(journalOpt), seed,
                         p.value(thinkOpt).toInt(), p.value(slowOpt).toInt());

    const int writers = std::max(1, p.value(writersOpt).toInt());
    const int kills = p.value(killsOpt).toInt();
    // Holds the journals, and the data folder too unless one was named; it is deleted when main
    // returns, so the evidence of a failed run stays only in a folder given with --folder.
    QTemporaryDir scratch;
    const QString folderPath =
        p.isSet(folderOpt) ? p.value(folderOpt) : scratch.filePath(QStringLiteral("data"));
    // A folder that already has a board table or a server's settings file is used as it is.
    if (!QFileInfo::exists(QDir(folderPath).filePath(QStringLiteral("InOut.dat"))) &&
        !onServer(QDir(folderPath))) {
        setup::SetupOptions options;
        // At least one person for each writer, so that in a new folder no two indexes share an own
        // person: 40 writers get 40 people, 4 writers get 24.
        options.people = std::max(writers, 24);
        options.programFolder =
            p.isSet(programsOpt) ? p.value(programsOpt) : QCoreApplication::applicationDirPath();
        const auto made = setup::makeDataFolder(folderPath, options);
        if (!made.ok) {
            std::fprintf(stderr, "boardload: %s\n", qPrintable(made.message));
            return 2;
        }
        engine::Database db(folderPath);
        engine::Table choices(db, core::TableName::Choices);
        choices.open();
        choices.edit();
        choices.setValue(core::Field::CompanyName, QStringLiteral("Load Test Ltd"));
        choices.post();
    }
    // Made absolute before the current directory changes below, after which a relative path would
    // point somewhere else.
    const QDir folder(QFileInfo(folderPath).absoluteFilePath());
    QDir journals(scratch.filePath(QStringLiteral("journals")));
    QDir().mkpath(journals.path());
    // Must come before readTitles here and readPeople near the end, which open their Database
    // without a path.
    QDir::setCurrent(folder.path());
    const QString eventOne = readTitles().value(0);

    QRandomGenerator random(seed);
    int started = 0, killed = 0;
    // The count of started processes, not the index, goes into the seed and the journal's name.
    // With seed 1 and four writers the seeds are 1000 to 1003, and the first replacement gets 1004
    // and w4.journal, so the journal of the killed writer stays as it was left.
    const auto startWriter = [&](int index) {
        auto* proc = new QProcess;
        proc->setWorkingDirectory(folder.path());
        proc->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proc->start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child"), QString::number(index), QStringLiteral("--changes"),
                     QString::number(changes), QStringLiteral("--seed"),
                     QString::number(seed * 1000 + started), QStringLiteral("--think"),
                     p.value(thinkOpt), QStringLiteral("--slow"), p.value(slowOpt),
                     QStringLiteral("--journal"),
                     journals.filePath(QStringLiteral("w%1.journal").arg(started))});
        ++started;
        return proc;
    };

    const std::function<QStringList()> disagreeing = sampler(folder);
    QStringList sampleProblems;
    int samples = 0;
    QElapsedTimer lastSample;
    lastSample.start();

    QElapsedTimer wall;
    wall.start();
    QList<QProcess*> running;
    QList<int> indexOf;
    for (int i = 0; i < writers; ++i) {
        running << startWriter(i);
        indexOf << i;
    }
    while (!running.isEmpty()) {
        // The uneven pause, 20 to 119 ms, lets the kills fall at different points of a change.
        QThread::msleep(kills > 0 ? random.bounded(20, 120) : 50);
        if (killed < kills) {
            const int victim = random.bounded(running.size());
            // A writer that has just ended by itself is not counted as a kill; another draw
            // follows in the next round. If the writers finish first, fewer kills are dealt than
            // asked for, and the report gives the real number.
            if (running.at(victim)->state() == QProcess::Running) {
                ::kill(static_cast<pid_t>(running.at(victim)->processId()), SIGKILL);
                // Waits until the process is really gone before its object is deleted and its
                // place taken.
                running.at(victim)->waitForFinished(5000);
                ++killed;
                // a replacement carries on with the same style of work
                delete running.at(victim);
                // The replacement makes the full number of changes again, so a run with kills can
                // finish more than writers times changes.
                running[victim] = startWriter(indexOf.at(victim));
                // The round ends here, so samples are taken in rounds that dealt no kill.
                continue;
            }
        }
        if (lastSample.elapsed() >= 100) {
            lastSample.restart();
            try {
                // Counted before the read, so that a failed sample has a number too.
                ++samples;
                for (const QString& who : disagreeing())
                    if (sampleProblems.size() < 20)
                        sampleProblems
                            << QStringLiteral("at sample %1 %2 disagree").arg(samples).arg(who);
            } catch (const std::exception& e) {
                sampleProblems << QStringLiteral("sample %1 failed: %2")
                                      .arg(samples)
                                      .arg(QString::fromUtf8(e.what()));
            }
        }
        QCoreApplication::processEvents();
        // Backwards, so that taking one out does not shift those still to be visited. The two
        // lists run in parallel and must lose the same position, or a replacement would get
        // another writer's index.
        for (int i = running.size() - 1; i >= 0; --i) {
            running.at(i)->waitForFinished(0); // lets QProcess notice an ended child
            if (running.at(i)->state() == QProcess::NotRunning) {
                delete running.takeAt(i);
                indexOf.removeAt(i);
            }
        }
    }
    const double seconds = wall.elapsed() / 1000.0;

    // Every writer has ended by now, so the journals are complete and an open change really is one
    // that was cut off.
    const QList<Change> all = readJournals(journals);
    const CheckResult r = checkFolder(folder, all, eventOne);
    std::printf("writers %d, changes finished %d, unfinished (killed) %d, kills %d\n", writers,
                r.finished, r.unfinished, killed);
    std::printf("changes per second %.1f, slowest change %lld ms, 99th percentile %lld ms\n",
                r.finished / seconds, r.slowestMs, r.p99Ms);
    // With 2 changes the users were told about and 1 missing row that nobody was told about, this
    // prints 3 lost, of them silently 1.
    std::printf("changes lost %d, of them silently %d\n", r.seenFailures + r.silent, r.silent);
    std::printf("samples of board and history taken together %d\n", samples);
    QStringList problems = r.problems + sampleProblems;
    // Silent losses are already among the problems through the history count; this adds the ones
    // that were announced.
    if (p.isSet(strictOpt) && r.seenFailures > 0)
        problems << QStringLiteral("%1 changes were not stored").arg(r.seenFailures);
    // Comes after the check, so that nothing the programs do to the folder can disturb its counts.
    if (p.isSet(programsOpt))
        problems << startPrograms(QDir(p.value(programsOpt)), folder, readPeople().value(0).logon);
    // What the users were told, so that a failure under load shows its cause.
    QStringList told;
    // Up to five different texts, as a busy folder tends to give the same message many times.
    for (const Change& c : all)
        if (!c.seen.isEmpty() && !told.contains(c.seen) && told.size() < 5)
            told << c.seen;
    for (const QString& text : told)
        std::printf("told: %s\n",
                    qPrintable(QString(text).replace(QLatin1Char('\r'), QLatin1Char(' '))));
    for (const QString& problem : problems)
        std::printf("PROBLEM: %s\n", qPrintable(problem));
    std::printf("%s\n", problems.isEmpty() ? "folder consistent" : "FOLDER INCONSISTENT");
    return problems.isEmpty() ? 0 : 1;
}
