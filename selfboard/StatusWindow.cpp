#include "selfboard/StatusWindow.h"

#include "selfboard/CommandRadioButton.h"
#include "selfboard/DataModule.h"
#include "selfboard/EveryoneWindow.h"
#include "selfboard/PreCheckWizard.h"
#include "selfboard/QuickStartGuide.h"
#include "selfboard/ReturnTimeButtons.h"
#include <ui/DatePicker.h>
#include <ui/MemoDialog.h>

#include <core/Clock.h>
#include <core/FixedTexts.h>
#include <core/HistoryQueries.h>
#include <core/Schema.h>
#include <engine/EngineError.h>
#include <engine/TableChangeWatcher.h>
#include <platform/LogonName.h>
#include <platform/ScreenDpi.h>
#include <platform/SessionEnd.h>
#include <ui/BusyCursor.h>
#include <ui/MessageBox.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QThread>
#include <QVBoxLayout>

#include <memory>

namespace selfboard {

namespace {

const QString& kLogon = core::Field::Logon;
const QString& kEmpName = core::Field::EmpName;
const QString& kSituation = core::Field::Situation;
const QString& kBackAt = core::Field::Back_At;
const QString& kNotes = core::Field::Job_Site;
const QString& kReturnDate = core::Field::Return_Date;

const QString kBusyText =
    QStringLiteral("Database is busy .....  please try again  .... if error persists have "
                   "Receptionist click \"Fix My Program\" !");
const QString kCommentFailureText =
    QStringLiteral("An error has occurred ... possibly the receptionist was posting a comment at "
                   "the same time!\r\rPlease try again in a minute!");

// Another program holds a table: worth another try, never the end of the program.
bool isBusy(const std::exception& error)
{
    return engine::kindOf(error) == engine::ErrorKind::Locked;
}

const char* const kEventNames[12] = {"rbIN",      "rbLUNCH",    "rbTAKEmsg", "rbCUSTOMER",
                                     "rbMEDICAL", "rbVACATION", "rbOTHER",   "rbBREAK",
                                     "rbDISTURB", "rbHOME",     "rbGONE",    "rbMEETING"};

const QColor kMaroon(128, 0, 0);
const QString kOutBoxStyle = QStringLiteral(
    "QLineEdit { background-color: #0000ff; color: #ffff00; border: 1px solid gray; }");
const QString kInBoxStyle = QStringLiteral(
    "QLineEdit { background-color: #f0f0f0; color: #ffff00; border: 1px solid gray; }");

QFont arial(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// The disabled look stays the style's own, so a switched-off group reads as such.
void setTextColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::WindowText, colour);
        p.setColor(group, QPalette::ButtonText, colour);
    }
    w->setPalette(p);
}

QString shortDate(const QDate& date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

} // namespace

StatusWindow::StatusWindow(DataModule& dataModule, const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), dm(dataModule), m_arguments(arguments)
{
    setObjectName(QStringLiteral("frmMainMenu"));
    TimerMain.setObjectName(QStringLiteral("TimerMain"));
    TimerMain.setInterval(45000);
    TimerMain.setSingleShot(true);
    Timer2.setObjectName(QStringLiteral("Timer2"));
    Timer2.setInterval(2000);
    Timer3.setObjectName(QStringLiteral("Timer3"));
    Timer3.setInterval(3000);
    BusyRetry.setObjectName(QStringLiteral("BusyRetry"));
    BusyRetry.setInterval(3000);
    BusyRetry.setSingleShot(true);
    connect(&BusyRetry, &QTimer::timeout, this, &StatusWindow::BusyRetryTimer);
    connect(&TimerMain, &QTimer::timeout, this, &StatusWindow::TimerMainTimer);
    connect(&Timer2, &QTimer::timeout, this, &StatusWindow::Timer2Timer);
    connect(&Timer3, &QTimer::timeout, this, &StatusWindow::Timer3Timer);

    buildUi();

    m_sessionWatcher = new platform::SessionEndWatcher(this);
    connect(m_sessionWatcher, &platform::SessionEndWatcher::sessionEnding, this,
            &StatusWindow::WMQueryEndSession);
    connect(&m_announcement, &platform::WindowAnnouncement::raiseRequested, this,
            [this] { platform::raiseAndActivate(this); });

    connect(&dm.inOutTable, &engine::Table::currentChanged, this,
            &StatusWindow::dsmainTblInOut1DataChange);

    try {
        FormCreate();
    } catch (const std::exception& error) {
        dm.AppException(error);
    }
}

StatusWindow::~StatusWindow() = default;

// ---------------------------------------------------------------- the window

