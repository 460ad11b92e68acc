// The board's screen colours: what "ScreenOptions.ini" makes of the board,
// the colour selector driven through its buttons, and the main window's
// timers around it.

#include "BoardFixture.h"
#include <support/ChildByName.h>
#include <support/DataFolderFixture.h>

#include <deskboard/ColorSelectorDialog.h>
#include <deskboard/ScreenColors.h>
#include <platform/ScreenDpi.h>
#include <platform/SettingsFiles.h>
#include <ui/Application.h>
#include <ui/MessageBox.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

using deskboard::BoardWindow;
using deskboard::ColorSelectorDialog;
using deskboard::ScreenColors;
using testsupport::DataFolderFixture;
using ColorRow = ColorSelectorDialog::ColorRow;

namespace {

// The message texts below are compared whole with what the message box script recorded, so
// spelling, double dots and "\r" breaks must match the program's wording to the letter.
const QString optionsFile = QStringLiteral("ScreenOptions.ini");
const QString saveQuestion = QStringLiteral("Save your new program colors?");
const QString saveFailed = QStringLiteral(
    "An error occurred .. possibly the user profile setting on this computer does not allow "
    "creating or saving files to your local hard drive!\r\rPlease try again later!");
const QString readFailed = QStringLiteral("An error occured in the GetColors module");
const QString checkOutFirst = QStringLiteral(
    "Before trying different screen colors please make sure several of the employees in the "
    "list are checked out of the office so that all of the colors (including the highlight "
    "color) will be viewable!");
const QString addMoreNames = QStringLiteral(
    "Please add more employee names to the program before adjusting \rscreen colors!");

// Aqua, silver and black are what a board with no options file shows for people who are out,
// people who are In, and the text. A default ScreenColors{} is expected to hold the same three, so
// changing a default means changing these too.
const QColor aqua(0, 255, 255);
const QColor silver(192, 192, 192);
const QColor black(0, 0, 0);
const QColor moneyGreen(192, 220, 192);

QString optionsPath()
{
    return platform::settingsFilePath(optionsFile);
}

// Replaces the whole file. The text is on disk when the function returns, because the QFile closes
// as it goes out of scope. A failed QVERIFY leaves only this helper: the test is marked failed,
// but the caller runs on.
void writeOptions(const QByteArray& text)
{
    QFile f(optionsPath());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// An empty result stands for a missing file, an empty one, or a path that cannot be opened as a
// file. The tests use it to show that nothing has been saved yet.
QByteArray readOptions()
{
    QFile f(optionsPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The match is exact, including upper and lower case, and an unknown name gives -1. clickSwatch
// checks for that first, so a mistyped colour fails here and not in the search for a button.
int swatchIndex(const char* name)
{
    const auto& list = ColorSelectorDialog::swatches();
    for (int i = 0; i < int(list.size()); ++i) {
        if (qstrcmp(list[i].name, name) == 0)
            return i;
    }
    return -1;
}

// A swatch by its object name: the row's name, then the colour's.
void clickSwatch(ColorSelectorDialog& w, ColorRow which, const char* name)
{
    QVERIFY(swatchIndex(name) >= 0);
    // The prefix and the colour make up the button's object name: ColorRow::Highlight with
    // "MoneyGreen" looks for "HighlightMoneyGreen". A ColorRow that is neither Highlight nor
    // Background falls through to "Font".
    const char* row = which == ColorRow::Highlight    ? "Highlight"
                      : which == ColorRow::Background ? "Background"
                                                      : "Font";
    QTest::mouseClick(childNamed<QPushButton>(w, QByteArray(row).append(name).constData()),
                      Qt::LeftButton);
}

// Reads the colour from column 0 only, taking it to stand for the row. A cell that gives no brush
// would come out as black, the colour of a default QBrush.
QColor background(const ui::TableModel* model, int row)
{
    return model->data(model->index(row, 0), Qt::BackgroundRole).value<QBrush>().color();
}

// A board of one person who is In and one who is out.
void addInAndOut(DataFolderFixture& folder, const QString& inTitle = QStringLiteral("In"))
{
    // "Lunch" differs from event 1's title, so Ben's row takes the highlight colour, while Anna's
    // takes the background colour as long as her status equals that title.
    folder.addPeople({{QStringLiteral("Anna In"), inTitle},
                      {QStringLiteral("Ben Out"), QStringLiteral("Lunch")}});
}

// The colour selector a menu command opened, looked at while it is open.
void whileSelectorOpen(QWidget* owner, std::function<void(ColorSelectorDialog&)> look)
{
    // Call this before triggering the menu command: the zero timer is queued now and fires in the
    // selector's own event loop, while trigger() is still waiting. The callback is copied because
    // this function has returned by then. What it captures by reference must live until trigger()
    // returns.
    QTimer::singleShot(0, owner, [owner, look] {
        auto* w = owner->findChild<ColorSelectorDialog*>();
        // Without a selector some other modal window may be holding the event loop. It is closed
        // so that trigger() can return and the test ends with a failure instead of hanging.
        if (!w) {
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            QFAIL("the colour selector is not open");
            return;
        }
        look(*w);
        // Closes the selector so that the menu command can finish. The callback may have closed it
        // already, hence the check.
        if (w->isVisible())
            QTest::mouseClick(childNamed<QPushButton>(*w, "BitBtn3"), Qt::LeftButton);
    });
}

} // namespace

// Qt Test runs each private slot as a test, feeds it row by row from the slot of the same name
// ending in "_data", and calls init() and cleanup() around every row. No row may therefore count
// on files left by another.
class TestColors : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The path may hold a folder, left by the failed save test, or a plain file. Each of the
        // two calls deals with one kind and does nothing for the other.
        QDir(optionsPath()).removeRecursively();
        QFile::remove(optionsPath());
        QFile::remove(platform::settingsFilePath(QStringLiteral("Column_Settings.ini")));
        // Fixes the resolution, so that sizes do not depend on the screen of the computer running
        // the tests. selectorSizeAndColumn sets its own value later.
        platform::setScreenDpiOverride(96);
    }
    void cleanup()
    {
        // Runs even when a check has ended the test early, so the folder made by the failed save
        // test does not stay behind. A plain file is left for the next init() to remove.
        QDir(optionsPath()).removeRecursively();
        platform::setScreenDpiOverride(std::nullopt);
    }

    // What the board shows for each file this computer may hold.
    void boardReadsColorsAtStart_data()
    {
        QTest::addColumn<QByteArray>("file"); // empty: no file at all
        QTest::addColumn<QColor>("out");
        QTest::addColumn<QColor>("in");
        QTest::addColumn<QColor>("text");
        QTest::newRow("no file") << QByteArray() << aqua << silver << black;
        // Each key falls back on its own: the missing HighlightBrushColor gives aqua, while the
        // other two are used. Red is the low byte, so 255 is pure red, and 16711680 = 255*65536 is
        // pure blue.
        QTest::newRow("one key missing")
            << QByteArray("[Colors]\nHighlightBackGroundColor=255\nHighlightFontColor=16711680\n")
            << aqua << QColor(255, 0, 0) << QColor(0, 0, 255);
        QTest::newRow("not a number")
            << QByteArray("[Colors]\nHighlightBrushColor=abc\n") << aqua << silver << black;
        QTest::newRow("negative") << QByteArray("[Colors]\nHighlightBrushColor=-1\n") << aqua
                                  << silver << black;
        // 16777216 is 256*256*256, one more than three full bytes can hold, so the default is
        // used. The next row takes the largest accepted value, 16777215, which is white.
        QTest::newRow("above the largest colour")
            << QByteArray("[Colors]\nHighlightBrushColor=16777216\n") << aqua << silver << black;
        QTest::newRow("the largest colour") << QByteArray("[Colors]\nHighlightFontColor=16777215\n")
                                            << aqua << silver << QColor(255, 255, 255);
        // 12639424 = 192*65536 + 220*256 + 192, that is blue 192, green 220 and red 192.
        QTest::newRow("money green, blue in the high byte")
            << QByteArray("[Colors]\nHighlightBrushColor=12639424\n") << moneyGreen << silver
            << black;
        QTest::newRow("another section")
            << QByteArray("[Colours]\nHighlightBrushColor=255\n") << aqua << silver << black;
    }
    void boardReadsColorsAtStart()
    {
        QFETCH(QByteArray, file);
        QFETCH(QColor, out);
        QFETCH(QColor, in);
        QFETCH(QColor, text);
        DataFolderFixture folder;
        addInAndOut(folder);
        // The file has to be in place before the Board is built, as the colours are read when the
        // board starts.
        if (!file.isEmpty())
            writeOptions(file);
        // Made before the board so that it catches messages shown during the start. The check
        // below expects none, so an unusable value is replaced by the default without telling the
        // user.
        ui::MessageBoxScript script;
        Board b;
        QCOMPARE(script.texts(), QStringList());
        QCOMPARE(background(b.model(), b.rowOf("Ben Out")), out);
        QCOMPARE(background(b.model(), b.rowOf("Anna In")), in);
        const QModelIndex name = b.cell("Anna In", QStringLiteral("EmpName"));
        QCOMPARE(b.model()->data(name, Qt::ForegroundRole).value<QBrush>().color(), text);
    }

    void selectorSizeAndColumn_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QSize>("size");
        // The size does not simply grow with the resolution: 1.25 times 750 by 561 would be about
        // 937 by 701, not 965 by 715. Both sizes are therefore written out.
        QTest::newRow("96 dpi") << 96 << QSize(750, 561);
        QTest::newRow("120 dpi") << 120 << QSize(965, 715);
    }
    void selectorSizeAndColumn()
    {
        QFETCH(int, dpi);
        QFETCH(QSize, size);
        DataFolderFixture folder;
        addInAndOut(folder);
        Board b;
        // Set after the board is built and before the selector, so only the selector is laid out
        // at the resolution under test.
        platform::setScreenDpiOverride(dpi);
        ColorSelectorDialog w(*b.dm, b.form->eventTitle(1));
        w.show();
        QCOMPARE(w.size(), size);
        QCOMPARE(w.windowTitle(), QStringLiteral(" Screen Color Selector"));
        QCOMPARE(childNamed<ui::DataGrid>(w, "theGrid")->selectedField(),
                 QStringLiteral("Job_Site"));
        const auto* preview = childNamed<ui::TableModel>(w, "dsInOut");
        QCOMPARE(preview->columnCount(), 9);
        // The preview only shows colours; a cell in the middle of its first row stands as the
        // sample that it cannot be edited.
        QVERIFY(!(preview->flags(preview->index(0, 4)) & Qt::ItemIsEditable));
    }

