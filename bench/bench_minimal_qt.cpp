// The smallest honest Qt Widgets program that reads the board: it makes its
// QApplication, opens "InOut.dat" in the current folder with SQLite, reads one
// row and ends. Every start of a board program pays at least this much, so it
// is the yardstick for the reminder's silent start-up.
#include <QApplication>

#include <sqlite3.h>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2("InOut.dat", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bench_minimal_qt: cannot open InOut.dat: %s\n",
                     db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return 1;
    }
    sqlite3_stmt* row = nullptr;
    int rc =
        sqlite3_prepare_v2(db, "SELECT EmpName, Situation FROM InOut LIMIT 1", -1, &row, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(row);
    const bool ok = rc == SQLITE_ROW;
    sqlite3_finalize(row);
    sqlite3_close(db);
    return ok ? 0 : 1;
}
