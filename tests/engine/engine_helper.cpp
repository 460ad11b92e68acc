// A second process for the engine's multi-process tests. Runs in the data
// folder given as its working directory:
//   engine_helper hold TABLE      open a cursor on TABLE, say ready, wait
//   engine_helper lock TABLE      hold TABLE's write lock, say ready, wait
//   engine_helper append NAME     append an InOut row named NAME and exit
#include <engine/Database.h>
#include <engine/Table.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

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
        SQLite::Database db((args.at(2) + QStringLiteral(".dat")).toStdString(),
                            SQLite::OPEN_READWRITE);
        db.exec("BEGIN EXCLUSIVE");
        std::printf("ready\n");
        std::fflush(stdout);
        QThread::sleep(600);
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
