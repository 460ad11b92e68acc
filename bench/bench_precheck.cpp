// The pre-check-out scan over 10,000 waiting plans of which 100 are due,
// beside the same reads and writes in bare SQLite (the plans in departure
// order up to the first one not due; per due plan, in one transaction over
// the attached history, board and plan files: the guarded delete of the
// plan, the person found by name, the person's row and a history row). And
// the scan that finds nothing due, which runs every three minutes.
#include "BenchFolder.h"

#include <core/PreCheckScheduler.h>
#include <core/Schema.h>
#include <engine/Database.h>
#include <engine/Table.h>
#include <support/UserDialogScript.h>

#include <QDateTime>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// The not-due plans number 10,000 - 100 = 9,900 and stay put, so each timed scan with due plans
// starts from 10,000 rows.
constexpr int kWaiting = 10000;
constexpr int kDue = 100;

// Fixed once at program start. The plans are dated from this same moment, so a run that passes
// midnight still agrees on which of them are due.
const QDateTime kScanMoment = QDateTime(QDate::currentDate(), QTime(12, 0));

// Year first and zero-padded, so comparing or sorting these texts gives calendar order. The bare
// scan relies on that in its ORDER BY and in its test for a due plan.
std::string dateText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

BenchFolder& folder()
{
    static BenchFolder f(1000, 0);
    return f;
}

// Read from the board once and kept for the whole run. The plans use real board names because
// applying a plan looks its person up by name.
std::vector<std::string> names()
{
    static std::vector<std::string> all = [] {
        std::vector<std::string> v;
        auto db = folder().bare(QStringLiteral("InOut.dat"));
        SQLite::Statement q(*db, "SELECT EmpName FROM InOut ORDER BY EmpName");
        while (q.executeStep())
            v.push_back(q.getColumn(0).getString());
        return v;
    }();
    return all;
}

// Adds plans that are either all due or all not due at kScanMoment, numbered from offset. No plan
// falls on the scan's own day, so the departure hour never decides whether one is due.
void insertPlans(int count, bool due, int offset)
{
    auto db = folder().bare(QStringLiteral("PreCheck.dat"));
    SQLite::Statement insert(*db, "INSERT INTO PreCheck (EmpName, Logon, Situation, DepartDate, "
                                  "DepartTime, Return_Date, Back_At, Comment, AM_PM) "
                                  "VALUES (?,?,?,?,?,?,?,?,?)");
    const auto& people = names();
    // One transaction for the whole batch, so 9,900 rows cost one commit and not one each.
    db->exec("BEGIN IMMEDIATE");
    for (int i = 0; i < count; ++i) {
        const int k = offset + i;
        // Due plans left one to three days ago (k = 0 gives yesterday, k = 2 three days ago); the
        // others leave 1 to 365 days ahead, k = 365 starting again at tomorrow.
        const QDate day =
            due ? kScanMoment.date().addDays(-1 - k % 3) : kScanMoment.date().addDays(1 + k % 365);
        // Starts over at the first name when k runs past the list, which must not be empty.
        insert.bind(1, people[k % people.size()]);
        insert.bind(2, "LOGON");
        insert.bind(3, "Vacation");
        insert.bind(4, dateText(day));
        // Hours run from 08 (k = 0) to 16 (k = 8). The leading zero keeps the times in order as
        // text.
        insert.bind(
            5, QStringLiteral("%1:00:00").arg(8 + k % 9, 2, 10, QLatin1Char('0')).toStdString());
        insert.bind(6, dateText(day.addDays(2)));
        insert.bind(7, "13:30:00");
        insert.bind(8, "Planned ahead");
        insert.bind(9, "Sales");
        insert.exec();
        insert.reset();
    }
    db->exec("COMMIT");
}

// The waiting plans are made once; the due ones are put back before each
// measured scan.
void prepare()
{
    static bool done = [] {
        insertPlans(kWaiting - kDue, false, 0);
        return true;
    }();
    (void)done;
}

// Each scan uses up the due plans, so every round puts 100 back with the clock stopped. A plan
// left over from one round would make the next count differ from kDue.
void Engine_ScanWithDuePlans(benchmark::State& state)
{
    prepare();
    engine::Database plans, board;
    engine::Table preCheck(plans, core::TableName::PreCheck, core::Files::PreCheckIdx);
    engine::Table inOut(board, core::TableName::InOut, core::Files::NamesIdx);
    engine::Table eventLog(board, core::TableName::EventLog, core::Files::LogonIdx);
    testsupport::UserDialogScript dialog;
    core::PreCheckScheduler scheduler(preCheck, inOut, eventLog, dialog);
    for (auto _ : state) {
        state.PauseTiming();
        insertPlans(kDue, true, 0);
        state.ResumeTiming();
        const auto result = scheduler.scan(kScanMoment);
        if (result.applied != kDue)
            state.SkipWithError("not every due plan was applied");
    }
}

// Adds no due plans: it scans the 9,900 later ones and counts on the other benchmarks having used
// up theirs.
void Engine_ScanNothingDue(benchmark::State& state)
{
    prepare();
    engine::Database plans, board;
    engine::Table preCheck(plans, core::TableName::PreCheck, core::Files::PreCheckIdx);
    engine::Table inOut(board, core::TableName::InOut, core::Files::NamesIdx);
    engine::Table eventLog(board, core::TableName::EventLog, core::Files::LogonIdx);
    testsupport::UserDialogScript dialog;
    core::PreCheckScheduler scheduler(preCheck, inOut, eventLog, dialog);
    for (auto _ : state) {
        if (scheduler.scan(kScanMoment).applied != 0)
            state.SkipWithError("a plan was due");
    }
}

