/*
 * Runs the history report and the workbook and CSV exports from stored rows to finished output,
 * then checks what came out. A test writes LogRow values with addHistory, opens a HistoryView on
 * the same folder and hands its model to HistoryReport or HistoryExport. Script objects, set up
 * before that call, supply the answers to message boxes and file dialogs and record what was
 * shown. The result is then read back from the recorded page model or, through outside programs
 * and parsers, from the written file. The tests share the fixed clock and default locale set in
 * initTestCase.
 */
#include "deskboard/HistoryExport.h"
#include "deskboard/HistoryReport.h"

#include <core/Clock.h>
#include <core/Schema.h>
#include <engine/Database.h>
#include <engine/Table.h>
#include <engine/Values.h>
#include <support/DataFolderFixture.h>
#include <ui/FileDialog.h>
#include <ui/MessageBox.h>
#include <ui/ReportViewer.h>
#include <ui/TableModel.h>
#include <ui/report/ReportLayout.h>
#include <ui/report/RowSource.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <optional>

using deskboard::HistoryExport;
using deskboard::HistoryReport;
using testsupport::DataFolderFixture;
using namespace ui::report;
namespace Field = core::Field;

namespace {

// One history entry as the tests spell it. The tests fill it by position in braces, so the order
// of the members matters. The names differ from the columns they land in: dept goes to AM_PM,
// status to Situation and comments to Job_Site.
struct LogRow
{
    QString logon;
    QString dept;
    QString status;
    // Left unset, this is stored as NULL, which lets a test cover entries without a date. An unset
    // dept or comments is different: in the table file it becomes an empty string.
    std::optional<QDateTime> timeOut;
    QString comments;
};

// Written past the engine, in one write: into the table file, or on the
// server through a connection of its own. A server holds no text longer
// than its field, where a table file keeps what it is given; there each
// text is cut to its field's size, as the programs store it.
void addHistory(const DataFolderFixture& folder, const QList<LogRow>& rows)
{
    // Dereferences timeOut without looking, so callers must first check that it is set. Both
    // branches below do. The text uses the engine's own format constant, so that the engine can
    // read back what was written behind its back.
    const auto timeOf = [](const LogRow& r) {
        return r.timeOut->toString(QLatin1String(engine::kDateTimeFormat));
    };
    if (folder.onServer()) {
        const engine::TableDef log = core::Schema::eventLog();
        // Looks the field up by name in the schema and cuts to the size found there. A name the
        // schema doesn't list falls through to the return below and the text goes in uncut.
        const auto cut = [&](const QString& field, const QString& text) {
            for (const engine::FieldDef& f : log.fields)
                if (f.name == field)
                    return engine::cutToSize(text, f.size);
            return text;
        };
        // The connection is held in a local for the whole branch because the statements below use
        // the raw handle that get() gives. The inserts sit between BEGIN and COMMIT on this one
        // connection, so the engine's connection sees none of the rows until the commit.
        const testsupport::detail::Connection server =
            testsupport::detail::connect(folder.server());
        testsupport::detail::execute(server.get(), "BEGIN");
        // The values are matched to the question marks by position, so this list and the column
        // list in the statement must change together. The time is an empty QVariant when unset, to
        // store NULL rather than an empty text.
        for (const LogRow& r : rows)
            testsupport::detail::run(
                server.get(),
                QStringLiteral("INSERT INTO \"EventLog\" (\"Logon\", \"AM_PM\", "
                               "\"Situation\", \"Time_Out\", \"Job_Site\") "
                               "VALUES (?, ?, ?, ?, ?)"),
                {cut(core::Field::Logon, r.logon), cut(core::Field::AM_PM, r.dept),
                 cut(core::Field::Situation, r.status),
                 r.timeOut ? QVariant(timeOf(r)) : QVariant(),
                 cut(core::Field::Job_Site, r.comments)});
        testsupport::detail::execute(server.get(), "COMMIT");
        return;
    }
    // Opened for writing but without the create flag: if the fixture has not put the table file
    // there, the constructor throws instead of leaving a new, empty database behind.
    SQLite::Database db(QDir(folder.path()).filePath(core::Files::EventLog).toStdString(),
                        SQLite::OPEN_READWRITE);
    // Rolls back when it goes out of scope without a commit, so an exception from an insert leaves
    // the table as it was. A single transaction also spares a disk sync per row, which matters for
    // the long report with its hundreds of pages of rows.
    SQLite::Transaction write(db);
    SQLite::Statement insert(db, "INSERT INTO EventLog (Logon, AM_PM, Situation, Time_Out, "
                                 "Job_Site) VALUES (?, ?, ?, ?, ?)");
    for (const LogRow& r : rows) {
        // A statement that has run must be reset before it takes new values. Reset alone keeps the
        // old bindings, so they are cleared too: otherwise a row without a time, which skips the
        // bind of parameter 4, would inherit the time of the row before it.
        insert.reset();
        insert.clearBindings();
        insert.bind(1, r.logon.toStdString());
        insert.bind(2, r.dept.toStdString());
        insert.bind(3, r.status.toStdString());
        if (r.timeOut)
            insert.bind(4, timeOf(r).toStdString());
        insert.bind(5, r.comments.toStdString());
        insert.exec();
    }
    // Without this the destructor would undo the inserts and the view opened next would find no
    // rows.
    write.commit();
}

// Gives rows that differ only in time and comment. One name means one group, so no gaps between
// people disturb the page count, and the shape matches the rows pagesFor measures. Times run a
// minute apart from 8:00 on 1 December 2026: row 0 is 8:00, row 90 is 9:30. A count of zero gives
// an empty list.
QList<LogRow> onePersonRows(int count)
{
    QList<LogRow> rows;
    const QDateTime start(QDate(2026, 12, 1), QTime(8, 0));
    for (int i = 0; i < count; ++i)
        rows << LogRow{QStringLiteral("ANN"), QStringLiteral("Sales"), QStringLiteral("Lunch"),
                       start.addSecs(i * 60), QStringLiteral("row %1").arg(i)};
    return rows;
}

// The logs window's cursor and grid model over the history, ordered by name.
struct HistoryView
{
    // The model is built on the cursor first and the cursor is opened afterwards, then placed on
    // the first row. The tests call addHistory before constructing a view, so the rows are already
    // stored when the cursor opens.
    explicit HistoryView(const QString& folder)
        : db(folder), cursor(db, core::TableName::EventLog, core::Files::LogonIdx),
          model(cursor, {{Field::Logon, QStringLiteral("Logon")},
                         {Field::AM_PM, QStringLiteral("Dept")},
                         {Field::Situation, QStringLiteral("Status")},
                         {Field::Time_Out, QStringLiteral("Date - Time")},
                         {Field::Job_Site, QStringLiteral("Comments")}})
    {
        cursor.open();
        cursor.first();
    }
    // Members are initialised in the order declared here, whatever the order in the constructor.
    // The cursor is built from db and the model from the cursor, so moving one of these lines up
    // would hand a constructor an object that does not exist yet. Destruction runs the other way,
    // model first.
    engine::Database db;
    engine::Table cursor;
    ui::TableModel model;
};

// Lays out the real report over rows held in memory and asks only for the count, with no database
// or viewer involved. This makes it cheap enough for rowsForPages to call repeatedly. The rows are
// all one person with short texts, like those of onePersonRows, so that a count found here carries
// over to the stored history.
int pagesFor(int rows)
{
    QList<Row> list;
    for (int i = 0; i < rows; ++i)
        list << Row{QStringLiteral("ANN"), QStringLiteral("Sales"), QStringLiteral("Lunch"),
                    QStringLiteral("12/1/26 8:00:00 AM"), QStringLiteral("row")};
    ListRowSource source(list);
    return ReportLayout(HistoryReport::report(QDateTime::currentDateTime()), source).countPages();
}

// The fewest rows that make a report of this many pages.
int rowsForPages(int pages)
{
    int low = 1;
    int high = 4000;
    // Binary search that keeps the answer between low and high. It relies on more rows never
    // making fewer pages. The first probe is (1 + 4000) / 2 = 2000 rows: if they reach the wanted
    // count, high drops to 2000, since 2000 may itself be the answer; if not, low rises to 2001.
    // If even 4000 rows fall short, 4000 is returned, so a larger page count needs a higher limit.
    while (low < high) {
        const int mid = (low + high) / 2;
        if (pagesFor(mid) >= pages)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

// Runs the unzip program, whose -p option sends the member's bytes to standard output with no file
// names mixed in. A program that can't be started, takes over 30 seconds or ends with an error
// gives an empty result, which makes the callers' checks on the contents fail.
QByteArray unzipped(const QString& zip, const QString& member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, member});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

// The numFmtId of a cell style, by its index in cellXfs.
QString numberFormatOfStyle(const QByteArray& styles, int style)
{
    // The search starts at cellXfs because the cellStyleXfs list, which comes earlier in a styles
    // part, holds xf elements of the same form. Counting from the top would include those and
    // shift the index.
    const qsizetype xfs = styles.indexOf("<cellXfs");
    QRegularExpression xf(QStringLiteral("<xf [^>]*numFmtId=\"(\\d+)\""));
    auto it = xf.globalMatch(QString::fromUtf8(styles.mid(xfs)));
    // Counts matches from zero, as the s attribute of a cell does: style 2 is the third xf. A
    // style past the end of the matches gives an empty string, which compares unequal to a format
    // number and converts to 0.
    for (int i = 0; it.hasNext(); ++i) {
        const auto m = it.next();
        if (i == style)
            return m.captured(1);
    }
    return {};
}

// Hidden files are listed as well, so that a temporary file with a leading dot, left by an export,
// shows up. The tests compare the whole list, which catches a missing file and an extra one alike.
QStringList leftoverFiles(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestHistoryOutput : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. The locale decides how dates are spelled, such as 12/14/26, so
    // the checks on printed text would otherwise depend on the machine. The clock stands at
    // 9:30:15 on 14 December 2026 until cleanupTestCase releases it.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        core::Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(9, 30, 15)));
    }
    void cleanupTestCase() { core::Clock::reset(); }

    // The note comes only past 20 pages, and names the count.
    void pageCountNote_data()
    {
        QTest::addColumn<int>("pages");
        QTest::newRow("20 pages: no note") << 20;
        QTest::newRow("21 pages: the note") << 21;
    }
    // rowsForPages gives the smallest history that reaches the wanted count, so the 21-page case
    // has just spilled onto its last page. The page count is compared before the note, which shows
    // that the stored history came out as long as the search predicted.
    void pageCountNote()
    {
        QFETCH(int, pages);
        DataFolderFixture folder;
        addHistory(folder, onePersonRows(rowsForPages(pages)));
        HistoryView view(folder.path());

        ui::MessageBoxScript boxes;
        ui::ReportViewerScript viewer;
        HistoryReport::run(view.model, nullptr);

        QCOMPARE(viewer.shown().size(), 1);
        QCOMPARE(viewer.shown().first().model.pages.size(), pages);
        if (pages <= 20) {
            QVERIFY(boxes.texts().isEmpty());
        } else {
            // The expected text has 21 written into it, so another data row above 20 pages would
            // need its own text here. The line breaks are bare carriage returns, and the
            // comparison is exact down to the three spaces before "See".
            QCOMPARE(boxes.texts(),
                     QStringList{QStringLiteral(
                         "Please note: if you choose to PRINT this report, it will print 21 pages "
                         "!\r\rPlease be sure to EMPTY the logs several times a year!   See item "
                         "#9 in the \"Quick Start Guide\" on the menu bar of the receptionist "
                         "program to empty the logs.")});
        }
    }

    // Title, date and column titles head the first page only; every person's
    // rows end with the small gap; the rows come in the cursor's order and the
    // cursor stays where the window had it.
    void reportLayout()
    {
        DataFolderFixture folder;
        // BOB is stored before ann, so the order ANN, BOB, CY checked at the end can only come
        // from the cursor's name order. The spellings "ann" and "ANN" must count as one person.
        // Forty rows on either side push the report onto a second page.
        QList<LogRow> rows;
        const QDateTime t(QDate(2026, 12, 14), QTime(9, 5, 3));
        for (int i = 0; i < 40; ++i)
            rows << LogRow{QStringLiteral("BOB"), {}, QStringLiteral("Out"), t, {}};
        rows << LogRow{QStringLiteral("ann"), QStringLiteral("Sales"), QStringLiteral("Lunch"), t,
                       QStringLiteral("back soon")}
             << LogRow{QStringLiteral("ANN"), {}, QStringLiteral("In"), std::nullopt, {}};
        for (int i = 0; i < 40; ++i)
            rows << LogRow{QStringLiteral("CY"), {}, QStringLiteral("Out"), t, {}};
        addHistory(folder, rows);
        HistoryView view(folder.path());
        // Parks the cursor away from the first row, where the view left it, so that a report that
        // walked the rows and failed to return would be noticed.
        view.cursor.moveTo(5);

        ui::ReportViewerScript viewer;
        HistoryReport::run(view.model, nullptr);
        QCOMPARE(view.cursor.position(), 5);

        const PageModel model = viewer.shown().first().model;
        QCOMPARE(model.title, QStringLiteral("Whereboard History Logs"));
        // With a single page, the loop over later pages below would check nothing and still pass.
        QVERIFY(model.pages.size() >= 2);
        const QStringList first = model.pages.first().texts();
        for (const char* text : {"Whereboard History Logs", "Report Date:", "Employee", "Dept",
                                 "Status", "Date - Time", "Comments"})
            QVERIFY2(first.contains(QLatin1String(text)), text);
        for (qsizetype p = 1; p < model.pages.size(); ++p) {
            QVERIFY(model.pages.at(p).bandsOf(BandKind::PageHeader).isEmpty());
            QVERIFY(!model.pages.at(p).texts().contains(QStringLiteral("Employee")));
        }

        // Walk the bands in order: a footer 8 pixels high closes each person,
        // and the next row starts below it.
        QStringList people;
        QString current;
        // Holds the bottom edge of a footer seen since the last detail row, or -1 if there was
        // none. Detail rows set it back to -1, so a change of name without a footer in between is
        // caught.
        qreal footerBottom = -1;
        int pageOfFooter = -1;
        for (const Page& page : model.pages) {
            for (const PlacedBand& band : page.bands) {
                if (band.kind == BandKind::Detail) {
                    const QString name = band.texts.first().text;
                    if (name.compare(current, Qt::CaseInsensitive) != 0) {
                        // The very first row has no person before it, so an empty current is let
                        // through.
                        QVERIFY2(current.isEmpty() || footerBottom >= 0, qPrintable(name));
                        // Positions can be compared only within one page. When the footer closed
                        // the previous page, the new person starts at the top of the next and has
                        // no footer above to line up with. The starting value -1 keeps the first
                        // row out of this check.
                        if (pageOfFooter == page.number)
                            QCOMPARE(band.rect.top(), footerBottom);
                        people << name.toUpper();
                        current = name;
                    }
                    footerBottom = -1;
                } else if (band.kind == BandKind::GroupFooter) {
                    QCOMPARE(band.rect.height(), 6.0);
                    footerBottom = band.rect.bottom();
                    pageOfFooter = page.number;
                }
            }
        }
        QVERIFY(footerBottom >= 0); // after the last person too
        QCOMPARE(people, (QStringList{"ANN", "BOB", "CY"}));

        // Short date and long time, without a time-zone name.
        const PlacedBand* ann = nullptr;
        // Matches the lower-case spelling exactly, which picks the row with a department, a time
        // and a comment rather than the "ANN" row beside it. As the first name in order it must be
        // on the first page.
        for (const PlacedBand* band : model.pages.first().bandsOf(BandKind::Detail))
            if (band->texts.first().text == QLatin1String("ann"))
                ann = band;
        QVERIFY(ann);
        QStringList cells;
        for (const TextItem& t : ann->texts)
            cells << t.text;
        QCOMPARE(cells.size(), 5);
        QCOMPARE(cells.mid(0, 3), (QStringList{"ann", "Sales", "Lunch"}));
        // The character before AM may be an ordinary space or U+202F, the narrow no-break space
        // that newer locale data uses there. The anchors at both ends rule out extra text such as
        // a zone name.
        QVERIFY2(QRegularExpression(QStringLiteral("^12/14/26 9:05:03[\\s\\x{202F}]AM$"))
                     .match(cells.at(3))
                     .hasMatch(),
                 qPrintable(cells.at(3)));
        QCOMPARE(cells.at(4), QStringLiteral("back soon"));
    }

    // A filtered list prints only what it lists.
    void reportFollowsTheFilter()
    {
        DataFolderFixture folder;
        addHistory(folder, {{"ANN", {}, "Out", {}, {}},
                            {"O'BRIEN", {}, "Lunch", {}, {}},
                            {"CY", {}, "Out", {}, {}}});
        HistoryView view(folder.path());
        // The quote in the name is doubled inside the filter's quoted text, so O'BRIEN is written
        // 'O''BRIEN'. Setting the filter and switching it on are two separate calls.
        view.cursor.setFilter(QStringLiteral("Logon = 'O''BRIEN'"));
        view.cursor.setFiltered(true);

        ui::ReportViewerScript viewer;
        HistoryReport::run(view.model, nullptr);
        const auto details = viewer.shown().first().model.pages.first().bandsOf(BandKind::Detail);
        QCOMPARE(details.size(), 1);
        QCOMPARE(details.first()->texts.first().text, QStringLiteral("O'BRIEN"));
    }

    // Past 500 pages the report goes to a file instead of a preview that
    // would hold every page; the note still follows.
    void longReportGoesToPdf()
    {
        // Rows that fill a page after the first, which holds fewer because of the headings. The
        // fewest rows for two pages plus 500 times this gives 2 + 500 = 502 pages. If two pages
        // took 31 rows and three took 71, that would be 31 + 40 * 500 = 20031 rows. Going through
        // pages 2 and 3 keeps the search well inside its limit of 4000 rows.
        const int perPage = rowsForPages(3) - rowsForPages(2);
        DataFolderFixture folder;
        addHistory(folder, onePersonRows(rowsForPages(2) + perPage * 500));
        HistoryView view(folder.path());
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("history.pdf"));

        ui::MessageBoxScript boxes;
        // Answers the question about the large report, which is the first of the two boxes. The
        // second is the note and has no scripted answer.
        boxes.expectYes();
        ui::FileDialogScript dialogs;
        dialogs.expectSave(pdf);
        ui::ReportViewerScript viewer;
        HistoryReport::run(view.model, nullptr);

        QVERIFY(viewer.shown().isEmpty());
        QProcess info;
        // The page count is taken from the finished PDF by the pdfinfo program, so the test needs
        // it on the path. If it can't be started, the wait below returns false and the test fails.
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished(60000));
        const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                               .match(QString::fromUtf8(info.readAllStandardOutput()));
        QVERIFY(pages.hasMatch());
        QCOMPARE(pages.captured(1).toInt(), 502);
        QCOMPARE(boxes.texts().size(), 2);
        QCOMPARE(boxes.texts().first(), HistoryReport::largeReportQuestion(502));
        QVERIFY(boxes.texts().last().contains(QLatin1String("it will print 502 pages !")));
    }

    // Three rows make rows 3 to 5 of a real workbook: titles in row 1, row 2
    // empty, text as strings (never formulas), dates as numbers with a date
    // style, the titles frozen and filtered.
    void workbookCells()
    {
        DataFolderFixture folder;
        // The texts are chosen to trip a careless writer: one that looks like a formula, one with
        // markup, an entity and quotes, and a name outside ASCII. BOB has no time, to show what an
        // empty date leaves behind.
        addHistory(folder,
                   {{"ANN", "Sales", "Lunch", QDateTime(QDate(2026, 12, 14), QTime(12, 0)), "=1+1"},
                    {"BOB", {}, "Out", std::nullopt, "<b>&amp; \"x\""},
                    {"ZOË", {}, "In", QDateTime(QDate(2026, 1, 2), QTime(6, 30)), {}}});
        HistoryView view(folder.path());
        QTemporaryDir out;
        // Chosen without an extension, as a user might type it; the file checked below has .xlsx
        // added.
        const QString chosen = out.filePath(QStringLiteral("logs"));

        ui::MessageBoxScript boxes;
        boxes.expectYes();
        ui::FileDialogScript dialogs;
        dialogs.expectSave(chosen);
        QVERIFY(HistoryExport::toWorkbook(view.model, nullptr));

        QCOMPARE(dialogs.asked().first().filter, QStringLiteral("Excel files (*.xlsx)"));
        const QString file = chosen + QStringLiteral(".xlsx");
        // The question comes first, then the box that names the written file. The call returning
        // true means the program must close, and the third box belongs to that outcome as well.
        QCOMPARE(boxes.texts().size(), 3);
        QVERIFY2(boxes.texts().at(1).endsWith(QDir::toNativeSeparators(file)),
                 qPrintable(boxes.texts().at(1)));
        QCOMPARE(leftoverFiles(out.path()), QStringList{QStringLiteral("logs.xlsx")});

        QVERIFY(unzipped(file, QStringLiteral("xl/workbook.xml"))
                    .contains("<sheet name=\"Event Logs\""));
        const QString sheet =
            QString::fromUtf8(unzipped(file, QStringLiteral("xl/worksheets/sheet1.xml")));
        QVERIFY(!sheet.isEmpty());
        // Finds a cell by its address and returns its text as it stands in the XML, with escapes
        // left in. A cell that is absent or not an inline string gives an empty result.
        const auto inlineText = [&sheet](const QString& cell) {
            const QRegularExpression re(
                QStringLiteral(
                    "<c r=\"%1\"[^>]*t=\"inlineStr\"[^>]*><is><t[^>]*>([^<]*)</t></is></c>")
                    .arg(cell));
            return re.match(sheet).captured(1);
        };
        // The stored time is split into a Date and a Time column, the status appears as Reason,
        // and the department is left out.
        QCOMPARE(inlineText("A1"), QStringLiteral("Logon"));
        QCOMPARE(inlineText("B1"), QStringLiteral("Date"));
        QCOMPARE(inlineText("C1"), QStringLiteral("Time"));
        QCOMPARE(inlineText("D1"), QStringLiteral("Reason"));
        QCOMPARE(inlineText("E1"), QStringLiteral("Comments"));
        QVERIFY(!sheet.contains(QLatin1String("<row r=\"2\"")));
        QVERIFY(!sheet.contains(QLatin1String("<row r=\"6\"")));
        QCOMPARE(inlineText("A3"), QStringLiteral("ANN"));
        QCOMPARE(inlineText("A4"), QStringLiteral("BOB"));
        QCOMPARE(inlineText("A5"), QStringLiteral("ZOË"));
        QCOMPARE(inlineText("E3"), QStringLiteral("=1+1"));
        // The stored text is <b>&amp; "x". Its angle brackets and its ampersand are escaped, so
        // the entity already in it turns into &amp;amp; and reads back as typed. Quotes need no
        // escape in element text.
        QCOMPARE(inlineText("E4"), QStringLiteral("&lt;b&gt;&amp;amp; \"x\""));
        QVERIFY(!sheet.contains(QLatin1String("<f>")));
        QVERIFY(!sheet.contains(QLatin1String("r=\"B4\""))); // no date, no cell

        // 14 December 2026 is day 46370 of Excel's calendar, noon half a day.
        const QRegularExpression number(
            QStringLiteral("<c r=\"(B3|C3)\" s=\"(\\d+)\"><v>([^<]+)</v></c>"));
        auto it = number.globalMatch(sheet);
        QMap<QString, QPair<int, double>> cells;
        while (it.hasNext()) {
            const auto m = it.next();
            cells.insert(m.captured(1), {m.captured(2).toInt(), m.captured(3).toDouble()});
        }
        QCOMPARE(cells.value("B3").second, 46370.0);
        QCOMPARE(cells.value("C3").second, 0.5);
        const QByteArray styles = unzipped(file, QStringLiteral("xl/styles.xml"));
        // Format 14 is the built-in short date. Numbers from 164 up are for formats a workbook
        // defines itself, so the time column must use one of those.
        QCOMPARE(numberFormatOfStyle(styles, cells.value("B3").first), QStringLiteral("14"));
        QVERIFY(numberFormatOfStyle(styles, cells.value("C3").first).toInt() >= 164);

        QVERIFY(sheet.contains(QLatin1String("ySplit=\"1\"")));
        // The filter range runs from the titles in row 1 to the last of the three entries in row
        // 5.
        QVERIFY(sheet.contains(QLatin1String("<autoFilter ref=\"A1:E5\"")));
    }

    // Every way out of the export: what was asked, what was said, whether the
    // program must close and what is left in the target folder.
    void workbookOutcomes_data()
    {
        // The columns feed workbookOutcomes. Declining or cancelling returns false; both failures
        // return true, so the program has to close even though no workbook was made.
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<QString>("target"); // empty: Cancel; under "file": inside a plain file
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QStringList>("said");

        const QString question =
            QStringLiteral("This will export your history logs to MS Excel. Shall I continue?");
        QTest::newRow("No: nothing asked further")
            << false << QString() << false << QStringList{question};
        QTest::newRow("Cancel in the save dialog: quietly open")
            << true << QString() << false << QStringList{question};
        QTest::newRow("folder is a file: the failure, no success, no file")
            << true << QStringLiteral("file/logs.xlsx") << true
            << QStringList{question,
                           QStringLiteral("Unable to create Excel file ...\r\rPlease make sure "
                                          "Excel file is not currently open or in use!")};
        QTest::newRow("missing folder: the failure")
            << true << QStringLiteral("gone/logs.xlsx") << true
            << QStringList{question,
                           QStringLiteral("Unable to create Excel file ...\r\rPlease make sure "
                                          "Excel file is not currently open or in use!")};
    }
    void workbookOutcomes()
    {
        QFETCH(bool, answerYes);
        QFETCH(QString, target);
        QFETCH(bool, closes);
        QFETCH(QStringList, said);

        DataFolderFixture folder;
        addHistory(folder, onePersonRows(3));
        HistoryView view(folder.path());
        QTemporaryDir out;
        // Opening for writing creates an empty file, and a path that treats it as a folder can't
        // be created on disk. It is there in all the cases, so the expected leftover is the same
        // one name throughout.
        QFile plain(out.filePath(QStringLiteral("file")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();

        ui::MessageBoxScript boxes;
        ui::FileDialogScript dialogs;
        if (answerYes) {
            boxes.expectYes();
            if (target.isEmpty())
                dialogs.expectCancel(ui::FileDialog::Kind::Save);
            else
                dialogs.expectSave(out.filePath(target));
        } else {
            boxes.expectNo();
        }
        QCOMPARE(HistoryExport::toWorkbook(view.model, nullptr), closes);
        QCOMPARE(boxes.texts(), said);
        // An answer still waiting here would mean the save dialog was not opened although the case
        // expects it.
        QVERIFY(dialogs.allAnswersUsed());
        QCOMPARE(leftoverFiles(out.path()), QStringList{QStringLiteral("file")});
    }

    // CSV: the same columns, RFC 4180 quoting, UTF-8 with a byte-order mark;
    // the program stays open.
    void csvFile()
    {
        DataFolderFixture folder;
        addHistory(folder, {{"ANN",
                             {},
                             "Lunch",
                             QDateTime(QDate(2026, 12, 14), QTime(12, 0, 5)),
                             "back at 1, \"maybe\""},
                            {"ZOË", {}, "Out", std::nullopt, "two\nlines"}});
        HistoryView view(folder.path());
        QTemporaryDir out;

        ui::MessageBoxScript boxes;
        ui::FileDialogScript dialogs;
        dialogs.expectSave(out.filePath(QStringLiteral("logs")));
        HistoryExport::toCsv(view.model, nullptr);

        QCOMPARE(dialogs.asked().first().filter, QStringLiteral("CSV files (*.csv)"));
        QFile csv(out.filePath(QStringLiteral("logs.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // Compared as raw bytes, since the file is opened without text mode and line ends stay
        // visible. Records end in CR LF while the line feed inside the comment is kept as it was.
        // A comma, a quote or a line break puts a field in quotes, with inner quotes doubled. The
        // row without a time leaves Date and Time empty, giving three commas after the name.
        QCOMPARE(csv.readAll(),
                 QByteArray("\xEF\xBB\xBF"
                            "Logon,Date,Time,Reason,Comments\r\n"
                            "ANN,2026-12-14,12:00:05,Lunch,\"back at 1, \"\"maybe\"\"\"\r\n"
                            "ZO\xC3\x8B,,,Out,\"two\nlines\"\r\n"));
        // One box in all, naming the file: unlike the workbook export, no question comes first.
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY(boxes.texts().first().endsWith(QDir::toNativeSeparators(csv.fileName())));
    }

    // A name, status or comment that a spreadsheet would take for a formula
    // is read back by a CSV reader (Python's) as text that begins with an
    // apostrophe; the program's own dates and times are left as they are.
    void csvFormulasStayText()
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            QSKIP("python3 is not installed");
        const QStringList hostile{QStringLiteral("=1+2"),
                                  QStringLiteral("+SUM(A1:A9)"),
                                  QStringLiteral("-2+3"),
                                  QStringLiteral("@cmd"),
                                  QStringLiteral("\t=1+2"),
                                  QStringLiteral("\r=1+2"),
                                  QStringLiteral("=cmd|' /C calc'!A0")};
        QList<LogRow> rows;
        const QDateTime when(QDate(2026, 12, 14), QTime(9, 5, 7));
        for (const QString& text : hostile)
            rows << LogRow{text, {}, text, when, text};
        // A control row: the dash and the equals sign stand inside the texts, not at the start, so
        // nothing may be added.
        rows << LogRow{QStringLiteral("Ann - Sales"),
                       {},
                       QStringLiteral("Lunch"),
                       when,
                       QStringLiteral("back = soon")};
        DataFolderFixture folder;
        addHistory(folder, rows);
        HistoryView view(folder.path());
        QTemporaryDir out;
        ui::MessageBoxScript boxes;
        ui::FileDialogScript dialogs;
        dialogs.expectSave(out.filePath(QStringLiteral("logs")));
        HistoryExport::toCsv(view.model, nullptr);

        QProcess reader;
        // With -c, the file name arrives as sys.argv[1]. The utf-8-sig encoding drops the
        // byte-order mark, which would otherwise stick to the first title, and newline='' keeps
        // the carriage return in one of the texts from being translated. Printing JSON carries
        // tabs and line breaks back unharmed.
        reader.start(python, {QStringLiteral("-c"),
                              QStringLiteral(
                                  "import csv, json, sys\n"
                                  "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                                  "    print(json.dumps(list(csv.reader(f))))\n"),
                              out.filePath(QStringLiteral("logs.csv"))});
        QVERIFY(reader.waitForFinished(30000));
        QVERIFY2(reader.exitCode() == 0, reader.readAllStandardError().constData());
        const QJsonArray read = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
        QCOMPARE(read.size(), rows.size() + 1);
        QMap<QString, QString> seen; // as written -> as read, every text field
        // Starts at 1 to pass over the titles. The key is the field without its first character:
        // "'=1+2" is filed under "=1+2", so looking up the original text finds the value with the
        // apostrophe. Had the apostrophe been left off, the key would be "1+2" and the lookup
        // would come back empty.
        for (qsizetype r = 1; r < read.size(); ++r) {
            const QJsonArray fields = read.at(r).toArray();
            QCOMPARE(fields.size(), 5);
            QCOMPARE(fields.at(1).toString(), QStringLiteral("2026-12-14"));
            QCOMPARE(fields.at(2).toString(), QStringLiteral("09:05:07"));
            for (int c : {0, 3, 4})
                seen.insert(fields.at(c).toString().mid(1), fields.at(c).toString());
        }
        for (const QString& text : hostile)
            QCOMPARE(seen.value(text), QLatin1Char('\'') + text);
        // The last record is the control row because the view is ordered by name and "Ann - Sales"
        // sorts after names that begin with a sign or a control character.
        const QJsonArray plain = read.last().toArray();
        QCOMPARE(plain.at(0).toString(), QStringLiteral("Ann - Sales"));
        QCOMPARE(plain.at(4).toString(), QStringLiteral("back = soon"));
    }

    // History written before names were checked may hold characters XML has
    // no place for; the workbook still parses, each such character written
    // as U+FFFD, the rest of the text kept.
    void workbookWithForbiddenCharactersParses()
    {
        DataFolderFixture folder;
        const QDateTime when(QDate(2026, 12, 14), QTime(12, 0));
        // The first row mixes control characters with U+FFFE and U+FFFF. The second holds what
        // must survive: an accented letter, a line feed, a tab and an emoji. In a QString the
        // emoji is a pair of surrogates, so a writer that judged the two halves one at a time
        // would spoil it.
        addHistory(folder, {{QStringLiteral("Bad\uFFFF Name"),
                             {},
                             QStringLiteral("Lunch"),
                             when,
                             QStringLiteral("bell\x07 esc\x1b[0m fffe\uFFFE")},
                            {QStringLiteral("Zo\u00EB \U0001F600"),
                             {},
                             QStringLiteral("In"),
                             when,
                             QStringLiteral("two\nlines\tand a tab")}});
        HistoryView view(folder.path());
        QTemporaryDir out;
        ui::MessageBoxScript boxes;
        boxes.expectYes();
        ui::FileDialogScript dialogs;
        dialogs.expectSave(out.filePath(QStringLiteral("logs")));
        QVERIFY(HistoryExport::toWorkbook(view.model, nullptr));

        const QByteArray sheet = unzipped(out.filePath(QStringLiteral("logs.xlsx")),
                                          QStringLiteral("xl/worksheets/sheet1.xml"));
        QVERIFY(!sheet.isEmpty());
        QXmlStreamReader xml(sheet);
        QStringList texts;
        // The reader also reports the end once it meets an error, so leaving the loop proves
        // nothing by itself; hasError below tells a complete parse from a broken one.
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"t")
                texts << xml.readElementText();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY2(texts.contains(QStringLiteral("Bad\uFFFD Name")), qPrintable(texts.join('|')));
        QVERIFY(texts.contains(QStringLiteral("Zo\u00EB \U0001F600")));
        QVERIFY(texts.contains(QStringLiteral("two\nlines\tand a tab")));
        // Of the characters below U+0020, only line feed and tab may come through in the parsed
        // texts.
        for (const QString& t : texts)
            for (const QChar c : t)
                QVERIFY2(c.unicode() >= 0x20 || c == u'\n' || c == u'\t', qPrintable(t));
    }

    // Runs the export twice with the same scripts: cancelled first, then aimed at a path inside a
    // plain file. The recorded boxes add up over both runs, so the single text at the end shows
    // that cancelling said nothing and the failure spoke once. The target folder must still hold
    // just the plain file.
    void csvFailureAndCancel()
    {
        DataFolderFixture folder;
        addHistory(folder, onePersonRows(2));
        HistoryView view(folder.path());
        QTemporaryDir out;
        QFile plain(out.filePath(QStringLiteral("file")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();

        ui::MessageBoxScript boxes;
        ui::FileDialogScript dialogs;
        dialogs.expectCancel(ui::FileDialog::Kind::Save);
        HistoryExport::toCsv(view.model, nullptr);
        QVERIFY(boxes.texts().isEmpty());

        dialogs.expectSave(out.filePath(QStringLiteral("file/logs.csv")));
        HistoryExport::toCsv(view.model, nullptr);
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY2(boxes.texts().first().startsWith(QLatin1String("Unable to create the CSV file")),
                 qPrintable(boxes.texts().first()));
        QCOMPARE(leftoverFiles(out.path()), QStringList{QStringLiteral("file")});
    }
};

// Supplies main and runs the private slots as tests. The class with its Q_OBJECT macro is defined
// in a source file, so the generated moc code has to be included here, after the class definition.
QTEST_MAIN(TestHistoryOutput)
#include "test_history_output.moc"
