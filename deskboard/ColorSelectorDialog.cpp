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

struct RowCaption
{
    const char* name; // object-name piece
    const char* caption;
    const char* chooserTitle;
    int suggested; // index of the swatch marked " * "
};
// Silver for the background, money green for the highlight, black for the font.
const std::array<RowCaption, 3> rowCaptions{{
    {"Highlight", "HIGHLIGHT  when not \"In\" :", "Highlight colour", 7},
    {"Background", "BACKGROUND  Color :", "Background colour", 10},
    {"Font", "FONT  Color :", "Font colour", 1},
}};

const ScreenColors defaultColors{};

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
    chooseColor = [this](const QColor& initial, const QString& title) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(initial, this, title);
        return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
    };
    buildUi();
    FormCreate();
}

ColorSelectorDialog::~ColorSelectorDialog()
{
    // The grid lets go of the board's cursor before its model goes.
    theGrid->setTableModel(nullptr);
}

void ColorSelectorDialog::buildUi()
{
    setWindowTitle(QStringLiteral(" Screen Color Selector"));
    auto* layout = new QVBoxLayout(this);

    const QFont gridFont = ui::formFont(12, true);

    // The board's own columns, shown but never edited here.
    QList<ui::GridColumn> columns = m_dm.boardModel->columns();
    for (ui::GridColumn& c : columns) {
        c.readOnly = true;
        c.memo = false;
    }
    dsInOut = new ui::TableModel(m_dm.inOutTable, columns, this);
    ui::CellStyle base;
    base.font = gridFont;
    dsInOut->setBaseStyle(base);
    dsInOut->setCellStyler([this](int row, const QString& field, ui::CellStyle& style) {
        theGridCalcCellColors(row, field, style);
    });

    theGrid = new ui::DataGrid(this);
    theGrid->setObjectName(QStringLiteral("theGrid"));
    theGrid->setAccessibleName(QStringLiteral("Preview of the board"));
    theGrid->setFont(gridFont);
    theGrid->horizontalHeader()->setFont(gridFont);
    theGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    theGrid->setRowHeightPercent(120);
    theGrid->setTableModel(dsInOut);
    layout->addWidget(theGrid, 1);

    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(4);
    for (int p = 0; p < 3; ++p) {
        const RowCaption& row = rowCaptions[p];
        auto* caption = new QLabel(QString::fromUtf8(row.caption), this);
        caption->setObjectName(QStringLiteral("lbl%1").arg(QLatin1String(row.name)));
        rows->addWidget(caption, p, 0);
        for (int s = 0; s < 11; ++s) {
            const Swatch& swatch = swatches()[s];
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
            button->setAutoDefault(false);
            button->setStyleSheet(styleFor(color));
            const auto which = static_cast<ColorRow>(p);
            connect(button, &QPushButton::clicked, this,
                    [this, which, color] { swatchClick(which, color); });
            m_swatches[p][s] = button;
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
        connect(more, &QPushButton::clicked, this, [this, which] { moreColorsClick(which); });
        m_more[p] = more;
        rows->addWidget(more, p, 13);
    }

    rows->setColumnStretch(14, 1);
    layout->addLayout(rows);

    // Below the swatches: the contrast warning, and the three buttons.
    auto* bottom = new QHBoxLayout;
    lblContrast = new QLabel(this);
    lblContrast->setObjectName(QStringLiteral("lblContrast"));
    lblContrast->setStyleSheet(QStringLiteral("color: #800000; font-weight: bold;"));
    lblContrast->setWordWrap(true);
    lblContrast->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bottom->addWidget(lblContrast, 1);
    auto* buttons = new QGroupBox(this);
    buttons->setObjectName(QStringLiteral("GroupBox1"));
    auto* buttonLayout = new QHBoxLayout(buttons);
    BitBtn1 = new QPushButton(QStringLiteral(" Accept These Changes"), buttons);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral(" Reset Default"), buttons);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn3 = new QPushButton(QStringLiteral("  Close"), buttons);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3}) {
        b->setAutoDefault(false);
        buttonLayout->addWidget(b);
    }
    connect(BitBtn1, &QPushButton::clicked, this, &ColorSelectorDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &ColorSelectorDialog::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &ColorSelectorDialog::BitBtn3Click);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);
}