    void swatchSavedAsStoredValue()
    {
        DataFolderFixture folder;
        addInAndOut(folder);
        Board b;
        ColorSelectorDialog w(*b.dm, b.form->eventTitle(1));
        w.show();
        clickSwatch(w, ColorRow::Highlight, "MoneyGreen");
        QCOMPARE(readOptions(), QByteArray()); // a swatch alone saves nothing
        ui::MessageBoxScript script;
        // The answer must be queued before the click, because the question comes up and is
        // answered inside mouseClick.
        script.expectYes();
        QTest::mouseClick(childNamed<QPushButton>(w, "BitBtn1"), Qt::LeftButton);
        QCOMPARE(script.texts(), QStringList{saveQuestion});
        const QList<QByteArray> lines = readOptions().trimmed().split('\n');
        QCOMPARE(lines.value(0), QByteArray("[Colors]"));
        // All three keys are written although one swatch was clicked. The untouched ones carry the
        // defaults: silver is 192*65536 + 192*256 + 192 = 12632256, and black is 0.
        QVERIFY(lines.contains("HighlightBrushColor=12639424"));
        QVERIFY(lines.contains("HighlightBackGroundColor=12632256"));
        QVERIFY(lines.contains("HighlightFontColor=0"));
        QVERIFY(ScreenColors::read(ScreenColors{}).sameAs(w.savedColours()));
    }

