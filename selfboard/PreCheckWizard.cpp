/*
 * Leads a person through making, deleting and viewing planned absences, all on the one cursor
 * m_dm.preCheckTable. New Entry appends a row, then the steps open one after the other: event,
 * leave date, leave time, return date, return time, Save. The steps advance through closedUp
 * signals and through eventFilter(), which watches focus and keys, while m_stepFlag keeps one step
 * from being taken twice. The entry's state is also read from the buttons: Cancel is shown from
 * New Entry on, Save once an event is chosen. Picker values reach the table only in saveClicked(),
 * and closing ends in done().
 */
#include "selfboard/PreCheckWizard.h"

#include "selfboard/DataModule.h"
#include "selfboard/PlanListing.h"
#include "selfboard/StepLook.h"

#include <calendar/CalendarSettings.h>
#include <calendar/CalendarWindow.h>
#include <core/Clock.h>
#include <core/PlanChecks.h>
#include <core/PlanStore.h>
#include <core/PreCheckScheduler.h>
#include <core/Schema.h>
#include <engine/EngineError.h>
#include <engine/Table.h>
#include <platform/ScreenDpi.h>
#include <ui/BusyCursor.h>
#include <ui/DatePicker.h>
#include <ui/Fonts.h>
#include <ui/MessageBox.h>
#include <ui/MessageBoxDialog.h>
#include <ui/TextColour.h>
#include <ui/TimePicker.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace selfboard {

