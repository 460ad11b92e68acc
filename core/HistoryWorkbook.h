#pragma once

#include "core/HistoryLine.h"

#include <QString>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace core {

// Writes history lines to an Excel workbook (.xlsx) with the one sheet
// "Event Logs": the column titles in row 1, row 2 left empty, a line per row
// from row 3. Names and texts are strings (a comment "=1+1" stays text),
// dates and times real dates and times, so the sheet sorts and filters. A
// character XML may not hold (a stray control character, U+FFFF) is written
// as U+FFFD, so one bad name cannot make the whole workbook unreadable.
//
// Rows are streamed to the file as they come, so a million lines take a few
// megabytes. The workbook is written under a temporary name in the target's
// folder and renamed when complete: a failure at any step leaves no file
// behind and an existing file of that name untouched.
class HistoryWorkbook
{
public:
    static const QString SheetName;
    static constexpr qint64 SheetRows = 1048576; // the most a worksheet holds
    static constexpr qint64 MostLines = SheetRows - 2;

    explicit HistoryWorkbook(QString path);
    ~HistoryWorkbook();
    HistoryWorkbook(const HistoryWorkbook&) = delete;
    HistoryWorkbook& operator=(const HistoryWorkbook&) = delete;

    // Starts the workbook and writes the titles. Each step returns false once
    // anything has failed; errorText() then says what.
    bool begin();
    bool add(const HistoryLine& line);
    // Completes the file and puts it in place.
    bool finish();

    qint64 linesWritten() const { return m_lines; }
    const QString& errorText() const { return m_error; }

private:
    bool check(int lxwError, const char* what);
    bool writeText(qint64 row, int column, const QString& text);
    void discard();

    QString m_path;
    QString m_partPath;
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_title = nullptr;
    lxw_format* m_date = nullptr;
    lxw_format* m_time = nullptr;
    qint64 m_lines = 0;
    QString m_error;
    bool m_failed = false;
};

} // namespace core
