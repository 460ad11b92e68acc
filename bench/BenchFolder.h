#pragma once

#include <setup/DataFolderSetup.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <SQLiteCpp/SQLiteCpp.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

// A generated data folder kept for the whole benchmark run; the programs find
// their data folder as the current directory, so it becomes that too.
class BenchFolder
{
public:
    BenchFolder(int people, int historyRows)
    {
        setup::SetupOptions options;
        options.people = people;
        options.historyRows = historyRows;
        const auto result = setup::makeDataFolder(m_dir.path(), options);
        if (!result.ok) {
            std::fprintf(stderr, "cannot make the folder: %s\n", qPrintable(result.message));
            std::abort();
        }
        QDir::setCurrent(m_dir.path());
    }
    QString filePath(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // A bare SQLite connection set up as the engine sets up its own, so the
    // comparison measures the engine and not a different durability setting.
    std::unique_ptr<SQLite::Database> bare(const QString& file) const
    {
        auto db = std::make_unique<SQLite::Database>(filePath(file).toStdString(),
                                                     SQLite::OPEN_READWRITE, 5000);
        db->exec("PRAGMA journal_mode=DELETE");
        db->exec("PRAGMA synchronous=EXTRA");
        return db;
    }

private:
    QTemporaryDir m_dir;
};

// The engine reads files through Qt, so each benchmark program has its
// application object before it runs.
#define BENCHMARK_WITH_QT_MAIN()                                                                   \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        QCoreApplication app(argc, argv);                                                          \
        benchmark::Initialize(&argc, argv);                                                        \
        benchmark::RunSpecifiedBenchmarks();                                                       \
        benchmark::Shutdown();                                                                     \
        return 0;                                                                                  \
    }