namespace {

using core::Field::AM_PM;
using core::Field::Comment;
using core::Field::EmpName;
using core::Field::Logon;
using core::Field::Situation;

// Object names only; the captions come from the Choices table in readEventTitles(). Position ties
// the two together: name 0 goes to the button that gets the first row's title. The count of 12
// must match the loop in buildUi() that walks this array.
const char* const kEventNames[12] = {"rbIN1",       "rbLUNCH1",   "rbMEETING1",   "rbTAKEmsg1",
                                     "rbCUSTOMER1", "rbMEDICAL1", "rbGONE1",      "rbVACATION1",
                                     "rbOTHER1",    "rbDND",      "rbGONEFORDAY", "rbLASTONE"};

const QColor kTitleColour(128, 0, 0); // maroon

const QString kUnsavedOnNew = QStringLiteral(
    "You have created at pre-check out but haven't saved it!  Please click the SAVE or CANCEL "
    "button!");
const QString kNoDepart = QStringLiteral(
    "You must have a depart date and time !\r\rPlease fill in both values or click Cancel.");
const QString kNoReturn = QStringLiteral(
    "You must have a return date and time !\r\rPlease fill in both values or click Cancel.");
const QString kAskComment =
    QStringLiteral("Would you like to create a short comment for your pre-check out event?");
const QString kCommentWarning = QStringLiteral(
    "Warning: the comment that you are creating will replace any comment that may exist at the "
    "time the pre-check out executes.\r\rClick \"Yes\" to enter a comment or \"Cancel\" to "
    "finish without a comment.");
const QString kBlankLogon = QStringLiteral(
    "I'm sorry, your network login name was blank !\r\rPlease close and reopen your Whereboard "
    "program and try again.\r\rIf the error occurs again, please have your receptionist "
    "create\ryour pre-check out for you.");
const QString kPostFailed = QStringLiteral(
    "An error has occurred posting your pre-check out to the database!\r\rPlease make sure the "
    "file \"PreCheck.dat\" is in your in/out program folder and that it is not \"Read-Only\"!");
const QString kDeleteDuringNew =
    QStringLiteral("Please click  \"Cancel\".  You had previously clicked  \"New Entry\".");
const QString kNothingToDelete = QStringLiteral("There are no pre-check outs to delete!");
const QString kOnlyYours = QStringLiteral("Sorry, you can only delete YOUR pre-check out !");
const QString kPlanChanged = QStringLiteral(
    "This pre-check out has just been changed or deleted by someone else, so it was not "
    "deleted.\r\rThe listing now shows the pre-check outs as they are.");
const QString kUnsavedOnCalendar = QStringLiteral(
    "You have a pre-check out event that has not been saved!\r\rPlease click either \"Save\" or "
    "\"Cancel\" before continuing!");
const QString kNothingToShow =
    QStringLiteral("There are no pre-check outs to display on the calendar!");
const QString kHowTo = QStringLiteral(
    "1. Click  NEW ENTRY  on the menu bar\r\r2. Select an  EVENT\r\r3. Select a   LEAVE DATE   "
    "and   LEAVE TIME\r\r4. Select a   RETURN DATE   and   RETURN TIME\r\r5. Click  SAVE  or  "
    "CANCEL");
const QString kCloseWithCancel = QStringLiteral(
    "You have created a Pre-Check Out that has not been saved!\r\rPlease click the  SAVE  or the  "
    "CANCEL  button before exiting!");
const QString kCloseWhileEditing = QStringLiteral(
    "You have created or edited a Pre-Check Out that has not been saved!\r\rPlease click the  "
    "SAVE  or the  CANCEL  button before exiting!");

QString shortDate(const QDate& date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

} // namespace

// Builds the widgets, then reads the data, and starts the idle timer and the listing's watch only
// when that worked. After a failure endAfterError() gets the exception and the constructor returns
// early, with neither timer nor watch running.
PreCheckWizard::PreCheckWizard(DataModule& dataModule, const PlanMaker& maker, QWidget* parent)
    : QDialog(parent), m_dm(dataModule), m_maker(maker)
{
    setObjectName(QStringLiteral("frmPreCheckOut"));
    setWindowTitle(QStringLiteral("Pre Check Out Area"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    m_idleTimer.setObjectName(QStringLiteral("Timer1"));
    // One hour: 60 x 60 x 1000 ms. A later start() begins the hour anew.
    m_idleTimer.setInterval(3600000);
    connect(&m_idleTimer, &QTimer::timeout, this, &PreCheckWizard::idleTimeout);

    buildUi();
    if (platform::isMoreThan96Dpi())
        setFixedSize(990, 698);
    else
        setFixedSize(801, 526);

    try {
        m_entryComment.clear();
        readEventTitles();
        endSteps();
        m_stepFlag = false;
    } catch (const std::exception& error) {
        m_dm.endAfterError(error);
        return;
    }
    m_idleTimer.start();
    m_listing->startWatching();
}

// Defined here because deleting the StepLook held by m_stepLook needs its full type, which
// StepLook.h brings into this file.
PreCheckWizard::~PreCheckWizard() = default;

// ---------------------------------------------------------------- the window

void PreCheckWizard::buildUi()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 0, 6, 6);
    buildMenu();
    outer->setMenuBar(m_menuBar);

    // The invisible focus target: takes the keys whenever no step needs them.
    m_focusTarget = new QLineEdit(this);
    m_focusTarget->setObjectName(QStringLiteral("Topper"));
    m_focusTarget->setGeometry(0, 0, 1, 1);
    m_focusTarget->setFrame(false);
    m_focusTarget->setAccessibleName(QStringLiteral("Pre-check out"));

    auto* top = new QHBoxLayout;
    m_saveButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton),
                                   QStringLiteral(" Save"), this);
    m_saveButton->setObjectName(QStringLiteral("btnSave"));
    m_cancelButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                     QStringLiteral(" Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* b : {m_saveButton, m_cancelButton}) {
        b->setFont(ui::formFont(13, true));
        // In a dialog a push button is auto-default unless told otherwise, and Enter in a picker
        // could then click Save or Cancel.
        b->setAutoDefault(false);
        b->hide();
        top->addWidget(b);
    }
    connect(m_saveButton, &QPushButton::clicked, this, &PreCheckWizard::saveClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &PreCheckWizard::cancelClicked);
    auto* title = new QLabel(QStringLiteral("Pre - Check  Outs"), this);
    title->setObjectName(QStringLiteral("pnlTitle"));
    title->setFont(ui::formFont(24, true));
    title->setAlignment(Qt::AlignCenter);
    ui::setTextColour(title, kTitleColour, ui::DisabledText::SameColour);
    top->addWidget(title, 1);
    outer->addLayout(top);

    const auto pickerGroup = [this](const QString& caption) {
        auto* group = new QGroupBox(caption, this);
        group->setFont(ui::formFont(13, true));
        return group;
    };
    const auto captioned = [this](QGridLayout* grid, int row, const QString& caption,
                                  QWidget* picker) {
        auto* label = new QLabel(caption, this);
        label->setFont(ui::formFont(13, true));
        label->setBuddy(picker);
        grid->addWidget(label, row, 0);
        grid->addWidget(picker, row, 1);
        picker->setAccessibleName(caption);
        picker->setFont(ui::formFont(14));
        // From here on eventFilter() sees the picker's focus and key events. It asks m_returnDate
        // for its calendar on each call, so all four pickers are made before the first filter is
        // installed.
        picker->installEventFilter(this);
    };
    m_leaveDate = new ui::DatePicker(this);
    m_leaveDate->setObjectName(QStringLiteral("wwDBDateTimePicker3"));
    m_leaveTime = new ui::TimePicker(this);
    m_leaveTime->setObjectName(QStringLiteral("wwDBDateTimePicker1"));
    m_returnDate = new ui::DatePicker(this);
    m_returnDate->setObjectName(QStringLiteral("wwDBDateTimePicker4"));
    m_returnTime = new ui::TimePicker(this);
    m_returnTime->setObjectName(QStringLiteral("wwDBDateTimePicker2"));
    for (ui::DatePicker* picker : {m_leaveDate, m_returnDate})
        picker->setToday(&core::Clock::today);
    m_returnDate->calendarWidget()->window()->installEventFilter(this);

    auto* pickers = new QHBoxLayout;
    auto* leave = pickerGroup(QStringLiteral(" Leave "));
    auto* leaveGrid = new QGridLayout(leave);
    captioned(leaveGrid, 0, QStringLiteral("Leave Date"), m_leaveDate);
    captioned(leaveGrid, 1, QStringLiteral("Leave Time"), m_leaveTime);
    auto* back = pickerGroup(QStringLiteral(" Return "));
    auto* backGrid = new QGridLayout(back);
    captioned(backGrid, 0, QStringLiteral("Return Date"), m_returnDate);
    captioned(backGrid, 1, QStringLiteral("Return Time"), m_returnTime);
    pickers->addWidget(leave);
    pickers->addWidget(back);
    outer->addLayout(pickers);

    connect(m_leaveDate, &ui::DatePicker::closedUp, this, &PreCheckWizard::leaveDateSettled);
    connect(m_leaveTime, &ui::TimePicker::closedUp, this, &PreCheckWizard::leaveDateSettled);
    connect(m_returnDate, &ui::DatePicker::closedUp, this, &PreCheckWizard::returnDateSettled);

    auto* bottom = new QHBoxLayout;
    m_eventsBox = new QGroupBox(QStringLiteral(" Events "), this);
    m_eventsBox->setObjectName(QStringLiteral("GroupBox1"));
    m_eventsBox->setFont(ui::formFont(13, true));
    m_eventsBox->setAutoFillBackground(true);
    auto* eventLayout = new QVBoxLayout(m_eventsBox);
    eventLayout->setSpacing(1);
    for (int i = 0; i < 12; ++i) {
        auto* button = new QRadioButton(m_eventsBox);
        button->setObjectName(QLatin1String(kEventNames[i]));
        button->setFont(ui::formFont(13, true));
        eventLayout->addWidget(button);
        m_eventButtons[i] = button;
        // The released signal also comes from a button that is already checked, so choosing an
        // event that is still checked from an earlier entry starts the steps again; toggled would
        // stay silent.
        connect(button, &QRadioButton::released, this, [this, button] { eventChosen(button); });
    }
    bottom->addWidget(m_eventsBox);

    m_listing = new PlanListing(m_dm.preCheckTable, this);
    bottom->addWidget(m_listing, 1);
    outer->addLayout(bottom, 1);

    // The pickers show the plan the listing points at, and stay blank for a new one.
    connect(m_listing, &PlanListing::currentPlanChanged, this, &PreCheckWizard::showCurrentPlan);

    m_stepLook = std::make_unique<StepLook>(
        std::array<QWidget*, 4>{m_leaveDate, m_leaveTime, m_returnDate, m_returnTime}, m_eventsBox,
        m_eventButtons);
}

