// The report module on a 20,000-row history-sized report: counting its
// pages, the first page of the preview, and the whole PDF beside Qt's bare
// QPdfWriter drawing the same texts and rules at fixed places.
#include <ui/report/PageView.h>
#include <ui/report/ReportLayout.h>
#include <ui/report/ReportPainter.h>
#include <ui/report/ReportPreview.h>
#include <ui/report/RowSource.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

using namespace ui::report;

namespace {

constexpr int rowCount = 20000;
const qreal widths[] = {140, 100, 64, 76, 90, 90, 160};

// Made on demand, row by row, as a cursor would hand them over.
class GeneratedRows : public RowSource
{
public:
    void rewind() override { m_next = 0; }
    bool next(Row& row) override
    {
        if (m_next >= rowCount)
            return false;
        const int i = m_next++;
        row = Row{QStringLiteral("Person %1").arg(i),
                  i % 3 ? QStringLiteral("In") : QStringLiteral("Lunch"),
                  QStringLiteral("1:30 PM"),
                  QStringLiteral("3/6/2026"),
                  QStringLiteral("Dept %1").arg(i % 17),
                  QStringLiteral("555-%1").arg(i % 10000),
                  i % 10 ? QStringLiteral("Back soon")
                         : QStringLiteral("Visiting the head office with the auditors; back "
                                          "after the afternoon meeting")};
        return true;
    }

private:
    int m_next = 0;
};

Report historyReport()
{
    Report r;
    r.title = QStringLiteral("History");
    r.page.paper = QPageSize::Letter;
    r.page.orientation = QPageLayout::Landscape;
    r.page.margins = QMarginsF(36, 36, 36, 36);
    r.printedAt = QDateTime(QDate(2026, 3, 6), QTime(16, 0));
    FontSpec bold;
    bold.bold = true;
    r.pageHeader.height = 30;
    r.pageHeader.addCell(QRectF(0, 0, 720, 24), literal(QStringLiteral("History")), Qt::AlignCenter,
                         bold);
    r.columnHeader.height = 20;
    r.detail.height = 16;
    qreal x = 0;
    for (int i = 0; i < 7; ++i) {
        r.columnHeader.addCell(QRectF(x, 0, widths[i], 18), literal(QStringLiteral("Column")),
                               Qt::AlignCenter, bold);
        r.detail.addCell(QRectF(x, 0, widths[i], 16), field(i), Qt::AlignLeft | Qt::AlignVCenter,
                         {}, i == 6);
        if (i > 0)
            r.detail.addRule({QPointF(x, 0), {}, 0.5, Rule::Span::FullHeight});
        x += widths[i];
    }
    r.detail.addRule({QPointF(0, 0), QPointF(720, 0), 0.25, Rule::Span::Bottom});
    r.pageFooter.height = 16;
    r.pageFooter.addCell(QRectF(0, 0, 720, 16), pageOfText(), Qt::AlignRight);
    return r;
}

void BM_CountPages(benchmark::State& state)
{
    const Report r = historyReport();
    GeneratedRows rows;
    for (auto _ : state) {
        ReportLayout layout(r, rows);
        benchmark::DoNotOptimize(layout.countPages());
    }
}

// What the preview needs before its first page shows: the page count, then
// page 1 laid out and painted at screen resolution.
void BM_FirstPagePreview(benchmark::State& state)
{
    const Report r = historyReport();
    GeneratedRows rows;
    QImage screen(1100, 850, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        ReportLayout layout(r, rows);
        layout.countPages();
        layout.layOut([&screen](Page& page) {
            screen.fill(Qt::white);
            QPainter painter(&screen);
            ReportPainter::paintPage(painter, page, 100.0 / 72.0);
            return false;
        });
    }
}

void BM_ReportPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    const Report r = historyReport();
    GeneratedRows rows;
    for (auto _ : state) {
        ReportLayout layout(r, rows);
        layout.countPages();
        ReportPainter::writePdf(dir.filePath(QStringLiteral("report.pdf")), r.title, r.page,
                                [&layout](const std::function<bool(const Page&)>& sink) {
                                    layout.layOut([&sink](Page& p) { return sink(p); });
                                });
    }
}

// The program's preview window as the reader meets it: from the moment it is
// asked for until page 1 is painted on screen (the page count first, then
// the layout of page 1; the rest is laid out afterwards while it shows).
void BM_PreviewWindowFirstPage(benchmark::State& state)
{
    const Report r = historyReport();
    GeneratedRows rows;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        ReportLayout layout(r, rows);
        ReportPreview preview(r.title, r.page, layout);
        qint64 firstPage = -1;
        QObject::connect(preview.pageView(), &PageView::pagePainted, &preview, [&](int page) {
            if (page == 1 && firstPage < 0) {
                firstPage = clock.nsecsElapsed();
                // Stops the layout of the rest: the figure is page 1's.
                QTimer::singleShot(0, &preview, &QDialog::reject);
            }
        });
        preview.resize(1000, 800);
        preview.exec();
        state.SetIterationTime(double(firstPage) / 1e9);
    }
}

// Qt's own preview widget, which records every page before it shows the
// first: the whole report laid out, then painted into the preview.
void BM_StockPreviewAllPages(benchmark::State& state)
{
    const Report r = historyReport();
    GeneratedRows rows;
    for (auto _ : state) {
        ReportLayout layout(r, rows);
        const PageModel model = layout.layOutAll();
        QPrinter printer(QPrinter::HighResolution);
        QPrintPreviewWidget preview(&printer);
        QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&model](QPrinter* p) {
            ReportPainter::print(*p, model.setup, ReportPainter::feedOf(model));
        });
        preview.updatePreview();
        benchmark::DoNotOptimize(preview.pageCount());
    }
}

// The same texts and rules straight onto a QPdfWriter: fixed row heights, no
// wrapping, no measuring, no page model.
void BM_BarePdfWriter(benchmark::State& state)
{
    QTemporaryDir dir;
    GeneratedRows rows;
    for (auto _ : state) {
        QPdfWriter writer(dir.filePath(QStringLiteral("bare.pdf")));
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        QPainter painter(&writer);
        const qreal k = 1200.0 / 72.0;
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(10);
        painter.setFont(font);
        rows.rewind();
        Row row;
        qreal y = 36 + 50;
        int page = 1;
        while (rows.next(row)) {
            if (y + 16 > 576 - 16) {
                painter.drawText(QRectF(36 * k, 560 * k, 720 * k, 16 * k), Qt::AlignRight,
                                 QStringLiteral("Page %1").arg(page++));
                writer.newPage();
                y = 36 + 50;
            }
            qreal x = 36;
            for (int i = 0; i < 7; ++i) {
                painter.drawText(QRectF((x + 2) * k, y * k, (widths[i] - 4) * k, 16 * k),
                                 Qt::AlignLeft | Qt::AlignVCenter, row.at(i));
                if (i > 0)
                    painter.drawLine(QPointF(x * k, y * k), QPointF(x * k, (y + 16) * k));
                x += widths[i];
            }
            painter.drawLine(QPointF(36 * k, (y + 16) * k), QPointF(756 * k, (y + 16) * k));
            y += 16;
        }
        painter.end();
    }
}

} // namespace

BENCHMARK(BM_CountPages)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstPagePreview)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PreviewWindowFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_StockPreviewAllPages)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReportPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BarePdfWriter)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
