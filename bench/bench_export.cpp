// The history leaving the program: 100,000 listed rows written to a
// workbook beside bare SQLite and bare libxlsxwriter writing the same cells,
// and a 20,000-row history report written to a PDF the way an unattended
// Deskboard writes it (page count, then every page).
#include "BenchFolder.h"

#include <core/HistoryListing.h>
#include <core/HistoryWorkbook.h>
#include <core/Schema.h>
#include <deskboard/HistoryReport.h>
#include <engine/Database.h>
#include <engine/Table.h>
#include <ui/TableModel.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

// Workbooks and the PDF go into this one directory, which is removed with its contents when the
// program ends.
QTemporaryDir& outDir()
{
    static QTemporaryDir dir;
    return dir;
}

// Kept apart from reportFolder so that each is built only if a benchmark that uses it runs.
// Building either one also makes it the current directory.
BenchFolder& exportFolder()
{
    static BenchFolder folder(1000, 100'000);
    return folder;
}

BenchFolder& reportFolder()
{
    static BenchFolder folder(200, 20'000);
    return folder;
}

// Peak memory of the whole run so far, in MB.
double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives this figure in kilobytes, so 204,800 becomes 200 MB. It is a high-water mark
    // that never falls: a benchmark reports at least the peak of those run before it in the same
    // process, so the order of registration matters.
    return usage.ru_maxrss / 1024.0;
}

void Export_Workbook100k(benchmark::State& state)
{
    BenchFolder& folder = exportFolder();
    // The folder became the current directory only when it was built. If the other folder was
    // built since, the engine would look there, so the directory is set again before the database
    // is made.
    QDir::setCurrent(folder.filePath({}));
    const QString path = QDir(outDir().path()).filePath(QStringLiteral("engine.xlsx"));
    engine::Database db;
    for (auto _ : state) {
        // Table, listing and workbook are made anew in each round, so opening the history counts
        // as part of the export. Each round writes to the same path.
        engine::Table log(db, core::TableName::EventLog, core::Files::LogonIdx);
        log.open();
        core::HistoryListing listing(log);
        core::HistoryWorkbook workbook(path);
        bool ok = workbook.begin();
        core::HistoryLine line;
        // The loop ends after the last line or at the first one that cannot be added, and ok tells
        // the two apart. After a failure finish() is not called.
        while (ok && listing.next(line))
            ok = workbook.add(line);
        if (!ok || !workbook.finish())
            state.SkipWithError("the workbook was not written");
    }
    // This is the size the folder was made with, not a count taken in the loop, so change it
    // together with exportFolder().
    state.counters["rows"] = 100'000;
    state.counters["peak_MB"] = peakMb();
    state.counters["file_MB"] = QFile(path).size() / 1048576.0;
}

// The same cells, read beforehand in the same order from one statement,
// written by bare libxlsxwriter in constant-memory mode with no checks beyond
// the close: the cost of the workbook alone.
struct BareRow
{
    std::string logon;
    double date = 0; // 0: no Time_Out
    // A fraction of a day, from 0 up to but not including 1.
    double time = 0;
    std::string reason;
    std::string comments;
};

// The rows are read on the first call and then stay in memory for the rest of the run, so they
// also count in the peak that later benchmarks report.
const std::vector<BareRow>& bareRows()
{
    static const std::vector<BareRow> rows = [] {
        std::vector<BareRow> out;
        auto sql = exportFolder().bare(QStringLiteral("EventLog.dat"));
        SQLite::Statement select(*sql, "SELECT Logon, Time_Out, Situation, Job_Site FROM EventLog "
                                       "ORDER BY Logon COLLATE NOCASE, rowid");
        // Workbook dates are day counts, and day 0 is 30 December 1899. 10 March 2026 therefore
        // becomes 46091.
        const qint64 excelEpoch = QDate(1899, 12, 30).toJulianDay();
        while (select.executeStep()) {
            BareRow row;
            row.logon = select.getColumn(0).getString();
            int y, mo, d, h, mi, sec;
            // All six numbers must be found. A null time reads as empty text and matches none, and
            // a date without a time gives only three, so such rows keep date at 0 and get no date
            // or time cell.
            if (std::sscanf(select.getColumn(1).getText(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h,
                            &mi, &sec) == 6) {
                row.date = double(QDate(y, mo, d).toJulianDay() - excelEpoch);
                // 18:00:00 is 64,800 seconds, divided by 86,400 gives 0.75.
                row.time = (h * 3600 + mi * 60 + sec) / 86400.0;
            }
            row.reason = select.getColumn(2).getString();
            row.comments = select.getColumn(3).getString();
            out.push_back(std::move(row));
        }
        return out;
    }();
    return rows;
}

void Bare_Workbook100k(benchmark::State& state)
{
    // Fetched before the loop, so reading from SQLite stays out of the time.
    const std::vector<BareRow>& rows = bareRows();
    const std::string path =
        QDir(outDir().path()).filePath(QStringLiteral("bare.xlsx")).toStdString();
    for (auto _ : state) {
        lxw_workbook_options options{};
        // In this mode the library keeps only the current row in memory and writes it out when a
        // later one starts. Cells must therefore be written row by row from the top, with no way
        // back to an earlier row.
        options.constant_memory = LXW_TRUE;
        lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Event Logs");
        lxw_format* date = workbook_add_format(wb);
        format_set_num_format_index(date, 14);
        lxw_format* time = workbook_add_format(wb);
        format_set_num_format(time, "h:mm:ss AM/PM");
        const char* titles[] = {"Logon", "Date", "Time", "Reason", "Comments"};
        for (int c = 0; c < 5; ++c)
            worksheet_write_string(ws, 0, lxw_col_t(c), titles[c], nullptr);
        // Rows count from 0: the titles are in the first row, the second stays blank and the data
        // starts in the third.
        lxw_row_t r = 2;
        for (const BareRow& row : rows) {
            worksheet_write_string(ws, r, 0, row.logon.c_str(), nullptr);
            if (row.date > 0) {
                worksheet_write_number(ws, r, 1, row.date, date);
                worksheet_write_number(ws, r, 2, row.time, time);
            }
            // Empty texts get no cell at all, here and for the comments.
            if (!row.reason.empty())
                worksheet_write_string(ws, r, 3, row.reason.c_str(), nullptr);
            if (!row.comments.empty())
                worksheet_write_string(ws, r, 4, row.comments.c_str(), nullptr);
            ++r;
        }
        // Closing is what puts the file together, so write errors surface here. It also frees the
        // workbook with its sheets and formats, so none of these pointers may be used afterwards.
        if (workbook_close(wb) != LXW_NO_ERROR)
            state.SkipWithError("the workbook was not written");
    }
    state.counters["rows"] = double(rows.size());
    state.counters["peak_MB"] = peakMb();
}

// What an export does end to end, in bare form: one SQLite statement in the
// person order stepped row by row, each row's text handed straight to bare
// libxlsxwriter. The export's own figure set beside this one compares like
// with like (both read the rows); beside Bare_Workbook100k it shows the
// workbook's share alone.
void Bare_ReadAndWorkbook100k(benchmark::State& state)
{
    // The connection is opened once outside the time, while the statement is prepared and stepped
    // in each round, so the sorting and reading are timed.
    auto sql = exportFolder().bare(QStringLiteral("EventLog.dat"));
    const std::string path =
        QDir(outDir().path()).filePath(QStringLiteral("bare-read.xlsx")).toStdString();
    const qint64 excelEpoch = QDate(1899, 12, 30).toJulianDay();
    for (auto _ : state) {
        SQLite::Statement select(*sql, "SELECT Logon, Time_Out, Situation, Job_Site FROM EventLog "
                                       "ORDER BY Logon COLLATE NOCASE, rowid");
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Event Logs");
        lxw_format* date = workbook_add_format(wb);
        format_set_num_format_index(date, 14);
        lxw_format* time = workbook_add_format(wb);
        format_set_num_format(time, "h:mm:ss AM/PM");
        const char* titles[] = {"Logon", "Date", "Time", "Reason", "Comments"};
        for (int c = 0; c < 5; ++c)
            worksheet_write_string(ws, 0, lxw_col_t(c), titles[c], nullptr);
        lxw_row_t r = 2;
        while (select.executeStep()) {
            // The text belongs to the statement and lasts only until the next step, so it is
            // handed on while the row is still current.
            worksheet_write_string(ws, r, 0, select.getColumn(0).getText(), nullptr);
            int y, mo, d, h, mi, sec;
            if (std::sscanf(select.getColumn(1).getText(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h,
                            &mi, &sec) == 6) {
                worksheet_write_number(ws, r, 1, double(QDate(y, mo, d).toJulianDay() - excelEpoch),
                                       date);
                worksheet_write_number(ws, r, 2, (h * 3600 + mi * 60 + sec) / 86400.0, time);
            }
            // SQLiteCpp turns a null column into empty text, so looking at the first character is
            // enough for null and empty alike.
            const char* reason = select.getColumn(2).getText();
            if (*reason)
                worksheet_write_string(ws, r, 3, reason, nullptr);
            const char* comments = select.getColumn(3).getText();
            if (*comments)
                worksheet_write_string(ws, r, 4, comments, nullptr);
            ++r;
        }
        if (workbook_close(wb) != LXW_NO_ERROR)
            state.SkipWithError("the workbook was not written");
    }
    state.counters["peak_MB"] = peakMb();
}

// One walk over 20,000 listed rows, as each pass of the report makes it.
void Read_Listing20k(benchmark::State& state)
{
    BenchFolder& folder = reportFolder();
    QDir::setCurrent(folder.filePath({}));
    engine::Database db;
    engine::Table log(db, core::TableName::EventLog, core::Files::LogonIdx);
    // Opened once before the loop. A round costs a new listing and its walk, not the opening of
    // the table.
    log.open();
    core::HistoryLine line;
    for (auto _ : state) {
        core::HistoryListing listing(log);
        while (listing.next(line))
            benchmark::DoNotOptimize(line);
    }
}

void Report_HistoryPdf20k(benchmark::State& state)
{
    BenchFolder& folder = reportFolder();
    QDir::setCurrent(folder.filePath({}));
    // These settings hold for the whole process and stay set after this benchmark. They must be in
    // place before the report runs, and the second one sends the PDF to the directory where its
    // size is read below.
    qputenv("WHEREBOARD_UNATTENDED", "1");
    qputenv("WHEREBOARD_REPORT_DIR", outDir().path().toLocal8Bit());
    engine::Database db;
    for (auto _ : state) {
        engine::Table log(db, core::TableName::EventLog, core::Files::LogonIdx);
        log.open();
        ui::TableModel model(log, {{core::Field::Logon, QStringLiteral("Logon")},
                                   {core::Field::Time_Out, QStringLiteral("Time")}});
        deskboard::HistoryReport::run(model, nullptr);
    }
    // The name must match the one the report gives its file. For a file that does not exist the
    // size is 0, so a pdf_MB of 0 means that no report was found here.
    const QString pdf =
        QDir(outDir().path()).filePath(QStringLiteral("Whereboard History Logs.pdf"));
    state.counters["pdf_MB"] = QFile(pdf).size() / 1048576.0;
}

} // namespace

// The rounds are fixed at a few because one takes long, and the library would otherwise choose the
// number itself.
BENCHMARK(Export_Workbook100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Bare_Workbook100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Bare_ReadAndWorkbook100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Read_Listing20k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Report_HistoryPdf20k)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
