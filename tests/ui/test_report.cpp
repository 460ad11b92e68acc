/*
 * Follows a report from its description to paper: a source hands out rows, ReportLayout places
 * them in bands on pages, and the page model that results feeds the PDF writer, the preview and
 * the viewer. The layout tests start from fixedReport, change a copy and compare the placed bands
 * with figures worked out by hand. The PDF tests have pdftotext or pdfinfo read the file back and
 * compare it with the model. File, message and viewer scripts stand in for the person, and have to
 * be alive while the action they answer runs.
 */
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"
#include "ui/ReportViewer.h"
#include "ui/report/PageView.h"
#include "ui/report/ReportLayout.h"
#include "ui/report/ReportPainter.h"
#include "ui/report/ReportPreview.h"
#include "ui/report/RowSource.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace ui::report;

namespace {

// A row holds a name, counted from 1, and a department, counted from 0. The integer division deals
// the rows into runs: with 36 rows in 3 groups, rows 0 to 11 give department 0, 12 to 23 give 1
// and 24 to 35 give 2.
QList<Row> numberedRows(int count, int groups = 1)
{
    QList<Row> rows;
    for (int i = 0; i < count; ++i)
        rows << Row{QStringLiteral("Person %1").arg(i + 1),
                    QStringLiteral("Dept %1").arg(i * groups / qMax(count, 1))};
    return rows;
}

// Fixed heights so the expected figures can be worked out by hand: a 60pt
// page header, a 20pt column header and 20pt rows inside half-inch margins.
Report fixedReport()
{
    // A Letter sheet is 612 by 792pt, so the margins leave 540 by 720. The detail cells end at
    // 400, which leaves 140pt on the right for the note column that some tests add.
    Report r;
    r.title = QStringLiteral("Fixed");
    r.page.paper = QPageSize::Letter;
    r.page.margins = QMarginsF(36, 36, 36, 36);
    r.pageHeader.height = 60;
    r.pageHeader.addCell(QRectF(0, 0, 300, 20), literal(QStringLiteral("Heading")));
    r.columnHeader.height = 20;
    r.columnHeader.addCell(QRectF(0, 0, 200, 20), literal(QStringLiteral("Name")));
    r.detail.height = 20;
    r.detail.addCell(QRectF(0, 0, 200, 20), field(0));
    r.detail.addCell(QRectF(200, 0, 200, 20), field(1));
    return r;
}

// The column is an index into the band's placed texts. A wrapped cell places one text for each of
// its lines, so the index matches the cell only while no cell before it wraps. Bands with too few
// texts are passed over.
QStringList detailTexts(const Page& page, int column = 0)
{
    QStringList out;
    for (const PlacedBand* band : page.bandsOf(BandKind::Detail))
        if (column < band->texts.size())
            out << band->texts.at(column).text;
    return out;
}

QString pdfText(const QString& path, int page)
{
    QProcess p;
    // The same number for -f and -l limits the output to one page, and the final "-" sends it to
    // standard output. If the program cannot be run, the result is an empty text.
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
             QString::number(page), QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(30000);
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    // Looks for the line "Pages: N" and skips the six characters of its label. Without such a line
    // the result is -1, which equals no real page count.
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

} // namespace

class ReportTest : public QObject
{
    Q_OBJECT
private slots:
    void pageCount_data();
    void pageCount();
    void groupsKeepTheirGapsAndHeadings();
    void tallBandsEndOnAFinitePage_data();
    void tallBandsEndOnAFinitePage();
    void noRoomForRowsIsAnError();
    void wrappedCellsGrowTheirRow();
    void stoppingEarlyReadsOnlyWhatIsNeeded();
    void pdfHoldsTheModelsTexts();
    void previewSavesAsPdf();
    void previewShowsPageOneBeforeTheRest();
    void previewPagesByKeyAndToolbar();
    void viewerScriptRecordsAndWrites();
    void pdfFileNames_data();
    void pdfFileNames();
};

void ReportTest::pageCount_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::addColumn<QPageLayout::Orientation>("orientation");
    QTest::addColumn<bool>("headerOnFirstOnly");
    // The figures follow by division of the 100 rows. With the header once, 32 + 35 leaves 33 for
    // page 3; in landscape 4 x 23 = 92 leaves 8 for page 5; on A4 2 x 34 = 68 leaves 32 for page
    // 3. A report with no rows still gets one page, with its headers.
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("rowsOnLastPage");

