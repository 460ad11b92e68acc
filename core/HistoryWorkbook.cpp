#include "core/HistoryWorkbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>

#include <xlsxwriter.h>

#include <filesystem>

namespace core {

const QString HistoryWorkbook::SheetName = QStringLiteral("Event Logs");

namespace {

enum Column : lxw_col_t
{
    LogonColumn,
    DateColumn,
    TimeColumn,
    ReasonColumn,
    CommentsColumn
};

constexpr lxw_row_t FirstLineRow = 2; // row 3: row 2 stays empty
constexpr int MostCharacters = 32767; // the most text a cell holds
// Excel's built-in number format that shows a date in the reader's own
// short date form.
constexpr uint8_t ShortDateFormat = 14;

// Excel counts days from 30 December 1899 (its 1900 leap-year slip makes
// that the base for every date from March 1900 on).
double serialOf(const QDate& date)
{
    return double(date.toJulianDay() - QDate(1899, 12, 30).toJulianDay());
}

double fractionOf(const QTime& time)
{
    return time.msecsSinceStartOfDay() / 86400000.0;
}

// The text with every character XML 1.0 has no place for written as U+FFFD,
// the replacement character: control characters other than tab and line
// breaks, U+FFFE, U+FFFF and half a surrogate pair. One of them in a cell
// makes the whole sheet unreadable, and older history may hold them (names
// were once imported unchecked); the replacement still shows that something
// stood there.
QString xmlText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        const char16_t u = c.unicode();
        const bool allowed = (u >= 0x20 && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD) ||
                             u == '\t' || u == '\n' || u == '\r';
        out += allowed ? c : QChar(QChar::ReplacementCharacter);
    }
    return out;
}

// The time as this desk shows it: with AM/PM where the locale uses it.
QByteArray timeFormat()
{
    const QString local = QLocale().timeFormat(QLocale::LongFormat);
    return local.contains(QLatin1String("ap"), Qt::CaseInsensitive) ? "h:mm:ss AM/PM" : "hh:mm:ss";
}

} // namespace

HistoryWorkbook::HistoryWorkbook(QString path) : m_path(std::move(path)) {}

HistoryWorkbook::~HistoryWorkbook()
{
    if (m_workbook || !m_partPath.isEmpty())
        discard();
}

bool HistoryWorkbook::check(int lxwError, const char* what)
{
    if (lxwError == LXW_NO_ERROR)
        return true;
    if (!m_failed)
        m_error = QStringLiteral("%1: %2").arg(
            QString::fromUtf8(what), QString::fromUtf8(lxw_strerror(lxw_error(lxwError))));
    m_failed = true;
    return false;
}

