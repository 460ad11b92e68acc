/*
 * Writes the listed history to a workbook or a CSV file chosen in a save dialog. Both exports read
 * the rows through a HistoryListing and pass them to writeAll(), which drives either writer
 * through the same three calls. They differ around that: the workbook export asks first, refuses
 * too many rows and tells its caller whether the program must close, while the CSV export does
 * none of this.
 */
#include "deskboard/HistoryExport.h"

#include <core/HistoryCsv.h>
#include <core/HistoryListing.h>
#include <core/HistoryWorkbook.h>
#include <ui/BusyCursor.h>
#include <ui/FileDialog.h>
#include <ui/MessageBox.h>
#include <ui/TableModel.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace deskboard {

namespace {

const QString ExportQuestion =
    QStringLiteral("This will export your history logs to MS Excel. Shall I continue?");
const QString WorkbookFailed = QStringLiteral(
    "Unable to create Excel file ...\r\rPlease make sure Excel file is not currently open or in "
    "use!");
const QString WorkbookSaved = QStringLiteral(
    "1. Your logs have been exported and saved as an Excel file!\r2. Please remember to "
    "periodically click \"Empty Database\" on the menu bar.\r3. If you see any ### characters in "
    "your Excel file simply widen the column!\r\rYour Excel file name and location is:  ");
const QString ProgramCloses =
    QStringLiteral("Your Whereboard program must be closed and reopened to re-establish "
                   "connection.   Your program will now be closed!");

QString suggestedPath(const QString& fileName)
{
    // The home folder stands in when the system names no documents folder.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return QDir(folder).filePath(fileName);
}

// The name with the suffix its content needs: "logs" and "logs.xls" both
// become "logs.xlsx", since a spreadsheet warns about a workbook whose name
// says another format.
QString withSuffix(const QString& path, const QString& suffix, const QString& replaced = {})
{
    // The comparison ignores case, so "logs.XLSX" is kept. For "logs.xls" the last three letters
    // are cut, the dot stays and "xlsx" follows. Other endings are kept as part of the name:
    // "logs.2" becomes "logs.2.xlsx", and for CSV, which replaces nothing, "logs.xls" becomes
    // "logs.xls.csv".
    const QFileInfo info(path);
    if (info.suffix().compare(suffix, Qt::CaseInsensitive) == 0)
        return path;
    if (!replaced.isEmpty() && info.suffix().compare(replaced, Qt::CaseInsensitive) == 0)
        return path.left(path.size() - replaced.size()) + suffix;
    return path + QLatin1Char('.') + suffix;
}

// Writes every listed line; false at the first failure.
template <typename Writer> bool writeAll(Writer& writer, core::HistoryListing& listing)
{
    if (!writer.begin())
        return false;
    core::HistoryLine line;
    while (listing.next(line))
        if (!writer.add(line))
            return false;
    // The result of finish() counts too: an export whose lines were all accepted still fails if
    // the file cannot be completed.
    return writer.finish();
}

} // namespace

// Also returns false when there are too many rows or the save dialog is cancelled, as no writing
// has begun by then. Once it has begun, the result is true even on failure.
bool HistoryExport::toWorkbook(const ui::TableModel& rows, QWidget*)
{
    if (!ui::MessageBox::confirmYesNo(ExportQuestion))
        return false;
    core::HistoryListing listing(rows.table());
    if (listing.count() > core::HistoryWorkbook::MostLines) {
        // Refused before anything is written or chosen: a workbook cut short
        // would look complete.
        ui::MessageBox::warning(
            QStringLiteral("The history holds %1 rows, more than one Excel worksheet can take "
                           "(%2 rows below its titles).\r\rPlease empty the logs before a date, "
                           "or show one person or one department, and export again.")
                .arg(QLocale().toString(listing.count()),
                     QLocale().toString(core::HistoryWorkbook::MostLines)));
        return false;
    }
    const std::optional<QString> chosen = ui::FileDialog::saveFileName(
        QStringLiteral("Export To Excel"), suggestedPath(QStringLiteral("Event Logs.xlsx")),
        QStringLiteral("Excel files (*.xlsx)"));
    if (!chosen || chosen->isEmpty())
        return false;
    const QString path = withSuffix(*chosen, QStringLiteral("xlsx"), QStringLiteral("xls"));

    bool saved = false;
    {
        // The inner block ends the hourglass and destroys the writer before a message appears.
        ui::BusyCursor busy;
        core::HistoryWorkbook workbook(path);
        saved = writeAll(workbook, listing);
    }
    if (!saved) {
        ui::MessageBox::information(WorkbookFailed);
        return true;
    }
    ui::MessageBox::information(WorkbookSaved + QDir::toNativeSeparators(path));
    // Only announces the closing; HistoryCommands::openHistory() closes the board after the
    // history window has gone.
    ui::MessageBox::information(ProgramCloses);
    return true;
}

// No row limit is checked here, so this also takes a history too long for a worksheet.
void HistoryExport::toCsv(const ui::TableModel& rows, QWidget*)
{
    const std::optional<QString> chosen = ui::FileDialog::saveFileName(
        QStringLiteral("Export To CSV"), suggestedPath(QStringLiteral("Event Logs.csv")),
        QStringLiteral("CSV files (*.csv)"));
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = withSuffix(*chosen, QStringLiteral("csv"));
    core::HistoryListing listing(rows.table());
    bool saved = false;
    QString reason;
    {
        ui::BusyCursor busy;
        core::HistoryCsv csv(path);
        saved = writeAll(csv, listing);
        // Copied out before the writer is destroyed at the end of the block, as the failure
        // message below needs it.
        reason = csv.errorText();
    }
    if (!saved) {
        ui::MessageBox::information(QStringLiteral("Unable to create the CSV file ...\r\r%1\r\r%2")
                                        .arg(QDir::toNativeSeparators(path), reason));
        return;
    }
    ui::MessageBox::information(
        QStringLiteral("Your logs have been saved as a CSV file.\r\rYour CSV file name and "
                       "location is:  %1")
            .arg(QDir::toNativeSeparators(path)));
}

} // namespace deskboard