    // Letter portrait: 720pt inside the margins, 640 below the headers, 32 rows.
    QTest::newRow("no rows") << 0 << QPageSize::Letter << QPageLayout::Portrait << false << 1 << 0;
    QTest::newRow("one") << 1 << QPageSize::Letter << QPageLayout::Portrait << false << 1 << 1;
    // 32 rows of 20pt fill the 640pt exactly, so a band that ends right on the bottom margin still
    // has to fit; row 33 is the first to need a new page.
    QTest::newRow("a full page") << 32 << QPageSize::Letter << QPageLayout::Portrait << false << 1
                                 << 32;
    QTest::newRow("one over") << 33 << QPageSize::Letter << QPageLayout::Portrait << false << 2
                              << 1;
    QTest::newRow("hundred") << 100 << QPageSize::Letter << QPageLayout::Portrait << false << 4
                             << 4;
    // Without the page header after page 1: 32, then 35 a page.
    QTest::newRow("header once") << 100 << QPageSize::Letter << QPageLayout::Portrait << true << 3
                                 << 33;
    // Letter landscape: 540pt inside, 460 below the headers, 23 rows.
    QTest::newRow("landscape") << 100 << QPageSize::Letter << QPageLayout::Landscape << false << 5
                               << 8;
    // A4 portrait: 841.9pt high, 697.9 below the headers, 34 rows.
    QTest::newRow("A4") << 100 << QPageSize::A4 << QPageLayout::Portrait << false << 3 << 32;
}

void ReportTest::pageCount()
{
    QFETCH(int, rows);
    QFETCH(QPageSize::PageSizeId, paper);
    QFETCH(QPageLayout::Orientation, orientation);
    QFETCH(bool, headerOnFirstOnly);
    QFETCH(int, pages);
    QFETCH(int, rowsOnLastPage);

    Report r = fixedReport();
    r.page.paper = paper;
    r.page.orientation = orientation;
    r.pageHeaderOnFirstPageOnly = headerOnFirstOnly;
    ListRowSource source(numberedRows(rows));
    ReportLayout layout(r, source);
    // The same layout is counted and then laid out, so both passes have to agree and the second
    // has to begin again at the first row.
    QCOMPARE(layout.countPages(), pages);
    const PageModel model = layout.layOutAll();
    QCOMPARE(model.pages.size(), pages);

    // Runs on across the pages, so a row dropped, doubled or out of order at a page break makes
    // the next name differ.
    int seen = 0;
    for (const Page& page : model.pages) {
        // The condition groups as (page 1 or header on every page) ? 1 : 0.
        QCOMPARE(page.bandsOf(BandKind::PageHeader).size(),
                 page.number == 1 || !headerOnFirstOnly ? 1 : 0);
        QCOMPARE(page.bandsOf(BandKind::ColumnHeader).size(), 1);
        for (const QString& name : detailTexts(page))
            QCOMPARE(name, QStringLiteral("Person %1").arg(++seen));
        // Nothing spills over the bottom margin.
        for (const PlacedBand& band : page.bands)
            QVERIFY(band.rect.bottom() <= r.page.contentRect().bottom() + 1e-6);
    }
    QCOMPARE(seen, rows);
    QCOMPARE(detailTexts(model.pages.last()).size(), rowsOnLastPage);
}

