/*
 * Lets the user try three screen colours on a live copy of the board before saving them. Swatches,
 * the colour chooser, a reset and a fresh read all change m_preview, and repaintPreview then
 * redraws the grid and checks the contrast again, while styleCell colours the cells from
 * m_preview. Nothing is written until saveColours runs, from Accept after a yes or from Reset at
 * once. The widgets must exist before loadColours is called, since it ends in a repaint that uses
 * the grid and the warning label.
 */
#include "deskboard/ColorSelectorDialog.h"

#include "deskboard/DataModule.h"

#include <core/Schema.h>
#include <engine/Table.h>
#include <platform/ScreenDpi.h>
#include <ui/DataGrid.h>
#include <ui/Fonts.h>
#include <ui/MessageBox.h>
#include <ui/TableModel.h>

#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace deskboard {

namespace Field = core::Field;

namespace {

// Texts and marked swatch of one colour row. The array below is indexed by ColorRow cast to int,
// so its entries must stay in the order Highlight, Background, Font.
struct RowCaption
{
    const char* name; // object-name piece
    const char* caption;
    const char* chooserTitle;
    // Counted from 0 in swatches(): 7 is MoneyGreen, 10 is Silver and 1 is Black, so reordering
    // that list would move the marks.
    int suggested; // index of the swatch marked " * "
};
// Silver for the background, money green for the highlight, black for the font.
const std::array<RowCaption, 3> rowCaptions{{
    {"Highlight", "HIGHLIGHT  when not \"In\" :", "Highlight colour", 7},
    {"Background", "BACKGROUND  Color :", "Background colour", 10},
    {"Font", "FONT  Color :", "Font colour", 1},
}};

const ScreenColors defaultColors{};

// Equal contrast goes to black. Both colours enter the style sheet as #rrggbb, the form
// QColor::name() returns.
QString styleFor(const QColor& color)
{
    // The mark is drawn in whichever of black and white reads on the swatch.
    const QColor mark = ScreenColors::contrastRatio(color, Qt::black) >=
                                ScreenColors::contrastRatio(color, Qt::white)
                            ? Qt::black
                            : Qt::white;
    return QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px solid gray; "
                          "font-weight: bold; }")
        .arg(color.name(), mark.name());
}

} // namespace

const std::array<ColorSelectorDialog::Swatch, 11>& ColorSelectorDialog::swatches()
{
    // Red sits in the lowest byte, green in the next and blue in the third: Red is 255, Lime is
    // 255 * 256 = 65280 and Blue is 255 * 65536 = 16711680. A value worked out from #rrggbb order
    // would swap red and blue.
    static const std::array<Swatch, 11> list{{
        {"White", 16777215},
        {"Black", 0},
        {"Red", 255},
        {"Blue", 16711680},
        {"Aqua", 16776960},
        {"Maroon", 128},
        {"Yellow", 65535},
        {"MoneyGreen", 12639424},
        {"Lime", 65280},
        {"Gray", 8421504},
        {"Silver", 12632256},
    }};
    return list;
}

ColorSelectorDialog::ColorSelectorDialog(DataModule& dm, const QString& inTitle, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_inTitle(inTitle)
{
    setObjectName(QStringLiteral("frmPikColors"));
    // moreColoursClicked calls this member at click time, so a function put here after
    // construction takes over. QColorDialog returns an invalid colour on cancel, which becomes
    // std::nullopt.
    chooseColor = [this](const QColor& initial, const QString& title) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(initial, this, title);
        return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
    };
    buildUi();
    loadColours();
}

ColorSelectorDialog::~ColorSelectorDialog()
{
    // The grid lets go of the board's cursor before its model goes.
    m_grid->setTableModel(nullptr);
}