    // Each swatch sets exactly its own colour in its own row.
    void swatchChangesOnlyItsColour_data()
    {
        QTest::addColumn<ColorRow>("which");
        QTest::addColumn<QString>("swatch");
        QTest::addColumn<QColor>("color");
        QTest::newRow("black highlight") << ColorRow::Highlight << "Black" << black;
        QTest::newRow("blue background") << ColorRow::Background << "Blue" << QColor(0, 0, 255);
        QTest::newRow("maroon font") << ColorRow::Font << "Maroon" << QColor(128, 0, 0);
        QTest::newRow("yellow highlight") << ColorRow::Highlight << "Yellow" << QColor(255, 255, 0);
    }
    void swatchChangesOnlyItsColour()
    {
        QFETCH(ColorRow, which);
        QFETCH(QString, swatch);
        QFETCH(QColor, color);
        DataFolderFixture folder;
        addInAndOut(folder);
        Board b;
        ColorSelectorDialog w(*b.dm, b.form->eventTitle(1));
        w.show();
        // Starts from the defaults and replaces the one colour under test. The chained conditions
        // pick the member itself, not a copy, so the assignment lands in expected.
        ScreenColors expected;
        (which == ColorRow::Highlight    ? expected.highlight
         : which == ColorRow::Background ? expected.background
                                         : expected.font) = color;
        clickSwatch(w, which, swatch.toLatin1().constData());
        QVERIFY(w.previewColours().sameAs(expected));
        // A swatch changes only the preview. The saved colours stay at the defaults until BitBtn1
        // is clicked and the question answered with Yes.
        QVERIFY(w.savedColours().sameAs(ScreenColors{}));
        // Row numbers come from the board and are used on the preview as well, which works only
        // while both list the people in the same order.
        const int outRow = b.rowOf("Ben Out");
        QCOMPARE(background(childNamed<ui::TableModel>(w, "dsInOut"), outRow), expected.highlight);
        QCOMPARE(background(childNamed<ui::TableModel>(w, "dsInOut"), b.rowOf("Anna In")),
                 expected.background);
    }