void ReportTest::groupsKeepTheirGapsAndHeadings()
{
    Report r = fixedReport();
    Group g;
    // A change of this key from one row to the next ends a group, so rows of one department have
    // to lie together in the source.
    g.key = [](const Row& row) { return row.value(1); };
    g.header.height = 20;
    g.header.addCell(QRectF(0, 0, 300, 20), field(1));
    g.footer.height = 20;
    // When the footer is made, the context still holds a row of the group that ends. The row count
    // runs over the whole report: 12, 24 and 36, not 12 each time.
    g.footer.addCell(QRectF(0, 0, 300, 20), [](const BandContext& ctx) {
        return QStringLiteral("end of %1 after %2").arg(ctx.row->value(1)).arg(ctx.rowCount);
    });
    g.gap = 30;
    r.group = g;
    // Three groups of 12: the third heading would land on the last line of
    // page 1, so it moves to page 2 with its first row.
    ListRowSource source(numberedRows(36, 3));
    // A group takes 20 + 12 x 20 + 20 = 280pt. Two groups and the gap between them use 590 of the
    // 640pt, and a second gap makes it 620. The third heading would fill the last 20pt and leave
    // no room for a row beneath it.
    const PageModel model = ReportLayout(r, source).layOutAll();
    QCOMPARE(model.pages.size(), 2);

    QStringList order;
    for (const Page& page : model.pages)
        for (const PlacedBand& band : page.bands)
            if (band.kind == BandKind::GroupHeader || band.kind == BandKind::GroupFooter)
                order << band.texts.first().text;
    QCOMPARE(order, (QStringList{"Dept 0", "end of Dept 0 after 12", "Dept 1",
                                 "end of Dept 1 after 24", "Dept 2", "end of Dept 2 after 36"}));

    const Page& first = model.pages.first();
    const auto footer = first.bandsOf(BandKind::GroupFooter).first();
    const auto secondHeader = first.bandsOf(BandKind::GroupHeader).at(1);
    QCOMPARE(secondHeader->rect.top() - footer->rect.bottom(), 30.0);
    // A page starting with a group has no gap above it.
    const Page& second = model.pages.at(1);
    QCOMPARE(second.bandsOf(BandKind::GroupHeader).first()->rect.top(),
             second.bandsOf(BandKind::ColumnHeader).first()->rect.bottom());
    // Two groups of 12 rows stay on page 1, so page 2 begins with row 25.
    QCOMPARE(detailTexts(second).first(), QStringLiteral("Person 25"));
}

void ReportTest::tallBandsEndOnAFinitePage_data()
{
    QTest::addColumn<bool>("wrappedNote");
    QTest::newRow("10,000-character note") << true;
    QTest::newRow("fixed band twice a page high") << false;
}

void ReportTest::tallBandsEndOnAFinitePage()
{
    QFETCH(bool, wrappedNote);
    Report r = fixedReport();
    QString note;
    if (wrappedNote) {
        for (int i = 0; note.size() < 10000; ++i)
            note += QStringLiteral("word%1 ").arg(i);
        // The last argument lets the note wrap, so the row's height comes from the text in its
        // 140pt column and not from the 20pt given here.
        r.detail.addCell(QRectF(400, 0, 140, 20), field(2), Qt::AlignLeft, {}, true);
    } else {
        // Two pages offer 2 x 640 = 1280pt below the headers, so 1500pt has to reach a third. The
        // rule gives the band something to draw over its full height.
        r.detail.height = 1500;
        r.detail.addRule({QPointF(400, 0), {}, 1, Rule::Span::FullHeight});
    }
    ListRowSource source({{"before", "", ""}, {"tall", "", note}, {"after", "", ""}});
    ReportLayout layout(r, source);
    const int pages = layout.countPages();
    QVERIFY(pages > 2);
    // The upper bound catches a layout that goes on making pages while it gets hardly any further
    // down the band.
    QVERIFY(pages < 60);
    const PageModel model = layout.layOutAll();
    QCOMPARE(model.pages.size(), pages);

    // Every part of the tall row comes once, in order, and the rows around it
    // are still there.
    QStringList names;
    QString laidNote;
    int continued = 0;
    for (const Page& page : model.pages) {
        for (const PlacedBand* band : page.bandsOf(BandKind::Detail)) {
            // The flag is a bool and adds 1 for each part of a row marked as continued; a tall row
            // that was cut has to give at least one.
            continued += band->continued;
            for (const TextItem& t : band->texts) {
                // The note column starts at 36 + 400 = 436, the other cells at 36 and 236, so the
                // left edge tells them apart. The empty department texts are not collected as
                // names.
                if (t.rect.left() >= r.page.margins.left() + 400)
                    laidNote += t.text + QLatin1Char(' ');
                else if (!t.text.isEmpty())
                    names << t.text;
            }
            QVERIFY(band->rect.bottom() <= r.page.contentRect().bottom() + 1e-6);
        }
    }
    QCOMPARE(names.first(), QStringLiteral("before"));
    QCOMPARE(names.last(), QStringLiteral("after"));
    QVERIFY(continued >= 1);
    // Wrapping may drop the space at a line's end, so the lines are joined with spaces and both
    // texts simplified before they are compared.
    if (wrappedNote)
        QCOMPARE(laidNote.simplified(), note.simplified());
}

