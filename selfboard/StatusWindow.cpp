/*
 * Shows one person's row of an in/out board and lets that person change it: status, return time,
 * return date and message. Handlers for the buttons, boxes and menu go through SelfSession, which
 * reconnects the tables and writes, and the stored row comes back through its signals to showRow
 * and showStatus, so the widgets end up following the row and not the click. Commands stop the
 * session's idle countdown while they work and start it again when they finish. A typed return
 * time waits on a timer until typing pauses, so work that closes the tables has to save it first.
 * Closing the window saves what is pending, stops the session and then drops the connection.
 */
#include "selfboard/StatusWindow.h"

#include "selfboard/CommandRadioButton.h"
#include "selfboard/DataModule.h"
#include "selfboard/EveryoneWindow.h"
#include "selfboard/PreCheckWizard.h"
#include "selfboard/QuickStartGuide.h"
#include "selfboard/ReturnTimeButtons.h"
#include "selfboard/SelfSession.h"

#include <core/Clock.h>
#include <core/FixedTexts.h>
#include <core/Schema.h>
#include <platform/ScreenDpi.h>
#include <platform/SessionEnd.h>
#include <ui/BusyCursor.h>
#include <ui/DatePicker.h>
#include <ui/Fonts.h>
#include <ui/MemoDialog.h>
#include <ui/MessageBox.h>
#include <ui/TextColour.h>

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
#include <QVBoxLayout>

#include <memory>

