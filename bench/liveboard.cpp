// liveboard: what the live board costs and gives, with real processes on one
// data folder of (by default) 1,000 people.
//
//   liveboard latency    [--changes 100] [--people 1000] [--quiet MS]
//       Deskboard's board in this process; a writer process commits status
//       changes one at a time. Prints the time from each commit to the board's
//       model showing it: median and 99th percentile. --quiet waits that much
//       longer before each change, so that every change comes after the
//       board's least gap between two re-reads: the notice path alone.
//   liveboard idle       [--seconds 60] [--people 1000]
//       Starts Deskboard, Selfboard and the lobby display and leaves them
//       alone; prints each one's CPU use and its read calls and bytes per minute.
//   liveboard throughput [--writers 4] [--changes 40] [--rounds 2] [--people 1000]
//       boardload's changes per second alone, and beside five idle Deskboards
//       and five Everyone windows (each with a registry of its own, as on
//       other computers), in alternating rounds.
//       --boards N and --everyone N set how many Deskboards and Everyone
//       windows listen beside the writers (5 and 5 unless given).
//   liveboard write      (the writer of latency: "go N STATUS" on stdin,
//                         the commit's monotonic time in ns on stdout)
//
// --folder DIR runs any mode on that data folder (for instance one whose
// tables are on a server) instead of a fresh one; --people then does nothing.
#include <core/Schema.h>
#include <deskboard/BoardWindow.h>
#include <deskboard/DataModule.h>
#include <engine/Database.h>
#include <engine/Table.h>
#include <engine/TableChangeWatcher.h>
#include <setup/DataFolderSetup.h>
#include <ui/Application.h>
#include <ui/TableModel.h>

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// On Linux this is one clock for the whole machine, so a time printed by the writer process can be
// subtracted from one taken here. A wall clock could be set back or forward during a run.
qint64 monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QString binDir()
{
    return QCoreApplication::applicationDirPath();
}

// Fills a new data folder through setup, then opens it to give the company a name. Both engine
// objects are local, so they are gone before the caller starts any program on the folder. On
// failure it prints setup's message and returns false, which folderFor turns into an empty path.
bool makeFolder(const QString& path, int people)
{
    setup::SetupOptions options;
    options.people = people;
    options.programFolder = binDir();
    const auto made = setup::makeDataFolder(path, options);
    if (!made.ok) {
        std::fprintf(stderr, "liveboard: %s\n", qPrintable(made.message));
        return false;
    }
    engine::Database db(path);
    engine::Table choices(db, core::TableName::Choices);
    choices.open();
    choices.edit();
    choices.setValue(core::Field::CompanyName, QStringLiteral("Live Test Ltd"));
    choices.post();
    return true;
}

// The given folder, or a fresh one made in `scratch`; empty when none could
// be made.
QString folderFor(const QTemporaryDir& scratch, const QString& given, int people)
{
    if (!given.isEmpty())
        return QFileInfo(given).absoluteFilePath();
    // The fresh folder lies inside scratch and is deleted with it, so the caller must keep scratch
    // alive for as long as any process works there.
    const QString folder = scratch.filePath(QStringLiteral("data"));
    return makeFolder(folder, people) ? folder : QString();
}

// Returns the first logons in table order, at most count of them. A short table gives a shorter
// list, so callers read it with value(), which yields an empty string past the end.
QStringList logons(const QString& folder, int count)
{
    engine::Database db(folder);
    engine::Table t(db, core::TableName::InOut);
    t.open();
    QStringList out;
    for (t.first(); !t.eof() && out.size() < count; t.next())
        out << t.asString(core::Field::Logon);
    return out;
}

// The writer: one committed change per request, answered with its time.
int runWriter()
{
    // No folder is passed here: runLatency starts this process with the data folder as its working
    // directory.
    engine::Database db;
    // The board's order, so a position means the same row on both sides.
    engine::Table t(db, core::TableName::InOut, core::Files::NamesIdx);
    t.open();
    std::string line;
    // The loop ends when runLatency closes the write channel, or at the first line that is not a
    // full "go" request.
    while (std::getline(std::cin, line)) {
        const QStringList parts = QString::fromStdString(line).split(QLatin1Char(' '));
        if (parts.size() < 3 || parts.at(0) != QLatin1String("go"))
            break;
        t.moveTo(parts.at(1).toInt());
        t.edit();
        // A status may hold spaces: "go 37 Out of office" splits into five parts, and the ones
        // from index 2 are joined back to "Out of office".
        t.setValue(core::Field::Situation, parts.mid(2).join(QLatin1Char(' ')));
        t.post();
        // Stamped after post() has returned, so the time spent making the change is not part of
        // the latency.
        std::printf("%lld\n", static_cast<long long>(monotonicNs()));
        // Stdout is a pipe here and would be fully buffered; without the flush the line would stay
        // in this process while runLatency waits for it.
        std::fflush(stdout);
    }
    return 0;
}