void ReportTest::noRoomForRowsIsAnError()
{
    Report r = fixedReport();
    r.pageHeader.height = 800; // taller than the sheet
    ListRowSource source(numberedRows(3));
    ReportLayout layout(r, source);
    // The sheet is 792pt high, so the 800pt header leaves no room for a row on any page. Counting
    // already has to throw, before a page is asked for.
    QVERIFY_THROWS_EXCEPTION(ReportLayoutError, layout.countPages());
}

void ReportTest::wrappedCellsGrowTheirRow()
{
    Report r = fixedReport();
    r.detail.addCell(QRectF(400, 0, 100, 20), field(2), Qt::AlignLeft, {}, true);
    // The order of these two calls matters: below, lines.at(0) is taken for the column rule and
    // lines.at(1) for the one along the foot.
    r.detail.addRule({QPointF(400, 0), {}, 0.5, Rule::Span::FullHeight});
    r.detail.addRule({QPointF(0, 0), QPointF(500, 0), 0.5, Rule::Span::Bottom});
    const QString longNote =
        QStringLiteral("A note long enough to need three or four lines in a narrow column");
    ListRowSource source({{"short", "", "ok"}, {"long", "", longNote}, {"next", "", ""}});
    const PageModel model = ReportLayout(r, source).layOutAll();
    const auto rows = model.pages.first().bandsOf(BandKind::Detail);
    QCOMPARE(rows.size(), 3);
    // The short note fits on one line, so its row keeps the 20pt set for the band.
    QCOMPARE(rows.at(0)->rect.height(), 20.0);
    QVERIFY(rows.at(1)->rect.height() > 40);
    // The next row starts right below the grown one.
    QCOMPARE(rows.at(2)->rect.top(), rows.at(1)->rect.bottom());
    // Its rules follow it: the column rule runs its full height, the rule
    // under it lies along its foot.
    for (const PlacedBand* row : rows) {
        QCOMPARE(row->lines.size(), 2);
        const QLineF column = row->lines.at(0).line;
        const QLineF under = row->lines.at(1).line;
        QCOMPARE(column.y1(), row->rect.top());
        QCOMPARE(column.y2(), row->rect.bottom());
        QCOMPARE(under.y1(), row->rect.bottom());
        QCOMPARE(under.y2(), row->rect.bottom());
    }
    QStringList lines;
    // Each line of the wrapped note is a text of its own, starting at x 436. The limit of 435 lies
    // just below that and well above the other cells.
    for (const TextItem& t : rows.at(1)->texts)
        if (t.rect.left() > r.page.margins.left() + 399) {
            lines << t.text;
            QVERIFY(t.rect.bottom() <= rows.at(1)->rect.bottom());
        }
    QVERIFY(lines.size() >= 3);
    QCOMPARE(lines.join(QLatin1Char(' ')), longNote);
}

