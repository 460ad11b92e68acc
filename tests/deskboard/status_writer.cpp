// Another desk changing a person's status again and again while the test
// does something else with the history, as Selfboard would from another
// computer. Runs in the data folder given as its working directory:
//   status_writer NAME WAIT_MS
// Each change is one write over EventLog and InOut (a history row and the
// person's row), waiting at most WAIT_MS for the files. Prints
// "ok <ms since epoch>" or "failed <ms since epoch> <error>" per change and
// "ready" after the first; stops when the file "writer.stop" appears.
#include <engine/Database.h>
#include <engine/Table.h>
#include <engine/Transaction.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QThread>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const QString name = args.at(1);
    // The engine lets a write wait four times as long as a read.
    engine::Database::setDefaultBusyTimeoutMs(args.at(2).toInt() / 4);
    engine::Database db;
    bool first = true;
    for (int round = 0; !QFile::exists(QStringLiteral("writer.stop")); ++round) {
        try {
            engine::Table board(db, QStringLiteral("InOut"));
            engine::Table history(db, QStringLiteral("EventLog"));
            board.open();
            if (!board.locate(QStringLiteral("EmpName"), name))
                return 1;
            {
                engine::Transaction write({&history, &board});
                history.open();
                history.append();
                history.setValue(QStringLiteral("Logon"), name);
                history.setValue(QStringLiteral("Situation"),
                                 round % 2 ? QStringLiteral("In") : QStringLiteral("Out"));
                history.setValue(QStringLiteral("Time_Out"), QDateTime::currentDateTime());
                history.post();
                board.edit();
                board.setValue(QStringLiteral("Situation"),
                               round % 2 ? QStringLiteral("In") : QStringLiteral("Out"));
                board.post();
                write.commit();
            }
            std::printf("ok %lld\n", QDateTime::currentMSecsSinceEpoch());
            if (first)
                std::printf("ready\n");
            first = false;
        } catch (const std::exception& e) {
            std::printf("failed %lld %s\n", QDateTime::currentMSecsSinceEpoch(), e.what());
        }
        std::fflush(stdout);
        QThread::msleep(20);
    }
    return 0;
}
