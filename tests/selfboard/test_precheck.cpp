#include "SelfboardSession.h"
#include <support/ChildByName.h>

#include <selfboard/DataModule.h>
#include <selfboard/PreCheckWizard.h>
#include <selfboard/Program.h>
#include <selfboard/StatusWindow.h>
#include <selfboard/StepLook.h>

#include <calendar/CalendarWindow.h>
#include <core/Clock.h>
#include <core/PlanChecks.h>
#include <core/Schema.h>
#include <engine/Database.h>
#include <engine/Table.h>
#include <platform/LogonName.h>
#include <setup/DataFolderSetup.h>
#include <support/DataFolderFixture.h>
#include <support/KeyboardTyping.h>
#include <support/ProgramFolder.h>
#include <support/TableRows.h>
#include <ui/DataGrid.h>
#include <ui/DatePicker.h>
#include <ui/MessageBox.h>
#include <ui/TableModel.h>
#include <ui/TimePicker.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QtTest>

#include <functional>
#include <memory>

using selfboard::PreCheckWizard;
using selfboard::Program;
using testsupport::DataFolderFixture;
using Kind = ui::MessageBox::Kind;

namespace {

// A Friday afternoon; the pickers' calendars open on December 2026.
const QDateTime kFriday4pm(QDate(2026, 12, 11), QTime(16, 0));

const QString kNoDepart = QStringLiteral(
    "You must have a depart date and time !\r\rPlease fill in both values or click Cancel.");
const QString kNoReturn = QStringLiteral(
    "You must have a return date and time !\r\rPlease fill in both values or click Cancel.");
const QString kReturnEarlier = QStringLiteral(
    "The  RETURN DATE  that you have selected is earlier than your departure date!  Please "
    "select again or click  CANCEL !");
const QString kAskComment =
    QStringLiteral("Would you like to create a short comment for your pre-check out event?");
const QString kOnlyYours = QStringLiteral("Sorry, you can only delete YOUR pre-check out !");
const QString kPlanChanged = QStringLiteral(
    "This pre-check out has just been changed or deleted by someone else, so it was not "
    "deleted.\r\rThe listing now shows the pre-check outs as they are.");
const QString kCloseWithCancel = QStringLiteral(
    "You have created a Pre-Check Out that has not been saved!\r\rPlease click the  SAVE  or the  "
    "CANCEL  button before exiting!");
const QString kCloseWhileEditing = QStringLiteral(
    "You have created or edited a Pre-Check Out that has not been saved!\r\rPlease click the  "
    "SAVE  or the  CANCEL  button before exiting!");

QString shortDate(const QDate& d)
{
    return QLocale().toString(d, QLocale::ShortFormat);
}

QVariantMap personRow(const QString& logon)
{
    engine::Database db;
    engine::Table t(db, QStringLiteral("InOut"), core::Files::NamesIdx);
    t.open();
    QVariantMap row;
    if (t.locate(QStringLiteral("Logon"), logon))
        for (const auto& f : t.fields())
            row.insert(f.name, t.value(f.name));
    return row;
}

QList<QVariantMap> plans()
{
    return testsupport::tableRows(QStringLiteral("PreCheck"));
}

// A plan stored by another user, as the receptionist's manager would.
void addPlan(const QString& name, const QString& logon, const QString& situation,
             const QDateTime& leave, const QDateTime& back)
{
    engine::Database db;
    engine::Table t(db, core::TableName::PreCheck);
    t.open();
    t.append();
    t.setValue(core::Field::EmpName, name);
    t.setValue(core::Field::Logon, logon);
    t.setValue(core::Field::Situation, situation);
    t.setValue(core::Field::DepartDate, leave.date());
    t.setValue(core::Field::DepartTime, leave.time());
    t.setValue(core::Field::Return_Date, back.date());
    t.setValue(core::Field::Back_At, back.time());
    t.post();
}

// One run of Selfboard for Anna Smith (ASMITH), with the wizard made the way
// the main window makes it, but shown without a modal loop so the test can
// drive it.
struct Session : selfboardtest::Session
{
    std::unique_ptr<PreCheckWizard> wizard;

    explicit Session(const std::function<void()>& prepare = {})
        : Session([prepare](const DataFolderFixture&) {
              if (prepare)
                  prepare();
          })
    {
    }
    // prepare runs on the folder before the program opens it.
    explicit Session(const std::function<void(const DataFolderFixture&)>& prepare)
        : selfboardtest::Session(QStringLiteral("asmith"))
    {
        // A new folder holds sample plans; each test brings its own.
        {
            engine::Database db;
            engine::Table t(db, core::TableName::PreCheck);
            t.open();
            while (!t.isEmpty()) {
                t.first();
                t.remove();
            }
        }
        if (prepare)
            prepare(folder);
    }

    bool open()
    {
        if (!program.start())
            return false;
        const QVariantMap row = personRow(QStringLiteral("ASMITH"));
        const selfboard::PlanMaker maker{row.value("EmpName").toString(),
                                         row.value("AM_PM").toString(),
                                         row.value("Logon").toString()};
        wizard = std::make_unique<PreCheckWizard>(*program.dataModule(), maker);
        wizard->show();
        return QTest::qWaitForWindowActive(wizard.get());
    }