    void answeringNoRestoresSavedColours()
    {
        DataFolderFixture folder;
        addInAndOut(folder);
        // 65535 = 255*256 + 255 is yellow, 16777215 is white and 128 is a dark red. None of them
        // is a default, so going back to the saved colours cannot be mistaken for going back to
        // the defaults.
        writeOptions("[Colors]\nHighlightBrushColor=65535\nHighlightBackGroundColor=16777215\n"
                     "HighlightFontColor=128\n");
        const QByteArray before = readOptions();
        Board b;
        ColorSelectorDialog w(*b.dm, b.form->eventTitle(1));
        w.show();
        const ScreenColors saved{QColor(255, 255, 0), QColor(255, 255, 255), QColor(128, 0, 0)};
        QVERIFY(w.previewColours().sameAs(saved));
        // Two rows are changed, so that No has to bring back more than the colour clicked last.
        clickSwatch(w, ColorRow::Highlight, "Black");
        clickSwatch(w, ColorRow::Font, "White");
        ui::MessageBoxScript script;
        script.expectNo();
        QTest::mouseClick(childNamed<QPushButton>(w, "BitBtn1"), Qt::LeftButton);
        QCOMPARE(script.texts(), QStringList{saveQuestion});
        QVERIFY(w.previewColours().sameAs(saved));
        QCOMPARE(background(childNamed<ui::TableModel>(w, "dsInOut"), b.rowOf("Ben Out")),
                 saved.highlight);
        // Compares the whole file byte by byte, so even writing the same colours in another layout
        // would fail.
        QCOMPARE(readOptions(), before);
    }

