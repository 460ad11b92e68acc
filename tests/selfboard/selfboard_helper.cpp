// Changes one person's InOut row from another process, as the receptionist
// would from another computer. Runs in the data folder given as its working
// directory:
//   selfboard_helper set LOGON FIELD VALUE [FIELD VALUE ...]
//   selfboard_helper replace-plan NAME SITUATION
// The second deletes the person's first plan and adds one with the same
// departure and name but another event, as a receptionist replacing it would.
// Prints "done" when the row was written; exit code 1 when the person (or
// plan) is not there, 2 on bad arguments.
#include <core/Schema.h>
#include <engine/Database.h>
#include <engine/Table.h>

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("replace-plan")) {
        engine::Database db;
        engine::Table plans(db, core::TableName::PreCheck, core::Files::PreCheckIdx);
        plans.open();
        if (!plans.locate(core::Field::EmpName, args.at(2)))
            return 1;
        QVariantMap values;
        for (const auto& f : plans.fields())
            values.insert(f.name, plans.value(f.name));
        plans.remove();
        plans.append();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (!it.value().isNull())
                plans.setValue(it.key(), it.value());
        plans.setValue(core::Field::Situation, args.at(3));
        plans.post();
        std::printf("done\n");
        return 0;
    }
    if (args.size() < 5 || args.at(1) != QLatin1String("set") || (args.size() - 3) % 2 != 0)
        return 2;
    engine::Database db;
    engine::Table inOut(db, QStringLiteral("InOut"), core::Files::NamesIdx);
    inOut.open();
    if (!inOut.locate(QStringLiteral("Logon"), args.at(2)))
        return 1;
    inOut.edit();
    for (int i = 3; i + 1 < args.size(); i += 2)
        inOut.setValue(args.at(i), args.at(i + 1));
    inOut.post();
    std::printf("done\n");
    return 0;
}