// Takes the nearest rank in a sorted copy, without interpolating. With 100 values, p 0.99 gives
// 98.01 + 0.5, cut to index 98, the 99th smallest; p 0.5 gives index 50.
double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5));
    return v.at(i);
}

// Returns 0 when each change showed, 1 when one did not within its time limit, and 2 when the
// folder or the writer could not be set up.
int runLatency(int changes, int people, const QString& given, int quietMs)
{
    QTemporaryDir scratch;
    const QString folder = folderFor(scratch, given, people);
    if (folder.isEmpty())
        return 2;
    // Set before the data module is built, since that is given no folder of its own.
    QDir::setCurrent(folder);
    deskboard::DataModule dm;
    deskboard::BoardWindow board(dm);
    // The first delayed-save tick, which starts the timed refresh; then only
    // the watcher may bring the change.
    QMetaObject::invokeMethod(board.findChild<QTimer*>(QStringLiteral("Timer2")), "timeout");
    // This must follow the tick above: stopped earlier, the timer would be started again by it,
    // and a timed refresh could pass for a notice from the watcher.
    board.findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
    ui::TableModel* model = dm.boardModel;
    const int statusColumn = model->columnOf(core::Field::Situation);

    QProcess writer;
    writer.setWorkingDirectory(folder);
    // The writer is this same program in its write mode, a separate process, so the change reaches
    // the board from outside as it would from another user.
    writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("write")});
    if (!writer.waitForStarted())
        return 2;

    std::vector<double> ms;
    for (int i = 0; i < changes; ++i) {
        // Spreads the changes over the board: with 1,000 rows they hit 0, 37, 74 and so on, and
        // change 28 hits 1036 % 1000 = 36. As 37 and 1,000 share no factor, no row comes up twice
        // within 1,000 changes.
        const int row = (i * 37) % model->rowCount();
        // The new status must differ from the one on show, or the wait below would take the old
        // text for the change and stop the clock at once.
        const QString status =
            model->displayText(row, statusColumn) == QLatin1String("Lunch") ? "Vacation" : "Lunch";
        // Changes come at random moments, not in step with the polls.
        QElapsedTimer pause;
        pause.start();
        // bounded(500) gives 0 to 499, so a quiet time of 1000 waits between 1000 and 1499 ms.
        const int pauseMs = quietMs + QRandomGenerator::global()->bounded(500);
        // Events are handled during the pause instead of sleeping through it, so the board's own
        // timers go on as in a running program.
        while (pause.elapsed() < pauseMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        writer.write(QStringLiteral("go %1 %2\n").arg(row).arg(status).toUtf8());
        // QProcess only queues written data; with no event loop running by itself, this pushes the
        // request into the pipe now.
        writer.waitForBytesWritten();
        qint64 committed = -1;
        qint64 seen = -1;
        QElapsedTimer guard;
        guard.start();
        // Waits for both times, in whichever order they arrive: the model may show the change
        // before the writer's answer has been read. The guard ends the wait after 20 seconds.
        while ((committed < 0 || seen < 0) && guard.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (seen < 0 && model->displayText(row, statusColumn) == status)
                seen = monotonicNs();
            // A timeout of 0 only checks for output and does not block, so the look at the model
            // is not held up.
            if (committed < 0 && (writer.canReadLine() || writer.waitForReadyRead(0)))
                committed = writer.readLine().trimmed().toLongLong();
            // Keeps the loop from taking a whole core away from the writer, at the price of a
            // resolution of some 0.2 ms.
            QThread::usleep(200);
        }
        if (seen < 0) {
            std::fprintf(stderr, "liveboard: change %d never showed\n", i);
            return 1;
        }
        // Nanoseconds to milliseconds: a gap of 85,000,000 ns is stored as 85.
        ms.push_back((seen - committed) / 1e6);
    }
    // End of input ends the writer's read loop, so it leaves by itself and need not be killed.
    writer.closeWriteChannel();
    writer.waitForFinished();
    std::printf("people %d, changes %d: commit to board model median %.0f ms, p99 %.0f ms, "
                "max %.0f ms (watch interval %d ms)\n",
                people, changes, percentile(ms, 0.5), percentile(ms, 0.99),
                *std::max_element(ms.begin(), ms.end()),
                engine::TableChangeWatcher::DefaultIntervalMs);
    return 0;
}

