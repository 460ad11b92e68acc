// Whole-process time of the reminder's silent start-up (the user is In, so it
// ends without a window) against bench_minimal_qt, on a folder of 1,000 people.
// The reminder runs at every log-on of every employee, so this start-up is the
// one that is paid most often. Prints both medians and their ratio; the goal
// is a ratio of at most 1.5.
//
//   wakenote_startup [--folder=DIR] [--people=N] [--logon=NAME] [benchmark flags]
//
// Without --folder a temporary folder is made the way boardsetup makes one.
// The programs are taken from the folder this tool was built into.
#include <setup/DataFolderSetup.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

QString g_folder;
QString g_logon = QStringLiteral("ASMITH");

QString programPath(const char* name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name));
}

void runProgram(benchmark::State& state, const char* name)
{
    const QString program = programPath(name);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WHEREBOARD_LOGON_NAME"), g_logon);
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(g_folder);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(program, {});
        // A silent start-up that shows anything would wait for a person.
        if (!p.waitForStarted() || !p.waitForFinished(20000)) {
            p.kill();
            p.waitForFinished();
            state.SkipWithError("the program did not end by itself");
            break;
        }
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            state.SkipWithError("the program did not end silently with exit code 0");
            break;
        }
    }
}

void BM_MinimalQt(benchmark::State& state)
{
    runProgram(state, "bench_minimal_qt");
}

void BM_WakenoteSilent(benchmark::State& state)
{
    runProgram(state, "Wakenote");
}

BENCHMARK(BM_MinimalQt)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WakenoteSilent)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// Keeps the medians to print their ratio after the usual table.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> medians;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

// Takes this tool's own options out of argv before the benchmark library
// looks at the rest.
QString takeOption(int& argc, char** argv, const char* name)
{
    const std::string prefix = std::string("--") + name + "=";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind(prefix, 0) == 0) {
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            return QString::fromLocal8Bit(arg.substr(prefix.size()).c_str());
        }
    }
    return {};
}

} // namespace

int main(int argc, char* argv[])
{
    QString folder = takeOption(argc, argv, "folder");
    const QString people = takeOption(argc, argv, "people");
    const QString logon = takeOption(argc, argv, "logon");
    if (!logon.isEmpty())
        g_logon = logon;

    // The two programs share the machine's noise only if their runs are mixed.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    bool interleaveGiven = false;
    for (int i = 1; i < argc; ++i)
        interleaveGiven = interleaveGiven || std::string(argv[i]).rfind(
                                                 "--benchmark_enable_random_interleaving", 0) == 0;
    if (!interleaveGiven)
        args.push_back(interleave.data());
    int benchArgc = int(args.size());

    QCoreApplication app(benchArgc, args.data());
    QTemporaryDir made;
    if (folder.isEmpty()) {
        setup::SetupOptions options;
        options.people = people.isEmpty() ? 1000 : people.toInt();
        options.programFolder = QCoreApplication::applicationDirPath();
        const setup::SetupResult r = setup::makeDataFolder(made.path(), options);
        if (!r.ok) {
            std::fprintf(stderr, "wakenote_startup: %s\n", qPrintable(r.message));
            return 1;
        }
        folder = made.path();
    }
    g_folder = folder;

    benchmark::Initialize(&benchArgc, args.data());
    if (benchmark::ReportUnrecognizedArguments(benchArgc, args.data()))
        return 2;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto base = reporter.medians.find("BM_MinimalQt");
    const auto wake = reporter.medians.find("BM_WakenoteSilent");
    if (base == reporter.medians.end() || wake == reporter.medians.end() || base->second <= 0)
        return 1;
    const double ratio = wake->second / base->second;
    std::printf("\nsilent start-up, median: Wakenote %.1f ms, minimal Qt program %.1f ms, "
                "ratio %.2f (goal at most 1.50: %s)\n",
                wake->second, base->second, ratio, ratio <= 1.5 ? "met" : "NOT met");
    return 0;
}