void PreCheckWizard::buildMenu()
{
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("MainMenu1"));
    m_menuBar->setFont(ui::formFont(13));
    // Nothing here disables an item during an entry, so New Entry, Delete Entry, Calendar View and
    // Return look at the cursor or the buttons themselves and refuse or clean up.
    const auto item = [this](const char* name, const QString& caption) {
        QAction* a = m_menuBar->addAction(caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    m_closeAction = item("Close1", QStringLiteral("    Return"));
    m_newEntryAction = item("NewEntry1", QStringLiteral("    New Entry"));
    m_deleteEntryAction = item("DeleteEntry1", QStringLiteral("    Delete Entry"));
    m_calendarViewAction = item("CalendarView1", QStringLiteral("    Calendar View"));
    m_howToAction = item("HowTo1", QStringLiteral("    How To ?"));
    connect(m_closeAction, &QAction::triggered, this, &PreCheckWizard::closeChosen);
    connect(m_newEntryAction, &QAction::triggered, this, &PreCheckWizard::newEntryChosen);
    connect(m_deleteEntryAction, &QAction::triggered, this, &PreCheckWizard::deleteEntryChosen);
    connect(m_calendarViewAction, &QAction::triggered, this, &PreCheckWizard::calendarViewChosen);
    connect(m_howToAction, &QAction::triggered, this, &PreCheckWizard::howToChosen);
}

void PreCheckWizard::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // With 1920 x 1040 available pixels from (0, 0) the screen centre is (959, 519). A window of
    // 801 x 526 has its own centre at (400, 262), so it goes to (559, 257).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_focusTarget->setFocus(Qt::OtherFocusReason);
    // The dialog hands the focus to its first control once it is active.
    QTimer::singleShot(0, m_focusTarget, [this] { m_focusTarget->setFocus(Qt::OtherFocusReason); });
}