    void resetDefaultSavesWithoutAsking()
    {
        DataFolderFixture folder;
        addInAndOut(folder);
        writeOptions("[Colors]\nHighlightBrushColor=255\nHighlightBackGroundColor=65280\n"
                     "HighlightFontColor=16777215\n");
        Board b;
        ColorSelectorDialog w(*b.dm, b.form->eventTitle(1));
        w.show();
        ui::MessageBoxScript script; // any question would stop the test
        QTest::mouseClick(childNamed<QPushButton>(w, "BitBtn2"), Qt::LeftButton);
        QCOMPARE(script.texts(), QStringList());
        QVERIFY(w.previewColours().sameAs(ScreenColors{}));
        // The fallback passed in is red for all three, so getting the defaults back proves that
        // they were written to the file and not filled in for missing keys.
        QVERIFY(ScreenColors::read(ScreenColors{Qt::red, Qt::red, Qt::red}).sameAs(ScreenColors{}));
    }

    // A folder where the file should be: nothing can be written, and the
    // board keeps the colours it showed.
    void failedSaveReportedAndBoardKeepsColours()
    {
        DataFolderFixture folder;
        addInAndOut(folder);
        writeOptions("[Colors]\nHighlightBrushColor=255\n");
        Board b;
        QCOMPARE(b.form->state().colours.highlight, QColor(255, 0, 0));
        // The board has read its red by now. Putting a folder at the path afterwards makes both
        // the save and the later read fail, while the board still has a colour of its own to keep.
        QVERIFY(QFile::remove(optionsPath()));
        QVERIFY(QDir().mkpath(optionsPath()));

        ui::MessageBoxScript script;
        // One Yes is enough for the four messages expected below: only the save question needs an
        // answer.
        script.expectYes();
        whileSelectorOpen(b.form.get(), [](ColorSelectorDialog& w) {
            clickSwatch(w, ColorRow::Highlight, "MoneyGreen");
            QTest::mouseClick(childNamed<QPushButton>(w, "BitBtn1"), Qt::LeftButton);
        });
        b.form->menuAction("ChangeSceenColors1")->trigger();
        // The order matters: the advice comes before the selector opens, then the question, then
        // the failed save, and last the failed read of the colours.
        QCOMPARE(script.texts(),
                 (QStringList{checkOutFirst, saveQuestion, saveFailed, readFailed}));
        QCOMPARE(b.form->state().colours.highlight, QColor(255, 0, 0));
        QCOMPARE(background(b.model(), b.rowOf("Ben Out")), QColor(255, 0, 0));
        // Once the file can be written again, the colours never saved do not
        // come back from anywhere.
        QVERIFY(QDir(optionsPath()).removeRecursively());
        QVERIFY(ScreenColors::read(ScreenColors{}).sameAs(ScreenColors{}));
    }

    void boardTakesSavedColoursWhenSelectorCloses()
    {
        DataFolderFixture folder;
        addInAndOut(folder);
        Board b;
        ui::MessageBoxScript script;
        script.expectYes();
        whileSelectorOpen(b.form.get(), [&](ColorSelectorDialog& w) {
            clickSwatch(w, ColorRow::Highlight, "Lime");
            // The selector stays open after a successful save, so another swatch can still be
            // tried on the next line.
            QTest::mouseClick(childNamed<QPushButton>(w, "BitBtn1"), Qt::LeftButton);
            clickSwatch(w, ColorRow::Background, "White"); // tried, never saved
            // The board changes only once the selector has closed.
            QCOMPARE(background(b.model(), b.rowOf("Ben Out")), aqua);
        });
        b.form->menuAction("ChangeSceenColors1")->trigger();
        // Lime was saved and reaches the board. White was only tried in the preview, so the row of
        // the person who is In keeps silver.
        QCOMPARE(background(b.model(), b.rowOf("Ben Out")), QColor(0, 255, 0));
        QCOMPARE(background(b.model(), b.rowOf("Anna In")), silver);
    }

