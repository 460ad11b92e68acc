// Upgrading an older folder of 10,000 people and 1,000 planned absences
// (goal: under 5 s), beside the same copies done by bare SQLite statements:
// one INSERT ... SELECT per table over the attached old file, the old files
// moved aside and the stale sign-out times cleared, at the engine's pragmas.
// Every repetition starts from a fresh copy of the prepared folder.
#include <boardlift/OldFolder.h>

#include <boardlift/OldFilesBackup.h>
#include <boardlift/UpgradeProcedure.h>
#include <ui/MessageBox.h>

#include <QApplication>
#include <QDirIterator>

#include <benchmark/benchmark.h>

namespace {

// Both benchmarks work on copies of the same prepared folder, so a change of these sizes shifts
// the two figures together.
constexpr int kPeople = 10000;
constexpr int kPlans = 1000;

// Built on the first call and kept until the program ends. main makes that call before the
// benchmarks start, so no round pays for building the folder.
OldFolder& prepared()
{
    static const std::unique_ptr<OldFolder> folder = [] {
        auto f = std::make_unique<OldFolder>();
        QList<OldFolder::OldPerson> people;
        // The remainders mix the rows. Persons 0, 3, 6 and so on are at Lunch with a date, the
        // others In with a null one. Every fifth person gets a time in January 2025, which lies
        // before the cutoff in BM_BareSqlite, so 2,000 of the 10,000 rows have something to clear.
        for (int i = 0; i < kPeople; ++i)
            people << OldFolder::OldPerson{QStringLiteral("Person %1").arg(i),
                                           i % 3 ? QStringLiteral("In") : QStringLiteral("Lunch"),
                                           i % 3 ? QVariant() : QVariant("2026-12-14"),
                                           i % 5 ? QVariant("2026-12-01 08:00:00")
                                                 : QVariant("2025-01-01 08:00:00")};
        f->makeInOut1(10, people);
        f->makePreCheck1(9, kPlans);
        f->makeChoices1(12, 3);
        f->makeEventLog1();
        return f;
    }();
    return *folder;
}

// A fresh copy of the prepared folder's files (not its programs).
std::unique_ptr<QTemporaryDir> freshCopy()
{
    // The directory deletes itself with its files when the pointer goes, so the caller must hold
    // on to it as long as it uses the copy.
    auto dir = std::make_unique<QTemporaryDir>();
    const QDir from(prepared().path());
    for (const QString& name : from.entryList(QDir::Files | QDir::NoSymLinks))
        QFile::copy(from.filePath(name), QDir(dir->path()).filePath(name));
    return dir;
}

void BM_Boardlift(benchmark::State& state)
{
    for (auto _ : state) {
        // Copying the folder is preparation, so the clock stands still until the copy and the
        // message box script are in place.
        state.PauseTiming();
        const auto dir = freshCopy();
        ui::MessageBoxScript quiet;
        state.ResumeTiming();
        boardlift::UpgradeProcedure procedure{QDir(dir->path())};
        if (procedure.run() != boardlift::UpgradeProcedure::Outcome::Completed)
            state.SkipWithError("the upgrade did not complete");
    }
}

// Table and column names are pasted into the SQL as they are, so pass fixed names only. The one
// column list serves both sides, so each column must exist in the old and the new table. The
// connection closes on return, which lets go of the old file before the caller renames it.
void copyBare(const QString& folder, const char* table, const char* oldFile, const char* oldTable,
              const char* columns, const char* limit = "")
{
    SQLite::Database db(QDir(folder).filePath(QString::fromLatin1(table) + ".dat").toStdString(),
                        SQLite::OPEN_READWRITE, 5000);
    db.exec("PRAGMA journal_mode=DELETE");
    db.exec("PRAGMA synchronous=EXTRA");
    db.exec(std::string("ATTACH '") + QDir(folder).filePath(oldFile).toStdString() + "' AS old");
    // The write lock is taken at once, and the emptying and refilling commit together: a failure
    // between them leaves the table as it was.
    db.exec("BEGIN IMMEDIATE");
    db.exec(std::string("DELETE FROM ") + table);
    // Reading by rowid keeps the old row order. The limit text follows directly, so it needs its
    // leading space, as in " LIMIT 12".
    db.exec(std::string("INSERT INTO ") + table + " (" + columns + ") SELECT " + columns +
            " FROM old." + oldTable + " ORDER BY rowid" + limit);
    db.exec("COMMIT");
}

void BM_BareSqlite(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const auto dir = freshCopy();
        state.ResumeTiming();
        const QString folder = dir->path();
        copyBare(folder, "Choices", "Choices1.dat", "Choices1",
                 "EventNumber, EventName, CompanyName", " LIMIT 12");
        copyBare(folder, "InOut", "InOut1.dat", "InOut1",
                 "EmpName, Logon, Situation, Back_At, Job_Site, AM_PM, Return_Date, Cell_Phone, "
                 "SignOut, EmailAddress");
        copyBare(folder, "PreCheck", "PreCheck1.dat", "PreCheck1",
                 "EmpName, Logon, Situation, Back_At, Return_Date, DepartDate, DepartTime, "
                 "AM_PM, Comment");
        // A rename does not create folders, so the target has to exist first. EventLog1.dat is
        // moved along with the others although none of its rows are copied here.
        QDir(folder).mkdir("backup");
        for (const QString& name : {"InOut1.dat", "EventLog1.dat", "Choices1.dat", "PreCheck1.dat"})
            QDir(folder).rename(name, "backup/" + name);
        SQLite::Database db(QDir(folder).filePath("InOut.dat").toStdString(),
                            SQLite::OPEN_READWRITE, 5000);
        db.exec("PRAGMA synchronous=EXTRA");
        // Times are compared as text, which works because year-first times of equal layout sort by
        // date: '2025-01-01 08:00:00' is cleared, '2026-12-01 08:00:00' stays.
        db.exec("UPDATE InOut SET SignOut = NULL WHERE SignOut IS NOT NULL AND SignOut < "
                "'2026-10-15 00:00:00'");
    }
}

// Wall-clock time is used because waiting for the disk is part of the cost, and processor time
// would leave it out.
BENCHMARK(BM_Boardlift)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareSqlite)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform when the application object is made, so this must come first. With it
    // the windows need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    prepared();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
