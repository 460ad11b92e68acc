// Another program on a store, for the store contract test. It reaches the
// store only through engine::Store, the way every kind of store is reached,
// and does one thing per run:
//   store_helper FOLDER insert TABLE FIELD=VALUE...    one write adding a row,
//                                                      committed; prints its id
//   store_helper FOLDER rollback TABLE FIELD=VALUE...  the same write, rolled back
//   store_helper FOLDER set TABLE ID FIELD=VALUE...    changes the row as it reads
//                                                      it now; prints the rows changed
//   store_helper FOLDER remove TABLE ID                removes the row as it reads it
//                                                      now; prints the rows removed
//   store_helper FOLDER count TABLE                    prints the number of rows
//   store_helper FOLDER half TABLE FIELD=VALUE...      begins the write that adds a row,
//                                                      adds it and says "ready", and
//                                                      never commits: for a test that
//                                                      kills or stops it there
//   store_helper FOLDER hold TABLE                     uses the table and says
//                                                      "ready"; told "release" on its
//                                                      input, lets go and says
//                                                      "released"; ends when its
//                                                      input closes
// An empty VALUE stores an empty field. A failure of the store is printed on
// the error stream; the exit code is 3 when a table was locked by someone
// else, 1 for any other failure and 2 for a command it does not know.
#include <engine/EngineError.h>
#include <engine/Store.h>

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

constexpr int Failed = 1;
constexpr int Unknown = 2;
constexpr int Locked = 3;

void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

struct Assignment
{
    QVector<int> columns;
    engine::Row values;
};

// FIELD=VALUE pairs as the table stores them: a number for an integer field,
// text otherwise, nothing for an empty value.
Assignment assignmentsOf(const engine::TableStore& table, const QStringList& pairs)
{
    Assignment a;
    for (const QString& pair : pairs) {
        const int equals = pair.indexOf(QLatin1Char('='));
        const QString name = pair.left(equals);
        const QString text = equals < 0 ? QString() : pair.mid(equals + 1);
        const int column = table.fieldIndex(name);
        if (column < 0)
            throw engine::EngineError(engine::ErrorKind::Other, table.fileName(),
                                      QStringLiteral("no field %1").arg(name));
        const engine::FieldType type = table.fields().at(column).type;
        const bool numeric =
            type == engine::FieldType::Integer || type == engine::FieldType::AutoInc;
        a.columns << column;
        a.values << (text.isEmpty() ? QVariant()
                     : numeric      ? QVariant(text.toLongLong())
                                    : QVariant(text));
    }
    return a;
}

qint64 insertRow(engine::Store& store, const QString& tableName, const QStringList& pairs,
                 bool keep)
{
    auto table = store.table(tableName);
    const Assignment a = assignmentsOf(*table, pairs);
    auto write = store.beginWrite({tableName});
    const qint64 id = table->insert(a.columns, a.values);
    if (keep)
        write->commit();
    else
        write->rollback();
    return id;
}

int changeRow(engine::Store& store, const QString& tableName, qint64 id, const QStringList& pairs,
              bool removing)
{
    auto table = store.table(tableName);
    const std::optional<engine::Row> now = table->row(id);
    if (!now)
        return 0;
    if (removing)
        return table->remove(id, *now);
    const Assignment a = assignmentsOf(*table, pairs);
    return table->update(id, *now, a.columns, a.values);
}

// Holds the table until told to let go, then waits for its input to close:
// the test decides when this program ends, and a test that dies takes it along.
int hold(engine::Store& store, const QString& tableName)
{
    auto table = store.table(tableName);
    table->addUser();
    say(QStringLiteral("ready"));
    bool holding = true;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "release" && holding) {
            table->removeUser();
            holding = false;
            say(QStringLiteral("released"));
        }
    }
    return 0;
}

int halfWrite(engine::Store& store, const QString& tableName, const QStringList& pairs)
{
    auto table = store.table(tableName);
    const Assignment a = assignmentsOf(*table, pairs);
    auto write = store.beginWrite({tableName});
    table->insert(a.columns, a.values);
    say(QStringLiteral("ready"));
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}

int run(const QStringList& args)
{
    if (args.size() < 4)
        return Unknown;
    const auto store = engine::Store::of(QDir(args.at(1)));
    const QString command = args.at(2);
    const QString table = args.at(3);
    const QStringList rest = args.mid(4);
    if (command == QLatin1String("insert") || command == QLatin1String("rollback")) {
        say(QString::number(insertRow(*store, table, rest, command == QLatin1String("insert"))));
        return 0;
    }
    if ((command == QLatin1String("set") || command == QLatin1String("remove")) &&
        !rest.isEmpty()) {
        say(QString::number(changeRow(*store, table, rest.first().toLongLong(), rest.mid(1),
                                      command == QLatin1String("remove"))));
        return 0;
    }
    if (command == QLatin1String("count")) {
        say(QString::number(store->table(table)->count(nullptr)));
        return 0;
    }
    if (command == QLatin1String("hold"))
        return hold(*store, table);
    if (command == QLatin1String("half"))
        return halfWrite(*store, table, rest);
    return Unknown;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    try {
        return run(app.arguments());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n",
                     engine::EngineError::kindName(engine::kindOf(e)).toUtf8().constData(),
                     e.what());
        return engine::kindOf(e) == engine::ErrorKind::Locked ? Locked : Failed;
    }
}