// Asks for the widget's own hidden flag. isVisible() would not do: it is also false while the
// dialog itself is not on the screen, and done() would then miss an open entry.
bool PreCheckWizard::isShown(const QWidget* w) const
{
    return !w->isHidden();
}

// ----------------------------------------------------------------- the data

void PreCheckWizard::readEventTitles()
{
    {
        engine::Table choices(m_dm.mainConnection, core::TableName::Choices);
        choices.open();
        choices.first();
        // When the rows run out the last title is repeated on the remaining buttons.
        QString title;
        // With 10 rows, buttons 11 and 12 repeat the title of row 10; with no rows all of them
        // stay blank. The text matters beyond the look, because eventChosen() stores it as the
        // plan's Situation.
        for (QRadioButton* button : m_eventButtons) {
            if (!choices.eof()) {
                title = choices.asString(core::Field::EventName);
                choices.next();
            }
            button->setText(title);
        }
    }
    openPlans();
}

// The cursor belongs to the data module and may be open already; then it is only moved to its
// first row. A failed open is followed by close(), so the second try starts from a closed cursor.
void PreCheckWizard::openPlans()
{
    engine::Table& plans = m_dm.preCheckTable;
    try {
        if (!plans.isActive())
            plans.open();
    } catch (const std::exception&) {
        plans.close();
        plans.open(); // a second failure goes to the application-wide handler
    }
    plans.first();
}

void PreCheckWizard::showCurrentPlan()
{
    // A new plan's values live in the pickers until it is saved.
    if (m_dm.preCheckTable.state() == engine::Table::State::Insert)
        return;
    const core::PlannedAbsence shown = m_listing->currentPlanTimes();
    m_leaveDate->showDate(shown.departDate);
    m_leaveTime->showTime(shown.departTime);
    m_returnDate->showDate(shown.returnDate);
    m_returnTime->showTime(shown.backAt);
}

// Cancels before it sets the pickers, since showCurrentPlan() does nothing while the row is in
// Insert. In the other order the pickers would keep the dropped entry's values.
void PreCheckWizard::dropUnsavedRow()
{
    if (m_dm.preCheckTable.isEditing())
        m_dm.preCheckTable.cancel();
    showCurrentPlan();
}

// ---------------------------------------------------------------- the steps

void PreCheckWizard::endSteps()
{
    // Resets the look, the chosen event and the buttons, but neither the cursor nor the grid: a
    // caller that ends an entry also drops or stores the row and calls setBrowsable(true).
    m_stepLook->closeSteps();
    m_chosenEvent.clear();
    m_saveButton->hide();
    m_cancelButton->hide();
}