void ColorSelectorDialog::buildUi()
{
    setWindowTitle(QStringLiteral(" Screen Color Selector"));
    auto* layout = new QVBoxLayout(this);

    const QFont gridFont = ui::formFont(12, true);

    // The board's own columns, shown but never edited here.
    QList<ui::GridColumn> columns = m_dm.boardModel->columns();
    // The list is a copy, so these flags do not reach the columns of boardModel.
    for (ui::GridColumn& c : columns) {
        c.readOnly = true;
        c.memo = false;
    }
    // A second model on the same inOutTable cursor that boardModel uses: the preview has its own
    // columns and styling but shares the table.
    m_board = new ui::TableModel(m_dm.inOutTable, columns, this);
    m_board->setObjectName(QStringLiteral("dsInOut"));
    ui::CellStyle base;
    base.font = gridFont;
    m_board->setBaseStyle(base);
    // The styler reads m_preview at each call, so a colour change needs a redraw but no new
    // styler.
    m_board->setCellStyler([this](int row, const QString& field, ui::CellStyle& style) {
        styleCell(row, field, style);
    });

    m_grid = new ui::DataGrid(this);
    m_grid->setObjectName(QStringLiteral("theGrid"));
    m_grid->setAccessibleName(QStringLiteral("Preview of the board"));
    m_grid->setFont(gridFont);
    m_grid->horizontalHeader()->setFont(gridFont);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setRowHeightPercent(120);
    m_grid->setTableModel(m_board);
    layout->addWidget(m_grid, 1);

    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(4);
    // p is at once the ColorRow value, the index into rowCaptions and the grid row. The columns
    // are caption 0, swatches 1 to 11, legend 12 and the "More colours" button 13.
    for (int p = 0; p < 3; ++p) {
        const RowCaption& row = rowCaptions[p];
        auto* caption = new QLabel(QString::fromUtf8(row.caption), this);
        caption->setObjectName(QStringLiteral("lbl%1").arg(QLatin1String(row.name)));
        rows->addWidget(caption, p, 0);
        for (int s = 0; s < 11; ++s) {
            const Swatch& swatch = swatches()[s];
            // fromStored takes the stored form as text, so Red is passed as "255". The resulting
            // QColor paints the button and is also what a click puts into the preview.
            const QColor color = ScreenColors::fromStored(QString::number(swatch.value));
            auto* button =
                new QPushButton(s == row.suggested ? QStringLiteral(" * ") : QString(), this);
            button->setObjectName(
                QStringLiteral("%1%2").arg(QLatin1String(row.name), QLatin1String(swatch.name)));
            button->setToolTip(QString::fromLatin1(swatch.name));
            // A swatch shows its colour and nothing else: a screen reader
            // needs the words.
            button->setAccessibleName(
                QStringLiteral("%1: %2%3")
                    .arg(QString::fromUtf8(row.chooserTitle), QLatin1String(swatch.name),
                         s == row.suggested ? QStringLiteral(", suggested") : QString()));
            button->setFixedSize(30, 22);
            // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could
            // then press a swatch and change a colour.
            button->setAutoDefault(false);
            button->setStyleSheet(styleFor(color));
            // Captured by value below, because the click comes after this loop and its variables
            // are gone.
            const auto which = static_cast<ColorRow>(p);
            connect(button, &QPushButton::clicked, this,
                    [this, which, color] { swatchClicked(which, color); });
            rows->addWidget(button, p, 1 + s);
        }
        auto* legend = new QLabel(QStringLiteral(" *  suggested"), this);
        legend->setObjectName(QStringLiteral("lblSuggested%1").arg(QLatin1String(row.name)));
        rows->addWidget(legend, p, 12);
        auto* more = new QPushButton(QStringLiteral("More colours\u2026"), this);
        more->setObjectName(QStringLiteral("btnMore%1").arg(QLatin1String(row.name)));
        more->setAutoDefault(false);
        more->setAccessibleName(
            QStringLiteral("%1: more colours").arg(QString::fromUtf8(row.chooserTitle)));
        const auto which = static_cast<ColorRow>(p);
        connect(more, &QPushButton::clicked, this, [this, which] { moreColoursClicked(which); });
        rows->addWidget(more, p, 13);
    }

    // The empty column 14 takes the spare width, which keeps the swatches together when the dialog
    // is widened.
    rows->setColumnStretch(14, 1);
    layout->addLayout(rows);

    // Below the swatches: the contrast warning, and the three buttons.
    auto* bottom = new QHBoxLayout;
    m_contrastWarning = new QLabel(this);
    m_contrastWarning->setObjectName(QStringLiteral("lblContrast"));
    m_contrastWarning->setStyleSheet(QStringLiteral("color: #800000; font-weight: bold;"));
    m_contrastWarning->setWordWrap(true);
    // With the width hint ignored, a long warning wraps in the space left over and does not force
    // the dialog wider.
    m_contrastWarning->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bottom->addWidget(m_contrastWarning, 1);
    auto* buttons = new QGroupBox(this);
    buttons->setObjectName(QStringLiteral("GroupBox1"));
    auto* buttonLayout = new QHBoxLayout(buttons);
    m_acceptButton = new QPushButton(QStringLiteral(" Accept These Changes"), buttons);
    m_acceptButton->setObjectName(QStringLiteral("BitBtn1"));
    m_resetButton = new QPushButton(QStringLiteral(" Reset Default"), buttons);
    m_resetButton->setObjectName(QStringLiteral("BitBtn2"));
    m_closeButton = new QPushButton(QStringLiteral("  Close"), buttons);
    m_closeButton->setObjectName(QStringLiteral("BitBtn3"));
    for (QPushButton* b : {m_acceptButton, m_resetButton, m_closeButton}) {
        b->setAutoDefault(false);
        buttonLayout->addWidget(b);
    }
    connect(m_acceptButton, &QPushButton::clicked, this, &ColorSelectorDialog::acceptClicked);
    connect(m_resetButton, &QPushButton::clicked, this, &ColorSelectorDialog::resetClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &ColorSelectorDialog::closeClicked);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);
}

// Returns a reference into m_preview, so assigning to the result changes the preview. It does not
// redraw; the callers that assign finish with repaintPreview.
QColor& ColorSelectorDialog::colorOf(ColorRow which)
{
    switch (which) {
    case ColorRow::Highlight:
        return m_preview.highlight;
    case ColorRow::Background:
        return m_preview.background;
    case ColorRow::Font:
        break;
    }
    return m_preview.font;
}