    // The timers pause while the selector is open; the pre-check-out scan
    // runs again afterwards only when the selector was shown.
    void timersAroundSelector_data()
    {
        QTest::addColumn<int>("people");
        QTest::addColumn<bool>("shown");
        QTest::newRow("one person: no selector") << 1 << false;
        QTest::newRow("two people") << 2 << true;
    }
    void timersAroundSelector()
    {
        QFETCH(int, people);
        QFETCH(bool, shown);
        DataFolderFixture folder;
        folder.addNumberedPeople(people);
        // Takes whatever the board says while starting, so that the script made later holds only
        // the messages of the menu command.
        ui::MessageBoxScript startMessages;
        Board b;
        BoardWindow& form = *b.form;
        // Puts the timers in a known state. The two expected to run again afterwards are started,
        // and timerPreCheck is stopped, so finding it active at the end means that the command
        // started it.
        boardTimer(form, "Timer2")->stop();
        boardTimer(form, "Timer1")->start();
        boardTimer(form, "timerShutDown")->start();
        boardTimer(form, "timerPreCheck")->stop();
        // Moves the selection away from Job_Site, so the check at the end shows that the command
        // put it there, with or without the selector.
        b.grid()->selectField(QStringLiteral("EmpName"));

        ui::MessageBoxScript script;
        bool opened = false;
        if (shown) {
            whileSelectorOpen(&form, [&](ColorSelectorDialog&) {
                // Proves that the callback really ran; otherwise the timer checks inside it could
                // be skipped unnoticed.
                opened = true;
                QVERIFY(!boardTimer(form, "Timer1")->isActive());
                QVERIFY(!boardTimer(form, "timerShutDown")->isActive());
                QVERIFY(!boardTimer(form, "timerPreCheck")->isActive());
            });
        }
        form.menuAction("ChangeSceenColors1")->trigger();
        QCOMPARE(opened, shown);
        // The selector must be gone from the window's children and not merely hidden, or a later
        // search by type could find the old one.
        QVERIFY(!form.findChild<ColorSelectorDialog*>());
        QCOMPARE(script.texts(), QStringList{shown ? checkOutFirst : addMoreNames});
        QVERIFY(boardTimer(form, "Timer1")->isActive());
        QVERIFY(boardTimer(form, "timerShutDown")->isActive());
        QCOMPARE(boardTimer(form, "timerPreCheck")->isActive(), shown);
        QCOMPARE(b.selectedField(), QStringLiteral("Job_Site"));
        QVERIFY(b.board().isActive());
    }

    // Rows are In when their status is event 1's current title, as on the board.
    void previewUsesEventOneTitle()
    {
        DataFolderFixture folder;
        // The title is set before the board starts. With "Here" as event 1's title, the status
        // "In" is an ordinary one and counts as out, so Ben's row is highlighted.
        folder.setEventOneTitle(QStringLiteral("Here"));
        folder.addPeople({{QStringLiteral("Anna Here"), QStringLiteral("Here")},
                          {QStringLiteral("Ben In"), QStringLiteral("In")}});
        Board b;
        QCOMPARE(b.form->eventTitle(1), QStringLiteral("Here"));
        ColorSelectorDialog w(*b.dm, b.form->eventTitle(1));
        // The selector is never shown here; the preview already has its rows and colours once the
        // dialog is constructed.
        QCOMPARE(background(childNamed<ui::TableModel>(w, "dsInOut"), b.rowOf("Anna Here")),
                 silver);
        QCOMPARE(background(childNamed<ui::TableModel>(w, "dsInOut"), b.rowOf("Ben In")), aqua);
        QCOMPARE(background(b.model(), b.rowOf("Anna Here")), silver);
        QCOMPARE(background(b.model(), b.rowOf("Ben In")), aqua);
    }