void StatusWindow::buildUi()
{
    setFont(arial(13));
    buildMenu();

    m_clientArea = new QStackedWidget(this);
    m_clientArea->setObjectName(QStringLiteral("clientArea"));
    setCentralWidget(m_clientArea);

    auto* work = new QWidget(m_clientArea);
    work->setObjectName(QStringLiteral("workArea"));
    auto* column = new QVBoxLayout(work);
    column->setContentsMargins(8, 4, 8, 6);
    column->setSpacing(2);

    pnlShowName = new QLabel(work);
    pnlShowName->setObjectName(QStringLiteral("pnlShowName"));
    pnlShowName->setFont(arial(22, true));
    pnlShowName->setAlignment(Qt::AlignCenter);
    pnlShowName->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlShowName->setTextFormat(Qt::PlainText);
    pnlShowName->setFixedHeight(36);
    column->addWidget(pnlShowName);

    Label1 = new QLabel(kBusyText, work);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(arial(12, true));
    Label1->setAlignment(Qt::AlignCenter);
    setTextColour(Label1, Qt::red);
    Label1->setFixedHeight(16);
    QSizePolicy keepRoom = Label1->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    Label1->setSizePolicy(keepRoom);
    Label1->hide();
    column->addWidget(Label1);

    auto* upper = new QHBoxLayout;
    upper->setSpacing(6);
    upper->addWidget(buildEventGroup());
    auto* rule = new QFrame(work);
    rule->setObjectName(QStringLiteral("Bevel1"));
    rule->setFrameShape(QFrame::VLine);
    rule->setFrameShadow(QFrame::Plain);
    rule->setLineWidth(2);
    setTextColour(rule, QColor(192, 192, 192));
    upper->addWidget(rule);
    upper->addWidget(buildReturnTimeGroup(), 1);
    column->addLayout(upper, 1);

    auto* lower = new QHBoxLayout;
    lower->setSpacing(6);
    lower->addWidget(buildMessageGroup());
    lower->addSpacing(8);
    lower->addWidget(buildReturnDateGroup(), 1);
    column->addLayout(lower);

    // Takes the focus so that no event button holds it; too small to be seen.
    topper = new QLineEdit(work);
    topper->setObjectName(QStringLiteral("topper"));
    topper->setGeometry(0, 0, 2, 2);
    topper->setFrame(false);
    topper->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    // Where the keys start: a screen reader says where to go from here.
    topper->setAccessibleName(QStringLiteral("Status: press Tab for the event buttons"));

    m_clientArea->addWidget(work);
    pnlInstructions = new QuickStartGuide(m_clientArea);
    m_clientArea->addWidget(pnlInstructions);
    m_clientArea->setCurrentWidget(work);
    connect(pnlInstructions->Button1, &QPushButton::clicked, this, &StatusWindow::Button1Click);
}