void ColorSelectorDialog::loadColours()
{
    m_dm.inOutTable.open();
    // readColours falls back on m_saved for missing entries, so the defaults have to be in place
    // before it runs.
    m_saved = defaultColors;
    readColours();
    repaintPreview();
}

// Show events come again whenever the dialog is shown again. m_shown limits the starting size and
// column selection to the first one, so a size the user has set since then is kept.
void ColorSelectorDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        firstShown();
    }
}

void ColorSelectorDialog::firstShown()
{
    resize(platform::isMoreThan96Dpi() ? QSize(965, 715) : QSize(750, 561));
    m_grid->selectField(Field::Job_Site);
}

void ColorSelectorDialog::readColours()
{
    m_preview = ScreenColors::read(m_saved);
}

// m_saved takes the preview colours before the write and keeps them whatever save() returns, so
// they are the fallback for the next readColours.
void ColorSelectorDialog::saveColours()
{
    m_saved = m_preview;
    if (!m_preview.save())
        ui::MessageBox::information(QStringLiteral(
            "An error occurred .. possibly the user profile setting on this computer does not "
            "allow creating or saving files to your local hard drive!\r\rPlease try again later!"));
}

// Answering no drops the tried colours by reading the stored ones again. The dialog stays open
// after either answer.
void ColorSelectorDialog::acceptClicked()
{
    if (ui::MessageBox::confirmYesNo(QStringLiteral("Save your new program colors?")))
        saveColours();
    else
        readColours();
    repaintPreview();
}

// Unlike Accept, this writes the defaults without asking first.
void ColorSelectorDialog::resetClicked()
{
    m_preview = defaultColors;
    saveColours();
    repaintPreview();
}

void ColorSelectorDialog::closeClicked()
{
    close();
}

void ColorSelectorDialog::swatchClicked(ColorRow which, const QColor& color)
{
    colorOf(which) = color;
    repaintPreview();
}

void ColorSelectorDialog::moreColoursClicked(ColorRow which)
{
    const std::optional<QColor> chosen = chooseColor(
        colorOf(which), QString::fromLatin1(rowCaptions[static_cast<int>(which)].chooserTitle));
    // The second test covers a replacement chooseColor that returns an invalid QColor instead of
    // std::nullopt.
    if (!chosen || !chosen->isValid())
        return;
    // The file keeps whole red, green and blue values only.
    colorOf(which) = chosen->toRgb();
    colorOf(which).setAlpha(255);
    repaintPreview();
}

// Must follow each change to m_preview, or the grid and the warning would still show the previous
// colours. The font is measured against both row colours separately, since either one can fail
// alone.
void ColorSelectorDialog::repaintPreview()
{
    m_grid->viewport()->update();
    const double onHighlight = ScreenColors::contrastRatio(m_preview.font, m_preview.highlight);
    const double onBackground = ScreenColors::contrastRatio(m_preview.font, m_preview.background);
    // Collects the failing pairs. If both fail, the text reads for example "hard to read on the
    // highlight colour (2.1 : 1) and on the background colour (1.8 : 1)". The ratios are rounded
    // for display only, after the comparison.
    QStringList hard;
    if (onHighlight < ScreenColors::ReadableContrast)
        hard << QStringLiteral("the highlight colour (%1 : 1)").arg(onHighlight, 0, 'f', 1);
    if (onBackground < ScreenColors::ReadableContrast)
        hard << QStringLiteral("the background colour (%1 : 1)").arg(onBackground, 0, 'f', 1);
    if (hard.isEmpty()) {
        m_contrastWarning->clear();
        return;
    }
    // The board is read from across a room: text needs a contrast of at
    // least 4.5 : 1 against the colour behind it.
    m_contrastWarning->setText(
        QStringLiteral("The font colour is hard to read on %1; a contrast of at "
                       "least 4.5 : 1 reads well from across the room.")
            .arg(hard.join(QStringLiteral(" and on "))));
}

// Sets the look of one cell. Notes stay black and the sign-out time stays dark blue, so the chosen
// font colour, and with it the contrast warning, applies to the other columns.
void ColorSelectorDialog::styleCell(int row, const QString& field, ui::CellStyle& style)
{
    style.font.setBold(true);
    style.font.setPointSize(9);
    style.foreground = m_preview.font;
    if (field == Field::Job_Site) {
        style.foreground = Qt::black;
    } else if (field == Field::SignOut) {
        style.font.setPointSize(8);
        style.foreground = QColor(0, 0, 128);
    }
    const QString situation = m_dm.inOutTable.valueAt(row, Field::Situation).toString();
    // The match is exact, including case: with the title "In", a row reading "In" gets the
    // background colour, while "Lunch", "in" or an empty status gets the highlight.
    style.background = situation == m_inTitle ? m_preview.background : m_preview.highlight;
    style.lineColor = QColor(128, 128, 128);
}

} // namespace deskboard