void PreCheckWizard::newEntryChosen()
{
    // A flag left true by an earlier entry would make leaveDateSettled() return at once, and the
    // leave time would stay shut.
    m_stepFlag = false;
    engine::Table& plans = m_dm.preCheckTable;
    if (plans.isEditing()) {
        ui::MessageBox::information(kUnsavedOnNew);
        return;
    }
    // The listing is read again before append(), because refresh() does nothing once the cursor is
    // editing.
    m_listing->refresh();
    m_listing->selectFirstColumn();
    m_idleTimer.stop();
    m_saveButton->hide();
    // The grid is disabled for the whole entry, so a click cannot move the shared cursor off the
    // new row.
    m_listing->setBrowsable(false);
    m_eventsBox->setEnabled(true);
    m_stepLook->setEventsActive(true);
    m_cancelButton->show();
    m_focusTarget->setFocus(Qt::OtherFocusReason);
    try {
        // Only the maker's identity is written now. The status follows in eventChosen(), and the
        // dates and times stay in the pickers until Save. In this table AM_PM takes the
        // department.
        plans.append();
        plans.setValue(Logon, m_maker.logon);
        plans.setValue(AM_PM, m_maker.department);
        plans.setValue(EmpName, m_maker.name);
    } catch (const std::exception& error) {
        m_dm.endAfterError(error);
        return;
    }
    // The new plan is its own row at the foot of the listing; the plans
    // above it stay in view.
    m_listing->showNewRow();
    // showCurrentPlan() does nothing during an Insert, so the pickers still hold the dates of the
    // plan shown before. Left there, saveClicked() would accept them as filled in.
    for (ui::DatePicker* picker : {m_leaveDate, m_returnDate})
        picker->showDate(QDate());
    for (ui::TimePicker* picker : {m_leaveTime, m_returnTime})
        picker->showTime(QTime());
}

// One event per entry: New Entry enables the box and this method disables it at its end, so a
// different event means ending this entry and beginning again. Save appears here but stays
// disabled until a key is released in the return time.
void PreCheckWizard::eventChosen(QRadioButton* button)
{
    if (!m_eventsBox->isEnabled())
        return;
    m_chosenEvent = button->text();
    m_stepLook->setEventsActive(false);
    m_leaveDate->setEnabled(true);
    m_leaveDate->setFocus(Qt::OtherFocusReason);
    m_saveButton->setEnabled(false);
    m_saveButton->show();
    m_cancelButton->show();
    if (m_dm.preCheckTable.state() == engine::Table::State::Insert) {
        m_dm.preCheckTable.setValue(Situation, m_chosenEvent);
        m_listing->repaintRows();
    }
    m_eventsBox->setEnabled(false);
}

// Opens the leave time, whether the leave date was picked or just left. The flag is set before
// setFocus(), because moving the focus can send a FocusOut to the leave date, which leads here
// again; the second call then stops at the flag. Entering the leave time clears it.
void PreCheckWizard::leaveDateSettled()
{
    if (m_stepFlag)
        return;
    m_stepFlag = true;
    StepLook::setPickerColour(m_leaveDate, false);
    m_leaveTime->setEnabled(true);
    m_leaveTime->setFocus(Qt::OtherFocusReason);
}

// Runs when the return calendar closes. A return before the leave date is answered with the
// warning and the return time is not opened; otherwise the flag tells the FocusOut that follows
// that this step is done.
void PreCheckWizard::returnDateSettled()
{
    if (returnBeforeLeave()) {
        warnReturnBeforeLeave();
        return;
    }
    m_stepFlag = true;
    StepLook::setPickerColour(m_returnDate, false);
    m_returnTime->setEnabled(true);
    m_returnTime->setFocus(Qt::OtherFocusReason);
}

// Compares dates only, and only when both are there. Leave 5 June with return 5 June gives false,
// return 4 June gives true. A blank date gives false as well, so saveClicked() tests for blanks
// before it asks here.
bool PreCheckWizard::returnBeforeLeave() const
{
    const QDate leave = m_leaveDate->shownDate();
    const QDate back = m_returnDate->shownDate();
    return leave.isValid() && back.isValid() && leave > back;
}

void PreCheckWizard::warnReturnBeforeLeave()
{
    ui::MessageBox::warning(core::PlanChecks::ReturnBeforeDepartureWarning);
}