namespace selfboard {

namespace {

// Serves twice: as the fixed text of the busy label, and as the message given to
// reconnectForCommand by status changes and Pre-Check Out.
const QString kBusyText =
    QStringLiteral("Database is busy .....  please try again  .... if error persists have "
                   "Receptionist click \"Fix My Program\" !");
const QString kCommentFailureText =
    QStringLiteral("An error has occurred ... possibly the receptionist was posting a comment at "
                   "the same time!\r\rPlease try again in a minute!");

// Object names by button position. Index 0 has to stay the In button, because buildEventGroup
// wires it differently and keeps it as m_inButton. The same index picks the title in
// showEventTitles, so titles.at(1) lands on rbLUNCH; reordering this table means reordering the
// titles as well.
const char* const kEventNames[12] = {"rbIN",      "rbLUNCH",    "rbTAKEmsg", "rbCUSTOMER",
                                     "rbMEDICAL", "rbVACATION", "rbOTHER",   "rbBREAK",
                                     "rbDISTURB", "rbHOME",     "rbGONE",    "rbMEETING"};

const QColor kMaroon(128, 0, 0);
// The two box styles differ only in their background. showStatus swaps them through showInLook and
// showOutLook, and clearReturnFields also sets the In style ahead of a check-in.
const QString kOutBoxStyle = QStringLiteral(
    "QLineEdit { background-color: #0000ff; color: #ffff00; border: 1px solid gray; }");
const QString kInBoxStyle = QStringLiteral(
    "QLineEdit { background-color: #f0f0f0; color: #ffff00; border: 1px solid gray; }");

// Formats with the default locale, so the today label and the date after a check-out look alike.
// An invalid date gives an empty text.
QString shortDate(const QDate& date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

} // namespace

// Builds in a fixed order: widgets first, then the session and its connections, then the start.
// The session's signals write straight into the widgets, and those sent while it starts would be
// lost if the connections came later. An exception during the start is handed to the data module
// and does not leave the constructor.
StatusWindow::StatusWindow(DataModule& dm, const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmMainMenu"));
    m_typedTimeTimer.setObjectName(QStringLiteral("Timer2"));
    // The timer repeats, and saveTypedReturnTime relies on that: it stops the timer once the text
    // is stored or has failed for good, and otherwise lets the next tick try again two seconds
    // later.
    m_typedTimeTimer.setInterval(2000);
    m_hintTimer.setObjectName(QStringLiteral("Timer3"));
    // Repeats as well; hideHints stops it at its first tick, so a hint stays up for three seconds.
    m_hintTimer.setInterval(3000);
    connect(&m_typedTimeTimer, &QTimer::timeout, this, &StatusWindow::saveTypedReturnTime);
    connect(&m_hintTimer, &QTimer::timeout, this, &StatusWindow::hideHints);

    buildUi();

    m_sessionWatcher = new platform::SessionEndWatcher(this);
    m_sessionWatcher->setObjectName(QStringLiteral("sessionEndWatcher"));
    connect(m_sessionWatcher, &platform::SessionEndWatcher::sessionEnding, this,
            &StatusWindow::sessionEnding);
    connect(&m_announcement, &platform::WindowAnnouncement::raiseRequested, this,
            [this] { platform::raiseAndActivate(this); });

    m_session = new SelfSession(m_dm, arguments, this);
    connectSession();

    try {
        startSession();
    } catch (const std::exception& error) {
        m_dm.endAfterError(error);
    }
}

StatusWindow::~StatusWindow() = default;

// Has to run before startSession. Row contents come in by signal, while the session asks back
// through the changeMayShow callback, because only the window knows whether something is being
// typed or a dialog is open.
void StatusWindow::connectSession()
{
    connect(m_session, &SelfSession::personFound, this, &StatusWindow::showPerson);
    connect(m_session, &SelfSession::eventTitlesRead, this, &StatusWindow::showEventTitles);
    connect(m_session, &SelfSession::rowRead, this, &StatusWindow::showRow);
    connect(m_session, &SelfSession::tablesReleased, this, &StatusWindow::showReleased);
    connect(m_session, &SelfSession::busyShown, this, &StatusWindow::showBusy);
    connect(m_session, &SelfSession::readAgain, this, &StatusWindow::syncEventButtons);
    connect(m_session, &SelfSession::ended, this, &StatusWindow::hideForEnd);
    m_session->setChangeMayShow([this] { return changeMayShow(); });
}

// ---------------------------------------------------------------- the window

void StatusWindow::buildUi()
{
    setFont(ui::formFont(13));
    buildMenu();

    m_clientArea = new QStackedWidget(this);
    m_clientArea->setObjectName(QStringLiteral("clientArea"));
    setCentralWidget(m_clientArea);

    auto* work = new QWidget(m_clientArea);
    work->setObjectName(QStringLiteral("workArea"));
    auto* column = new QVBoxLayout(work);
    column->setContentsMargins(8, 4, 8, 6);
    column->setSpacing(2);

    m_nameLabel = new QLabel(work);
    m_nameLabel->setObjectName(QStringLiteral("pnlShowName"));
    m_nameLabel->setFont(ui::formFont(22, true));
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setFixedHeight(36);
    column->addWidget(m_nameLabel);

    m_busyLabel = new QLabel(kBusyText, work);
    m_busyLabel->setObjectName(QStringLiteral("Label1"));
    m_busyLabel->setFont(ui::formFont(12, true));
    m_busyLabel->setAlignment(Qt::AlignCenter);
    ui::setTextColour(m_busyLabel, Qt::red, ui::DisabledText::StyleGrey);
    m_busyLabel->setFixedHeight(16);
    // Keeps the label's 16 pixels reserved while it is hidden, so the groups below do not jump
    // each time the busy text comes and goes.
    QSizePolicy keepRoom = m_busyLabel->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_busyLabel->setSizePolicy(keepRoom);
    m_busyLabel->hide();
    column->addWidget(m_busyLabel);

    auto* upper = new QHBoxLayout;
    upper->setSpacing(6);
    upper->addWidget(buildEventGroup());
    auto* rule = new QFrame(work);
    rule->setObjectName(QStringLiteral("Bevel1"));
    rule->setFrameShape(QFrame::VLine);
    rule->setFrameShadow(QFrame::Plain);
    rule->setLineWidth(2);
    ui::setTextColour(rule, QColor(192, 192, 192), ui::DisabledText::StyleGrey);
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
    m_focusSink = new QLineEdit(work);
    m_focusSink->setObjectName(QStringLiteral("topper"));
    // The sink is in no layout, so this geometry of 2 by 2 pixels is kept when the window lays
    // itself out.
    m_focusSink->setGeometry(0, 0, 2, 2);
    m_focusSink->setFrame(false);
    m_focusSink->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    // Where the keys start: a screen reader says where to go from here.
    m_focusSink->setAccessibleName(QStringLiteral("Status: press Tab for the event buttons"));

    // The work page has to be added first: instructionsLeft returns to it by index 0.
    m_clientArea->addWidget(work);
    m_instructions = new QuickStartGuide(m_clientArea);
    m_clientArea->addWidget(m_instructions);
    m_clientArea->setCurrentWidget(work);
    connect(m_instructions, &QuickStartGuide::returnChosen, this, &StatusWindow::instructionsLeft);
}

// The entries sit directly on the bar without submenus. They are kept as members because the
// Instructions page hides all four and brings them back on leaving.
void StatusWindow::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setFont(ui::formFont(13));
    const auto item = [&](const char* name, const QString& caption) {
        QAction* a = bar->addAction(caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    m_exitAction = item("Exit1", QStringLiteral("E&xit"));
    m_everyoneAction = item("Summary1", QStringLiteral("     E&veryone"));
    m_preCheckOutAction = item("PreCheckOut1", QStringLiteral("  Pre-Check Out"));
    m_instructionsAction = item("QuickStartGuide1", QStringLiteral("   Instructions"));
    connect(m_exitAction, &QAction::triggered, this, &StatusWindow::exitChosen);
    connect(m_everyoneAction, &QAction::triggered, this, &StatusWindow::everyoneChosen);
    connect(m_preCheckOutAction, &QAction::triggered, this, &StatusWindow::preCheckOutChosen);
    connect(m_instructionsAction, &QAction::triggered, this, &StatusWindow::instructionsChosen);
}

// Creates the buttons without captions; showEventTitles fills them in once the session has read
// the titles. The In button acts when the mouse goes down and the other eleven when it comes up,
// and all of them also act on activated.
QWidget* StatusWindow::buildEventGroup()
{
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    group->setFixedWidth(196);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(10, 6, 6, 6);
    layout->setSpacing(0);
    for (int k = 0; k < 12; ++k) {
        auto* button = new CommandRadioButton(QString(), group);
        button->setObjectName(QLatin1String(kEventNames[k]));
        button->setFont(ui::formFont(12, true));
        ui::setTextColour(button, kMaroon, ui::DisabledText::StyleGrey);
        layout->addWidget(button);
        m_eventButtons[k] = button;
        if (k == 0) {
            connect(button, &CommandRadioButton::mouseDown, this, &StatusWindow::inChosen);
            connect(button, &CommandRadioButton::activated, this, &StatusWindow::inChosen);
        } else {
            // Captures the button and not its text, which is still empty here. eventChosen reads
            // the title at the moment of the click.
            const auto act = [this, button] { eventChosen(button); };
            connect(button, &CommandRadioButton::mouseUp, this, act);
            connect(button, &CommandRadioButton::activated, this, act);
        }
    }
    m_inButton = m_eventButtons[0];
    return group;
}

QWidget* StatusWindow::buildReturnTimeGroup()
{
    m_returnTimeGroup = new QGroupBox(QStringLiteral(" Return Time "), this);
    m_returnTimeGroup->setObjectName(QStringLiteral("GroupBox3"));
    m_returnTimeGroup->setFont(ui::formFont(13, true));
    ui::setTextColour(m_returnTimeGroup, kMaroon, ui::DisabledText::StyleGrey);
    auto* layout = new QGridLayout(m_returnTimeGroup);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setVerticalSpacing(4);

    m_returnTimeBox = new QLineEdit(m_returnTimeGroup);
    m_returnTimeBox->setObjectName(QStringLiteral("pnlShowTheTime"));
    m_returnTimeBox->setFont(ui::formFont(32, true));
    m_returnTimeBox->setAlignment(Qt::AlignCenter);
    m_returnTimeBox->setMaxLength(8); // until the table tells the width of Back_At
    m_returnTimeBox->setFixedHeight(44);
    // Sends the box's key events through eventFilter first, which is where the tables are
    // reconnected before a character goes in and where the save timer is started.
    m_returnTimeBox->installEventFilter(this);
    m_returnTimeBox->setAccessibleName(QStringLiteral("Return Time"));
    layout->addWidget(m_returnTimeBox, 0, 0);

    m_timeButtons = new ReturnTimeButtons(m_returnTimeGroup);
    m_timeButtons->setObjectName(QStringLiteral("pnlTimes"));
    ui::setTextColour(m_timeButtons, Qt::black, ui::DisabledText::StyleGrey);
    connect(m_timeButtons, &ReturnTimeButtons::timeChosen, this, &StatusWindow::returnTimeChosen);
    layout->addWidget(m_timeButtons, 1, 0);

    m_returnTimeHint =
        new QLabel(QStringLiteral("Click on or type in  a return time !"), m_returnTimeGroup);
    m_returnTimeHint->setObjectName(QStringLiteral("lblReturnTime"));
    m_returnTimeHint->setFont(ui::formFont(16, true));
    m_returnTimeHint->setAutoFillBackground(true);
    m_returnTimeHint->setFrameStyle(QFrame::Box);
    m_returnTimeHint->setContentsMargins(8, 4, 8, 4);
    ui::setTextColour(m_returnTimeHint, Qt::red, ui::DisabledText::StyleGrey);
    m_returnTimeHint->hide();
    // Shares cell (1, 0) with the time buttons, so the hint lies over them while it shows.
    // changeStatus raises it for that reason, and choosing a time hides it.
    layout->addWidget(m_returnTimeHint, 1, 0, Qt::AlignHCenter | Qt::AlignTop);
    return m_returnTimeGroup;
}

QWidget* StatusWindow::buildMessageGroup()
{
    auto* group = new QGroupBox(QStringLiteral("  Post A Message "), this);
    group->setObjectName(QStringLiteral("GroupBox5"));
    group->setFixedWidth(196);
    group->setFont(ui::formFont(13, true));
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(6, 4, 6, 6);
    auto* buttons = new QHBoxLayout;
    auto* post = new QPushButton(QStringLiteral(" Create or View"), group);
    post->setObjectName(QStringLiteral("btnPost"));
    auto* remove = new QPushButton(QStringLiteral(" Remove It "), group);
    remove->setObjectName(QStringLiteral("BitBtn2"));
    for (QPushButton* b : {post, remove}) {
        b->setFont(ui::formFont(12));
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    m_messageField = new QLineEdit(group);
    m_messageField->setObjectName(QStringLiteral("boxComments"));
    // The field only displays. Text is changed through the dialog in editMessage, and showRow or
    // showReleased puts the stored message here.
    m_messageField->setReadOnly(true);
    m_messageField->setAccessibleName(QStringLiteral("Message"));
    m_messageField->setEnabled(false);
    m_messageField->setFont(ui::formFont(13, true));
    m_messageField->setStyleSheet(QStringLiteral(
        "QLineEdit { background-color: white; color: black; border: 1px solid gray; }"));
    layout->addWidget(m_messageField);
    connect(post, &QPushButton::clicked, this, &StatusWindow::editMessage);
    connect(remove, &QPushButton::clicked, this, &StatusWindow::removeMessage);
    return group;
}

QWidget* StatusWindow::buildReturnDateGroup()
{
    auto* group = new QGroupBox(QStringLiteral(" Return Date "), this);
    group->setObjectName(QStringLiteral("GroupBox4"));
    group->setFont(ui::formFont(13, true));
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(6, 4, 6, 6);

    // Only the picker's drop-down button shows: the panel lies over the rest.
    auto* stack = new QWidget(group);
    stack->setFixedSize(230, 34);
    m_returnDatePicker = new ui::DatePicker(stack);
    // Hands over the function and not a date, so the picker can ask the program's own clock when
    // it needs today's date.
    m_returnDatePicker->setToday(&core::Clock::today);
    m_returnDatePicker->setObjectName(QStringLiteral("wwDBDateTimePicker1"));
    m_returnDatePicker->setGeometry(0, 0, 230, 34);
    m_returnDatePicker->setFont(ui::formFont(13));
    m_returnDatePicker->setAccessibleName(QStringLiteral("Return Date"));
    m_returnDateLabel = new QLabel(stack);
    m_returnDateLabel->setObjectName(QStringLiteral("pnlReturnDate"));
    // Covers 210 of the picker's 230 pixels, which leaves the 20 at the right for the drop-down
    // button. Changing one width means changing the other.
    m_returnDateLabel->setGeometry(0, 0, 210, 34);
    m_returnDateLabel->setAlignment(Qt::AlignCenter);
    m_returnDateLabel->setFont(ui::formFont(27, true));
    m_returnDateLabel->setTextFormat(Qt::PlainText);
    m_returnDateLabel->setStyleSheet(QStringLiteral("background-color: #0000ff; color: #ffff00;"));
    m_returnDateLabel->raise();
    connect(m_returnDatePicker, &ui::DatePicker::closedUp, this, &StatusWindow::returnDatePicked);
    layout->addWidget(stack, 0, Qt::AlignHCenter);

    auto* today = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Today : "), group);
    caption->setFont(ui::formFont(13, true));
    m_todayLabel = new QLabel(group);
    m_todayLabel->setObjectName(QStringLiteral("lblToday"));
    m_todayLabel->setFont(ui::formFont(13, true));
    today->addStretch(1);
    today->addWidget(caption);
    today->addWidget(m_todayLabel);
    today->addStretch(1);
    layout->addLayout(today);
    return group;
}

// ------------------------------------------------------------------ start-up

void StatusWindow::startSession()
{
    // The wait cursor set here outlasts this method; prepareFirstShow takes it away when the
    // window appears.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The size has to be fixed before the move, since centring uses rect(). At 618 by 596 the
    // window's centre is (308, 297); on a free area of 1920 by 1040 at the origin, with its centre
    // at (959, 519), the window goes to (651, 222).
    setFixedSize(platform::isMoreThan96Dpi() ? QSize(700, 689) : QSize(618, 596));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (!m_session->start())
        return;
    // The window is not visible yet, so this marks the stored status without moving the focus to
    // an event button.
    syncEventButtons();
    m_session->startIdleCountdown();
    m_session->watchRow();
}

// Runs from showEvent on shows made by the program. It ends the wait cursor from startSession and
// writes today's date at that moment, not at construction.
void StatusWindow::prepareFirstShow()
{
    ui::restoreNormalCursor();
    m_focusSink->setFocus();
    m_todayLabel->setText(shortDate(core::Clock::today()));
}

// ------------------------------------------------------ what the session reads

void StatusWindow::showPerson(const QString& name, int returnTimeWidth)
{
    // The box holds what the field holds, so what is shown is what is stored.
    // Setting it drops a selection, which the next key would then not replace.
    if (returnTimeWidth > 0 && returnTimeWidth != m_returnTimeBox->maxLength())
        m_returnTimeBox->setMaxLength(returnTimeWidth);
    m_nameLabel->setText(name);
}

// The captions set here are more than labels: showStatus finds the button for a status by
// comparing its text with the stored situation, and changeStatus passes the text on as the new
// status. They have to match what the rows hold.
void StatusWindow::showEventTitles(const QString& company, const QStringList& titles)
{
    setWindowTitle(company.isEmpty() ? QStringLiteral(" Whereboard")
                                     : QStringLiteral("   ") + company);
    // Stops at the shorter of the two lists: with ten titles the last two of the twelve buttons
    // keep the text they had.
    for (int k = 0; k < int(m_eventButtons.size()) && k < titles.size(); ++k)
        m_eventButtons[k]->setText(titles.at(k));
}

void StatusWindow::showRow(const PersonRow& row)
{
    // An unchanged text is left alone, so a selection made before the first
    // key reconnected the tables still takes what is typed.
    if (m_returnTimeBox->text() != row.backAt)
        m_returnTimeBox->setText(row.backAt);
    if (m_messageField->text() != row.notes) {
        m_messageField->setText(row.notes);
        // Setting a text leaves the cursor at its end, so a long message would show its tail; this
        // brings its beginning into view.
        m_messageField->setCursorPosition(0);
    }
    // Remembered so that returnDatePicked can tell a new date from the stored one, and can put the
    // picker back when a pick is not written.
    m_rowReturnDate = row.returnDate;
    m_returnDatePicker->showDate(m_rowReturnDate);
    showStatus(row.situation, row.returnDateText);
}

// Fills in the texts only; the marked button and the In or Out look stay as they were. Without a
// last row the texts stay too.
void StatusWindow::showReleased(const std::optional<PersonRow>& lastRow)
{
    // The controls go on showing the person's state with the tables closed.
    if (lastRow) {
        m_returnTimeBox->setText(lastRow->backAt);
        m_messageField->setText(lastRow->notes);
        m_returnDateLabel->setText(lastRow->returnDateText);
    }
    m_messageField->setCursorPosition(0);
}

void StatusWindow::showBusy(bool shown)
{
    m_busyLabel->setVisible(shown);
}

// Both timers have to stop here, or a later tick would still ask the ended session to save.
void StatusWindow::hideForEnd()
{
    m_typedTimeTimer.stop();
    m_hintTimer.stop();
    hide();
}

// A person who is In has no return to enter, so the time box, the time buttons and the date are
// all closed. showOutLook has to undo each of these steps.
void StatusWindow::showInLook()
{
    m_returnTimeBox->setStyleSheet(kInBoxStyle);
    m_returnTimeBox->setEnabled(false);
    m_returnDateLabel->hide();
    m_returnDatePicker->setEnabled(false);
    m_returnTimeGroup->setEnabled(false);
}

// Enables the box itself as well as its group. Qt keeps a widget that was disabled by its own call
// disabled when only its parent is enabled again.
void StatusWindow::showOutLook()
{
    m_returnTimeBox->setStyleSheet(kOutBoxStyle);
    m_returnTimeBox->setEnabled(true);
    m_returnDateLabel->show();
    m_returnTimeGroup->setEnabled(true);
    m_returnDatePicker->setEnabled(true);
}

// Marks the first button whose text equals the situation. A situation that no button carries
// clears all the marks but still gives the Out look with its date, because only the In button's
// text gives the In look. The date is ignored for In.
void StatusWindow::showStatus(const QString& situation, const QString& returnDate)
{
    // Kept for showStoredStatus, which falls back on it when the row cannot be read.
    m_shownSituation = situation;
    CommandRadioButton* match = nullptr;
    for (CommandRadioButton* button : m_eventButtons) {
        if (button->text() == situation) {
            match = button;
            break;
        }
    }
    if (match) {
        match->setChecked(true);
    } else {
        for (CommandRadioButton* button : m_eventButtons)
            button->uncheck();
    }
    if (situation == m_inButton->text()) {
        showInLook();
    } else {
        showOutLook();
        m_returnDateLabel->setText(returnDate);
    }
}

// Called after a status change to bring the mark back to what the row holds. The fallback passes
// the date label its own text, so the date stays while the mark and the look return to the last
// known status.
void StatusWindow::showStoredStatus()
{
    // The row cannot be read now: the status it was last seen with.
    if (!m_session->showStoredRow())
        showStatus(m_shownSituation, m_returnDateLabel->text());
}

// Also answers the session's readAgain signal. The focus follows the mark only while the window is
// visible, and with no button marked it stays where it is.
void StatusWindow::syncEventButtons()
{
    const PersonRow row = m_session->storedRow();
    showStatus(row.situation, row.returnDateText);
    if (!isVisible())
        return;
    for (CommandRadioButton* button : m_eventButtons) {
        if (button->isChecked()) {
            button->setFocus();
            break;
        }
    }
}

// Prepares the return fields for a check-in. It leaves m_returnTimeGroup to the caller, and
// changeStatus disables that group just before calling this.
void StatusWindow::clearReturnFields()
{
    m_timeButtons->clearTimes();
    m_returnTimeBox->setStyleSheet(kInBoxStyle);
    m_returnTimeBox->setEnabled(false);
    m_returnDateLabel->hide();
    m_returnDatePicker->setEnabled(false);
}

bool StatusWindow::changeMayShow() const
{
    // A re-read would overwrite a return time being typed (Timer2 saves it
    // two seconds after the last key), or change what a question, a list or
    // the Everyone window is about while it is open.
    const QWidget* modal = QApplication::activeModalWidget();
    // A save that came back Busy or NotFound leaves the timer running, so the typed text stays
    // protected from a re-read until a later tick stores it or gives up. This window being modal
    // itself does not count as an open question.
    return !m_typedTimeTimer.isActive() && !QApplication::activePopupWidget() &&
           !(modal && modal != this);
}

// ------------------------------------------------------------- status entry

void StatusWindow::inChosen()
{
    // The check mark may be older than the row: whether there is anything
    // to do is decided on the stored status, after the reconnect.
    changeStatus(m_inButton->text());
}

void StatusWindow::eventChosen(CommandRadioButton* button)
{
    changeStatus(button->text());
}

// The one path for all twelve buttons. It reconnects, decides on the stored situation, lets the
// session check the person in or out, and finally shows the row again, so a change that did not
// get through does not leave the clicked button marked.
void StatusWindow::changeStatus(const QString& title)
{
    // No tick may write a time typed for the old status while the new one is being stored.
    m_typedTimeTimer.stop();
    m_session->stopIdleCountdown();
    ui::BusyCursor busy;
    // Always: the row may have been changed by another program meanwhile.
    if (!m_session->reconnectForCommand(kBusyText))
        return;
    if (title == m_inButton->text()) {
        if (m_session->storedRow().situation == m_inButton->text()) {
            m_session->startIdleCountdown(); // already In
            return;
        }
        m_returnTimeGroup->setEnabled(false);
        clearReturnFields();
        // checkIn may ask the user about the notes, and that question should not come up under a
        // wait cursor.
        ui::restoreNormalCursor();
        if (!m_session->checkIn()) {
            // The session ended while the notes question was open: the return
            // the user chose is stored, then the program ends.
            closeTablesAndEnd();
            return;
        }
    } else {
        m_returnTimeHint->show();
        m_returnTimeHint->raise();
        // Starting a running timer begins its interval anew, so a second event chosen after two
        // seconds still shows the hint for a full three.
        m_hintTimer.start();
        // Has to come before setFocus: coming from In the box is disabled, and a disabled widget
        // does not take the focus.
        showOutLook();
        m_returnTimeBox->setFocus();
        const core::CheckOutOutcome outcome = m_session->checkOut(title);
        if (outcome.returnDate)
            m_returnDateLabel->setText(shortDate(*outcome.returnDate));
    }
    // Never a status the row did not get.
    showStoredStatus();
    // The box now shows the "?" of the check-out: the time typed next replaces it.
    if (m_returnTimeBox->hasFocus())
        m_returnTimeBox->selectAll();
    ui::restoreNormalCursor();
    // Stopped once more in case a key released in the box during the change has started it, which
    // would save the row's own value as if it had been typed.
    m_typedTimeTimer.stop();
    m_session->startIdleCountdown();
}

// Writes the time of a clicked button at once, without the typing delay. A busy table ends the
// attempt without a write, and an ended session also leaves the countdown alone.
void StatusWindow::returnTimeChosen(const QString& text)
{
    m_session->stopIdleCountdown();
    m_returnTimeHint->hide();
    switch (m_session->reconnect()) {
    case SelfSession::Reconnect::Done:
        break;
    case SelfSession::Reconnect::Busy:
        m_session->startIdleCountdown(); // the busy label tells; the button stays as the row is
        return;
    case SelfSession::Reconnect::Ended:
        return;
    }
    // writeReturnTime gives back the text that was stored, or nothing on failure. The buttons show
    // that text and not the one clicked.
    if (const std::optional<QString> stored = m_session->writeReturnTime(text))
        m_timeButtons->showWritten(*stored);
    else
        m_returnTimeHint->hide();
    // Also after a failure, so the idle release still lets go of the files.
    m_session->startIdleCountdown();
}

// Runs before the box receives the key. Reopening the tables shows the stored row again, which
// would wipe out the new character if it came afterwards. The result is not looked at here;
// eventFilter checks whether the program has ended.
void StatusWindow::returnTimeKeyDown()
{
    if (!m_dm.inOutTable.isActive())
        m_session->reconnect();
}

// Any released key starts the two seconds anew: with releases at 0, 0.5 and 1.2 seconds, the save
// comes at 3.2. Enter only moves the focus away; the text is still saved by the timer. Once the
// end is requested nothing is started any more.
void StatusWindow::returnTimeKeyUp(int key)
{
    if (m_dm.end.isRequested())
        return;
    m_session->stopIdleCountdown();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        m_focusSink->setFocus();
    m_typedTimeTimer.stop();
    m_typedTimeTimer.start();
    m_session->startIdleCountdown();
}

// The outcome decides about the timer. Saved and Failed stop it, while NotFound and Busy leave it
// running for another try. In the three cases without a save the typed text is put back, since
// looking up the row may have replaced it.
void StatusWindow::saveTypedReturnTime()
{
    // Finding the row shows its stored values; what was typed is kept first.
    const QString typed = m_returnTimeBox->text();
    switch (m_session->saveTypedReturnTime(typed)) {
    case SelfSession::Save::Saved:
        m_typedTimeTimer.stop();
        return;
    case SelfSession::Save::NotFound:
        m_returnTimeBox->setText(typed);
        return; // tried again at the next tick
    case SelfSession::Save::Busy:
        // Another program's lock passes: the next tick saves what was typed.
        m_returnTimeBox->setText(typed);
        return;
    case SelfSession::Save::Failed:
        m_returnTimeBox->setText(typed);
        // Stopped so that a lasting failure is not repeated every two seconds. The typed text
        // stays in the box, and the next key released there starts a new attempt.
        m_typedTimeTimer.stop();
        return;
    }
}

// Gives a waiting time one last try before the tables close. With the table already closed nothing
// is written, and as the timer stops either way, a busy table is not tried again.
void StatusWindow::saveTypedTimeIfPending()
{
    if (m_typedTimeTimer.isActive() && m_dm.inOutTable.isActive())
        saveTypedReturnTime(); // a return time typed just now is not lost
    m_typedTimeTimer.stop();
}

void StatusWindow::hideHints()
{
    m_returnTimeHint->hide();
    m_busyLabel->hide();
    m_hintTimer.stop();
}

// Writes a pick only when it differs from the stored date and the person is still out; otherwise
// the picker goes back to the stored date. If the row was on the 5th, the user picks the 7th and
// the reconnect shows that another program has already stored the 7th, nothing is written.
void StatusWindow::returnDatePicked()
{
    // Finding the row again shows its stored date; the pick is kept first.
    const QDate picked = m_returnDatePicker->shownDate();
    // The tables may have closed while the picker kept the focus: the pick
    // itself reconnects.
    if (!m_dm.inOutTable.isActive()) {
        switch (m_session->reconnect()) {
        case SelfSession::Reconnect::Done:
            break;
        case SelfSession::Reconnect::Busy:
            // The pick could not be stored, so the picker must not go on showing it.
            m_returnDatePicker->showDate(m_rowReturnDate);
            m_session->startIdleCountdown();
            return;
        case SelfSession::Reconnect::Ended:
            return;
        }
    }
    // A person checked back In meanwhile has no return date to change.
    if (picked == m_rowReturnDate || m_session->storedRow().situation == m_inButton->text()) {
        m_returnDatePicker->showDate(m_rowReturnDate);
        m_session->startIdleCountdown();
        return;
    }
    m_session->stopIdleCountdown();
    if (m_session->writeReturnDate(picked) == SelfSession::Save::Busy) {
        m_returnDatePicker->showDate(m_rowReturnDate);
        m_session->startIdleCountdown();
        return;
    }
    m_returnDateLabel->setText(m_returnDatePicker->text());
    m_session->startIdleCountdown();
}

// Opens the message in a dialog and writes it only if it differs from the stored one. Text that
// could not be stored is kept in m_unsavedMessage and offered at the next call in place of the
// stored message.
void StatusWindow::editMessage()
{
    m_session->stopIdleCountdown();
    if (!m_dm.inOutTable.isActive() && !m_session->reconnectForCommand(kCommentFailureText))
        return;
    const QString stored = m_session->storedRow().notes;
    // With "A" stored and "B" kept from a failed try, the dialog opens with "B". Accepting it
    // unchanged still writes, because the comparison is with "A".
    const std::optional<QString> edited =
        ui::MemoDialog::execute(m_unsavedMessage.value_or(stored), this);
    // Cleared whatever the dialog returned, so cancelling also gives up text kept from an earlier
    // failure. Only a new failure below sets it again.
    m_unsavedMessage.reset();
    if (edited && *edited != stored) {
        // writeMessage can fail after the row itself was stored. The flag tells the two cases
        // apart, so a message already in the row is not offered again as unsaved.
        bool rowSaved = false;
        if (!m_session->writeMessage(*edited, &rowSaved)) {
            // What the user wrote is offered again at the next try.
            if (!rowSaved)
                m_unsavedMessage = *edited;
            ui::restoreNormalCursor();
            ui::MessageBox::information(kCommentFailureText);
        }
    }
    m_session->startIdleCountdown();
}

void StatusWindow::removeMessage()
{
    m_typedTimeTimer.stop();
    m_session->stopIdleCountdown();
    // Reconnects even when the tables are open, so that the test for an empty message sees the row
    // as it is now and not an older display.
    if (!m_session->reconnectForCommand(kCommentFailureText))
        return;
    if (m_messageField->text().isEmpty()) {
        ui::MessageBox::information(QStringLiteral("There are no comments to remove!"));
    } else if (ui::MessageBox::confirmYesNo(
                   QStringLiteral("Clicking back  \"In\"  will also let you remove your message.  "
                                  "Delete your message from the program?"))) {
        // A successful removal also drops text kept by editMessage, which would otherwise turn up
        // in the next dialog. After a failure that text is kept.
        if (m_session->removeMessage() == SelfSession::Save::Saved)
            m_unsavedMessage.reset();
        else
            ui::MessageBox::information(kCommentFailureText);
    }
    m_session->startIdleCountdown();
}

// ---------------------------------------------------------- menu and closing

void StatusWindow::exitChosen()
{
    // Goes through closeEvent, so the menu entry saves and disconnects in the same way as the
    // window's own close button.
    close();
}

// Hands over to the Everyone window and takes the tables back afterwards. In between this window
// is minimised, holds no open tables and does not react to the end of the session itself.
void StatusWindow::everyoneChosen()
{
    m_session->stopIdleCountdown();
    // Has to come before the tables are closed below, since the pending time is written only while
    // the status table is active.
    saveTypedTimeIfPending();
    // The Everyone window reads through its own cursor; this window's tables
    // stay closed while it is open.
    for (engine::Table* t : {&m_dm.choicesTable, &m_dm.eventLogTable, &m_dm.inOutTable})
        t->close();
    if (!m_dm.mainConnection.isConnected())
        m_dm.mainConnection.connect();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    showMinimized();
    {
        // While the Everyone window is open it answers the end of the session.
        const QSignalBlocker sessionEndGoesToEveryone(m_sessionWatcher);
        // Stays empty when the construction throws. The code then skips exec and goes on to
        // restore this window, so a failure costs only the Everyone view.
        std::unique_ptr<EveryoneWindow> everyone;
        try {
            everyone = std::make_unique<EveryoneWindow>(m_dm, m_session->endedDuringEveryone());
        } catch (const std::exception&) {
            ui::MessageBox::information(QStringLiteral(
                "In the \"individual user\" program an error ocurred .. cannot create your "
                "Summary screen!\r\rIf error continues please have receptionist run the  \"Fix "
                "My Program\"  utility under TOOLS on the menu bar!"));
        }
        // An error may also have ended the program without an exception reaching the catch above,
        // so this is asked before the window is run.
        if (m_dm.end.isRequested()) {
            m_session->endProgram(); // the application-wide error handler has ended it
            return;
        }
        if (everyone)
            everyone->exec();
    }
    showNormal();
    // The watcher's signals were blocked, so an end of the session during the Everyone window is
    // learnt here, from the flag that was handed to it. The tables must not be reopened in that
    // case.
    if (m_session->endedDuringEveryone()) {
        closeTablesAndEnd();
        return;
    }
    const SelfSession::Reconnect back = m_session->reconnect();
    ui::restoreNormalCursor();
    if (back == SelfSession::Reconnect::Ended)
        return;
    m_returnTimeHint->hide();
    if (back == SelfSession::Reconnect::Busy) {
        m_session->retryLater(); // what is shown stays until the tables can be read
        return;
    }
    syncEventButtons();
    m_busyLabel->hide();
    QCoreApplication::processEvents();
    m_session->startIdleCountdown();
}

// Runs the wizard for the person of the current row, then reconnects and marks the stored status
// again. A typed time is saved first, so that the reconnect does not replace it with the stored
// one.
void StatusWindow::preCheckOutChosen()
{
    m_session->stopIdleCountdown();
    saveTypedTimeIfPending();
    if (!m_dm.mainConnection.isConnected() || !m_dm.inOutTable.isActive()) {
        if (!m_session->reconnectForCommand(kBusyText))
            return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    PlanMaker maker;
    // Without a row the maker keeps its default values and the wizard opens all the same.
    if (m_session->hasRow()) {
        const engine::Table& inOut = m_dm.inOutTable;
        maker.name = inOut.asString(core::Field::EmpName);
        // The department is read from the AM_PM field, whatever that name suggests.
        maker.department = inOut.asString(core::Field::AM_PM);
        maker.logon = inOut.asString(core::Field::Logon);
    }
    {
        PreCheckWizard wizard(m_dm, maker, this);
        if (m_dm.end.isRequested()) {
            m_session->endProgram(); // the application-wide error handler has ended it
            return;
        }
        ui::restoreNormalCursor();
        wizard.exec();
    }
    ui::restoreNormalCursor();
    if (m_session->reconnect() != SelfSession::Reconnect::Done)
        return;
    syncEventButtons();
    m_session->startIdleCountdown();
}

void StatusWindow::instructionsChosen()
{
    // A hidden entry reads as switched off: asked before the menu goes.
    m_instructions->setPreCheckOutOffered(m_preCheckOutAction->isEnabled());
    for (QAction* a : {m_exitAction, m_everyoneAction, m_preCheckOutAction, m_instructionsAction})
        a->setVisible(false);
    m_clientArea->setCurrentWidget(m_instructions);
}

// The counterpart of instructionsChosen: the same four entries have to come back. It runs both
// when the guide asks to return and when the window is closed while the guide shows.
void StatusWindow::instructionsLeft()
{
    for (QAction* a : {m_exitAction, m_everyoneAction, m_preCheckOutAction, m_instructionsAction})
        a->setVisible(true);
    m_clientArea->setCurrentIndex(0);
}

// Ends the program when the user's session ends. In the middle of a status change it only marks
// the end and withdraws the question; checkIn then returns false, and changeStatus calls
// closeTablesAndEnd once the return is stored. Closing the tables here would cut that write off.
void StatusWindow::sessionEnding()
{
    if (!m_session->isRunning())
        return;
    m_session->stopIdleCountdown();
    if (m_session->isChangingStatus()) {
        // Withdrawn, the notes question reads as unanswered (the notes stay)
        // and the return completes before the tables close.
        m_session->endAfterChange();
        ui::MessageBox::withdrawOpenQuestion();
        return;
    }
    if (m_typedTimeTimer.isActive())
        saveTypedReturnTime(); // a return time typed just now is not lost
    closeTablesAndEnd();
}

// Anything typed has to be saved before this call, as sessionEnding does: the tables go first, and
// closeEvent saves a pending time only while the status table is active.
void StatusWindow::closeTablesAndEnd()
{
    m_session->closeAll();
    close();
    // Also ends the program while a dialog of a command is still open.
    m_dm.end.request(0);
}

void StatusWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. They must not announce the window again or take the focus away from where the user
    // left it.
    if (!event->spontaneous()) {
        m_announcement.announce();
        prepareFirstShow();
    }
}

void StatusWindow::closeEvent(QCloseEvent* event)
{
    // With the guide open, a close only turns back to the work page and a second one closes the
    // window. Once the session no longer runs, the close goes through from either page.
    if (m_session->isRunning() && m_clientArea->currentWidget() == m_instructions) {
        instructionsLeft(); // closing only leaves the Instructions
        event->ignore();
        return;
    }
    m_session->stopIdleCountdown();
    saveTypedTimeIfPending();
    // After the save, which starts the idle countdown again.
    m_session->stop();
    m_hintTimer.stop();
    // The connection goes after the save and the session's stop, as both may still need it.
    m_dm.mainConnection.disconnect();
    m_announcement.withdraw();
    event->accept();
}

// Sees the keys of the return time box before the box does. Apart from the ended case, events go
// on to the base class, so the box still does its own editing; the filter only reconnects, adjusts
// the selection, beeps and restarts the save timer.
bool StatusWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_returnTimeBox) {
        if (event->type() == QEvent::KeyPress) {
            returnTimeKeyDown();
            // The reconnect may have ended the program; the key is then swallowed so that the box
            // no longer changes.
            if (m_dm.end.isRequested())
                return true;
            const auto* key = static_cast<QKeyEvent*>(event);
            // True only for keys that put a character in the box. "5" counts; an arrow key has no
            // text, Backspace has an unprintable one, and Ctrl+V is ruled out by its modifier.
            // With "?" in the box, typing 9 therefore gives "9" and not "?9", while an arrow key
            // leaves the "?" unselected.
            const bool typesText = !key->text().isEmpty() && key->text().at(0).isPrint() &&
                                   !(key->modifiers() & Qt::ControlModifier);
            // "?" stands for no time given: the first character typed takes
            // its place wherever the cursor stands.
            if (typesText && m_returnTimeBox->text() == core::FixedTexts::ReturnTimeNotGiven)
                m_returnTimeBox->selectAll();
            // A full box refuses a character audibly rather than in silence.
            if (typesText && !m_returnTimeBox->hasSelectedText() &&
                m_returnTimeBox->text().size() >= m_returnTimeBox->maxLength())
                QApplication::beep();
        } else if (event->type() == QEvent::KeyRelease) {
            returnTimeKeyUp(static_cast<QKeyEvent*>(event)->key());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace selfboard
