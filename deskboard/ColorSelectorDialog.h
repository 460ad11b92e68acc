#pragma once

#include "deskboard/ScreenColors.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace ui {
class DataGrid;
class TableModel;
struct CellStyle;
} // namespace ui

namespace deskboard {

class DataModule;

// The screen colour selector (TfrmPikColors): a live, read-only preview of
// the board in the colours being tried, a row of swatches for each of the
// three colours, and the buttons that save them to this computer's
// "ScreenOptions.ini" or put the defaults back.
class ColorSelectorDialog : public QDialog
{
    Q_OBJECT
public:
    // Which of the three colours a row of swatches sets.
    enum class ColorRow
    {
        Highlight,
        Background,
        Font
    };
    struct Swatch
    {
        const char* name; // object-name piece and tool tip
        qint64 value;     // as the settings file stores it
    };
    // The eleven swatches of every row, left to right.
    static const std::array<Swatch, 11>& swatches();

    // inTitle: the current title of event 1; rows with that status are In.
    ColorSelectorDialog(DataModule& dm, const QString& inTitle, QWidget* parent = nullptr);
    ~ColorSelectorDialog() override;

    ScreenColors preview; // the colours the preview shows, changed by every swatch
    ScreenColors saved;   // the colours last read or saved

    ui::DataGrid* theGrid = nullptr;
    ui::TableModel* dsInOut = nullptr;
    QPushButton* BitBtn1 = nullptr; // " Accept These Changes"
    QPushButton* BitBtn2 = nullptr; // " Reset Default"
    QPushButton* BitBtn3 = nullptr; // "  Close"
    // Says when the text colour is hard to read on either row colour; empty
    // while it reads well on both.
    QLabel* lblContrast = nullptr;

    QPushButton* swatchButton(ColorRow which, int index) const;
    QPushButton* moreColorsButton(ColorRow which) const;

    // How "More colours..." asks for a colour; tests put their own answer here.
    // std::nullopt: the choice was cancelled.
    std::function<std::optional<QColor>(const QColor& initial, const QString& title)> chooseColor;

    void FormCreate();
    void FormShow();
    // Reads the file into the preview colours, with the last-saved colours
    // for anything missing.
    void GetColors();
    // Saves the preview colours; a failure is reported.
    void SetColors();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void swatchClick(ColorRow which, const QColor& color);
    void moreColorsClick(ColorRow which);
    void theGridCalcCellColors(int row, const QString& field, ui::CellStyle& style);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    void repaintPreview();
    QColor& colorOf(ColorRow which);

    DataModule& m_dm;
    QString m_inTitle;
    std::array<std::array<QPushButton*, 11>, 3> m_swatches{};
    std::array<QPushButton*, 3> m_more{};
    bool m_shown = false;
};

} // namespace deskboard
