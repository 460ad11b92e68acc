/*
 * Shows a report in a dialog and sends it to a printer or a PDF file. A finished model is shown as
 * given; with a layout, the constructor only counts pages, and showing the window queues a loop
 * that appends them to m_model while it keeps handling events. m_pageCount is the expected total
 * until that loop ends normally, then the real one. Printing and saving need the loop to be over
 * and at least m_pageCount pages present.
 */
#include "ui/report/ReportPreview.h"

#include "ui/FileDialog.h"
#include "ui/MessageBox.h"
#include "ui/report/PageView.h"
#include "ui/report/ReportLayout.h"
#include "ui/report/ReportPainter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace ui::report {

// The count reads m_model, not the parameter, which has been moved from by then; this relies on
// m_model being declared before m_pageCount.
ReportPreview::ReportPreview(PageModel model, QWidget* parent)
    : QDialog(parent), m_model(std::move(model)), m_pageCount(int(m_model.pages.size()))
{
    build();
}

// The layout is borrowed, so it must outlive its use in layOutRest(), which sets the pointer to
// null afterwards.
ReportPreview::ReportPreview(const QString& title, const PageSetup& setup, ReportLayout& layout,
                             QWidget* parent)
    : QDialog(parent), m_layout(&layout)
{
    m_model.title = title;
    m_model.setup = setup;
    // The count comes first: it reads only what can change a row's height,
    // and it tells the reader how long the report is before it is laid out.
    m_pageCount = layout.countPages();
    build();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::build()
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(m_model.title);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);

    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("previewToolBar"));
    const auto add = [this, toolbar](const QString& name, const QString& text,
                                     const QKeySequence& keys, auto slot) {
        auto* action = new QAction(text, this);
        action->setObjectName(name);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, slot);
        toolbar->addAction(action);
        return action;
    };

    m_view = new PageView(this);
    add(QStringLiteral("actFirstPage"), tr("First"), QKeySequence(Qt::CTRL | Qt::Key_Home),
        [this] { m_view->goToPage(1); });
    add(QStringLiteral("actPreviousPage"), tr("Previous"), QKeySequence(),
        [this] { m_view->goToPage(m_view->currentPage() - 1); });
    m_pageNumber = new QSpinBox(this);
    m_pageNumber->setObjectName(QStringLiteral("pageNumber"));
    m_pageNumber->setAccessibleName(tr("Page number"));
    // An empty report gives 0 to 0; with a minimum of 1, Qt would raise the maximum to 1 and offer
    // a page that does not exist.
    m_pageNumber->setRange(m_pageCount > 0 ? 1 : 0, m_pageCount);
    // With tracking on, typing 12 would first send the view to page 1.
    m_pageNumber->setKeyboardTracking(false);
    toolbar->addWidget(m_pageNumber);
    m_pageOf = new QLabel(tr(" of %1 ").arg(m_pageCount), this);
    m_pageOf->setObjectName(QStringLiteral("pageOf"));
    toolbar->addWidget(m_pageOf);
    add(QStringLiteral("actNextPage"), tr("Next"), QKeySequence(),
        [this] { m_view->goToPage(m_view->currentPage() + 1); });
    add(QStringLiteral("actLastPage"), tr("Last"), QKeySequence(Qt::CTRL | Qt::Key_End),
        [this] { m_view->goToPage(m_pageCount); });
    toolbar->addSeparator();
    add(QStringLiteral("actZoomOut"), tr("Zoom Out"), QKeySequence::ZoomOut,
        [this] { m_view->zoomBy(1 / 1.25); });
    add(QStringLiteral("actZoomIn"), tr("Zoom In"), QKeySequence::ZoomIn,
        [this] { m_view->zoomBy(1.25); });
    add(QStringLiteral("actFitWidth"), tr("Fit Width"), QKeySequence(),
        [this] { m_view->fitWidth(); });
    add(QStringLiteral("actFitPage"), tr("Whole Page"), QKeySequence(),
        [this] { m_view->fitPage(); });
    toolbar->addSeparator();
    m_print =
        add(QStringLiteral("actPrint"), tr("Print…"), QKeySequence::Print, [this] { print(); });
    m_saveAsPdf = add(QStringLiteral("actSaveAsPdf"), tr("Save as PDF…"), QKeySequence(),
                      [this] { saveAsPdf(); });
    toolbar->addSeparator();
    add(QStringLiteral("actClose"), tr("Close"), QKeySequence(), [this] { reject(); });

    connect(m_pageNumber, &QSpinBox::valueChanged, m_view, &PageView::goToPage);
    connect(m_view, &PageView::currentPageChanged, m_pageNumber, [this](int page) {
        // Without the blocker, setValue() would call goToPage() again for a page the view has just
        // reported.
        const QSignalBlocker block(m_pageNumber);
        m_pageNumber->setValue(page);
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(m_view, 1);
    m_view->setModel(&m_model, m_pageCount);
    m_view->setFocus();

    // Most of the screen: a page should be readable without zooming.
    const QRect screen = (parentWidget() ? parentWidget()->screen() : QApplication::primaryScreen())
                             ->availableGeometry();
    // On an available area of 1920 by 1040 this gives 1100 (1536 capped) by 936.
    resize(qMin(screen.width() * 4 / 5, 1100), screen.height() * 9 / 10);
    updateState();
}

void ReportPreview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The zero timer lets this event finish before the layout starts. A window can be shown more
    // than once, so the test skips a layout that is running or used up.
    if (m_layout && !m_layingOut && m_model.pages.size() < m_pageCount)
        QTimer::singleShot(0, this, &ReportPreview::layOutRest);
}