    PreCheckWizard& w() { return *wizard; }
};

ui::DatePicker* leaveDatePicker(const PreCheckWizard& w)
{
    return childNamed<ui::DatePicker>(w, "wwDBDateTimePicker3");
}
ui::TimePicker* leaveTimePicker(const PreCheckWizard& w)
{
    return childNamed<ui::TimePicker>(w, "wwDBDateTimePicker1");
}
ui::DatePicker* returnDatePicker(const PreCheckWizard& w)
{
    return childNamed<ui::DatePicker>(w, "wwDBDateTimePicker4");
}
ui::TimePicker* returnTimePicker(const PreCheckWizard& w)
{
    return childNamed<ui::TimePicker>(w, "wwDBDateTimePicker2");
}
QPushButton* saveButton(const PreCheckWizard& w)
{
    return childNamed<QPushButton>(w, "btnSave");
}
QPushButton* cancelButton(const PreCheckWizard& w)
{
    return childNamed<QPushButton>(w, "btnCancel");
}
QGroupBox* eventsBox(const PreCheckWizard& w)
{
    return childNamed<QGroupBox>(w, "GroupBox1");
}
// The event buttons top to bottom.
QRadioButton* eventButton(const PreCheckWizard& w, int i)
{
    static const char* const names[12] = {
        "rbIN1",   "rbLUNCH1",    "rbMEETING1", "rbTAKEmsg1", "rbCUSTOMER1",  "rbMEDICAL1",
        "rbGONE1", "rbVACATION1", "rbOTHER1",   "rbDND",      "rbGONEFORDAY", "rbLASTONE"};
    return childNamed<QRadioButton>(w, names[i]);
}
ui::DataGrid* listingGrid(const PreCheckWizard& w)
{
    return childNamed<ui::DataGrid>(w, "theGrid");
}
QTimer* idleTimer(const PreCheckWizard& w)
{
    return childNamed<QTimer>(w, "Timer1");
}
QTimer* listingRefresh(const PreCheckWizard& w)
{
    return childNamed<QTimer>(w, "ListingRefresh");
}

void clickMenu(PreCheckWizard& w, const char* name)
{
    auto* bar = childNamed<QMenuBar>(w, "MainMenu1");
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(childNamed<QAction>(w, name)).center());
}

void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(7, widget->height() / 2));
}

// Opens the picker's calendar with its drop-down button and clicks the day
// (15 and 16 show once in any month's grid); false when that did not happen.
bool pickDay(ui::DatePicker* picker, int day)
{
    QStyleOptionComboBox option;
    option.initFrom(picker);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect button = picker->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxArrow, picker);
    QTest::mouseClick(picker, Qt::LeftButton, {}, button.center());
    QCalendarWidget* calendar = picker->calendarWidget();
    if (!QTest::qWaitForWindowExposed(calendar->window()))
        return false;
    auto* view = calendar->findChild<QTableView*>();
    for (int row = 0; row < view->model()->rowCount(); ++row)
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            const QModelIndex cell = view->model()->index(row, column);
            if (cell.data().toString() == QString::number(day)) {
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                                  view->visualRect(cell).center());
                return !calendar->window()->isVisible();
            }
        }
    return false;
}

// Clicks into the picker's text and types; an empty text erases it.
void typeInto(QAbstractSpinBox* picker, const QString& text)
{
    click(picker);
    if (text.isEmpty())
        QTest::keyClick(picker, Qt::Key_Backspace);
    else
        QTest::keyClicks(picker, text);
}

// What a person enters for a plan. A return date "pick N" is picked in the
// calendar; any other text is typed and the picker left by clicking the leave
// time; an empty one is confirmed blank with Enter.
struct PlanInput
{
    int event = 1;
    int leaveDay = 15; // 0: the leave date is typed as leaveTyped
    QString leaveTyped;
    QString leaveTime = QStringLiteral("9:30 AM");
    QString returnDate = QStringLiteral("pick 16");
    QString returnTime = QStringLiteral("4:00 PM");
};

void enterPlan(PreCheckWizard& w, const PlanInput& in)
{
    clickMenu(w, "NewEntry1");
    click(eventButton(w, in.event));
    if (in.leaveDay > 0) {
        QVERIFY(pickDay(leaveDatePicker(w), in.leaveDay));
    } else {
        typeInto(leaveDatePicker(w), in.leaveTyped);
        QTest::keyClick(leaveDatePicker(w), Qt::Key_Return);
    }
    typeInto(leaveTimePicker(w), in.leaveTime);
    QVERIFY(returnDatePicker(w)->isEnabled());
    if (in.returnDate.startsWith(QLatin1String("pick "))) {
        QVERIFY(pickDay(returnDatePicker(w), in.returnDate.mid(5).toInt()));
    } else if (in.returnDate.isEmpty()) {
        click(returnDatePicker(w));
        QTest::keyClick(returnDatePicker(w), Qt::Key_Return);
    } else {
        typeInto(returnDatePicker(w), in.returnDate);
        click(leaveTimePicker(w));
    }
    QVERIFY(returnTimePicker(w)->isEnabled());
    typeInto(returnTimePicker(w), in.returnTime);
}

bool isIdle(const PreCheckWizard& w)
{
    return saveButton(w)->isHidden() && cancelButton(w)->isHidden() && !eventsBox(w)->isEnabled() &&
           !leaveTimePicker(w)->isEnabled() && !returnTimePicker(w)->isEnabled() &&
           !leaveDatePicker(w)->isEnabled() && !returnDatePicker(w)->isEnabled() &&
           listingGrid(w)->isEnabled();
}