// A source that counts what is read from it.
class CountingSource : public ListRowSource
{
public:
    using ListRowSource::ListRowSource;
    bool next(Row& row) override
    {
        const bool got = ListRowSource::next(row);
        // Adds 1 for a row handed out and 0 for the call that finds the end. Reading the source a
        // second time goes on adding, so tests either reset the count or allow for the counting
        // pass.
        reads += got;
        return got;
    }
    int reads = 0;
};

void ReportTest::stoppingEarlyReadsOnlyWhatIsNeeded()
{
    Report r = fixedReport();
    CountingSource source(numberedRows(1000));
    ReportLayout layout(r, source);
    QCOMPARE(layout.countPages(), 32); // 1000 rows at 32 a page
    // Counting the pages has read all 1000 rows; from here on only the layout's own reads count.
    source.reads = 0;
    int pages = 0;
    // The callback's result says whether to go on. page.number < 1 is already false for page 1, so
    // the layout has to stop there.
    layout.layOut([&pages](Page& page) {
        ++pages;
        return page.number < 1;
    });
    QCOMPARE(pages, 1);
    // Page 1 holds 32 rows; two more are allowed for looking ahead to what follows.
    QVERIFY2(source.reads <= 34, qPrintable(QString::number(source.reads)));
}

void ReportTest::pdfHoldsTheModelsTexts()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QTemporaryDir dir;
    Report r = fixedReport();
    r.detail.addCell(QRectF(400, 0, 130, 20), field(2), Qt::AlignLeft, {}, true);
    r.pageFooter.height = 14;
    // The 14pt footer leaves 626 of the 640pt, room for 31 plain rows, so the 45 rows need a
    // second page.
    r.pageFooter.addCell(QRectF(0, 0, 540, 14), pageOfText(), Qt::AlignRight);
    QList<Row> rows = numberedRows(45);
    // Only the fourth row gets a third value. Its note is too long for the 130pt column, so the
    // PDF is checked with a wrapped text too.
    rows[3] << QStringLiteral("Back after lunch with the visitors from head office");
    ListRowSource source(rows);
    const PageModel model = ReportLayout(r, source).layOutAll();
    const QString path = dir.filePath(QStringLiteral("model.pdf"));
    QVERIFY(ReportPainter::writePdf(path, r.title, r.page, ReportPainter::feedOf(model)));
    QCOMPARE(pdfPages(path), model.pages.size());
    for (const Page& page : model.pages) {
        // With -layout, columns are kept apart by runs of spaces. Simplifying both sides brings
        // these down to one, so only the words and their order are compared.
        const QString printed = pdfText(path, page.number).simplified();
        for (const QString& text : page.texts())
            if (!text.isEmpty())
                QVERIFY2(
                    printed.contains(text.simplified()),
                    qPrintable(QStringLiteral("page %1 lacks \"%2\"").arg(page.number).arg(text)));
    }
    QVERIFY(pdfText(path, 2).contains(QLatin1String("Page 2 of 2")));
    // The space after the 1 keeps names such as "Person 10" from matching.
    QVERIFY(!pdfText(path, 2).contains(QLatin1String("Person 1 ")));
}

