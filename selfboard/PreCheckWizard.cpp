#include "selfboard/PreCheckWizard.h"

#include "selfboard/DataModule.h"

#include <calendar/CalendarSettings.h>
#include <calendar/CalendarWindow.h>
#include <core/Clock.h>
#include <core/PreCheckScheduler.h>
#include <core/Schema.h>
#include <engine/EngineError.h>
#include <engine/Table.h>
#include <engine/TableChangeWatcher.h>
#include <platform/ScreenDpi.h>
#include <ui/BusyCursor.h>
#include <ui/DataGrid.h>
#include <ui/DatePicker.h>
#include <ui/LiveGridRefresh.h>
#include <ui/MessageBox.h>
#include <ui/MessageBoxDialog.h>
#include <ui/TableModel.h>
#include <ui/TimePicker.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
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
using core::Field::Back_At;
using core::Field::Comment;
using core::Field::DepartDate;
using core::Field::DepartTime;
using core::Field::EmpName;
using core::Field::Logon;
using core::Field::Return_Date;
using core::Field::Situation;

const char* const kEventNames[12] = {"rbIN1",       "rbLUNCH1",   "rbMEETING1",   "rbTAKEmsg1",
                                     "rbCUSTOMER1", "rbMEDICAL1", "rbGONE1",      "rbVACATION1",
                                     "rbOTHER1",    "rbDND",      "rbGONEFORDAY", "rbLASTONE"};

const QColor kMaroon(128, 0, 0);
const QColor kGrey(192, 192, 192);
const QColor kLightYellow(255, 255, 128);
const QColor kYellow(255, 255, 0);

const QString kUnsavedOnNew = QStringLiteral(
    "You have created at pre-check out but haven't saved it!  Please click the SAVE or CANCEL "
    "button!");
const QString kReturnEarlier = QStringLiteral(
    "The  RETURN DATE  that you have selected is earlier than your departure date!  Please "
    "select again or click  CANCEL !");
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

