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

    // The colours the preview shows, changed by every swatch.
    const ScreenColors& previewColours() const { return m_preview; }
    // The colours last read or saved.
    const ScreenColors& savedColours() const { return m_saved; }

    // How "More colours..." asks for a colour; tests put their own answer here.
    // std::nullopt: the choice was cancelled.
    std::function<std::optional<QColor>(const QColor& initial, const QString& title)> chooseColor;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    // Opens the board for the preview and reads the colours.
    void loadColours();
    void firstShown();
    // Reads the file into the preview colours, with the last-saved colours
    // for anything missing.
    void readColours();
    // Saves the preview colours; a failure is reported.
    void saveColours();
    void acceptClicked();
    void resetClicked();
    void closeClicked();
    void swatchClicked(ColorRow which, const QColor& color);
    void moreColoursClicked(ColorRow which);
    void styleCell(int row, const QString& field, ui::CellStyle& style);
    void repaintPreview();
    QColor& colorOf(ColorRow which);

    DataModule& m_dm;
    QString m_inTitle;
    ScreenColors m_preview;
    ScreenColors m_saved;
    ui::DataGrid* m_grid = nullptr;        // objectName theGrid
    ui::TableModel* m_board = nullptr;     // dsInOut: the board's rows, read-only
    QPushButton* m_acceptButton = nullptr; // BitBtn1: " Accept These Changes"
    QPushButton* m_resetButton = nullptr;  // BitBtn2: " Reset Default"
    QPushButton* m_closeButton = nullptr;  // BitBtn3: "  Close"
    // lblContrast: says when the text colour is hard to read on either row
    // colour; empty while it reads well on both.
    QLabel* m_contrastWarning = nullptr;
    bool m_shown = false;
};

} // namespace deskboard