void ReportTest::previewSavesAsPdf()
{
    QTemporaryDir dir;
    Report r = fixedReport();
    ListRowSource source(numberedRows(40));
    const PageModel model = ReportLayout(r, source).layOutAll();
    ReportPreview preview(model);
    QVERIFY(preview.saveAsPdfAction());
    QVERIFY(preview.saveAsPdfAction()->isEnabled());
    QCOMPARE(preview.pageCount(), model.pages.size());
    QCOMPARE(preview.model().setup.pageSize(), QPageSize(QPageSize::Letter).size(QPageSize::Point));

    const QString path = dir.filePath(QStringLiteral("saved.pdf"));
    {
        // Each step has a block of its own, so the script with its expected answer is gone before
        // the next step sets up another.
        ui::FileDialogScript files;
        files.expectCancel(ui::FileDialog::Kind::Save);
        preview.saveAsPdfAction()->trigger();
        QCOMPARE(files.asked().size(), 1);
        // The suggested name comes from the report's title. The folder before it may differ, so
        // only the end is compared.
        QVERIFY(files.asked().first().suggested.endsWith(QLatin1String("Fixed.pdf")));
        QVERIFY(!QFile::exists(path));
    }
    {
        ui::FileDialogScript files;
        files.expectSave(path);
        preview.saveAsPdfAction()->trigger();
        QVERIFY(files.allAnswersUsed());
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // A PDF file begins with these bytes, which shows that something was really written and
        // not just an empty file made.
        QVERIFY(pdf.read(5).startsWith("%PDF"));
    }
    {
        // A file that cannot be written is said so, and nothing else happens.
        ui::FileDialogScript files;
        ui::MessageBoxScript messages;
        // These folders do not exist in the fresh temporary directory, so the file cannot be
        // created.
        files.expectSave(dir.filePath(QStringLiteral("no/such/folder/x.pdf")));
        preview.saveAsPdfAction()->trigger();
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown().first().kind, ui::MessageBox::Kind::Error);
    }
}

// A long report: the preview counts the pages, shows page 1 while the rest
// is still to be laid out, and closing it stops the layout where it is.
void ReportTest::previewShowsPageOneBeforeTheRest()
{
    Report r = fixedReport();
    // 32 rows fill a page, so this makes exactly 400 pages.
    CountingSource source(numberedRows(32 * 400));
    ReportLayout layout(r, source);
    // Built from a layout, not from a finished model: the number of pages is known at once, the
    // pages themselves come later, and printing stays off until they are all there.
    ReportPreview preview(r.title, r.page, layout);
    QCOMPARE(preview.pageCount(), 400);
    QVERIFY(!preview.printAction()->isEnabled());

    qsizetype laidOutWhenShown = -1;
    connect(preview.pageView(), &PageView::pagePainted, &preview, [&](int page) {
        // -1 means that page 1 has not been painted yet; the test keeps a later repaint from
        // overwriting the first figure.
        if (page == 1 && laidOutWhenShown < 0) {
            laidOutWhenShown = preview.model().pages.size();
            // Closed as soon as page 1 is seen.
            QTimer::singleShot(0, &preview, &QDialog::reject);
        }
    });
    QTimer::singleShot(30000, &preview, &QDialog::reject); // never hangs the suite
    preview.resize(800, 600);
    // Runs the event loop in which laying out and painting take turns, and returns once one of the
    // two timers rejects the dialog.
    preview.exec();
    QVERIFY(laidOutWhenShown >= 1);
    QVERIFY2(laidOutWhenShown < 400, qPrintable(QString::number(laidOutWhenShown)));
    QVERIFY(!preview.isComplete());
    // Counting reads the 12,800 rows once, and a layout carried to its end would read them again,
    // 25,600 in all. Fewer reads show that closing stopped it.
    QVERIFY2(source.reads < 32 * 400 * 2, qPrintable(QString::number(source.reads)));
    QCOMPARE(detailTexts(preview.model().pages.first()).first(), QStringLiteral("Person 1"));

    // Left open, it lays out every page, then lets the report be saved.
    CountingSource again(numberedRows(32 * 40));
    ReportLayout whole(r, again);
    ReportPreview complete(r.title, r.page, whole);
    complete.show();
    // The pages are laid out while events are handled, so completion is polled instead of expected
    // right after show().
    QTRY_VERIFY(complete.isComplete());
    QCOMPARE(complete.model().pages.size(), 40);
    QVERIFY(complete.saveAsPdfAction()->isEnabled());
    QCOMPARE(detailTexts(complete.model().pages.last()).last(), QStringLiteral("Person 1280"));
}