// Lays the pages out in order, letting the window paint and answer the
// reader between pages: page 1 is on screen after the count and one page's
// work, and the rest follow while the reader looks at it.
void ReportPreview::layOutRest()
{
    // Two show events may each have queued a call, or the dialog may have closed before the timer
    // fired.
    if (m_layingOut || m_closing || !m_layout)
        return;
    m_layingOut = true;
    updateState();
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    try {
        m_layout->layOut([this, &sinceEvents](Page& page) {
            m_model.pages.append(std::move(page));
            // With pages taking 15 ms each, events run after page 1 and again after page 4, at 45
            // ms. The dialog can be closed inside processEvents(), so m_closing is read only after
            // it.
            if (m_model.pages.size() == 1 || sinceEvents.elapsed() >= 40) {
                m_view->pagesAdded();
                QCoreApplication::processEvents(QEventLoop::AllEvents);
                sinceEvents.restart();
            }
            return !m_closing;
        });
    } catch (const ReportLayoutError& e) {
        // Pages already received stay in the model, but while they are fewer than counted,
        // printing and saving remain disabled.
        m_layingOut = false;
        m_layout = nullptr;
        MessageBox::error(QString::fromUtf8(e.what()));
        updateState();
        return;
    }
    m_layingOut = false;
    m_layout = nullptr;
    // A stopped layout may leave the model short; taking its size as the count would make
    // isComplete() accept a partial report.
    if (m_closing)
        return;
    // A report whose rows changed between the count and the layout.
    m_pageCount = int(m_model.pages.size());
    // The view learns the new total before the range changes: if 12 pages became 11, a box
    // standing at 12 drops to 11 and calls goToPage() at once.
    m_view->setModel(&m_model, m_pageCount);
    m_pageNumber->setRange(m_pageCount > 0 ? 1 : 0, m_pageCount);
    m_pageOf->setText(tr(" of %1 ").arg(m_pageCount));
    m_view->pagesAdded();
    updateState();
}

void ReportPreview::updateState()
{
    // The page count alone is not enough, as a report that grew since the count reaches it while
    // pages are still coming.
    const bool ready = !m_layingOut && m_model.pages.size() >= m_pageCount;
    m_print->setEnabled(ready);
    m_saveAsPdf->setEnabled(ready);
    const QString waiting = tr("Preparing pages…");
    m_print->setToolTip(ready ? tr("Print the report") : waiting);
    m_saveAsPdf->setToolTip(ready ? tr("Save the report as a PDF file") : waiting);
}

// Accepting, rejecting and the window's close button all arrive here, so one flag covers every way
// out.
void ReportPreview::done(int result)
{
    // The layout loop sees this at its next page and stops; the dialog's
    // own loop ends once that page is handed over.
    m_closing = true;
    QDialog::done(result);
}

void ReportPreview::print()
{
    if (!isComplete())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(m_model.title);
    ReportPainter::prepare(printer, m_model.setup);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, m_pageCount);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!printTo(printer))
        MessageBox::error(tr("The report could not be printed."));
}

bool ReportPreview::printTo(QPrinter& printer)
{
    // Completeness is not checked here; called too early, this feeds only the pages laid out so
    // far.
    return ReportPainter::print(printer, m_model.setup, ReportPainter::feedOf(m_model));
}

bool ReportPreview::saveAsPdf()
{
    // Callers can reach this directly, past the disabled action.
    if (!isComplete())
        return false;
    const QString suggested = QDir::home().filePath(m_model.title + QStringLiteral(".pdf"));
    const std::optional<QString> path =
        FileDialog::saveFileName(tr("Save as PDF"), suggested, tr("PDF files (*.pdf)"));
    if (!path)
        return false;
    if (!ReportPainter::writePdf(*path, m_model.title, m_model.setup,
                                 ReportPainter::feedOf(m_model))) {
        MessageBox::error(tr("The report could not be written to \"%1\".").arg(*path));
        return false;
    }
    return true;
}

} // namespace ui::report