bool HistoryWorkbook::begin()
{
    const QFileInfo target(m_path);
    const QDir folder = target.absoluteDir();
    if (!QFileInfo(folder.path()).isDir()) {
        m_error = QStringLiteral("the folder %1 does not exist").arg(folder.path());
        m_failed = true;
        return false;
    }
    // A name no one else uses, beside the target so the rename is a move
    // within one file system.
    do {
        m_partPath = folder.filePath(
            QStringLiteral(".%1.%2.part")
                .arg(target.fileName())
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    } while (QFileInfo::exists(m_partPath));

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray partName = QFile::encodeName(m_partPath);
    m_workbook = workbook_new_opt(partName.constData(), &options);
    if (!m_workbook) {
        m_error = QStringLiteral("the workbook could not be started");
        m_failed = true;
        return false;
    }
    const QByteArray sheetName = SheetName.toUtf8();
    m_sheet = workbook_add_worksheet(m_workbook, sheetName.constData());
    m_title = workbook_add_format(m_workbook);
    m_date = workbook_add_format(m_workbook);
    m_time = workbook_add_format(m_workbook);
    if (!m_sheet || !m_title || !m_date || !m_time) {
        m_error = QStringLiteral("the worksheet could not be made");
        m_failed = true;
        return false;
    }
    format_set_bold(m_title);
    format_set_num_format_index(m_date, ShortDateFormat);
    format_set_num_format(m_time, timeFormat().constData());

    // Widths in characters of the default font: a name, a date, a time with
    // seconds, a status and a comment each fit without "###".
    if (!check(worksheet_set_column(m_sheet, LogonColumn, LogonColumn, 22, nullptr), "column") ||
        !check(worksheet_set_column(m_sheet, DateColumn, DateColumn, 12, nullptr), "column") ||
        !check(worksheet_set_column(m_sheet, TimeColumn, TimeColumn, 13, nullptr), "column") ||
        !check(worksheet_set_column(m_sheet, ReasonColumn, ReasonColumn, 18, nullptr), "column") ||
        !check(worksheet_set_column(m_sheet, CommentsColumn, CommentsColumn, 40, nullptr),
               "column"))
        return false;
    worksheet_freeze_panes(m_sheet, 1, 0);

    const char* titles[] = {"Logon", "Date", "Time", "Reason", "Comments"};
    for (lxw_col_t c = 0; c < 5; ++c)
        if (!check(worksheet_write_string(m_sheet, 0, c, titles[c], m_title), "titles"))
            return false;
    return true;
}

bool HistoryWorkbook::writeText(qint64 row, int column, const QString& text)
{
    if (text.isEmpty())
        return true;
    const QByteArray utf8 = xmlText(text.left(MostCharacters)).toUtf8();
    // Always a string cell: nothing a person typed is ever read as a formula.
    return check(worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column),
                                        utf8.constData(), nullptr),
                 "a text cell");
}

bool HistoryWorkbook::add(const HistoryLine& line)
{
    if (m_failed || !m_sheet)
        return false;
    if (m_lines >= MostLines) {
        m_error = QStringLiteral("more rows than a worksheet holds");
        m_failed = true;
        return false;
    }
    const qint64 row = FirstLineRow + m_lines;
    if (!writeText(row, LogonColumn, line.logon))
        return false;
    if (line.timeOut.isValid()) {
        if (!check(worksheet_write_number(m_sheet, lxw_row_t(row), DateColumn,
                                          serialOf(line.timeOut.date()), m_date),
                   "a date cell") ||
            !check(worksheet_write_number(m_sheet, lxw_row_t(row), TimeColumn,
                                          fractionOf(line.timeOut.time()), m_time),
                   "a time cell"))
            return false;
    }
    if (!writeText(row, ReasonColumn, line.status) ||
        !writeText(row, CommentsColumn, line.comments))
        return false;
    ++m_lines;
    return true;
}

bool HistoryWorkbook::finish()
{
    if (m_failed || !m_workbook)
        return false;
    const lxw_row_t lastRow = lxw_row_t(m_lines == 0 ? 0 : FirstLineRow + m_lines - 1);
    if (!check(worksheet_autofilter(m_sheet, 0, LogonColumn, lastRow, CommentsColumn),
               "the filter"))
        return false;
    // The file itself is only written here, so this is where a bad folder, a
    // full disk or a locked name shows.
    lxw_workbook* workbook = m_workbook;
    m_workbook = nullptr;
    if (!check(workbook_close(workbook), "saving"))
        return false;
    std::error_code failed;
    std::filesystem::rename(std::filesystem::path(m_partPath.toStdWString()),
                            std::filesystem::path(m_path.toStdWString()), failed);
    if (failed) {
        m_error = QStringLiteral("the file could not be put in place: %1")
                      .arg(QString::fromLocal8Bit(failed.message()));
        m_failed = true;
        return false;
    }
    m_partPath.clear();
    return true;
}

void HistoryWorkbook::discard()
{
    if (m_workbook) {
        // Closing is the only way to free a workbook; what it writes goes.
        workbook_close(m_workbook);
        m_workbook = nullptr;
    }
    if (!m_partPath.isEmpty()) {
        QFile::remove(m_partPath);
        m_partPath.clear();
    }
}

} // namespace core