void StatusWindow::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setFont(arial(13));
    const auto item = [&](const char* name, const QString& caption) {
        QAction* a = bar->addAction(caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    Exit1 = item("Exit1", QStringLiteral("E&xit"));
    Summary1 = item("Summary1", QStringLiteral("     E&veryone"));
    PreCheckOut1 = item("PreCheckOut1", QStringLiteral("  Pre-Check Out"));
    QuickStartGuide1 = item("QuickStartGuide1", QStringLiteral("   Instructions"));
    connect(Exit1, &QAction::triggered, this, &StatusWindow::Exit1Click);
    connect(Summary1, &QAction::triggered, this, &StatusWindow::Summary1Click);
    connect(PreCheckOut1, &QAction::triggered, this, &StatusWindow::PreCheckOut1Click);
    connect(QuickStartGuide1, &QAction::triggered, this, &StatusWindow::QuickStartGuide1Click);
}

QWidget* StatusWindow::buildEventGroup()
{
    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setFixedWidth(196);
    auto* layout = new QVBoxLayout(GroupBox1);
    layout->setContentsMargins(10, 6, 6, 6);
    layout->setSpacing(0);
    for (int k = 0; k < 12; ++k) {
        auto* button = new CommandRadioButton(QString(), GroupBox1);
        button->setObjectName(QLatin1String(kEventNames[k]));
        button->setFont(arial(12, true));
        setTextColour(button, kMaroon);
        layout->addWidget(button);
        events[k] = button;
        if (k == 0) {
            connect(button, &CommandRadioButton::mouseDown, this, &StatusWindow::rbINMouseDown);
            connect(button, &CommandRadioButton::activated, this, &StatusWindow::rbINMouseDown);
        } else {
            const auto act = [this, button] { eventMouseUp(button); };
            connect(button, &CommandRadioButton::mouseUp, this, act);
            connect(button, &CommandRadioButton::activated, this, act);
        }
    }
    rbIN = events[0];
    return GroupBox1;
}

QWidget* StatusWindow::buildReturnTimeGroup()
{
    GroupBox3 = new QGroupBox(QStringLiteral(" Return Time "), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    GroupBox3->setFont(arial(13, true));
    setTextColour(GroupBox3, kMaroon);
    auto* layout = new QGridLayout(GroupBox3);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setVerticalSpacing(4);

    pnlShowTheTime = new QLineEdit(GroupBox3);
    pnlShowTheTime->setObjectName(QStringLiteral("pnlShowTheTime"));
    pnlShowTheTime->setFont(arial(32, true));
    pnlShowTheTime->setAlignment(Qt::AlignCenter);
    pnlShowTheTime->setMaxLength(8); // until the table tells the width of Back_At
    pnlShowTheTime->setFixedHeight(44);
    pnlShowTheTime->installEventFilter(this);
    pnlShowTheTime->setAccessibleName(QStringLiteral("Return Time"));
    layout->addWidget(pnlShowTheTime, 0, 0);

    timeButtons = new ReturnTimeButtons(GroupBox3);
    timeButtons->setObjectName(QStringLiteral("pnlTimes"));
    setTextColour(timeButtons, Qt::black);
    connect(timeButtons, &ReturnTimeButtons::timeChosen, this, &StatusWindow::ProcessReturnTime);
    layout->addWidget(timeButtons, 1, 0);

    lblReturnTime = new QLabel(QStringLiteral("Click on or type in  a return time !"), GroupBox3);
    lblReturnTime->setObjectName(QStringLiteral("lblReturnTime"));
    lblReturnTime->setFont(arial(16, true));
    lblReturnTime->setAutoFillBackground(true);
    lblReturnTime->setFrameStyle(QFrame::Box);
    lblReturnTime->setContentsMargins(8, 4, 8, 4);
    setTextColour(lblReturnTime, Qt::red);
    lblReturnTime->hide();
    layout->addWidget(lblReturnTime, 1, 0, Qt::AlignHCenter | Qt::AlignTop);
    return GroupBox3;
}

QWidget* StatusWindow::buildMessageGroup()
{
    GroupBox5 = new QGroupBox(QStringLiteral("  Post A Message "), this);
    GroupBox5->setObjectName(QStringLiteral("GroupBox5"));
    GroupBox5->setFixedWidth(196);
    GroupBox5->setFont(arial(13, true));
    auto* layout = new QVBoxLayout(GroupBox5);
    layout->setContentsMargins(6, 4, 6, 6);
    auto* buttons = new QHBoxLayout;
    btnPost = new QPushButton(QStringLiteral(" Create or View"), GroupBox5);
    btnPost->setObjectName(QStringLiteral("btnPost"));
    BitBtn2 = new QPushButton(QStringLiteral(" Remove It "), GroupBox5);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    for (QPushButton* b : {btnPost, BitBtn2}) {
        b->setFont(arial(12));
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    boxComments = new QLineEdit(GroupBox5);
    boxComments->setObjectName(QStringLiteral("boxComments"));
    boxComments->setReadOnly(true);
    boxComments->setAccessibleName(QStringLiteral("Message"));
    boxComments->setEnabled(false);
    boxComments->setFont(arial(13, true));
    boxComments->setStyleSheet(QStringLiteral(
        "QLineEdit { background-color: white; color: black; border: 1px solid gray; }"));
    layout->addWidget(boxComments);
    connect(btnPost, &QPushButton::clicked, this, &StatusWindow::btnPostClick);
    connect(BitBtn2, &QPushButton::clicked, this, &StatusWindow::BitBtn2Click);
    return GroupBox5;
}

QWidget* StatusWindow::buildReturnDateGroup()
{
    GroupBox4 = new QGroupBox(QStringLiteral(" Return Date "), this);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    GroupBox4->setFont(arial(13, true));
    auto* layout = new QVBoxLayout(GroupBox4);
    layout->setContentsMargins(6, 4, 6, 6);

    // Only the picker's drop-down button shows: the panel lies over the rest.
    auto* stack = new QWidget(GroupBox4);
    stack->setFixedSize(230, 34);
    wwDBDateTimePicker1 = new ui::DatePicker(stack);
    wwDBDateTimePicker1->setToday(&core::Clock::today);
    wwDBDateTimePicker1->setObjectName(QStringLiteral("wwDBDateTimePicker1"));
    wwDBDateTimePicker1->setGeometry(0, 0, 230, 34);
    wwDBDateTimePicker1->setFont(arial(13));
    wwDBDateTimePicker1->setAccessibleName(QStringLiteral("Return Date"));
    pnlReturnDate = new QLabel(stack);
    pnlReturnDate->setObjectName(QStringLiteral("pnlReturnDate"));
    pnlReturnDate->setGeometry(0, 0, 210, 34);
    pnlReturnDate->setAlignment(Qt::AlignCenter);
    pnlReturnDate->setFont(arial(27, true));
    pnlReturnDate->setTextFormat(Qt::PlainText);
    pnlReturnDate->setStyleSheet(QStringLiteral("background-color: #0000ff; color: #ffff00;"));
    pnlReturnDate->raise();
    connect(wwDBDateTimePicker1, &ui::DatePicker::closedUp, this,
            &StatusWindow::wwDBDateTimePicker1CloseUp);
    layout->addWidget(stack, 0, Qt::AlignHCenter);

    auto* today = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Today : "), GroupBox4);
    caption->setFont(arial(13, true));
    lblToday = new QLabel(GroupBox4);
    lblToday->setObjectName(QStringLiteral("lblToday"));
    lblToday->setFont(arial(13, true));
    today->addStretch(1);
    today->addWidget(caption);
    today->addWidget(lblToday);
    today->addStretch(1);
    layout->addLayout(today);
    return GroupBox4;
}

void StatusWindow::ShowInAppearance()
{
    pnlShowTheTime->setStyleSheet(kInBoxStyle);
    pnlShowTheTime->setEnabled(false);
    pnlReturnDate->hide();
    wwDBDateTimePicker1->setEnabled(false);
    GroupBox3->setEnabled(false);
}

void StatusWindow::ShowOutAppearance()
{
    pnlShowTheTime->setStyleSheet(kOutBoxStyle);
    pnlShowTheTime->setEnabled(true);
    pnlReturnDate->show();
    GroupBox3->setEnabled(true);
    wwDBDateTimePicker1->setEnabled(true);
}

// ------------------------------------------------------- start-up and finding

void StatusWindow::FormCreate()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    state.closeAfterEveryone = false;
    state.running = true;
    setFixedSize(platform::isMoreThan96Dpi() ? QSize(700, 689) : QSize(618, 596));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    state.userFound = false;
    if (!OpenTables())
        return;
    if (!FindTheUser())
        return;
    SetUpEvents();
    SyncRadioButtons();
    TimerMain.start();
    rowWatcher = new engine::TableChangeWatcher(dm.mainConnection.folder(),
                                                {dm.inOutTable.fileName()}, this);
    connect(rowWatcher, &engine::TableChangeWatcher::changed, this,
            &StatusWindow::storedRowChanged);
    rowWatcher->start();
}

void StatusWindow::FormShow()
{
    ui::restoreNormalCursor();
    topper->setFocus();
    lblToday->setText(shortDate(core::Clock::today()));
}

bool StatusWindow::OpenTables()
{
    if (dm.OpenTables())
        return true;
    endProgram();
    return false;
}

QString StatusWindow::WinUserName()
{
    return platform::logonName();
}

bool StatusWindow::locatePerson(const QString& key)
{
    // A person without a log-on name is nobody's own row: an empty key never matches.
    if (key.isEmpty())
        return false;
    return dm.inOutTable.locate(kLogon, key);
}

void StatusWindow::userWasFound()
{
    state.userFound = true;
    // The box holds what the field holds, so what is shown is what is stored.
    // Setting it drops a selection, which the next key would then not replace.
    if (const int width = dm.inOutTable.fieldDef(kBackAt).size;
        width > 0 && width != pnlShowTheTime->maxLength())
        pnlShowTheTime->setMaxLength(width);
    pnlShowName->setText(dm.inOutTable.asString(kEmpName));
    dm.statusChange().setLogonName(state.currentLogon);
    dsmainTblInOut1DataChange();
}

bool StatusWindow::FindTheUser()
{
    if (!state.userFound) {
        if (!m_arguments.isEmpty()) {
            const QString key = m_arguments.first().toUpper();
            if (locatePerson(key)) {
                state.currentLogon = key;
                userWasFound();
                ui::restoreNormalCursor();
                return true;
            }
        }
        state.currentLogon = WinUserName().toUpper();
    }
    if (locatePerson(state.currentLogon.trimmed())) {
        userWasFound();
        return true;
    }
    ui::restoreNormalCursor();
    const std::optional<QString> typed = ui::MessageBox::inputBox(
        QStringLiteral("Network UserName Not Recognized !"),
        QStringLiteral("Please enter your login UserName.   Click OK if correct:"),
        state.currentLogon);
    const QString key = typed.value_or(state.currentLogon).toUpper();
    if (locatePerson(key)) {
        ui::restoreNormalCursor();
        state.currentLogon = key;
        userWasFound();
        return true;
    }
    ui::restoreNormalCursor();
    ui::MessageBox::information(
        QStringLiteral("Cannot find this individual's name yet !\r\rPlease make "
                       "sure  \" ") +
        state.currentLogon.trimmed() + QStringLiteral(" \"  has been added to the") +
        QStringLiteral(" receptionist's program !"));
    endProgram();
    return false;
}

bool StatusWindow::DoShortReconnect()
{
    return reconnect() == Reconnect::Done;
}

StatusWindow::Reconnect StatusWindow::reconnect()
{
    TimerMain.stop();
    BusyRetry.stop();
    try {
        // While InOut is open only the row is found again: the history is
        // opened by whatever writes it, and its lock must not stop a status
        // change.
        if (!dm.inOutTable.isActive()) {
            dm.mainConnection.connect();
            for (engine::Table* t : {&dm.choicesTable, &dm.inOutTable, &dm.eventLogTable})
                if (!t->isActive())
                    t->open();
            // The receptionist may have renamed events while this window let
            // go of the tables.
            SetUpEvents();
        }
        // Finding the row shows it: buttons, return time and date follow what is stored.
        if (!FindTheUser())
            return Reconnect::Ended;
        Label1->hide();
        return Reconnect::Done;
    } catch (const std::exception& error) {
        if (isBusy(error)) {
            // What is shown stays; the next command or tick tries again.
            Label1->show();
            return Reconnect::Busy;
        }
        ui::MessageBox::information(QStringLiteral(
            "Error in the \"Reconnect\" procedure ... \r\rTo prevent corruption to the "
            "index files be sure to CLOSE your program after changing your status, "
            "checking the \"Everyone\" screen, or creating a pre-check out!"));
        endProgram();
        return Reconnect::Ended;
    }
}

bool StatusWindow::reconnectForCommand(const QString& failureText)
{
    switch (reconnect()) {
    case Reconnect::Done:
        return true;
    case Reconnect::Busy:
        ui::restoreNormalCursor();
        ui::MessageBox::information(failureText);
        TimerMain.start();
        return false;
    case Reconnect::Ended:
        break;
    }
    return false;
}

void StatusWindow::BusyRetryTimer()
{
    switch (reconnect()) {
    case Reconnect::Done:
        SyncRadioButtons();
        TimerMain.start();
        break;
    case Reconnect::Busy:
        BusyRetry.start();
        break;
    case Reconnect::Ended:
        break;
    }
}

void StatusWindow::storedRowChanged()
{
    if (!state.running || !state.userFound || dm.end.isRequested())
        return;
    engine::Table& inOut = dm.inOutTable;
    // A re-read would overwrite a return time being typed (Timer2 saves it
    // two seconds after the last key), or change what a question, a list or
    // the Everyone window is about while it is open.
    const QWidget* modal = QApplication::activeModalWidget();
    if (state.changingStatus || Timer2.isActive() || QApplication::activePopupWidget() ||
        (modal && modal != this) || inOut.isEditing()) {
        rowWatcher->remindAtNextPoll();
        return;
    }
    const bool wasOpen = inOut.isActive();
    try {
        if (wasOpen) {
            inOut.refresh();
        } else {
            // The idle window keeps its tables closed; the row is read and the
            // table let go of again at once.
            dm.mainConnection.connect();
            inOut.open();
        }
        if (locatePerson(state.currentLogon.trimmed()))
            dsmainTblInOut1DataChange();
        // A row that is gone is left to the next command, which asks.
    } catch (const std::exception&) {
        // Another program's lock or a passing fault: what is shown stays, and
        // the next command reads the row again anyway.
    }
    if (!wasOpen) {
        try {
            inOut.close();
        } catch (const std::exception&) {
        }
        dm.mainConnection.disconnect();
    }
}

void StatusWindow::TimerMainTimer()
{
    engine::Table& inOut = dm.inOutTable;
    if (inOut.isEditing())
        inOut.post();
    QString backAt = pnlShowTheTime->text();
    QString notes = boxComments->text();
    QString returnDate = pnlReturnDate->text();
    if (inOut.isActive() && inOut.rowId() >= 0) {
        backAt = inOut.asString(kBackAt);
        notes = inOut.asString(kNotes);
        returnDate = inOut.asString(kReturnDate);
    }
    TimerMain.stop();
    dm.choicesTable.close();
    dm.inOutTable.close();
    dm.eventLogTable.close();
    dm.mainConnection.disconnect();
    // The controls go on showing the person's state with the tables closed.
    pnlShowTheTime->setText(backAt);
    boxComments->setText(notes);
    boxComments->setCursorPosition(0);
    pnlReturnDate->setText(returnDate);
}

void StatusWindow::dsmainTblInOut1DataChange()
{
    const engine::Table& inOut = dm.inOutTable;
    // Only the person's own row is ever shown; while the cursor passes over
    // other rows (opening, searching) the controls keep what they show.
    if (!state.userFound || !inOut.isActive() || inOut.rowId() < 0 ||
        inOut.asString(kLogon) != state.currentLogon.trimmed())
        return;
    // An unchanged text is left alone, so a selection made before the first
    // key reconnected the tables still takes what is typed.
    if (const QString backAt = inOut.asString(kBackAt); pnlShowTheTime->text() != backAt)
        pnlShowTheTime->setText(backAt);
    if (const QString notes = inOut.asString(kNotes); boxComments->text() != notes) {
        boxComments->setText(notes);
        boxComments->setCursorPosition(0);
    }
    m_rowReturnDate = inOut.asDate(kReturnDate);
    wwDBDateTimePicker1->showDate(m_rowReturnDate);
    showStatus(inOut.asString(kSituation), inOut.asString(kReturnDate));
}

void StatusWindow::showStatus(const QString& situation, const QString& returnDate)
{
    m_shownSituation = situation;
    CommandRadioButton* match = nullptr;
    for (CommandRadioButton* button : events) {
        if (button->text() == situation) {
            match = button;
            break;
        }
    }
    if (match) {
        match->setChecked(true);
    } else {
        for (CommandRadioButton* button : events)
            button->uncheck();
    }
    if (situation == rbIN->text()) {
        ShowInAppearance();
    } else {
        ShowOutAppearance();
        pnlReturnDate->setText(returnDate);
    }
}

void StatusWindow::showStoredStatus()
{
    try {
        dsmainTblInOut1DataChange();
    } catch (const std::exception&) {
        // The row cannot be read now: the status it was last seen with.
        showStatus(m_shownSituation, pnlReturnDate->text());
    }
}

void StatusWindow::endProgram()
{
    if (rowWatcher)
        rowWatcher->stop();
    TimerMain.stop();
    Timer2.stop();
    Timer3.stop();
    BusyRetry.stop();
    dm.end.request(1);
    hide();
}

// ------------------------------------------------------------- status entry

void StatusWindow::SetUpEvents()
{
    engine::Table& choices = dm.choicesTable;
    choices.first();
    const QString company = choices.eof() ? QString() : choices.asString(core::Field::CompanyName);
    setWindowTitle(company.isEmpty() ? QStringLiteral(" Whereboard")
                                     : QStringLiteral("   ") + company);
    // When the rows run out the last title is repeated on the remaining buttons.
    QString title;
    for (CommandRadioButton* button : events) {
        if (!choices.eof())
            title = choices.asString(core::Field::EventName);
        button->setText(title);
        if (!choices.eof())
            choices.next();
    }
    dm.statusChange().setEventOneTitle(rbIN->text());
}

void StatusWindow::SyncRadioButtons()
{
    const engine::Table& inOut = dm.inOutTable;
    showStatus(inOut.asString(kSituation), inOut.asString(kReturnDate));
    if (!isVisible())
        return;
    for (CommandRadioButton* button : events) {
        if (button->isChecked()) {
            button->setFocus();
            break;
        }
    }
}

void StatusWindow::rbINMouseDown()
{
    // The check mark may be older than the row: whether there is anything
    // to do is decided on the stored status, after the reconnect.
    ChangeStatus_New(rbIN->text());
}

void StatusWindow::eventMouseUp(CommandRadioButton* button)
{
    ChangeStatus_New(button->text());
}

void StatusWindow::ChangeStatus_New(const QString& title)
{
    Timer2.stop();
    TimerMain.stop();
    ui::BusyCursor busy;
    // Always: the row may have been changed by another program meanwhile.
    if (!reconnectForCommand(kBusyText))
        return;
    if (title == rbIN->text()) {
        if (dm.inOutTable.asString(kSituation) == rbIN->text()) {
            TimerMain.start(); // already In
            return;
        }
        GroupBox3->setEnabled(false);
        ClearAll();
        closeHistory();
        ui::restoreNormalCursor();
        state.changingStatus = true;
        dm.statusChange().checkIn();
        state.changingStatus = false;
        if (state.closeAfterChange) {
            // The session ended while the notes question was open: the return
            // the user chose is stored, then the program ends.
            closeTablesAndEnd();
            return;
        }
    } else {
        lblReturnTime->show();
        lblReturnTime->raise();
        Timer3.start();
        ShowOutAppearance();
        pnlShowTheTime->setFocus();
        const core::CheckOutOutcome outcome = dm.statusChange().checkOut(title);
        if (outcome.returnDate)
            pnlReturnDate->setText(shortDate(*outcome.returnDate));
    }
    // Never a status the row did not get.
    showStoredStatus();
    // The box now shows the "?" of the check-out: the time typed next replaces it.
    if (pnlShowTheTime->hasFocus())
        pnlShowTheTime->selectAll();
    ui::restoreNormalCursor();
    Timer2.stop();
    TimerMain.start();
}

void StatusWindow::ProcessReturnTime(const QString& text)
{
    TimerMain.stop();
    lblReturnTime->hide();
    switch (reconnect()) {
    case Reconnect::Done:
        break;
    case Reconnect::Busy:
        TimerMain.start(); // the busy label tells; the button stays as the row is
        return;
    case Reconnect::Ended:
        return;
    }
    engine::Table& inOut = dm.inOutTable;
    try {
        inOut.edit();
        inOut.setValue(kBackAt, text);
        inOut.post();
        timeButtons->showWritten(inOut.asString(kBackAt));
    } catch (const std::exception&) {
        if (inOut.isEditing())
            inOut.cancel();
        lblReturnTime->hide();
        Label1->show();
    }
    // Also after a failure, so the idle disconnect still lets go of the files.
    TimerMain.start();
}

void StatusWindow::ClearTimes()
{
    timeButtons->ClearTimes();
}

void StatusWindow::ClearAll()
{
    ClearTimes();
    pnlShowTheTime->setStyleSheet(kInBoxStyle);
    pnlShowTheTime->setEnabled(false);
    pnlReturnDate->hide();
    wwDBDateTimePicker1->setEnabled(false);
}

void StatusWindow::pnlShowTheTimeKeyDown()
{
    if (!dm.inOutTable.isActive())
        DoShortReconnect();
}

void StatusWindow::pnlShowTheTimeKeyUp(int key)
{
    if (dm.end.isRequested())
        return;
    TimerMain.stop();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        topper->setFocus();
    Timer2.stop();
    Timer2.start();
    TimerMain.start();
}

void StatusWindow::Timer2Timer()
{
    engine::Table& inOut = dm.inOutTable;
    // Finding the row shows its stored values; what was typed is kept first.
    const QString typed = pnlShowTheTime->text();
    try {
        if (!locatePerson(state.currentLogon.trimmed())) {
            pnlShowTheTime->setText(typed);
            return; // tried again at the next tick
        }
        TimerMain.stop();
        if (typed != QStringLiteral("?")) {
            inOut.edit();
            inOut.setValue(kBackAt, typed);
            inOut.post();
        }
        Timer2.stop();
        TimerMain.start();
    } catch (const std::exception& error) {
        if (inOut.isEditing())
            inOut.cancel();
        pnlShowTheTime->setText(typed);
        // Another program's lock passes: the next tick saves what was typed.
        if (isBusy(error)) {
            Label1->show();
            return;
        }
        Timer2.stop();
    }
}

void StatusWindow::Timer3Timer()
{
    lblReturnTime->hide();
    Label1->hide();
    Timer3.stop();
}

void StatusWindow::wwDBDateTimePicker1CloseUp()
{
    // Finding the row again shows its stored date; the pick is kept first.
    const QDate picked = wwDBDateTimePicker1->shownDate();
    engine::Table& inOut = dm.inOutTable;
    // The tables may have closed while the picker kept the focus: the pick
    // itself reconnects.
    if (!inOut.isActive()) {
        switch (reconnect()) {
        case Reconnect::Done:
            break;
        case Reconnect::Busy:
            wwDBDateTimePicker1->showDate(m_rowReturnDate);
            TimerMain.start();
            return;
        case Reconnect::Ended:
            return;
        }
    }
    // A person checked back In meanwhile has no return date to change.
    if (picked == m_rowReturnDate || inOut.asString(kSituation) == rbIN->text()) {
        wwDBDateTimePicker1->showDate(m_rowReturnDate);
        TimerMain.start();
        return;
    }
    TimerMain.stop();
    try {
        inOut.edit();
        inOut.setValue(kReturnDate, picked);
        inOut.post();
    } catch (const std::exception& error) {
        if (inOut.isEditing())
            inOut.cancel();
        if (!isBusy(error))
            throw; // the application-wide error handler reports it
        Label1->show();
        wwDBDateTimePicker1->showDate(m_rowReturnDate);
        TimerMain.start();
        return;
    }
    pnlReturnDate->setText(wwDBDateTimePicker1->text());
    TimerMain.start();
}

bool StatusWindow::FilterAndGoToEnd()
{
    // The person's latest row by an index search, not a walk of their history.
    engine::Table& log = dm.eventLogTable;
    log.close();
    log.setFiltered(false);
    log.open();
    const qint64 latest =
        core::HistoryQueries::latestRecNo(dm.mainConnection, dm.inOutTable.asString(kEmpName));
    return latest > 0 && log.locate(core::Field::TheRecNo, latest);
}

void StatusWindow::closeHistory()
{
    engine::Table& log = dm.eventLogTable;
    try {
        log.close();
    } catch (const std::exception&) {
    }
    log.setFiltered(false);
    log.setFilter(QString());
}

void StatusWindow::btnPostClick()
{
    TimerMain.stop();
    engine::Table& inOut = dm.inOutTable;
    if (!inOut.isActive() && !reconnectForCommand(kCommentFailureText))
        return;
    const QString stored = inOut.asString(kNotes);
    const std::optional<QString> edited =
        ui::MemoDialog::execute(m_unsavedMessage.value_or(stored), this);
    m_unsavedMessage.reset();
    if (edited && *edited != stored) {
        bool rowSaved = false;
        try {
            inOut.edit();
            inOut.setValue(kNotes, *edited);
            inOut.post();
            rowSaved = true;
            // While out, the absence in progress carries the message in the history too.
            if (inOut.asString(kSituation) != rbIN->text()) {
                engine::Table& log = dm.eventLogTable;
                if (FilterAndGoToEnd()) {
                    log.edit();
                    log.setValue(kNotes, *edited); // what the message box now shows
                    log.post();
                }
                closeHistory();
            }
        } catch (const std::exception&) {
            if (inOut.isEditing())
                inOut.cancel();
            if (dm.eventLogTable.isEditing())
                dm.eventLogTable.cancel();
            closeHistory();
            // What the user wrote is offered again at the next try.
            if (!rowSaved)
                m_unsavedMessage = *edited;
            ui::restoreNormalCursor();
            ui::MessageBox::information(kCommentFailureText);
        }
    }
    TimerMain.start();
}

void StatusWindow::BitBtn2Click()
{
    Timer2.stop();
    TimerMain.stop();
    if (!reconnectForCommand(kCommentFailureText))
        return;
    if (boxComments->text().isEmpty()) {
        ui::MessageBox::information(QStringLiteral("There are no comments to remove!"));
    } else if (ui::MessageBox::confirmYesNo(
                   QStringLiteral("Clicking back  \"In\"  will also let you remove your message.  "
                                  "Delete your message from the program?"))) {
        engine::Table& inOut = dm.inOutTable;
        try {
            inOut.edit();
            inOut.clear(kNotes);
            inOut.post();
            m_unsavedMessage.reset();
        } catch (const std::exception& error) {
            if (inOut.isEditing())
                inOut.cancel();
            if (!isBusy(error))
                throw; // the application-wide error handler reports it
            ui::MessageBox::information(kCommentFailureText);
        }
    }
    TimerMain.start();
}

// ---------------------------------------------------------- menu and closing

void StatusWindow::Exit1Click()
{
    close();
}

void StatusWindow::Summary1Click()
{
    TimerMain.stop();
    if (Timer2.isActive() && dm.inOutTable.isActive())
        Timer2Timer(); // a return time typed just now is not lost
    Timer2.stop();
    // The Everyone window reads through its own cursor; this window's tables
    // stay closed while it is open.
    for (engine::Table* t : {&dm.choicesTable, &dm.eventLogTable, &dm.inOutTable})
        t->close();
    if (!dm.mainConnection.isConnected())
        dm.mainConnection.connect();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    showMinimized();
    {
        // While the Everyone window is open it answers the end of the session.
        const QSignalBlocker sessionEndGoesToEveryone(m_sessionWatcher);
        std::unique_ptr<EveryoneWindow> summary;
        try {
            summary = std::make_unique<EveryoneWindow>(dm, state.closeAfterEveryone);
        } catch (const std::exception&) {
            ui::MessageBox::information(QStringLiteral(
                "In the \"individual user\" program an error ocurred .. cannot create your "
                "Summary screen!\r\rIf error continues please have receptionist run the  \"Fix "
                "My Program\"  utility under TOOLS on the menu bar!"));
        }
        if (dm.end.isRequested()) {
            endProgram(); // the application-wide error handler has ended it
            return;
        }
        if (summary)
            summary->exec();
    }
    showNormal();
    if (state.closeAfterEveryone) {
        closeTablesAndEnd();
        return;
    }
    const Reconnect back = reconnect();
    ui::restoreNormalCursor();
    if (back == Reconnect::Ended)
        return;
    lblReturnTime->hide();
    if (back == Reconnect::Busy) {
        BusyRetry.start(); // what is shown stays until the tables can be read
        return;
    }
    SyncRadioButtons();
    Label1->hide();
    QCoreApplication::processEvents();
    TimerMain.start();
}

void StatusWindow::PreCheckOut1Click()
{
    TimerMain.stop();
    if (Timer2.isActive() && dm.inOutTable.isActive())
        Timer2Timer(); // a return time typed just now is not lost
    Timer2.stop();
    if (!dm.mainConnection.isConnected() || !dm.inOutTable.isActive()) {
        if (!reconnectForCommand(kBusyText))
            return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    PlanMaker maker;
    {
        const engine::Table& inOut = dm.inOutTable;
        if (inOut.isActive() && inOut.rowId() >= 0) {
            maker.name = inOut.asString(kEmpName);
            maker.department = inOut.asString(core::Field::AM_PM);
            maker.logon = inOut.asString(kLogon);
        }
    }
    {
        PreCheckWizard wizard(dm, maker, this);
        if (dm.end.isRequested()) {
            endProgram(); // the application-wide error handler has ended it
            return;
        }
        ui::restoreNormalCursor();
        wizard.exec();
    }
    ui::restoreNormalCursor();
    if (!DoShortReconnect())
        return;
    SyncRadioButtons();
    TimerMain.start();
}

void StatusWindow::QuickStartGuide1Click()
{
    // A hidden entry reads as switched off: asked before the menu goes.
    pnlInstructions->setPreCheckOutOffered(PreCheckOut1->isEnabled());
    for (QAction* a : {Exit1, Summary1, PreCheckOut1, QuickStartGuide1})
        a->setVisible(false);
    m_clientArea->setCurrentWidget(pnlInstructions);
}

void StatusWindow::Button1Click()
{
    for (QAction* a : {Exit1, Summary1, PreCheckOut1, QuickStartGuide1})
        a->setVisible(true);
    m_clientArea->setCurrentIndex(0);
}

void StatusWindow::WMQueryEndSession()
{
    if (!state.running)
        return;
    TimerMain.stop();
    if (state.changingStatus) {
        // Withdrawn, the notes question reads as unanswered (the notes stay)
        // and the return completes before the tables close.
        state.closeAfterChange = true;
        ui::MessageBox::withdrawOpenQuestion();
        return;
    }
    if (Timer2.isActive())
        Timer2Timer(); // a return time typed just now is not lost
    closeTablesAndEnd();
}

void StatusWindow::closeTablesAndEnd()
{
    if (rowWatcher)
        rowWatcher->stop();
    dm.closeAll();
    state.running = false;
    close();
    // Also ends the program while a dialog of a command is still open.
    dm.end.request(0);
}

void StatusWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) {
        m_announcement.announce();
        FormShow();
    }
}

void StatusWindow::closeEvent(QCloseEvent* event)
{
    if (state.running && m_clientArea->currentWidget() == pnlInstructions) {
        Button1Click(); // closing only leaves the Instructions
        event->ignore();
        return;
    }
    if (rowWatcher)
        rowWatcher->stop();
    TimerMain.stop();
    if (Timer2.isActive() && dm.inOutTable.isActive())
        Timer2Timer(); // a return time typed just now is not lost
    Timer2.stop();
    Timer3.stop();
    BusyRetry.stop();
    dm.mainConnection.disconnect();
    m_announcement.withdraw();
    event->accept();
}

bool StatusWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pnlShowTheTime) {
        if (event->type() == QEvent::KeyPress) {
            pnlShowTheTimeKeyDown();
            if (dm.end.isRequested())
                return true;
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool typesText = !key->text().isEmpty() && key->text().at(0).isPrint() &&
                                   !(key->modifiers() & Qt::ControlModifier);
            // "?" stands for no time given: the first character typed takes
            // its place wherever the cursor stands.
            if (typesText && pnlShowTheTime->text() == core::FixedTexts::ReturnTimeNotGiven)
                pnlShowTheTime->selectAll();
            // A full box refuses a character audibly rather than in silence.
            if (typesText && !pnlShowTheTime->hasSelectedText() &&
                pnlShowTheTime->text().size() >= pnlShowTheTime->maxLength())
                QApplication::beep();
        } else if (event->type() == QEvent::KeyRelease) {
            pnlShowTheTimeKeyUp(static_cast<QKeyEvent*>(event)->key());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace selfboard