QPushButton* ColorSelectorDialog::swatchButton(ColorRow which, int index) const
{
    return m_swatches.at(static_cast<int>(which)).at(index);
}

QPushButton* ColorSelectorDialog::moreColorsButton(ColorRow which) const
{
    return m_more.at(static_cast<int>(which));
}

QColor& ColorSelectorDialog::colorOf(ColorRow which)
{
    switch (which) {
    case ColorRow::Highlight:
        return preview.highlight;
    case ColorRow::Background:
        return preview.background;
    case ColorRow::Font:
        break;
    }
    return preview.font;
}

void ColorSelectorDialog::FormCreate()
{
    m_dm.inOutTable.open();
    saved = defaultColors;
    GetColors();
    repaintPreview();
}

void ColorSelectorDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void ColorSelectorDialog::FormShow()
{
    resize(platform::isMoreThan96Dpi() ? QSize(965, 715) : QSize(750, 561));
    theGrid->selectField(Field::Job_Site);
}

void ColorSelectorDialog::GetColors()
{
    preview = ScreenColors::read(saved);
}

void ColorSelectorDialog::SetColors()
{
    saved = preview;
    if (!preview.save())
        ui::MessageBox::information(QStringLiteral(
            "An error occurred .. possibly the user profile setting on this computer does not "
            "allow creating or saving files to your local hard drive!\r\rPlease try again later!"));
}

void ColorSelectorDialog::BitBtn1Click()
{
    if (ui::MessageBox::confirmYesNo(QStringLiteral("Save your new program colors?")))
        SetColors();
    else
        GetColors();
    repaintPreview();
}

void ColorSelectorDialog::BitBtn2Click()
{
    preview = defaultColors;
    SetColors();
    repaintPreview();
}

void ColorSelectorDialog::BitBtn3Click()
{
    close();
}

void ColorSelectorDialog::swatchClick(ColorRow which, const QColor& color)
{
    colorOf(which) = color;
    repaintPreview();
}

void ColorSelectorDialog::moreColorsClick(ColorRow which)
{
    const std::optional<QColor> chosen = chooseColor(
        colorOf(which), QString::fromLatin1(rowCaptions[static_cast<int>(which)].chooserTitle));
    if (!chosen || !chosen->isValid())
        return;
    // The file keeps whole red, green and blue values only.
    colorOf(which) = chosen->toRgb();
    colorOf(which).setAlpha(255);
    repaintPreview();
}

void ColorSelectorDialog::repaintPreview()
{
    theGrid->viewport()->update();
    const double onHighlight = ScreenColors::contrastRatio(preview.font, preview.highlight);
    const double onBackground = ScreenColors::contrastRatio(preview.font, preview.background);
    QStringList hard;
    if (onHighlight < ScreenColors::ReadableContrast)
        hard << QStringLiteral("the highlight colour (%1 : 1)").arg(onHighlight, 0, 'f', 1);
    if (onBackground < ScreenColors::ReadableContrast)
        hard << QStringLiteral("the background colour (%1 : 1)").arg(onBackground, 0, 'f', 1);
    if (hard.isEmpty()) {
        lblContrast->clear();
        return;
    }
    // The board is read from across a room: text needs a contrast of at
    // least 4.5 : 1 against the colour behind it.
    lblContrast->setText(QStringLiteral("The font colour is hard to read on %1; a contrast of at "
                                        "least 4.5 : 1 reads well from across the room.")
                             .arg(hard.join(QStringLiteral(" and on "))));
}

void ColorSelectorDialog::theGridCalcCellColors(int row, const QString& field, ui::CellStyle& style)
{
    style.font.setBold(true);
    style.font.setPointSize(9);
    style.foreground = preview.font;
    if (field == Field::Job_Site) {
        style.foreground = Qt::black;
    } else if (field == Field::SignOut) {
        style.font.setPointSize(8);
        style.foreground = QColor(0, 0, 128);
    }
    const QString situation = m_dm.inOutTable.valueAt(row, Field::Situation).toString();
    style.background = situation == m_inTitle ? preview.background : preview.highlight;
    style.lineColor = QColor(128, 128, 128);
}

} // namespace deskboard
