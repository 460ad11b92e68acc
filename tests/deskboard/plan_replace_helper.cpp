// Replaces one planned absence by another from a process of its own, the way
// Selfboard on another computer does while the receptionist looks:
//   plan_replace_helper FOLDER OLDNAME NEWNAME
// deletes OLDNAME's plan, adds one for NEWNAME and prints the new row's id.
#include <core/Schema.h>
#include <engine/Database.h>
#include <engine/Table.h>

#include <QCoreApplication>
#include <QDate>
#include <QTime>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: plan_replace_helper FOLDER OLDNAME NEWNAME\n");
        return 64;
    }
    try {
        engine::Database db(QString::fromLocal8Bit(argv[1]));
        engine::Table t(db, core::TableName::PreCheck, core::Files::PreCheckIdx);
        t.open();
        if (!t.locate(core::Field::EmpName, QString::fromLocal8Bit(argv[2]))) {
            std::fprintf(stderr, "no plan for %s among %d\n", argv[2], t.recordCount());
            return 2;
        }
        t.remove();
        t.append();
        t.setValue(core::Field::EmpName, QString::fromLocal8Bit(argv[3]));
        t.setValue(core::Field::Logon, QString::fromLocal8Bit(argv[3]).toUpper());
        t.setValue(core::Field::Situation, QStringLiteral("Lunch"));
        t.setValue(core::Field::DepartDate, QDate(2026, 12, 21));
        t.setValue(core::Field::DepartTime, QTime(12, 0));
        t.setValue(core::Field::Return_Date, QDate(2026, 12, 21));
        t.setValue(core::Field::Back_At, QTime(13, 0));
        t.post();
        std::printf("%lld\n", static_cast<long long>(t.rowId()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