// Runs act once a modal window of the type is open; fails loudly rather than
// leave a test waiting on it.
template <typename Window> void whenModalOpens(std::function<void(Window&)> act)
{
    auto* poll = new QTimer;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(poll, &QTimer::timeout, [poll, started, act] {
        if (auto* window = qobject_cast<Window*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(*window);
            return;
        }
        if (started->elapsed() > 10000)
            qFatal("the modal window did not open");
    });
    poll->start(10);
}

} // namespace

class TestPreCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        engine::Database::setDefaultBusyTimeoutMs(300);
    }
    void init() { core::Clock::setFixed(kFriday4pm); }
    void cleanup()
    {
        core::Clock::reset();
        platform::setLogonNameOverride(std::nullopt);
    }

    // ------------------------------------------------------------- making a plan

    void stepsLeadToTheSavedRow()
    {
        Session s;
        QVERIFY(s.open());
        PreCheckWizard& w = s.w();
        QVERIFY(isIdle(w));

        clickMenu(w, "NewEntry1");
        QVERIFY(eventsBox(w)->isEnabled());
        QVERIFY(saveButton(w)->isHidden());
        QVERIFY(!cancelButton(w)->isHidden());
        QVERIFY(!listingGrid(w)->isEnabled());
        QVERIFY(!idleTimer(w)->isActive());

        const QString title = eventButton(w, 1)->text();
        click(eventButton(w, 1));
        QCOMPARE(w.chosenEvent(), title);
        QVERIFY(!eventsBox(w)->isEnabled());
        QVERIFY(leaveDatePicker(w)->hasFocus());
        QCOMPARE(selfboard::StepLook::pickerColour(leaveDatePicker(w)), QColor(255, 255, 0));
        QVERIFY(!saveButton(w)->isHidden());
        QVERIFY(!saveButton(w)->isEnabled());

        QVERIFY(pickDay(leaveDatePicker(w), 15));
        QVERIFY(leaveTimePicker(w)->isEnabled());
        QVERIFY(leaveTimePicker(w)->hasFocus());
        QCOMPARE(selfboard::StepLook::pickerColour(leaveDatePicker(w)), QColor(Qt::white));

        QVERIFY(!returnDatePicker(w)->isEnabled());
        typeInto(leaveTimePicker(w), QStringLiteral("9:30 AM"));
        QVERIFY(returnDatePicker(w)->isEnabled());

        // Up and Down never step a value unseen.
        QTest::keyClick(leaveTimePicker(w), Qt::Key_Up);
        QCOMPARE(leaveTimePicker(w)->shownTime(), QTime(9, 30));

        QVERIFY(pickDay(returnDatePicker(w), 16));
        QVERIFY(returnTimePicker(w)->hasFocus());
        QVERIFY(!saveButton(w)->isEnabled());
        typeInto(returnTimePicker(w), QStringLiteral("4:00 PM"));
        QVERIFY(saveButton(w)->isEnabled());

        s.script.expectNo();
        click(saveButton(w));

        const QList<QVariantMap> rows = plans();
        QCOMPARE(rows.size(), 1);
        const QVariantMap row = rows.first();
        QCOMPARE(row.value("EmpName").toString(), QStringLiteral("Anna Smith"));
        QCOMPARE(row.value("Logon").toString(), w.maker().logon);
        QCOMPARE(row.value("AM_PM").toString(), w.maker().department);
        QCOMPARE(row.value("Situation").toString(), title);
        QCOMPARE(row.value("DepartDate").toDate(), QDate(2026, 12, 15));
        QCOMPARE(row.value("DepartTime").toTime(), QTime(9, 30));
        QCOMPARE(row.value("Return_Date").toDate(), QDate(2026, 12, 16));
        QCOMPARE(row.value("Back_At").toTime(), QTime(16, 0));
        QVERIFY(row.value("Comment").isNull());
        QCOMPARE(row.value("MadeBy").toString(), w.maker().logon);
        QCOMPARE(s.script.texts(), QStringList{kAskComment});
        QVERIFY(isIdle(w));
        QVERIFY(idleTimer(w)->isActive());
        QCOMPARE(listingGrid(w)->model()->rowCount(), 1);
    }

    // A plan made from the keyboard alone once the event is chosen: each box
    // is typed key by key, Shift pressed for ":" and the capitals, and Tab
    // goes on to the next box, never into the day or hour of the one left.
    void planTypedFromTheKeyboard_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("leaveDate");
        QTest::addColumn<QString>("returnDate");
        QTest::newRow("C: d MMM yyyy") << QLocale::c() << "5 Jan 2027"
                                       << "6 Jan 2027";
        QTest::newRow("US: M/d/yy") << QLocale(QLocale::English, QLocale::UnitedStates) << "1/5/27"
                                    << "1/6/27";
    }

    void planTypedFromTheKeyboard()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, leaveDate);
        QFETCH(QString, returnDate);
        const QLocale before;
        QLocale::setDefault(locale); // the pickers take their format when made
        Session s;
        QVERIFY(s.open());
        QLocale::setDefault(before);
        PreCheckWizard& w = s.w();
        clickMenu(w, "NewEntry1");
        click(eventButton(w, 1));
        QVERIFY(leaveDatePicker(w)->hasFocus());

        testsupport::typeLikeAKeyboard(leaveDate);
        testsupport::pressKey(Qt::Key_Tab);
        QVERIFY(leaveTimePicker(w)->hasFocus());
        testsupport::typeLikeAKeyboard(QStringLiteral("4:15 PM"));
        testsupport::pressKey(Qt::Key_Tab);
        QVERIFY(returnDatePicker(w)->hasFocus());
        testsupport::typeLikeAKeyboard(returnDate);
        testsupport::pressKey(Qt::Key_Tab);
        QVERIFY(returnTimePicker(w)->hasFocus());
        testsupport::typeLikeAKeyboard(QStringLiteral("10:30 AM"));
        QVERIFY(saveButton(w)->isEnabled());
        s.script.expectNo();
        click(saveButton(w));

        const QList<QVariantMap> rows = plans();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value("DepartDate").toDate(), QDate(2027, 1, 5));
        QCOMPARE(rows.first().value("DepartTime").toTime(), QTime(16, 15));
        QCOMPARE(rows.first().value("Return_Date").toDate(), QDate(2027, 1, 6));
        QCOMPARE(rows.first().value("Back_At").toTime(), QTime(10, 30));
    }

    // Enter on a typed leave date that is no date does not go on to the
    // leave time with a blank date: the box says so and keeps the text.
    void enterOnAWrongLeaveDateStays()
    {
        Session s;
        QVERIFY(s.open());
        PreCheckWizard& w = s.w();
        clickMenu(w, "NewEntry1");
        click(eventButton(w, 1));

        testsupport::typeLikeAKeyboard(QStringLiteral("1/45/27"));
        testsupport::pressKey(Qt::Key_Return);

        QCOMPARE(s.script.texts().size(), 1);
        QVERIFY(s.script.texts().first().startsWith(QStringLiteral("\"1/45/27\" is not a date.")));
        QVERIFY(leaveDatePicker(w)->hasFocus());
        QVERIFY(!leaveTimePicker(w)->isEnabled());
        QCOMPARE(leaveDatePicker(w)->text(), QStringLiteral("1/45/27"));

        testsupport::typeLikeAKeyboard(QStringLiteral("1/5/27"));
        testsupport::pressKey(Qt::Key_Return);
        QVERIFY(leaveTimePicker(w)->hasFocus());
        QCOMPARE(leaveDatePicker(w)->shownDate(), QDate(2027, 1, 5));
        click(cancelButton(w));
    }

    void commentAnswers_data()
    {
        QTest::addColumn<QStringList>(
            "answers"); // yes, no, cancel, or "=text" / "=" cancelled input
        QTest::addColumn<QVariant>("comment");
        QTest::newRow("no comment") << QStringList{"no"} << QVariant();
        QTest::newRow("yes, then cancel at the warning")
            << QStringList{"yes", "cancel"} << QVariant();
        QTest::newRow("yes, yes and a text") << QStringList{"yes", "yes", "=Back by four"}
                                             << QVariant(QStringLiteral("Back by four"));
        QTest::newRow("input box cancelled") << QStringList{"yes", "yes", "="} << QVariant();
        QTest::newRow("a long text is cut to the field")
            << QStringList{"yes", "yes", "=" + QString(70, QLatin1Char('x'))}
            << QVariant(QString(56, QLatin1Char('x')));
    }

    void commentAnswers()
    {
        QFETCH(QStringList, answers);
        QFETCH(QVariant, comment);
        Session s;
        QVERIFY(s.open());
        enterPlan(s.w(), {});
        for (const QString& a : answers) {
            if (a == QLatin1String("yes"))
                s.script.expectYes();
            else if (a == QLatin1String("no"))
                s.script.expectNo();
            else if (a == QLatin1String("cancel"))
                s.script.expectCancel();
            else if (a == QLatin1String("="))
                s.script.expectInputCancel();
            else
                s.script.expectInput(a.mid(1));
        }
        click(saveButton(s.w()));

        QVERIFY(s.script.allAnswersUsed());
        const QList<QVariantMap> rows = plans();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value("Comment").isNull(), comment.isNull());
        if (!comment.isNull())
            QCOMPARE(rows.first().value("Comment").toString(), comment.toString());
        if (answers.size() == 3) {
            const auto input = s.script.shown().last();
            QCOMPARE(input.caption, QStringLiteral("Enter Comment"));
            QCOMPARE(input.text, QStringLiteral("Enter a SHORT comment here:"));
            QCOMPARE(input.defaultValue, QString());
        }
    }

    void saveRefusals_data()
    {
        QTest::addColumn<QString>("leaveTime");
        QTest::addColumn<QString>("returnDate");
        QTest::addColumn<QString>("returnTime");
        QTest::addColumn<QString>("message");
        QTest::newRow("no leave time") << ""
                                       << "pick 16"
                                       << "4:00 PM" << kNoDepart;
        QTest::newRow("leave at midnight") << "12:00 AM"
                                           << "pick 16"
                                           << "4:00 PM" << kNoDepart;
        QTest::newRow("no return date") << "9:30 AM"
                                        << ""
                                        << "4:00 PM" << kNoReturn;
        QTest::newRow("return at midnight") << "9:30 AM"
                                            << "pick 16"
                                            << "12:00 AM" << kNoReturn;
        QTest::newRow("typed return date before the leave date") << "9:30 AM"
                                                                 << "12/14/26"
                                                                 << "4:00 PM" << kReturnEarlier;
    }

    void saveRefusals()
    {
        QFETCH(QString, leaveTime);
        QFETCH(QString, returnDate);
        QFETCH(QString, returnTime);
        QFETCH(QString, message);
        Session s;
        QVERIFY(s.open());
        PlanInput in;
        in.leaveTime = leaveTime;
        in.returnDate = returnDate;
        in.returnTime = returnTime;
        enterPlan(s.w(), in);
        click(saveButton(s.w()));

        QCOMPARE(s.script.texts(), QStringList{message});
        QVERIFY(plans().isEmpty());
        // The plan stays open for correction; the idle close runs again.
        QVERIFY(!cancelButton(s.w())->isHidden());
        QVERIFY(s.program.dataModule()->preCheckTable.isEditing());
        QVERIFY(idleTimer(s.w())->isActive());
    }

    void pickedReturnDateIsComparedWithTheLeaveDate()
    {
        Session s;
        QVERIFY(s.open());
        PreCheckWizard& w = s.w();
        clickMenu(w, "NewEntry1");
        click(eventButton(w, 2));
        QVERIFY(pickDay(leaveDatePicker(w), 16));
        typeInto(leaveTimePicker(w), QStringLiteral("8:00 AM"));

        QVERIFY(pickDay(returnDatePicker(w), 15));
        QCOMPARE(s.script.texts(), QStringList{kReturnEarlier});
        QCOMPARE(s.script.shown().first().kind, Kind::Warning);
        QVERIFY(!returnTimePicker(w)->isEnabled());

        s.script.clear();
        QVERIFY(pickDay(returnDatePicker(w), 16)); // the same day is fine
        QVERIFY(s.script.texts().isEmpty());
        QVERIFY(returnTimePicker(w)->isEnabled());
        QVERIFY(returnTimePicker(w)->hasFocus());
    }

    void cancelDropsThePlan()
    {
        Session s;
        QVERIFY(s.open());
        enterPlan(s.w(), {});
        click(cancelButton(s.w()));
        QVERIFY(isIdle(s.w()));
        QVERIFY(!s.program.dataModule()->preCheckTable.isEditing());
        QVERIFY(s.w().chosenEvent().isEmpty());
        QVERIFY(plans().isEmpty());
        QVERIFY(s.script.texts().isEmpty());
    }

    // New Entry puts the new plan on a row of its own at the foot of the
    // listing: the person's stored plan stays in view above it, as it was,
    // through the event chosen, Cancel and Save.
    void newEntryKeepsTheStoredPlansInView_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("cancelled") << false;
        QTest::newRow("saved") << true;
    }
    void newEntryKeepsTheStoredPlansInView()
    {
        QFETCH(bool, save);
        Session s([] {
            addPlan(QStringLiteral("Anna Smith"), QStringLiteral("ASMITH"),
                    QStringLiteral("Training"), QDateTime(QDate(2026, 12, 21), QTime(8, 0)),
                    QDateTime(QDate(2026, 12, 22), QTime(17, 0)));
        });
        QVERIFY(s.open());
        PreCheckWizard& w = s.w();
        QAbstractItemModel* listing = listingGrid(w)->model();
        const auto shown = [&](int row) {
            QStringList texts;
            for (int c = 0; c < listing->columnCount(); ++c)
                texts << listing->index(row, c).data().toString();
            return texts;
        };
        QCOMPARE(listing->rowCount(), 1);
        const QStringList stored = shown(0);
        QCOMPARE(stored.mid(0, 3), (QStringList{"Anna Smith", "Training", "12/21/26"}));

        clickMenu(w, "NewEntry1");
        QCOMPARE(listing->rowCount(), 2);
        QCOMPARE(shown(0), stored);
        QCOMPARE(shown(1).mid(0, 3), (QStringList{"Anna Smith", "", ""}));
        QVERIFY(listingGrid(w)->viewport()->rect().intersects(
            listingGrid(w)->visualRect(listing->index(0, 0))));
        QVERIFY(listingGrid(w)->viewport()->rect().intersects(
            listingGrid(w)->visualRect(listing->index(1, 0))));

        const QString title = eventButton(w, 1)->text();
        click(eventButton(w, 1));
        QCOMPARE(shown(0), stored);
        QCOMPARE(shown(1).at(1), title);

        if (!save) {
            click(cancelButton(w));
            QCOMPARE(listing->rowCount(), 1);
            QCOMPARE(shown(0), stored);
            QCOMPARE(plans().size(), 1);
            return;
        }
        QVERIFY(pickDay(leaveDatePicker(w), 15));
        typeInto(leaveTimePicker(w), QStringLiteral("9 a"));
        QVERIFY(pickDay(returnDatePicker(w), 16));
        typeInto(returnTimePicker(w), QStringLiteral("4 p"));
        QCOMPARE(shown(0), stored);
        s.script.expectNo();
        click(saveButton(w));
        QCOMPARE(plans().size(), 2);
        QCOMPARE(listing->rowCount(), 2);
        // Both plans listed, in the listing's own order.
        QStringList statuses{shown(0).at(1), shown(1).at(1)};
        QStringList expected{title, QStringLiteral("Training")};
        statuses.sort();
        expected.sort();
        QCOMPARE(statuses, expected);
    }

    void elevenEventRowsRepeatTheLastTitle()
    {
        Session s([] {
            engine::Database db;
            engine::Table choices(db, QStringLiteral("Choices"));
            choices.open();
            choices.last();
            choices.remove();
        });
        QVERIFY(s.open());
        const PreCheckWizard& w = s.w();
        QVERIFY(!eventButton(w, 10)->text().isEmpty());
        QCOMPARE(eventButton(w, 11)->text(), eventButton(w, 10)->text());
        QVERIFY(eventButton(w, 9)->text() != eventButton(w, 10)->text());
    }

    // ------------------------------------------------ beyond the plain steps

    void departureAlreadyPassed_data()
    {
        QTest::addColumn<bool>("signOut");
        QTest::newRow("Yes signs out now") << true;
        QTest::newRow("No keeps the plan open") << false;
    }

    void departureAlreadyPassed()
    {
        QFETCH(bool, signOut);
        Session s;
        QVERIFY(s.open());
        PlanInput in;
        in.leaveDay = 0;
        in.leaveTyped = QStringLiteral("12/11/26"); // today, 9:30 AM: six and a half hours ago
        const QString title = eventButton(s.w(), in.event)->text();
        enterPlan(s.w(), in);
        if (signOut)
            s.script.expectYes().expectNo(); // then no comment
        else
            s.script.expectNo();
        click(saveButton(s.w()));

        QCOMPARE(s.script.texts().first(), core::PlanChecks::PastDepartureQuestion);
        QVERIFY(s.script.allAnswersUsed());
        const QVariantMap person = personRow(QStringLiteral("ASMITH"));
        if (signOut) {
            // Applied by the scheduler's own step: the board row, and no plan left.
            QCOMPARE(person.value("Situation").toString(), title);
            QCOMPARE(person.value("Return_Date").toDate(), QDate(2026, 12, 16));
            QVERIFY(plans().isEmpty());
            QVERIFY(isIdle(s.w()));
        } else {
            QVERIFY(person.value("Situation").toString() != title);
            QVERIFY(plans().isEmpty());
            QVERIFY(!cancelButton(s.w())->isHidden());
            QVERIFY(s.program.dataModule()->preCheckTable.isEditing());
        }
    }

    void overlappingPlanIsNamedAndStillSaved()
    {
        Session s([] {
            addPlan(QStringLiteral("Anna Smith"), QStringLiteral("ASMITH"),
                    QStringLiteral("Dentist"), QDateTime(QDate(2026, 12, 16), QTime(8, 0)),
                    QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
            // Another person's plan at the same time is no overlap.
            addPlan(QStringLiteral("Ben Larsen"), QStringLiteral("BLARSEN"),
                    QStringLiteral("Training"), QDateTime(QDate(2026, 12, 15), QTime(8, 0)),
                    QDateTime(QDate(2026, 12, 16), QTime(17, 0)));
        });
        QVERIFY(s.open());
        enterPlan(s.w(), {}); // 12/15 9:30 AM to 12/16 4:00 PM
        s.script.expectNo();
        click(saveButton(s.w()));

        const auto shown = s.script.shown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.first().kind, Kind::Warning);
        QVERIFY2(shown.first().text.contains(QStringLiteral("Dentist")),
                 qPrintable(shown.first().text));
        QVERIFY(shown.first().text.contains(shortDate(QDate(2026, 12, 16))));
        QVERIFY(!shown.first().text.contains(QStringLiteral("Training")));
        QCOMPARE(plans().size(), 3);
    }

    void plansTouchingEndToEndDoNotOverlap_data()
    {
        QTest::addColumn<QDateTime>("otherFrom");
        QTest::addColumn<QDateTime>("otherUntil");
        QTest::addColumn<bool>("overlaps");
        const QDate d(2026, 12, 15);
        QTest::newRow("back when the other leaves")
            << QDateTime(d, QTime(13, 0)) << QDateTime(d, QTime(15, 0)) << false;
        QTest::newRow("leaves before the other is back")
            << QDateTime(d, QTime(12, 0)) << QDateTime(d, QTime(15, 0)) << true;
        QTest::newRow("inside the other")
            << QDateTime(d, QTime(8, 0)) << QDateTime(d.addDays(1), QTime(8, 0)) << true;
    }

    void plansTouchingEndToEndDoNotOverlap()
    {
        QFETCH(QDateTime, otherFrom);
        QFETCH(QDateTime, otherUntil);
        QFETCH(bool, overlaps);
        const core::PlannedAbsence plan{.departDate = QDate(2026, 12, 15),
                                        .departTime = QTime(10, 0),
                                        .returnDate = QDate(2026, 12, 15),
                                        .backAt = QTime(13, 0)};
        const core::PlannedAbsence other{.departDate = otherFrom.date(),
                                         .departTime = otherFrom.time(),
                                         .returnDate = otherUntil.date(),
                                         .backAt = otherUntil.time()};
        using core::PlanChecks::PlanSpan;
        QCOMPARE(PlanSpan::of(plan).overlaps(PlanSpan::of(other)), overlaps);
        QCOMPARE(PlanSpan::of(other).overlaps(PlanSpan::of(plan)), overlaps);
    }

    void folderWithoutTheMakerFieldStillSaves()
    {
        Session s([](const DataFolderFixture& folder) {
            // A PreCheck file from before plans recorded their maker.
            QVERIFY(folder.removeFile(core::Files::PreCheck));
            engine::Database db;
            engine::TableDef old = core::Schema::preCheck();
            old.fields.removeLast();
            db.createTable(old);
            db.rebuildIndex(core::Files::PreCheckIdx);
        });
        QVERIFY(s.open());
        enterPlan(s.w(), {});
        s.script.expectNo();
        click(saveButton(s.w()));
        QCOMPARE(s.script.texts(), QStringList{kAskComment});
        const QList<QVariantMap> rows = plans();
        QCOMPARE(rows.size(), 1);
        QVERIFY(!rows.first().contains(QStringLiteral("MadeBy")));
    }

    // --------------------------------------------------------------- deleting

    void deleteEntry_data()
    {
        QTest::addColumn<QString>("firstName"); // the plan the listing points at; "" none
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("plansLeft");
        const QString question = QStringLiteral("Delete the  ") + shortDate(QDate(2026, 12, 14)) +
                                 QStringLiteral("  pre-check out for  Anna Smith  ?");
        QTest::newRow("own plan, Yes") << "Anna Smith" << true << QStringList{question} << 1;
        QTest::newRow("own plan, No") << "Anna Smith" << false << QStringList{question} << 2;
        QTest::newRow("another person's plan")
            << "Ben Larsen" << false << QStringList{kOnlyYours} << 2;
        QTest::newRow("no plans") << "" << false
                                  << QStringList{QStringLiteral(
                                         "There are no pre-check outs to delete!")}
                                  << 0;
    }

    void deleteEntry()
    {
        QFETCH(QString, firstName);
        QFETCH(bool, answerYes);
        QFETCH(QStringList, texts);
        QFETCH(int, plansLeft);
        Session s([firstName] {
            if (firstName.isEmpty())
                return;
            // The listing opens on the earliest departure.
            const QString other = firstName == QLatin1String("Anna Smith")
                                      ? QStringLiteral("Ben Larsen")
                                      : QStringLiteral("Anna Smith");
            addPlan(firstName, firstName.left(1) + firstName.section(' ', 1).toUpper(),
                    QStringLiteral("Meeting"), QDateTime(QDate(2026, 12, 14), QTime(9, 0)),
                    QDateTime(QDate(2026, 12, 14), QTime(11, 0)));
            addPlan(other, other.left(1) + other.section(' ', 1).toUpper(),
                    QStringLiteral("Vacation"), QDateTime(QDate(2026, 12, 20), QTime(9, 0)),
                    QDateTime(QDate(2026, 12, 24), QTime(17, 0)));
        });
        QVERIFY(s.open());
        if (texts.first().startsWith(QLatin1String("Delete the")))
            answerYes ? s.script.expectYes() : s.script.expectNo();
        clickMenu(s.w(), "DeleteEntry1");

        QCOMPARE(s.script.texts(), texts);
        QCOMPARE(plans().size(), plansLeft);
        if (answerYes) {
            QCOMPARE(plans().first().value("EmpName").toString(), QStringLiteral("Ben Larsen"));
            QCOMPARE(listingGrid(s.w())->model()->rowCount(), 1);
        }
        QVERIFY(idleTimer(s.w())->isActive());
    }

    void deleteDuringANewPlanLeavesEveryPlanAlone()
    {
        Session s([] {
            addPlan(QStringLiteral("Ben Larsen"), QStringLiteral("BLARSEN"),
                    QStringLiteral("Training"), QDateTime(QDate(2026, 12, 15), QTime(8, 0)),
                    QDateTime(QDate(2026, 12, 16), QTime(17, 0)));
        });
        QVERIFY(s.open());
        PreCheckWizard& w = s.w();
        clickMenu(w, "NewEntry1");
        click(eventButton(w, 1));
        QVERIFY(pickDay(leaveDatePicker(w), 16));
        clickMenu(w, "DeleteEntry1");

        QCOMPARE(s.script.texts(),
                 QStringList{QStringLiteral(
                     "Please click  \"Cancel\".  You had previously clicked  \"New Entry\".")});
        // Nothing left to change Ben's plan under Anna's name.
        QVERIFY(isIdle(w));
        QVERIFY(!s.program.dataModule()->preCheckTable.isEditing());
        s.script.expectNo();
        click(saveButton(w)); // hidden: a click on it does nothing
        const QList<QVariantMap> rows = plans();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value("EmpName").toString(), QStringLiteral("Ben Larsen"));
        QCOMPARE(rows.first().value("DepartDate").toDate(), QDate(2026, 12, 15));
        QVERIFY(idleTimer(w)->isActive());
    }

    void planReplacedByAnotherProgramBeforeTheDeleteIsKept()
    {
        Session s([] {
            addPlan(QStringLiteral("Anna Smith"), QStringLiteral("ASMITH"),
                    QStringLiteral("Meeting"), QDateTime(QDate(2026, 12, 14), QTime(9, 0)),
                    QDateTime(QDate(2026, 12, 14), QTime(11, 0)));
        });
        QVERIFY(s.open());
        // While the question is open the receptionist replaces the plan with
        // another one of the same departure: plan B.
        bool replaced = false;
        s.script.setOnShown([&](const ui::MessageBoxScript::Shown& shown) {
            if (!shown.text.startsWith(QLatin1String("Delete the")))
                return;
            QProcess helper;
            helper.setWorkingDirectory(s.folder.path());
            helper.start(testsupport::programPath(QStringLiteral("selfboard_helper")),
                         {QStringLiteral("replace-plan"), QStringLiteral("Anna Smith"),
                          QStringLiteral("Vacation")});
            replaced = helper.waitForFinished(20000) && helper.exitCode() == 0;
        });
        s.script.expectYes();
        clickMenu(s.w(), "DeleteEntry1");

        QVERIFY(replaced);
        QCOMPARE(s.script.texts().last(), kPlanChanged);
        const QList<QVariantMap> rows = plans();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value("Situation").toString(), QStringLiteral("Vacation"));
        QCOMPARE(rows.first().value("DepartDate").toDate(), QDate(2026, 12, 14));
    }

    // ------------------------------------------------- calendar, close, listing

    void calendarViewWithAnUnfinishedPlanDropsIt()
    {
        Session s([] {
            addPlan(QStringLiteral("Ben Larsen"), QStringLiteral("BLARSEN"),
                    QStringLiteral("Training"), QDateTime(QDate(2026, 12, 15), QTime(8, 0)),
                    QDateTime(QDate(2026, 12, 16), QTime(17, 0)));
        });
        QVERIFY(s.open());
        PreCheckWizard& w = s.w();
        clickMenu(w, "NewEntry1");
        click(eventButton(w, 1)); // Save shows, still disabled
        bool calendarOpened = false;
        whenModalOpens<calendar::CalendarWindow>([&](calendar::CalendarWindow& c) {
            calendarOpened = true;
            QVERIFY(!idleTimer(w)->isActive());
            c.close();
        });
        clickMenu(w, "CalendarView1");

        QVERIFY(calendarOpened);
        QVERIFY(s.script.texts().isEmpty());
        QVERIFY(isIdle(w));
        QVERIFY(!s.program.dataModule()->preCheckTable.isEditing());
        QCOMPARE(plans().size(), 1);
        QVERIFY(idleTimer(w)->isActive());
    }

    void calendarViewRefusesASavablePlan()
    {
        Session s;
        QVERIFY(s.open());
        enterPlan(s.w(), {});
        QVERIFY(saveButton(s.w())->isEnabled());
        clickMenu(s.w(), "CalendarView1");
        QCOMPARE(s.script.texts(),
                 QStringList{QStringLiteral(
                     "You have a pre-check out event that has not been saved!\r\rPlease click "
                     "either \"Save\" or \"Cancel\" before continuing!")});
        QVERIFY(s.program.dataModule()->preCheckTable.isEditing());
    }

    void closingDuringAPlanShowsBothMessages()
    {
        Session s;
        QVERIFY(s.open());
        clickMenu(s.w(), "NewEntry1");
        clickMenu(s.w(), "Close1");
        QCOMPARE(s.script.texts(), (QStringList{kCloseWithCancel, kCloseWhileEditing}));
        QVERIFY(s.w().isVisible());

        // The hour's close is refused the same way; once idle it closes.
        s.script.clear();
        s.w().idleTimeout();
        QCOMPARE(s.script.texts(), (QStringList{kCloseWithCancel, kCloseWhileEditing}));
        QVERIFY(s.w().isVisible());
        click(cancelButton(s.w()));
        s.w().idleTimeout();
        QVERIFY(!s.w().isVisible());
        QVERIFY(!s.program.dataModule()->preCheckTable.isActive());
    }

    void listingFollowsOtherPrograms()
    {
        Session s;
        QVERIFY(s.open());
        QCOMPARE(listingGrid(s.w())->model()->rowCount(), 0);
        addPlan(QStringLiteral("Ben Larsen"), QStringLiteral("BLARSEN"), QStringLiteral("Training"),
                QDateTime(QDate(2026, 12, 15), QTime(8, 0)),
                QDateTime(QDate(2026, 12, 16), QTime(17, 0)));
        QTRY_COMPARE(listingGrid(s.w())->model()->rowCount(), 1);
        QCOMPARE(listingRefresh(s.w())->interval(), 20000);
        QVERIFY(listingRefresh(s.w())->isActive());
    }

    void openedFromTheMainWindow()
    {
        Session s;
        QVERIFY(s.program.start());
        selfboard::StatusWindow& main = *s.program.mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QVERIFY(s.preCheckOutEntry()->isEnabled());
        // Looked at while the wizard is open, checked after it closed: a
        // failed check must not leave the modal wizard waiting.
        QStringList seen;
        bool mainTimerStopped = false;
        whenModalOpens<PreCheckWizard>([&](PreCheckWizard& w) {
            seen << w.objectName() << w.windowTitle() << w.maker().name << w.maker().logon;
            mainTimerStopped = !s.idleTimer()->isActive();
            // The wizard hands the focus to its focus target once it is active.
            (void)QTest::qWaitFor(
                [&w] { return w.focusWidget() && w.focusWidget()->objectName() == u"Topper"; });
            seen << (w.focusWidget() ? w.focusWidget()->objectName() : QString());
            clickMenu(w, "Close1");
        });
        QMenuBar* bar = main.menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(s.preCheckOutEntry()).center());

        QCOMPARE(seen, (QStringList{"frmPreCheckOut", "Pre Check Out Area", "Anna Smith", "ASMITH",
                                    "Topper"}));
        QVERIFY(mainTimerStopped);
        QVERIFY(s.idleTimer()->isActive());
        QVERIFY(s.script.texts().isEmpty());
    }
};

QTEST_MAIN(TestPreCheck)
#include "test_precheck.moc"