    void contrastRatio_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        // The expected values follow the WCAG contrast formula, (lighter + 0.05) / (darker + 0.05)
        // on relative luminance. Black on white gives 1.05 / 0.05 = 21, the highest ratio
        // possible, and equal colours give 1, the lowest.
        QTest::newRow("black on white") << black << QColor(Qt::white) << 21.0;
        QTest::newRow("same colour") << moneyGreen << moneyGreen << 1.0;
        QTest::newRow("order does not matter") << QColor(Qt::white) << black << 21.0;
        QTest::newRow("gray on white") << QColor(128, 128, 128) << QColor(Qt::white) << 3.95;
        QTest::newRow("black on silver") << black << silver << 11.54;
    }
    void contrastRatio()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        // The expected ratios are rounded to two decimals, so a difference below 0.05 is accepted.
        // The ratio found is printed on failure.
        QVERIFY2(qAbs(ScreenColors::contrastRatio(a, b) - ratio) < 0.05,
                 qPrintable(QString::number(ScreenColors::contrastRatio(a, b))));
    }

    void contrastWarning()
    {
        DataFolderFixture folder;
        addInAndOut(folder);
        Board b;
        ColorSelectorDialog w(*b.dm, b.form->eventTitle(1));
        const auto* warning = childNamed<QLabel>(w, "lblContrast");
        w.show();
        // The default black text reads well on both aqua and silver, so the selector opens without
        // a warning.
        QVERIFY(warning->text().isEmpty());
        clickSwatch(w, ColorRow::Font, "Gray"); // 3.2 : 1 on aqua, 2.2 : 1 on silver
        QVERIFY(!warning->text().isEmpty());
        QVERIFY(warning->text().contains(QStringLiteral("highlight")));
        QVERIFY(warning->text().contains(QStringLiteral("background")));
        // The warning is worked out again after each click and names only the rows still too weak.
        // These steps show that 3.2 : 1 counts as too low and 5.3 : 1 as enough.
        clickSwatch(w, ColorRow::Background, "Black"); // gray on black: 5.3 : 1
        QVERIFY(!warning->text().isEmpty());
        QVERIFY(warning->text().contains(QStringLiteral("highlight")));
        QVERIFY(!warning->text().contains(QStringLiteral("background")));
        clickSwatch(w, ColorRow::Font, "Black");
        clickSwatch(w, ColorRow::Background, "Silver");
        QVERIFY(warning->text().isEmpty());
    }

    void moreColoursChoosesAnyColour()
    {
        DataFolderFixture folder;
        addInAndOut(folder);
        Board b;
        ColorSelectorDialog w(*b.dm, b.form->eventTitle(1));
        w.show();
        std::optional<QColor> answer = QColor(10, 20, 30);
        QColor offered;
        w.chooseColor = [&](const QColor& initial, const QString&) {
            offered = initial;
            return answer;
        };
        QTest::mouseClick(childNamed<QPushButton>(w, "btnMoreBackground"), Qt::LeftButton);
        // The picker opens on the colour its row has at that moment, here the default background.
        QCOMPARE(offered, silver);
        QVERIFY(w.previewColours().sameAs(ScreenColors{aqua, QColor(10, 20, 30), black}));
        answer = std::nullopt; // cancelled: nothing changes
        QTest::mouseClick(childNamed<QPushButton>(w, "btnMoreFont"), Qt::LeftButton);
        QVERIFY(w.previewColours().sameAs(ScreenColors{aqua, QColor(10, 20, 30), black}));

        ui::MessageBoxScript script;
        script.expectYes();
        QTest::mouseClick(childNamed<QPushButton>(w, "BitBtn1"), Qt::LeftButton);
        // A colour that is not among the swatches is stored in the same way, with blue in the high
        // byte.
        QVERIFY(readOptions().contains("HighlightBackGroundColor=1971210")); // 30*65536+20*256+10
    }
};

int main(int argc, char** argv)
{
    // The application object must exist before the tests create any widget. The names and the test
    // mode are set before qExec, so they apply before the first init() asks for a settings path.
    ui::Application app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("WhereboardTests"));
    QCoreApplication::setApplicationName(QStringLiteral("test_deskboard_colors"));
    // QStandardPaths now answers with separate test locations in place of the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
    TestColors test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_colors.moc"