// Running totals since the process started, so a single sample says little: callers take two and
// subtract. Fields stay 0 when their source cannot be read.
struct ProcStat
{
    double cpuSeconds = 0;
    qint64 readCalls = 0;
    // Bytes handed over by read calls, including those served from the page cache, so this is not
    // disk traffic.
    qint64 readBytes = 0;
};

// Reads the kernel's counters under /proc, which ties the idle and throughput modes to Linux.
ProcStat sample(qint64 pid)
{
    ProcStat s;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromLatin1(stat.readAll());
        // The program name stands in parentheses and may itself hold spaces or parentheses, so the
        // split starts after the last one. That makes index 0 the third field of the line, and
        // indexes 11 and 12 the user and system time, fields 14 and 15.
        const QStringList f = text.mid(text.lastIndexOf(QLatin1Char(')')) + 2).split(' ');
        const double tick = 100.0; // USER_HZ on Linux
        // For example, 250 user and 50 system ticks make 3.0 seconds.
        s.cpuSeconds = (f.value(11).toLongLong() + f.value(12).toLongLong()) / tick;
    }
    QFile io(QStringLiteral("/proc/%1/io").arg(pid));
    if (io.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : io.readAll().split('\n')) {
            // Both prefixes are six characters long, so mid(6) leaves just the number in either
            // case.
            if (line.startsWith("syscr:"))
                s.readCalls = line.mid(6).trimmed().toLongLong();
            if (line.startsWith("rchar:"))
                s.readBytes = line.mid(6).trimmed().toLongLong();
        }
    }
    return s;
}

// Lets a program run without a screen. Callers pass a different scope for each program they start,
// so that no two share one; the logon name is set only when there is one.
QProcessEnvironment programEnvironment(const QString& scope, const QString& logon = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("WHEREBOARD_UNATTENDED"), QStringLiteral("1"));
    env.insert(QStringLiteral("WHEREBOARD_TEST_SCOPE"), scope);
    if (!logon.isEmpty())
        env.insert(QStringLiteral("WHEREBOARD_LOGON_NAME"), logon);
    return env;
}

// Samples each program twice, the given number of seconds apart, and prints the difference. This
// process does nothing in between, so it adds no load of its own.
int runIdle(int seconds, int people, const QString& given)
{
    QTemporaryDir scratch;
    const QString folder = folderFor(scratch, given, people);
    if (folder.isEmpty())
        return 2;
    const QString logon = logons(folder, 1).value(0);
    // QProcess cannot be copied, so the entries are built in place in the array and the loops
    // below take them by reference.
    struct Program
    {
        QString name;
        QStringList args;
        QProcess process;
    };
    Program programs[] = {{QStringLiteral("Deskboard"), {}, {}},
                          {QStringLiteral("Selfboard"), {logon}, {}},
                          {QStringLiteral("Deskboard"), {QStringLiteral("--display")}, {}}};
    int n = 0;
    for (Program& p : programs) {
        p.process.setProcessEnvironment(
            programEnvironment(QStringLiteral("liveboard-idle-%1").arg(n++), logon));
        p.process.setWorkingDirectory(folder);
        p.process.start(QDir(binDir()).filePath(p.name), p.args);
        if (!p.process.waitForStarted())
            return 2;
    }
    // Start-up reads far more than idling does, so the first sample waits until it is over.
    QThread::sleep(5); // start-up done
    // The 3 here and in both loops below must match the number of entries in programs.
    ProcStat before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = sample(programs[i].process.processId());
    QThread::sleep(seconds);
    for (int i = 0; i < 3; ++i) {
        const ProcStat after = sample(programs[i].process.processId());
        // Scales the counts to a minute: 40 calls in 30 seconds are printed as 80. The CPU figure
        // is a share of the time instead, so 0.6 seconds used in 60 is 1 %.
        const double perMinute = 60.0 / seconds;
        std::printf("%-22s idle CPU %.2f %% of a core, %.0f read calls and %.0f KB read per "
                    "minute\n",
                    qPrintable(programs[i].name + QLatin1Char(' ') + programs[i].args.join(' ')),
                    100.0 * (after.cpuSeconds - before[i].cpuSeconds) / seconds,
                    (after.readCalls - before[i].readCalls) * perMinute,
                    (after.readBytes - before[i].readBytes) * perMinute / 1024.0);
    }
    // Each program is asked to end and killed only after 10 seconds. The array is also destroyed
    // before scratch, so the folder is removed after its users.
    for (Program& p : programs) {
        p.process.terminate();
        if (!p.process.waitForFinished(10000))
            p.process.kill();
    }
    return 0;
}