QFont arial(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

void setTextColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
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

PreCheckWizard::PreCheckWizard(DataModule& dataModule, const PlanMaker& maker, QWidget* parent)
    : QDialog(parent), dm(dataModule), m_maker(maker)
{
    setObjectName(QStringLiteral("TfrmPreCheckOut"));
    setWindowTitle(QStringLiteral("Pre Check Out Area"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(3600000);
    ListingRefresh.setObjectName(QStringLiteral("ListingRefresh"));
    ListingRefresh.setInterval(20000);
    connect(&Timer1, &QTimer::timeout, this, &PreCheckWizard::Timer1Timer);
    connect(&ListingRefresh, &QTimer::timeout, this, &PreCheckWizard::ListingRefreshTimer);

    buildUi();
    if (platform::isMoreThan96Dpi())
        setFixedSize(990, 698);
    else
        setFixedSize(801, 526);

    try {
        m_entryComment.clear();
        SetUpEvents();
        DisableBoxes();
        m_stepFlag = false;
    } catch (const std::exception& error) {
        dm.AppException(error);
        return;
    }
    Timer1.start();
    ListingRefresh.start();
    planWatcher = new engine::TableChangeWatcher(dm.mainConnection.folder(),
                                                 {dm.preCheckTable.fileName()}, this);
    liveRefresh = new ui::LiveGridRefresh(
        theGrid, planWatcher, [this] { refreshListing(); }, [this] { return listingMustWait(); },
        this);
    planWatcher->start();
}

PreCheckWizard::~PreCheckWizard()
{
    if (planWatcher)
        planWatcher->stop();
}

// ---------------------------------------------------------------- the window

void PreCheckWizard::buildUi()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 0, 6, 6);
    buildMenu();
    outer->setMenuBar(MainMenu1);

    // The invisible focus target: takes the keys whenever no step needs them.
    Topper = new QLineEdit(this);
    Topper->setObjectName(QStringLiteral("Topper"));
    Topper->setGeometry(0, 0, 1, 1);
    Topper->setFrame(false);
    Topper->setAccessibleName(QStringLiteral("Pre-check out"));

    auto* top = new QHBoxLayout;
    btnSave = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton),
                              QStringLiteral(" Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                QStringLiteral(" Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* b : {btnSave, btnCancel}) {
        b->setFont(arial(13, true));
        b->setAutoDefault(false);
        b->hide();
        top->addWidget(b);
    }
    connect(btnSave, &QPushButton::clicked, this, &PreCheckWizard::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &PreCheckWizard::btnCancelClick);
    auto* title = new QLabel(QStringLiteral("Pre - Check  Outs"), this);
    title->setObjectName(QStringLiteral("pnlTitle"));
    title->setFont(arial(24, true));
    title->setAlignment(Qt::AlignCenter);
    setTextColour(title, kMaroon);
    top->addWidget(title, 1);
    outer->addLayout(top);

    const auto pickerGroup = [this](const QString& caption) {
        auto* group = new QGroupBox(caption, this);
        group->setFont(arial(13, true));
        return group;
    };
    const auto captioned = [this](QGridLayout* grid, int row, const QString& caption,
                                  QWidget* picker) {
        auto* label = new QLabel(caption, this);
        label->setFont(arial(13, true));
        label->setBuddy(picker);
        grid->addWidget(label, row, 0);
        grid->addWidget(picker, row, 1);
        picker->setAccessibleName(caption);
        picker->setFont(arial(14));
        picker->installEventFilter(this);
    };
    wwDBDateTimePicker3 = new ui::DatePicker(this);
    wwDBDateTimePicker3->setObjectName(QStringLiteral("wwDBDateTimePicker3"));
    wwDBDateTimePicker1 = new ui::TimePicker(this);
    wwDBDateTimePicker1->setObjectName(QStringLiteral("wwDBDateTimePicker1"));
    wwDBDateTimePicker4 = new ui::DatePicker(this);
    wwDBDateTimePicker4->setObjectName(QStringLiteral("wwDBDateTimePicker4"));
    wwDBDateTimePicker2 = new ui::TimePicker(this);
    wwDBDateTimePicker2->setObjectName(QStringLiteral("wwDBDateTimePicker2"));
    for (ui::DatePicker* picker : {wwDBDateTimePicker3, wwDBDateTimePicker4})
        picker->setToday(&core::Clock::today);
    wwDBDateTimePicker4->calendarWidget()->window()->installEventFilter(this);

    auto* pickers = new QHBoxLayout;
    auto* leave = pickerGroup(QStringLiteral(" Leave "));
    auto* leaveGrid = new QGridLayout(leave);
    captioned(leaveGrid, 0, QStringLiteral("Leave Date"), wwDBDateTimePicker3);
    captioned(leaveGrid, 1, QStringLiteral("Leave Time"), wwDBDateTimePicker1);
    auto* back = pickerGroup(QStringLiteral(" Return "));
    auto* backGrid = new QGridLayout(back);
    captioned(backGrid, 0, QStringLiteral("Return Date"), wwDBDateTimePicker4);
    captioned(backGrid, 1, QStringLiteral("Return Time"), wwDBDateTimePicker2);
    pickers->addWidget(leave);
    pickers->addWidget(back);
    outer->addLayout(pickers);

    connect(wwDBDateTimePicker3, &ui::DatePicker::closedUp, this, &PreCheckWizard::DoThirdStep);
    connect(wwDBDateTimePicker1, &ui::TimePicker::closedUp, this, &PreCheckWizard::DoThirdStep);
    connect(wwDBDateTimePicker4, &ui::DatePicker::closedUp, this, [this] {
        if (returnBeforeLeave()) {
            warnReturnBeforeLeave();
            return;
        }
        m_stepFlag = true;
        setPickerColour(wwDBDateTimePicker4, false);
        wwDBDateTimePicker2->setEnabled(true);
        wwDBDateTimePicker2->setFocus(Qt::OtherFocusReason);
    });

    auto* bottom = new QHBoxLayout;
    GroupBox1 = new QGroupBox(QStringLiteral(" Events "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setFont(arial(13, true));
    GroupBox1->setAutoFillBackground(true);
    auto* eventLayout = new QVBoxLayout(GroupBox1);
    eventLayout->setSpacing(1);
    for (int i = 0; i < 12; ++i) {
        auto* button = new QRadioButton(GroupBox1);
        button->setObjectName(QLatin1String(kEventNames[i]));
        button->setFont(arial(13, true));
        eventLayout->addWidget(button);
        events[i] = button;
        connect(button, &QRadioButton::released, this, [this, button] { DoSecondStep(button); });
    }
    bottom->addWidget(GroupBox1);

    auto* listing = new QVBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Pre-Check Out Listings"), this);
    caption->setFont(arial(13, true));
    caption->setAlignment(Qt::AlignCenter);
    listing->addWidget(caption);
    theGrid = new ui::DataGrid(this);
    theGrid->setObjectName(QStringLiteral("theGrid"));
    theGrid->setAccessibleName(QStringLiteral("Pre-Check Out Listings"));
    theGrid->setFont(arial(12));
    theGrid->horizontalHeader()->setFont(arial(12, true));
    theGrid->horizontalHeader()->setSectionsMovable(false);
    theGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const auto column = [](const QString& field, const QString& title, int width,
                           Qt::Alignment alignment, const QString& format = {}) {
        ui::GridColumn c;
        c.field = field;
        c.title = title;
        c.width = width;
        c.alignment = alignment;
        c.displayFormat = format;
        c.readOnly = true;
        return c;
    };
    const QList<ui::GridColumn> columns{
        column(EmpName, QStringLiteral("Name"), 21, Qt::AlignLeft),
        column(Situation, QStringLiteral("Status"), 14, Qt::AlignLeft),
        column(DepartDate, QStringLiteral("Leave~Date"), 13, Qt::AlignHCenter),
        column(DepartTime, QStringLiteral("Leave~Time"), 11, Qt::AlignHCenter,
               QStringLiteral("h:mm AP")),
        column(Return_Date, QStringLiteral("Return~Date"), 13, Qt::AlignHCenter),
        column(Back_At, QStringLiteral("Return~Time"), 10, Qt::AlignLeft,
               QStringLiteral("h:mm AP")),
        column(Comment, QStringLiteral("Comment  "), 44, Qt::AlignLeft)};
    dsPreCheck = new ui::TableModel(dm.preCheckTable, columns, this);
    dsPreCheck->setObjectName(QStringLiteral("dsPreCheck"));
    theGrid->setTableModel(dsPreCheck);
    theGrid->setRowHeightPercent(110);
    listing->addWidget(theGrid, 1);
    bottom->addLayout(listing, 1);
    outer->addLayout(bottom, 1);

    // The pickers show the plan the listing points at, and stay blank for a new one.
    connect(&dm.preCheckTable, &engine::Table::currentChanged, this,
            &PreCheckWizard::showCurrentPlan);
}

void PreCheckWizard::buildMenu()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setFont(arial(13));
    const auto item = [this](const char* name, const QString& caption) {
        QAction* a = MainMenu1->addAction(caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    Close1 = item("Close1", QStringLiteral("    Return"));
    NewEntry1 = item("NewEntry1", QStringLiteral("    New Entry"));
    DeleteEntry1 = item("DeleteEntry1", QStringLiteral("    Delete Entry"));
    CalendarView1 = item("CalendarView1", QStringLiteral("    Calendar View"));
    HowTo1 = item("HowTo1", QStringLiteral("    How To ?"));
    connect(Close1, &QAction::triggered, this, &PreCheckWizard::Close1Click);
    connect(NewEntry1, &QAction::triggered, this, &PreCheckWizard::NewEntry1Click);
    connect(DeleteEntry1, &QAction::triggered, this, &PreCheckWizard::DeleteEntry1Click);
    connect(CalendarView1, &QAction::triggered, this, &PreCheckWizard::CalendarView1Click);
    connect(HowTo1, &QAction::triggered, this, &PreCheckWizard::HowTo1Click);
}

void PreCheckWizard::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Topper->setFocus(Qt::OtherFocusReason);
    // The dialog hands the focus to its first control once it is active.
    QTimer::singleShot(0, Topper, [this] { Topper->setFocus(Qt::OtherFocusReason); });
}

bool PreCheckWizard::isShown(const QWidget* w) const
{
    return !w->isHidden();
}

QColor PreCheckWizard::pickerColour(const QWidget* picker)
{
    return picker->palette().color(QPalette::Active, QPalette::Base);
}

void PreCheckWizard::setPickerColour(QWidget* picker, bool current)
{
    QPalette p = picker->palette();
    p.setColor(QPalette::Active, QPalette::Base, current ? kYellow : Qt::white);
    p.setColor(QPalette::Inactive, QPalette::Base, current ? kYellow : Qt::white);
    picker->setPalette(p);
}

// ----------------------------------------------------------------- the data

void PreCheckWizard::SetUpEvents()
{
    {
        engine::Table choices(dm.mainConnection, core::TableName::Choices);
        choices.open();
        choices.first();
        // When the rows run out the last title is repeated on the remaining buttons.
        QString title;
        for (QRadioButton* button : events) {
            if (!choices.eof()) {
                title = choices.asString(core::Field::EventName);
                choices.next();
            }
            button->setText(title);
        }
    }
    openPlans();
}

void PreCheckWizard::openPlans()
{
    engine::Table& plans = dm.preCheckTable;
    try {
        if (!plans.isActive())
            plans.open();
    } catch (const std::exception&) {
        plans.close();
        plans.open(); // a second failure goes to the application-wide handler
    }
    plans.first();
}

bool PreCheckWizard::listingMustWait() const
{
    const QWidget* modal = QApplication::activeModalWidget();
    return dm.preCheckTable.isEditing() || (modal && modal != this) ||
           QApplication::activePopupWidget();
}

void PreCheckWizard::refreshListing()
{
    engine::Table& plans = dm.preCheckTable;
    if (m_closed || !plans.isActive() || plans.isEditing())
        return;
    try {
        plans.refresh();
    } catch (const std::exception&) {
        // Another program's lock passes; the next command or tick reads again.
    }
}

void PreCheckWizard::ListingRefreshTimer()
{
    if (!listingMustWait())
        refreshListing();
}

void PreCheckWizard::showCurrentPlan()
{
    const engine::Table& plans = dm.preCheckTable;
    // A new plan's values live in the pickers until it is saved.
    if (plans.state() == engine::Table::State::Insert)
        return;
    const bool has = plans.isActive() && plans.rowId() >= 0;
    wwDBDateTimePicker3->showDate(has ? plans.value(DepartDate).toDate() : QDate());
    wwDBDateTimePicker1->showTime(has ? plans.value(DepartTime).toTime() : QTime());
    wwDBDateTimePicker4->showDate(has ? plans.value(Return_Date).toDate() : QDate());
    wwDBDateTimePicker2->showTime(has ? plans.value(Back_At).toTime() : QTime());
}

void PreCheckWizard::dropUnsavedRow()
{
    if (dm.preCheckTable.isEditing())
        dm.preCheckTable.cancel();
    showCurrentPlan();
}

// ---------------------------------------------------------------- the steps

void PreCheckWizard::FontsToColor(const QColor& colour)
{
    for (QRadioButton* button : events)
        setTextColour(button, colour);
}

void PreCheckWizard::setEventsActive(bool choosing)
{
    QPalette p = GroupBox1->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Window, choosing ? kLightYellow : kGrey);
    GroupBox1->setPalette(p);
    FontsToColor(choosing ? QColor(Qt::black) : kMaroon);
}

void PreCheckWizard::DisableBoxes()
{
    for (QWidget* picker : std::initializer_list<QWidget*>{
             wwDBDateTimePicker3, wwDBDateTimePicker1, wwDBDateTimePicker4, wwDBDateTimePicker2}) {
        picker->setEnabled(false);
        setPickerColour(picker, false);
    }
    m_chosenEvent.clear();
    GroupBox1->setEnabled(false);
    setEventsActive(false);
    for (QRadioButton* button : events) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
    btnSave->hide();
    btnCancel->hide();
}

void PreCheckWizard::NewEntry1Click()
{
    m_stepFlag = false;
    engine::Table& plans = dm.preCheckTable;
    if (plans.isEditing()) {
        ui::MessageBox::information(kUnsavedOnNew);
        return;
    }
    refreshListing();
    theGrid->selectVisualColumn(0);
    Timer1.stop();
    btnSave->hide();
    theGrid->setEnabled(false);
    GroupBox1->setEnabled(true);
    setEventsActive(true);
    btnCancel->show();
    Topper->setFocus(Qt::OtherFocusReason);
    try {
        plans.append();
        plans.setValue(Logon, m_maker.logon);
        plans.setValue(AM_PM, m_maker.department);
        plans.setValue(EmpName, m_maker.name);
    } catch (const std::exception& error) {
        dm.AppException(error);
        return;
    }
    // The new plan is its own row at the foot of the listing; the plans
    // above it stay in view.
    theGrid->scrollToBottom();
    theGrid->viewport()->update();
    for (ui::DatePicker* picker : {wwDBDateTimePicker3, wwDBDateTimePicker4})
        picker->showDate(QDate());
    for (ui::TimePicker* picker : {wwDBDateTimePicker1, wwDBDateTimePicker2})
        picker->showTime(QTime());
}

void PreCheckWizard::DoSecondStep(QRadioButton* button)
{
    if (!GroupBox1->isEnabled())
        return;
    m_chosenEvent = button->text();
    setEventsActive(false);
    wwDBDateTimePicker3->setEnabled(true);
    wwDBDateTimePicker3->setFocus(Qt::OtherFocusReason);
    btnSave->setEnabled(false);
    btnSave->show();
    btnCancel->show();
    if (dm.preCheckTable.state() == engine::Table::State::Insert) {
        dm.preCheckTable.setValue(Situation, m_chosenEvent);
        theGrid->viewport()->update();
    }
    GroupBox1->setEnabled(false);
}

void PreCheckWizard::DoThirdStep()
{
    if (m_stepFlag)
        return;
    m_stepFlag = true;
    setPickerColour(wwDBDateTimePicker3, false);
    wwDBDateTimePicker1->setEnabled(true);
    wwDBDateTimePicker1->setFocus(Qt::OtherFocusReason);
}

bool PreCheckWizard::returnBeforeLeave() const
{
    const QDate leave = wwDBDateTimePicker3->shownDate();
    const QDate back = wwDBDateTimePicker4->shownDate();
    return leave.isValid() && back.isValid() && leave > back;
}

void PreCheckWizard::warnReturnBeforeLeave()
{
    ui::MessageBox::warning(kReturnEarlier);
}

bool PreCheckWizard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == wwDBDateTimePicker4->calendarWidget()->window()) {
        // Opening the return calendar ends the leave steps' highlight.
        if (event->type() == QEvent::Show) {
            setPickerColour(wwDBDateTimePicker3, false);
            setPickerColour(wwDBDateTimePicker1, false);
        }
        return QDialog::eventFilter(watched, event);
    }
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The arrow keys up and down would step the value under the cursor
        // unseen; the values are picked or typed.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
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
            (watched == wwDBDateTimePicker3 &&
             wwDBDateTimePicker3->calendarWidget()->window()->isVisible()) ||
            (watched == wwDBDateTimePicker4 &&
             wwDBDateTimePicker4->calendarWidget()->window()->isVisible());
        if (inCalendar)
            return QDialog::eventFilter(watched, event);
    }
    const bool in = type == QEvent::FocusIn;
    const bool out = type == QEvent::FocusOut;
    if (watched == wwDBDateTimePicker3) {
        if (in)
            setPickerColour(wwDBDateTimePicker3, true);
        else if (out)
            DoThirdStep();
    } else if (watched == wwDBDateTimePicker1) {
        if (in) {
            setPickerColour(wwDBDateTimePicker1, true);
            setPickerColour(wwDBDateTimePicker2, false);
            m_stepFlag = false;
        } else if (out) {
            setPickerColour(wwDBDateTimePicker1, false);
        } else if (type == QEvent::KeyRelease && isShown(btnSave)) {
            setPickerColour(wwDBDateTimePicker3, false);
            wwDBDateTimePicker4->setEnabled(true);
        }
    } else if (watched == wwDBDateTimePicker4) {
        if (in) {
            setPickerColour(wwDBDateTimePicker4, true);
            setPickerColour(wwDBDateTimePicker2, false);
            // Here the flag only tells whether the calendar's close-up has
            // already taken the step; what the leave steps left in it does not count.
            m_stepFlag = false;
        } else if (out) {
            if (!m_stepFlag) {
                wwDBDateTimePicker2->setEnabled(true);
                setPickerColour(wwDBDateTimePicker4, false);
                // Tab looked for the next box while the return time was not
                // enabled yet; it goes there now that it is.
                if (static_cast<QFocusEvent*>(event)->reason() == Qt::TabFocusReason)
                    wwDBDateTimePicker2->setFocus(Qt::TabFocusReason);
            }
            m_stepFlag = false;
        }
    } else if (watched == wwDBDateTimePicker2) {
        if (in) {
            setPickerColour(wwDBDateTimePicker4, false);
            setPickerColour(wwDBDateTimePicker2, true);
        } else if (out) {
            setPickerColour(wwDBDateTimePicker2, false);
        } else if (type == QEvent::KeyRelease && isShown(btnSave)) {
            btnSave->setEnabled(true);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------ save and cancel

void PreCheckWizard::btnSaveClick()
{
    const QDate leaveDate = wwDBDateTimePicker3->shownDate();
    const QTime leaveTime = wwDBDateTimePicker1->shownTime();
    const QDate returnDate = wwDBDateTimePicker4->shownDate();
    const QTime backAt = wwDBDateTimePicker2->shownTime();
    if (!leaveDate.isValid() || !leaveTime.isValid()) {
        ui::MessageBox::information(kNoDepart);
        Timer1.start();
        return;
    }
    if (!returnDate.isValid() || !backAt.isValid()) {
        ui::MessageBox::information(kNoReturn);
        Timer1.start();
        return;
    }
    // A return date typed rather than picked was not compared when it was left.
    if (returnBeforeLeave()) {
        warnReturnBeforeLeave();
        Timer1.start();
        return;
    }
    engine::Table& plans = dm.preCheckTable;
    const bool newPlan = plans.state() == engine::Table::State::Insert;
    const core::PlannedAbsence plan{.name = m_maker.name,
                                    .status = m_chosenEvent,
                                    .department = m_maker.department,
                                    .departDate = leaveDate,
                                    .departTime = leaveTime,
                                    .returnDate = returnDate,
                                    .backAt = backAt};
    bool signOut = false;
    if (newPlan && plan.isDueAt(core::Clock::now())) {
        // Stored as it is, the scheduler would sign the person out at once
        // without them having said so.
        if (!ui::MessageBox::confirmYesNo(core::PlanChecks::PastDepartureQuestion)) {
            Timer1.start();
            return;
        }
        signOut = true;
    }
    if (newPlan) {
        try {
            if (const auto other =
                    core::PlanChecks::findOverlap(dm.mainConnection, plan, m_maker.logon, -1))
                ui::MessageBox::warning(core::PlanChecks::overlapWarning(*other));
        } catch (const std::exception&) {
            // Only a warning: a lock on the plans must not keep the plan from being saved.
        }
    }
    m_entryComment.clear();
    btnSave->hide();
    btnCancel->hide();
    theGrid->selectVisualColumn(0);
    PostTheRecord();
    const bool stored = newPlan && plans.state() == engine::Table::State::Browse;
    theGrid->setEnabled(true);
    DisableBoxes();
    showCurrentPlan();
    if (stored && signOut)
        signOutNow();
    Timer1.start();
}

void PreCheckWizard::PostTheRecord()
{
    engine::Table& plans = dm.preCheckTable;
    // Only a plan begun with New Entry is stored: the pickers never write
    // into a plan that is already in the table.
    if (plans.state() != engine::Table::State::Insert)
        return;
    if (ui::MessageBox::confirmYesNo(kAskComment) &&
        ui::MessageBox::confirmYesCancel(kCommentWarning)) {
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
    try {
        plans.setValue(Logon, m_maker.logon);
        plans.setValue(EmpName, m_maker.name);
        plans.setValue(AM_PM, m_maker.department);
        plans.setValue(Situation, m_chosenEvent);
        plans.setValue(DepartDate, wwDBDateTimePicker3->shownDate());
        plans.setValue(DepartTime, wwDBDateTimePicker1->shownTime());
        plans.setValue(Return_Date, wwDBDateTimePicker4->shownDate());
        plans.setValue(Back_At, wwDBDateTimePicker2->shownTime());
        if (!m_entryComment.isEmpty())
            plans.setValue(Comment, m_entryComment);
        // Folders made before plans recorded their maker lack the field.
        if (plans.hasField(core::Field::MadeBy))
            plans.setValue(core::Field::MadeBy, m_maker.logon);
        plans.post();
    } catch (const std::exception&) {
        if (plans.state() == engine::Table::State::Insert)
            plans.cancel();
        ui::restoreNormalCursor();
        ui::MessageBox::information(kPostFailed);
    }
}

void PreCheckWizard::signOutNow()
{
    // The scheduler's own step, so the person's row and history are written
    // exactly as when a plan comes due.
    engine::Table inOut(dm.mainConnection, core::TableName::InOut, core::Files::NamesIdx);
    engine::Table eventLog(dm.mainConnection, core::TableName::EventLog);
    ui::MessageBoxDialog dialog;
    try {
        core::PreCheckScheduler scheduler(dm.preCheckTable, inOut, eventLog, dialog);
        scheduler.applyCurrent(core::Clock::now());
    } catch (const std::exception&) {
        // The plan stays stored; the receptionist's scheduler applies it.
    }
    refreshListing();
}

void PreCheckWizard::btnCancelClick()
{
    m_chosenEvent.clear();
    m_stepFlag = false;
    DisableBoxes();
    dropUnsavedRow();
    Topper->setFocus(Qt::OtherFocusReason);
    theGrid->setEnabled(true);
    Timer1.start();
}

// ------------------------------------------------------------- the commands

void PreCheckWizard::DeleteEntry1Click()
{
    engine::Table& plans = dm.preCheckTable;
    if (plans.state() == engine::Table::State::Insert) {
        ui::MessageBox::information(kDeleteDuringNew);
        dropUnsavedRow();
        // The branch ends idle: pickers left enabled would write into
        // whichever plan the listing points at now.
        DisableBoxes();
        theGrid->setEnabled(true);
        Timer1.start();
        return;
    }
    Timer1.stop();
    refreshListing();
    if (plans.isEmpty()) {
        DisableBoxes();
        ui::MessageBox::information(kNothingToDelete);
        Timer1.start();
        return;
    }
    theGrid->selectVisualColumn(0);
    if (plans.asString(EmpName) != m_maker.name) {
        ui::MessageBox::information(kOnlyYours);
        btnSave->hide();
        btnCancel->hide();
        Timer1.start();
        return;
    }
    theGrid->setEnabled(true);
    theGrid->setFocus(Qt::OtherFocusReason);
    btnSave->hide();
    btnCancel->hide();
    const core::PlanChecks::PlanSnapshot seen = core::PlanChecks::PlanSnapshot::take(plans);
    const QString question =
        QStringLiteral("Delete the  ") + shortDate(plans.value(DepartDate).toDate()) +
        QStringLiteral("  pre-check out for  ") + plans.asString(EmpName) + QStringLiteral("  ?");
    if (ui::MessageBox::confirmYesNo(question)) {
        bool removed = false;
        try {
            removed = seen.removeIfUnchanged(plans);
        } catch (const std::exception&) {
            removed = false;
        }
        if (!removed) {
            ui::MessageBox::information(kPlanChanged);
            refreshListing();
        }
    }
    Timer1.start();
}

void PreCheckWizard::CalendarView1Click()
{
    const bool saveUsable = isShown(btnSave) && btnSave->isEnabled();
    if (isShown(btnCancel) && !saveUsable) {
        dropUnsavedRow();
        DisableBoxes();
        theGrid->setEnabled(true);
    }
    if (saveUsable) {
        ui::MessageBox::information(kUnsavedOnCalendar);
        return;
    }
    Timer1.stop();
    refreshListing();
    if (dm.preCheckTable.isEmpty()) {
        ui::MessageBox::information(kNothingToShow);
    } else {
        calendar::CalendarWindow::open(dm.mainConnection, calendar::CalendarSettings::selfboard(),
                                       this);
        refreshListing();
    }
    Timer1.start();
}

void PreCheckWizard::HowTo1Click()
{
    ui::MessageBox::information(kHowTo);
}

// ---------------------------------------------------------------- closing

void PreCheckWizard::Close1Click()
{
    close();
}

void PreCheckWizard::Timer1Timer()
{
    Timer1.stop();
    close();
}

void PreCheckWizard::closeEvent(QCloseEvent* event)
{
    event->ignore();
    done(QDialog::Rejected);
}

void PreCheckWizard::done(int result)
{
    if (m_closed)
        return;
    bool refused = false;
    if (isShown(btnCancel)) {
        ui::MessageBox::information(kCloseWithCancel);
        refused = true;
    }
    if (dm.preCheckTable.isEditing()) {
        ui::MessageBox::information(kCloseWhileEditing);
        refused = true;
    }
    if (refused)
        return;
    m_closed = true;
    Timer1.stop();
    ListingRefresh.stop();
    if (planWatcher)
        planWatcher->stop();
    try {
        dm.preCheckTable.close();
    } catch (const std::exception&) {
    }
    QDialog::done(result);
}

} // namespace selfboard
