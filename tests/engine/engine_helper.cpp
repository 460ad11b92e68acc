// A second process for the engine's multi-process tests. Runs in the data
// folder given as its working directory:
//   engine_helper hold TABLE      open a cursor on TABLE, say ready, wait
//   engine_helper lock TABLE      hold TABLE's write lock, say ready, wait; on a
//                                 folder whose tables are on a server, the
//                                 server's lock that keeps out readers and
//                                 writers as the file's exclusive lock does
//   engine_helper append NAME     append an InOut row named NAME and exit
//   engine_helper together NAME   in one write over EventLog and InOut: a
//                                 history row for NAME and NAME's board row
//                                 turned "Out"; says ready before the commit
//                                 and waits there to be killed
//   engine_helper exclusive TABLE hold TABLE's presence file exclusively, say
//                                 ready, wait (as anyone in the folder can)
#include <engine/Database.h>
#include <engine/ServerSettings.h>
#include <engine/Table.h>
#include <engine/Transaction.h>
#include <support/TestServer.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const QString command = args.at(1);
    if (command == QLatin1String("hold")) {
        engine::Database db;
        engine::Table t(db, args.at(2));
        t.open();
        std::printf("ready\n");
        std::fflush(stdout);
        QThread::sleep(600);
        return 0;
    }
    if (command == QLatin1String("lock")) {
        if (const auto server = engine::ServerSettings::read(QDir::current())) {
            testsupport::ServerTableLock lock(*server, args.at(2));
            std::printf("ready\n");
            std::fflush(stdout);
            QThread::sleep(600);
            return 0;
        }
        SQLite::Database db((args.at(2) + QStringLiteral(".dat")).toStdString(),
                            SQLite::OPEN_READWRITE);
        db.exec("BEGIN EXCLUSIVE");
        std::printf("ready\n");
        std::fflush(stdout);
        QThread::sleep(600);
        return 0;
    }
    if (command == QLatin1String("exclusive")) {
        const QByteArray net = QFile::encodeName(args.at(2) + QStringLiteral(".net"));
        const int fd = ::open(net.constData(), O_RDWR | O_CREAT, 0666);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            return 1;
        std::printf("ready\n");
        std::fflush(stdout);
        QThread::sleep(600);
        return 0;
    }
    if (command == QLatin1String("together")) {
        engine::Database db;
        engine::Table history(db, QStringLiteral("EventLog"));
        engine::Table board(db, QStringLiteral("InOut"));
        board.open();
        if (!board.locate(QStringLiteral("EmpName"), args.at(2)))
            return 1;
        engine::Transaction::setBeforeCommit([] {
            std::printf("ready\n");
            std::fflush(stdout);
            QThread::sleep(600);
        });
        engine::Transaction write({&history, &board});
        history.open();
        history.append();
        history.setValue(QStringLiteral("Logon"), args.at(2));
        history.setValue(QStringLiteral("Situation"), QStringLiteral("Out"));
        history.post();
        board.edit();
        board.setValue(QStringLiteral("Situation"), QStringLiteral("Out"));
        board.post();
        write.commit();
        return 0;
    }
    if (command == QLatin1String("append")) {
        engine::Database db;
        engine::Table t(db, QStringLiteral("InOut"));
        t.open();
        t.append();
        t.setValue(QStringLiteral("EmpName"), args.at(2));
        t.post();
        return 0;
    }
    return 2;
}