void ReportTest::previewPagesByKeyAndToolbar()
{
    Report r = fixedReport();
    ListRowSource source(numberedRows(32 * 5));
    ReportPreview preview(ReportLayout(r, source).layOutAll());
    preview.resize(800, 600);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    PageView* view = preview.pageView();
    // The box and the actions are looked up by object name, so renaming one in the preview breaks
    // this test.
    auto* number = preview.findChild<QSpinBox*>(QStringLiteral("pageNumber"));
    QVERIFY(number);
    QCOMPARE(view->currentPage(), 1);

    view->setFocus();
    QTest::keyClick(view, Qt::Key_PageDown);
    QCOMPARE(view->currentPage(), 2);
    // The box has to follow the view when the page is turned by key; further down the view has to
    // follow the box.
    QCOMPARE(number->value(), 2);
    QTest::keyClick(view, Qt::Key_End);
    QCOMPARE(view->currentPage(), 5);
    QCOMPARE(number->value(), 5);
    preview.findChild<QAction*>(QStringLiteral("actFirstPage"))->trigger();
    QCOMPARE(view->currentPage(), 1);

    // A page number typed into the box goes there.
    number->setFocus();
    // Without the selection the 3 would be added to the number already in the box.
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("3"));
    QTest::keyClick(number, Qt::Key_Return);
    QCOMPARE(view->currentPage(), 3);

    // Zooming keeps the reader on the page they were reading.
    const qreal before = view->scale();
    preview.findChild<QAction*>(QStringLiteral("actZoomIn"))->trigger();
    QVERIFY(view->scale() > before);
    QCOMPARE(view->currentPage(), 3);
}

void ReportTest::viewerScriptRecordsAndWrites()
{
    QTemporaryDir dir;
    ui::ReportViewerScript script;
    script.writePdfsTo(dir.path());
    int pagesWhileShown = 0;
    // Set before show() is called, because the page count is taken while the viewer shows the
    // report.
    script.setOnShown([&](const ui::ReportViewerScript::Shown& shown) {
        pagesWhileShown = shown.model.pages.size();
    });
    ListRowSource source(numberedRows(40));
    ui::ReportViewer::show(fixedReport(), source);
    QCOMPARE(script.titles(), QStringList{"Fixed"});
    // 40 rows at 32 a page: 32 on the first and 8 on the second.
    QCOMPARE(pagesWhileShown, 2);
    const QString path = script.shown().first().pdfPath;
    QCOMPARE(QFileInfo(path).dir(), QDir(dir.path()));
    // Without pdfinfo the pages cannot be counted, so the test falls back to checking that the
    // file exists.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QCOMPARE(pdfPages(path), 2);
    else
        QVERIFY(QFile::exists(path));
}

void ReportTest::pdfFileNames_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("file");
    QTest::newRow("plain") << "Quick List Report"
                           << "Quick List Report.pdf";
    // The slashes and the dots for the parent folders are dropped and the rest is joined, so the
    // name cannot lead out of the folder it is saved in.
    QTest::newRow("folders climbed") << "../../etc/passwd"
                                     << "etcpasswd.pdf";
    // As a plain text the title is a/b\c "d": e. It loses the slash, the backslash, the quotes and
    // the colon, while its spaces stay.
    QTest::newRow("separators and quotes") << "a/b\\c \"d\": e"
                                           << "abc d e.pdf";
    // A title made up of dropped characters gives the fixed name, not a file called just ".pdf".
    QTest::newRow("nothing left") << "///"
                                  << "report.pdf";
}

void ReportTest::pdfFileNames()
{
    QFETCH(QString, title);
    QFETCH(QString, file);
    QCOMPARE(ui::ReportViewer::pdfFileName(title), file);
}

QTEST_MAIN(ReportTest)
#include "test_report.moc"
