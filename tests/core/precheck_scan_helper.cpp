// Runs one pre-check-out scan in another process, the way a second Deskboard
// on another computer does:
//   precheck_scan_helper FOLDER MOMENT   prints "ready", waits for a line on
//   stdin, scans FOLDER as at MOMENT (ISO date-time) and prints how many
//   plans it applied.
#include <core/PreCheckScheduler.h>
#include <core/Schema.h>
#include <engine/Database.h>
#include <engine/Table.h>
#include <engine/Transaction.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QThread>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// Anything the scan would say to a person ends up on stderr.
class StderrDialog : public core::UserDialog
{
public:
    void information(const QString& text) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    void error(const QString& text) override { information(text); }
    bool askYesNo(const QString& text) override
    {
        information(text);
        return false;
    }
    void restoreNormalCursor() override {}
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: precheck_scan_helper FOLDER MOMENT\n");
        return 64;
    }
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    const QDateTime moment = QDateTime::fromString(QString::fromLatin1(argv[2]), Qt::ISODate);
    engine::Database db;
    engine::Table preCheck(db, core::TableName::PreCheck, core::Files::PreCheckIdx);
    engine::Table inOut(db, core::TableName::InOut, core::Files::NamesIdx);
    engine::Table eventLog(db, core::TableName::EventLog, core::Files::LogonIdx);
    StderrDialog dialog;
    core::PreCheckScheduler scheduler(preCheck, inOut, eventLog, dialog);
    // Both processes have read the plans before either stores anything.
    preCheck.open();
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    // Holding the write open a moment lets the other scan reach its claim.
    engine::Transaction::setBeforeCommit([] { QThread::msleep(300); });
    try {
        const auto result = scheduler.scan(moment);
        std::printf("%d\n", result.applied);
        std::fprintf(stderr, "taken by the other scan: %d\n", result.takenByOther);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
