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

#include <sys/resource.h>

namespace {

QTemporaryDir& outDir()
{
    static QTemporaryDir dir;
    return dir;
}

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
    return usage.ru_maxrss / 1024.0;
}

void Export_Workbook100k(benchmark::State& state)
{
    BenchFolder& folder = exportFolder();
    QDir::setCurrent(folder.filePath({}));
    const QString path = QDir(outDir().path()).filePath(QStringLiteral("engine.xlsx"));
    engine::Database db;
    for (auto _ : state) {
        engine::Table log(db, core::TableName::EventLog, core::Files::LogonIdx);
        log.open();
        core::HistoryListing listing(log);
        core::HistoryWorkbook workbook(path);
        bool ok = workbook.begin();
        core::HistoryLine line;
        while (ok && listing.next(line))
            ok = workbook.add(line);
        if (!ok || !workbook.finish())
            state.SkipWithError("the workbook was not written");
    }
    state.counters["rows"] = 100'000;
    state.counters["peak_MB"] = peakMb();
    state.counters["file_MB"] = QFile(path).size() / 1048576.0;
}

// The same rows in the same order from one statement, the same cells through
// libxlsxwriter in constant-memory mode, no checks beyond the close.
void Bare_Workbook100k(benchmark::State& state)
{
    BenchFolder& folder = exportFolder();
    const std::string path =
        QDir(outDir().path()).filePath(QStringLiteral("bare.xlsx")).toStdString();
    auto sql = folder.bare(QStringLiteral("EventLog.dat"));
    for (auto _ : state) {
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
        SQLite::Statement rows(*sql, "SELECT Logon, Time_Out, Situation, Job_Site FROM EventLog "
                                     "ORDER BY Logon COLLATE NOCASE, rowid");
        const qint64 excelEpoch = QDate(1899, 12, 30).toJulianDay();
        lxw_row_t r = 2;
        while (rows.executeStep()) {
            worksheet_write_string(ws, r, 0, rows.getColumn(0).getText(), nullptr);
            const QDateTime at =
                QDateTime::fromString(QString::fromUtf8(rows.getColumn(1).getText()),
                                      QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (at.isValid()) {
                worksheet_write_number(
                    ws, r, 1, double(at.date().toJulianDay() - QDate(1899, 12, 30).toJulianDay()),
                    date);
                worksheet_write_number(ws, r, 2, at.time().msecsSinceStartOfDay() / 86400000.0,
                                       time);
            }
            worksheet_write_string(ws, r, 3, rows.getColumn(2).getText(), nullptr);
            const char* comments = rows.getColumn(3).getText();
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
    const QString pdf =
        QDir(outDir().path()).filePath(QStringLiteral("Whereboard History Logs.pdf"));
    state.counters["pdf_MB"] = QFile(pdf).size() / 1048576.0;
}

} // namespace

BENCHMARK(Export_Workbook100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Bare_Workbook100k)->Unit(benchmark::kMillisecond)->Iterations(3);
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