void Bare_ScanWithDuePlans(benchmark::State& state)
{
    prepare();
    auto db = folder().bare(QStringLiteral("EventLog.dat"));
    // The three files share one connection so that one transaction covers them all. Journal mode
    // and synchronous belong to each attached database, so they are set per alias; with rollback
    // journals SQLite commits the files together or not at all.
    for (const char* alias : {"board", "plans"}) {
        SQLite::Statement attach(*db, std::string("ATTACH DATABASE ? AS ") + alias);
        attach.bind(1, folder()
                           .filePath(QLatin1String(alias) == QLatin1String("board")
                                         ? QStringLiteral("InOut.dat")
                                         : QStringLiteral("PreCheck.dat"))
                           .toStdString());
        attach.exec();
        db->exec(std::string("PRAGMA ") + alias + ".journal_mode=DELETE");
        db->exec(std::string("PRAGMA ") + alias + ".synchronous=EXTRA");
    }
    SQLite::Statement read(*db, "SELECT rowid, EmpName, Situation, DepartDate, DepartTime, "
                                "Return_Date, Back_At, Comment, AM_PM FROM plans.PreCheck "
                                "ORDER BY DepartDate, DepartTime, EmpName, rowid");
    // Matches the values read as well as the rowid, so a plan changed since the read is left alone
    // and the delete reports 0 rows. IS, unlike =, also matches NULL with NULL.
    SQLite::Statement claim(*db, "DELETE FROM plans.PreCheck WHERE rowid = ? AND EmpName IS ? "
                                 "AND Situation IS ? AND DepartDate IS ? AND DepartTime IS ?");
    SQLite::Statement find(*db, "SELECT rowid FROM board.InOut WHERE EmpName = ? "
                                "ORDER BY EmpName, rowid LIMIT 1");
    SQLite::Statement person(*db, "UPDATE board.InOut SET Situation = ?, Job_Site = ?, AM_PM = ?, "
                                  "Return_Date = ?, Back_At = ?, SignOut = ? WHERE rowid = ?");
    SQLite::Statement history(*db,
                              "INSERT INTO EventLog (Logon, Time_Out, Situation, AM_PM, Job_Site) "
                              "VALUES (?,?,?,?,?)");
    const std::string today = dateText(kScanMoment.date());
    // Must stay the same time of day as kScanMoment.
    const std::string nowTime = "12:00:00";
    for (auto _ : state) {
        state.PauseTiming();
        insertPlans(kDue, true, 0);
        state.ResumeTiming();
        struct Due
        {
            int64_t id;
            std::string name, status, date, time, returnDate, comment, dept;
        };
        std::vector<Due> due;
        while (read.executeStep()) {
            const std::string date = read.getColumn(3).getString();
            const std::string time = read.getColumn(4).getString();
            // Ends the read at the first later plan, which the sort order allows. A plan for today
            // at exactly 12:00:00 would still be due; one for yesterday at 16:00:00 is due by its
            // date alone.
            if (date > today || (date == today && time > nowTime))
                break;
            // Column 6, Back_At, is passed over, since the update below writes a fixed time.
            // Column 8, AM_PM, goes into dept.
            due.push_back({read.getColumn(0).getInt64(), read.getColumn(1).getString(),
                           read.getColumn(2).getString(), date, time, read.getColumn(5).getString(),
                           read.getColumn(7).getString(), read.getColumn(8).getString()});
        }
        // Ends the read before the writes begin, so no row is deleted under an open cursor; the
        // due plans are already copied.
        read.reset();
        int applied = 0;
        for (const Due& d : due) {
            db->exec("BEGIN IMMEDIATE");
            claim.bind(1, d.id);
            claim.bind(2, d.name);
            claim.bind(3, d.status);
            claim.bind(4, d.date);
            claim.bind(5, d.time);
            const bool claimed = claim.exec() == 1;
            claim.reset();
            find.bind(1, d.name);
            // The person is looked up only if this pass deleted the plan. If no one is found, the
            // deletion is still committed but the plan is not counted.
            if (claimed && find.executeStep()) {
                const int64_t row = find.getColumn(0).getInt64();
                // The lookup still stands on its row; it must be reset before the next bind and
                // should not stay open across the COMMIT.
                find.reset();
                person.bind(1, d.status);
                person.bind(2, d.comment);
                person.bind(3, d.dept);
                person.bind(4, d.returnDate);
                person.bind(5, "01:30 PM");
                // The sign-out is the planned departure, not the moment of the scan; the history
                // row gets the same text.
                person.bind(6, d.date + " " + d.time);
                person.bind(7, row);
                person.exec();
                person.reset();
                history.bind(1, d.name);
                history.bind(2, d.date + " " + d.time);
                history.bind(3, d.status);
                history.bind(4, d.dept);
                // Keeps at most 35 bytes; "Planned ahead" has 13 and passes whole.
                history.bind(5, d.comment.substr(0, 35));
                history.exec();
                history.reset();
                ++applied;
            } else {
                find.reset();
            }
            db->exec("COMMIT");
        }
        if (applied != kDue)
            state.SkipWithError("not every due plan was applied");
    }
}

} // namespace

// The rounds are fixed because the untimed inserts do not count towards the library's minimum
// time, which could otherwise call for many more of them. The scan with nothing due has no such
// setup and leaves the count to the library.
BENCHMARK(Engine_ScanWithDuePlans)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Bare_ScanWithDuePlans)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Engine_ScanNothingDue)->Unit(benchmark::kMillisecond);

BENCHMARK_WITH_QT_MAIN()