bool PreCheckWizard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_returnDate->calendarWidget()->window()) {
        // Opening the return calendar ends the leave steps' highlight.
        if (event->type() == QEvent::Show) {
            StepLook::setPickerColour(m_leaveDate, false);
            StepLook::setPickerColour(m_leaveTime, false);
        }
        return QDialog::eventFilter(watched, event);
    }
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The arrow keys up and down would step the value under the cursor
        // unseen; the values are picked or typed.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // Accepting the ShortcutOverride makes Qt deliver the key as a normal press, not as a
            // shortcut. That press then comes here too and is swallowed by the true returned for
            // it.
            event->accept();
            return type == QEvent::KeyPress;
        }
        return QDialog::eventFilter(watched, event);
    }
    // Another window coming to the front (a message, another program) and
    // going again is neither leaving nor entering a picker.
    if ((type == QEvent::FocusIn || type == QEvent::FocusOut) &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
        return QDialog::eventFilter(watched, event);
    // Working in a picker's calendar moves the focus to the popup: that is
    // not leaving the picker. (The focus a step gives while a calendar closes
    // arrives with the popup's reason too, and is entering.)
    if (type == QEvent::FocusOut) {
        const bool inCalendar =
            static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason ||
            (watched == m_leaveDate && m_leaveDate->calendarWidget()->window()->isVisible()) ||
            (watched == m_returnDate && m_returnDate->calendarWidget()->window()->isVisible());
        if (inCalendar)
            return QDialog::eventFilter(watched, event);
    }
    const bool in = type == QEvent::FocusIn;
    const bool out = type == QEvent::FocusOut;
    if (watched == m_leaveDate) {
        if (in)
            StepLook::setPickerColour(m_leaveDate, true);
        else if (out)
            leaveDateSettled();
    } else if (watched == m_leaveTime) {
        if (in) {
            StepLook::setPickerColour(m_leaveTime, true);
            StepLook::setPickerColour(m_returnTime, false);
            m_stepFlag = false;
        } else if (out) {
            StepLook::setPickerColour(m_leaveTime, false);
        } else if (type == QEvent::KeyRelease && isShown(m_saveButton)) {
            // The release of a key, whichever it is, opens the return date. Save is shown only
            // after an event has been chosen, so a key outside an entry opens nothing.
            StepLook::setPickerColour(m_leaveDate, false);
            m_returnDate->setEnabled(true);
        }
    } else if (watched == m_returnDate) {
        if (in) {
            StepLook::setPickerColour(m_returnDate, true);
            StepLook::setPickerColour(m_returnTime, false);
            // Here the flag only tells whether the calendar's close-up has
            // already taken the step; what the leave steps left in it does not count.
            m_stepFlag = false;
        } else if (out) {
            // After a pick, returnDateSettled() has set the flag and given the focus away, and
            // this FocusOut only clears it. A typed date finds the flag false, as entering left
            // it, and the return time is opened here without comparing the dates.
            if (!m_stepFlag) {
                m_returnTime->setEnabled(true);
                StepLook::setPickerColour(m_returnDate, false);
                // Tab looked for the next box while the return time was not
                // enabled yet; it goes there now that it is.
                if (static_cast<QFocusEvent*>(event)->reason() == Qt::TabFocusReason)
                    m_returnTime->setFocus(Qt::TabFocusReason);
            }
            m_stepFlag = false;
        }
    } else if (watched == m_returnTime) {
        if (in) {
            StepLook::setPickerColour(m_returnDate, false);
            StepLook::setPickerColour(m_returnTime, true);
        } else if (out) {
            StepLook::setPickerColour(m_returnTime, false);
        } else if (type == QEvent::KeyRelease && isShown(m_saveButton)) {
            // Save becomes usable with the first key released in the return time, whether the time
            // is complete or not; saveClicked() therefore tests all four values itself.
            m_saveButton->setEnabled(true);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------ save and cancel

void PreCheckWizard::saveClicked()
{
    const QDate leaveDate = m_leaveDate->shownDate();
    const QTime leaveTime = m_leaveTime->shownTime();
    const QDate returnDate = m_returnDate->shownDate();
    const QTime backAt = m_returnTime->shownTime();
    // This refusal and the next two leave the row in Insert and the buttons shown, so the person
    // can correct the values and click Save again. They start the idle timer, which New Entry had
    // stopped.
    if (!leaveDate.isValid() || !leaveTime.isValid()) {
        ui::MessageBox::information(kNoDepart);
        m_idleTimer.start();
        return;
    }
    if (!returnDate.isValid() || !backAt.isValid()) {
        ui::MessageBox::information(kNoReturn);
        m_idleTimer.start();
        return;
    }
    // A return date typed rather than picked was not compared when it was left.
    if (returnBeforeLeave()) {
        warnReturnBeforeLeave();
        m_idleTimer.start();
        return;
    }
    engine::Table& plans = m_dm.preCheckTable;
    const bool newPlan = plans.state() == engine::Table::State::Insert;
    // Gathered while the pickers and m_chosenEvent still hold the entry; further down endSteps()
    // clears the event and showCurrentPlan() fills the pickers from the cursor.
    const core::PlannedAbsence plan{.name = m_maker.name,
                                    .logon = m_maker.logon,
                                    .status = m_chosenEvent,
                                    .department = m_maker.department,
                                    .departDate = leaveDate,
                                    .departTime = leaveTime,
                                    .returnDate = returnDate,
                                    .backAt = backAt};
    bool signOut = false;
    // At 10:00 a departure at 9:00 the same day has passed, and the question comes. No leaves the
    // entry open for correction. Yes is only remembered in signOut, since the scheduler works on
    // the plans table and the row has to be posted first.
    if (newPlan && core::PlanChecks::departurePassed(plan, core::Clock::now())) {
        // Stored as it is, the scheduler would sign the person out at once
        // without them having said so.
        if (!ui::MessageBox::confirmYesNo(core::PlanChecks::PastDepartureQuestion)) {
            m_idleTimer.start();
            return;
        }
        signOut = true;
    }
    if (newPlan) {
        try {
            if (const auto other = core::PlanChecks::findOverlap(m_dm.mainConnection, plan))
                ui::MessageBox::warning(core::PlanChecks::overlapWarning(*other));
        } catch (const std::exception&) {
            // Only a warning: a lock on the plans must not keep the plan from being saved.
        }
    }
    m_entryComment.clear();
    m_saveButton->hide();
    m_cancelButton->hide();
    m_listing->selectFirstColumn();
    storeNewPlan(plan);
    const bool stored = newPlan && plans.state() == engine::Table::State::Browse;
    m_listing->setBrowsable(true);
    endSteps();
    showCurrentPlan();
    if (stored && signOut)
        signOutNow();
    m_idleTimer.start();
}

// The plan is taken by value so that the comment can be added to it. The second question comes
// only after a Yes to the first, and declining either one leaves the comment empty without
// stopping the storing.
void PreCheckWizard::storeNewPlan(core::PlannedAbsence plan)
{
    engine::Table& plans = m_dm.preCheckTable;
    // Only a plan begun with New Entry is stored: the pickers never write
    // into a plan that is already in the table.
    if (plans.state() != engine::Table::State::Insert)
        return;
    if (ui::MessageBox::confirmYesNo(kAskComment) &&
        ui::MessageBox::confirmYesCancel(kCommentWarning)) {
        // A cancelled input box gives an empty comment through value_or(). With a field size of
        // 40, for example, an entry of 55 characters keeps its first 40, and a shorter one is
        // unchanged.
        m_entryComment =
            ui::MessageBox::inputBox(QStringLiteral("Enter Comment"),
                                     QStringLiteral("Enter a SHORT comment here:"), QString())
                .value_or(QString());
        // Nothing longer than the field holds is stored.
        m_entryComment.truncate(plans.fieldDef(Comment).size);
    }
    if (m_maker.logon.isEmpty() || m_maker.name.isEmpty()) {
        ui::MessageBox::information(kBlankLogon);
        plans.cancel();
        return;
    }
    plan.comment = m_entryComment;
    try {
        // The row shown at the foot of the listing becomes the plan.
        core::PlanStore(plans).add(plan, m_maker.logon);
    } catch (const std::exception&) {
        ui::restoreNormalCursor();
        ui::MessageBox::information(kPostFailed);
    }
}

// The scheduler is given the shared cursor and no plan of its own, so nothing between
// storeNewPlan() and this call may move that cursor. The listing is re-read at the end, after a
// failure too, because the scheduler may have changed the plans.
void PreCheckWizard::signOutNow()
{
    // The scheduler's own step, so the person's row and history are written
    // exactly as when a plan comes due.
    engine::Table inOut(m_dm.mainConnection, core::TableName::InOut, core::Files::NamesIdx);
    engine::Table eventLog(m_dm.mainConnection, core::TableName::EventLog);
    ui::MessageBoxDialog dialog;
    try {
        core::PreCheckScheduler scheduler(m_dm.preCheckTable, inOut, eventLog, dialog);
        scheduler.applyCurrent(core::Clock::now());
    } catch (const std::exception&) {
        // The plan stays stored; the receptionist's scheduler applies it.
    }
    m_listing->refresh();
}

void PreCheckWizard::cancelClicked()
{
    m_chosenEvent.clear();
    m_stepFlag = false;
    endSteps();
    dropUnsavedRow();
    m_focusTarget->setFocus(Qt::OtherFocusReason);
    m_listing->setBrowsable(true);
    m_idleTimer.start();
}

// ------------------------------------------------------------- the commands

void PreCheckWizard::deleteEntryChosen()
{
    engine::Table& plans = m_dm.preCheckTable;
    // Delete Entry during a new entry acts as a cancel: the unsaved row is dropped after the
    // message and no stored plan is touched.
    if (plans.state() == engine::Table::State::Insert) {
        ui::MessageBox::information(kDeleteDuringNew);
        dropUnsavedRow();
        // The branch ends idle: pickers left enabled would write into
        // whichever plan the listing points at now.
        endSteps();
        m_listing->setBrowsable(true);
        m_idleTimer.start();
        return;
    }
    m_idleTimer.stop();
    m_listing->refresh();
    if (plans.isEmpty()) {
        endSteps();
        ui::MessageBox::information(kNothingToDelete);
        m_idleTimer.start();
        return;
    }
    m_listing->selectFirstColumn();
    if (plans.asString(EmpName) != m_maker.name) {
        ui::MessageBox::information(kOnlyYours);
        m_saveButton->hide();
        m_cancelButton->hide();
        m_idleTimer.start();
        return;
    }
    m_listing->setBrowsable(true);
    m_listing->focusGrid();
    m_saveButton->hide();
    m_cancelButton->hide();
    // The plan is read before the question and handed to remove() after it, so the deletion is
    // asked for the plan the question named. While the question is open mustWait() holds back the
    // timed re-read.
    const core::PlannedAbsence shown = core::PlannedAbsence::read(plans);
    const QString question = QStringLiteral("Delete the  ") + shortDate(shown.departDate) +
                             QStringLiteral("  pre-check out for  ") + shown.name +
                             QStringLiteral("  ?");
    if (ui::MessageBox::confirmYesNo(question)) {
        bool removed = false;
        try {
            removed = core::PlanStore(plans).remove(shown);
        } catch (const std::exception&) {
            // Held by another program past the wait: nothing was deleted.
            removed = false;
        }
        if (!removed) {
            ui::MessageBox::information(kPlanChanged);
            m_listing->refresh();
        }
    }
    m_idleTimer.start();
}

void PreCheckWizard::calendarViewChosen()
{
    // Taken before the branch below hides the buttons. An entry without a usable Save, for
    // instance with only the event chosen, is dropped without asking and the command goes on; one
    // with Save enabled is kept, and the person must save or cancel first.
    const bool saveUsable = isShown(m_saveButton) && m_saveButton->isEnabled();
    if (isShown(m_cancelButton) && !saveUsable) {
        dropUnsavedRow();
        endSteps();
        m_listing->setBrowsable(true);
    }
    if (saveUsable) {
        ui::MessageBox::information(kUnsavedOnCalendar);
        return;
    }
    m_idleTimer.stop();
    m_listing->refresh();
    if (m_dm.preCheckTable.isEmpty()) {
        ui::MessageBox::information(kNothingToShow);
    } else {
        calendar::CalendarWindow::open(m_dm.mainConnection, calendar::CalendarSettings::selfboard(),
                                       this);
        m_listing->refresh();
    }
    m_idleTimer.start();
}

void PreCheckWizard::howToChosen()
{
    ui::MessageBox::information(kHowTo);
}

// ---------------------------------------------------------------- closing

void PreCheckWizard::closeChosen()
{
    close();
}

// Stopped first, because done() can refuse and show messages: the repeating timer would otherwise
// come back each hour with the same refusal. After a refusal it rests until a command starts it
// again.
void PreCheckWizard::idleTimeout()
{
    m_idleTimer.stop();
    close();
}

// The event is ignored in either case and done() decides. When it accepts, QDialog::done() hides
// the window itself; when it refuses, the window simply stays open.
void PreCheckWizard::closeEvent(QCloseEvent* event)
{
    event->ignore();
    done(QDialog::Rejected);
}

// Return, the close box, the idle timer and Escape all arrive here, the last through
// QDialog::reject(). An open entry is refused on two signs, the shown Cancel button and an editing
// cursor; when both hold, both messages come. A call after the closing does nothing.
void PreCheckWizard::done(int result)
{
    if (m_closed)
        return;
    bool refused = false;
    if (isShown(m_cancelButton)) {
        ui::MessageBox::information(kCloseWithCancel);
        refused = true;
    }
    if (m_dm.preCheckTable.isEditing()) {
        ui::MessageBox::information(kCloseWhileEditing);
        refused = true;
    }
    if (refused)
        return;
    m_closed = true;
    m_idleTimer.stop();
    // The watch ends before the cursor closes, so no timed re-read meets a closed table. An error
    // in close() is swallowed and does not keep the window open.
    m_listing->stopWatching();
    try {
        m_dm.preCheckTable.close();
    } catch (const std::exception&) {
    }
    QDialog::done(result);
}

} // namespace selfboard