// Runs boardload to its end and picks the rate out of its text. When no rate is found, it prints
// what boardload said and returns -1.
double boardloadRate(const QString& folder, int writers, int changes)
{
    QProcess load;
    // Merged so that error text also reaches the message printed below.
    load.setProcessChannelMode(QProcess::MergedChannels);
    load.start(QDir(binDir()).filePath(QStringLiteral("boardload")),
               {QStringLiteral("--writers"), QString::number(writers), QStringLiteral("--changes"),
                QString::number(changes), QStringLiteral("--folder"), folder});
    // No time limit: the default of 30 seconds could cut off a long run.
    load.waitForFinished(-1);
    const QString out = QString::fromUtf8(load.readAll());
    const QRegularExpression rate(QStringLiteral("changes per second ([0-9.]+)"));
    const auto m = rate.match(out);
    if (!m.hasMatch()) {
        std::fprintf(stderr, "liveboard: boardload said:\n%s\n", qPrintable(out));
        return -1;
    }
    return m.captured(1).toDouble();
}

// Each round measures first alone and then beside the listeners, so a slow change in the machine's
// speed touches both sums alike.
int runThroughput(int writers, int changes, int rounds, int people, const QString& given, int desks,
                  int everyone)
{
    QTemporaryDir scratch;
    const QString folder = folderFor(scratch, given, people);
    if (folder.isEmpty())
        return 2;
    const QStringList names = logons(folder, 5);
    double alone = 0;
    double beside = 0;
    for (int round = 0; round < rounds; ++round) {
        // No listeners run at this point: those of the round before were ended at the bottom of
        // the loop.
        alone += boardloadRate(folder, writers, changes);

        std::vector<std::unique_ptr<QProcess>> viewers;
        const int count = desks + everyone;
        for (int i = 0; i < count; ++i) {
            // Held by pointer because a QProcess can be neither copied nor moved into the vector.
            auto p = std::make_unique<QProcess>();
            // The Deskboards come first: with 5 and 5, indexes 0 to 4 are Deskboards and 5 to 9
            // Everyone windows. The five logons are shared out by i % 5, so more listeners reuse
            // them.
            const bool desk = i < desks;
            p->setProcessEnvironment(programEnvironment(
                QStringLiteral("liveboard-%1-%2").arg(round).arg(i), names.value(i % 5)));
            p->setWorkingDirectory(folder);
            p->start(QDir(binDir()).filePath(desk ? QStringLiteral("Deskboard")
                                                  : QStringLiteral("everyone_helper")),
                     desk ? QStringList() : QStringList{names.value(i % 5)});
            p->waitForStarted();
            viewers.push_back(std::move(p));
        }
        // All of them up and idle: on two cores a hundred start-ups take a while.
        QThread::sleep(8 + count / 4);
        // Taken after the start-up wait, in the order of viewers, so that index i means the same
        // program in both lists.
        std::vector<double> cpuBefore;
        for (const auto& v : viewers)
            cpuBefore.push_back(sample(v->processId()).cpuSeconds);
        QElapsedTimer run;
        run.start();
        beside += boardloadRate(folder, writers, changes);
        // Covers the whole life of the boardload process, its start and end included, which is
        // also the span of the CPU samples.
        const double seconds = run.elapsed() / 1000.0;
        double allCpu = 0;
        int ended = 0;
        for (int i = 0; i < count; ++i) {
            const double cpu = sample(viewers[i]->processId()).cpuSeconds - cpuBefore[i];
            allCpu += cpu;
            ended += viewers[i]->state() == QProcess::NotRunning ? 1 : 0;
            // With more than ten listeners only the line for all of them is printed.
            if (count <= 10)
                std::printf("  round %d, %s %d: %.0f %% of a core while boardload ran\n", round,
                            i < desks ? "Deskboard" : "Everyone window", i % 5,
                            100.0 * cpu / seconds);
        }
        // 100 % means one full core, so several listeners together can come to more than that.
        std::printf("  round %d: the %d listening programs took %.0f %% of a core together "
                    "while boardload ran; %d had ended\n",
                    round, count, 100.0 * allCpu / seconds, ended);
        for (auto& p : viewers) {
            p->terminate();
            if (!p->waitForFinished(10000))
                p->kill();
        }
    }
    // The ratio is taken from the sums, as the number of rounds cancels out. Below 1 means the
    // listeners slowed the writers down.
    std::printf("boardload %d writers x %d changes, %d rounds: alone %.1f changes/s, beside %d "
                "Deskboards and %d Everyone windows %.1f changes/s, ratio %.2f\n",
                writers, changes, rounds, alone / rounds, desks, everyone, beside / rounds,
                beside / alone);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // Checked before any option is parsed, so the writer needs no user interface and starts
    // quickly.
    if (argc > 1 && std::string(argv[1]) == "write") {
        QCoreApplication app(argc, argv);
        return runWriter();
    }
    // Must come before the application object, which picks its platform plugin when it is built.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("WHEREBOARD_UNATTENDED", "1");
    ui::Application app(argc, argv);
    QCommandLineParser p;
    // Has no default value because the modes differ: isSet() below chooses 100 for latency and 40
    // for throughput.
    const QCommandLineOption changesOpt(QStringLiteral("changes"), {}, QStringLiteral("N"));
    const QCommandLineOption peopleOpt(QStringLiteral("people"), {}, QStringLiteral("N"),
                                       QStringLiteral("1000"));
    const QCommandLineOption secondsOpt(QStringLiteral("seconds"), {}, QStringLiteral("S"),
                                        QStringLiteral("60"));
    const QCommandLineOption writersOpt(QStringLiteral("writers"), {}, QStringLiteral("N"),
                                        QStringLiteral("4"));
    const QCommandLineOption roundsOpt(QStringLiteral("rounds"), {}, QStringLiteral("N"),
                                       QStringLiteral("2"));
    const QCommandLineOption folderOpt(QStringLiteral("folder"), {}, QStringLiteral("DIR"));
    const QCommandLineOption boardsOpt(QStringLiteral("boards"), {}, QStringLiteral("N"),
                                       QStringLiteral("5"));
    const QCommandLineOption everyoneOpt(QStringLiteral("everyone"), {}, QStringLiteral("N"),
                                         QStringLiteral("5"));
    const QCommandLineOption quietOpt(QStringLiteral("quiet"), {}, QStringLiteral("MS"),
                                      QStringLiteral("0"));
    p.addOptions({changesOpt, peopleOpt, secondsOpt, writersOpt, roundsOpt, folderOpt, boardsOpt,
                  everyoneOpt, quietOpt});
    p.addPositionalArgument(QStringLiteral("mode"), QStringLiteral("latency, idle or throughput"));
    p.process(app);
    // Empty when no mode was given, which matches none of the cases and ends in the help text.
    const QString mode = p.positionalArguments().value(0);
    const int people = p.value(peopleOpt).toInt();
    if (mode == QLatin1String("latency"))
        return runLatency(p.isSet(changesOpt) ? p.value(changesOpt).toInt() : 100, people,
                          p.value(folderOpt), p.value(quietOpt).toInt());
    if (mode == QLatin1String("idle"))
        return runIdle(p.value(secondsOpt).toInt(), people, p.value(folderOpt));
    if (mode == QLatin1String("throughput"))
        return runThroughput(p.value(writersOpt).toInt(),
                             p.isSet(changesOpt) ? p.value(changesOpt).toInt() : 40,
                             p.value(roundsOpt).toInt(), people, p.value(folderOpt),
                             p.value(boardsOpt).toInt(), p.value(everyoneOpt).toInt());
    // Prints the help and exits with code 2 without returning, so no return statement is needed
    // after it.
    p.showHelp(2);
}
