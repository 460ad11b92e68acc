// The receptionist's pre-check-out manager: adding, checking, editing and
// deleting plans, what closes it and what closing sets off, the printed list.
#include "BoardFixture.h"
#include "TableLock.h"
#include <support/ChildByName.h>

#include <core/Clock.h>
#include <core/Schema.h>
#include <deskboard/PreCheckCellEditors.h>
#include <deskboard/PreCheckCommands.h>
#include <deskboard/PreCheckGrid.h>
#include <deskboard/PreCheckListModel.h>
#include <deskboard/PreCheckManager.h>
#include <engine/Database.h>
#include <engine/Store.h>
#include <platform/LogonName.h>
#include <platform/ScreenDpi.h>
#include <support/DataFolderFixture.h>
#include <support/ProgramFolder.h>
#include <support/TableRows.h>
#include <ui/DatePicker.h>
#include <ui/MessageBox.h>
#include <ui/ReportViewer.h>
#include <ui/TimePicker.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

using deskboard::PreCheckListModel;
using deskboard::PreCheckManager;
using testsupport::DataFolderFixture;
using Col = PreCheckListModel::Column;
using Mode = PreCheckManager::Mode;
namespace Field = core::Field;

namespace {

const QDateTime kMonday8am(QDate(2026, 12, 14), QTime(8, 0));
const QDate kSunday(2026, 12, 20);

const QString NeedTimes =
    QStringLiteral("You must have a \"Depart Time\" and a \"Return Time\"!\r\rIf no entry created "
                   "please click the \"Cancel\" button before exiting!");
const QString CompleteEntry =
    QStringLiteral("Please click ACCEPT or CANCEL to complete your entry!");

struct Plan
{
    QString name;
    QDate depart = kSunday;
    QTime departTime = QTime(9, 0);
    QDate back = kSunday.addDays(1);
    QTime backAt = QTime(17, 0);
    QString situation = QStringLiteral("Vacation");
};

void addPlans(const QList<Plan>& plans)
{
    engine::Database db;
    engine::Table t(db, core::TableName::PreCheck);
    t.open();
    for (const Plan& p : plans) {
        t.append();
        t.setValue(Field::EmpName, p.name);
        t.setValue(Field::Logon, p.name.toUpper());
        t.setValue(Field::Situation, p.situation);
        t.setValue(Field::DepartDate, p.depart);
        if (p.departTime.isValid())
            t.setValue(Field::DepartTime, p.departTime);
        t.setValue(Field::Return_Date, p.back);
        if (p.backAt.isValid())
            t.setValue(Field::Back_At, p.backAt);
        t.setValue(Field::AM_PM, QStringLiteral("Sales"));
        t.post();
    }
}

QList<QVariantMap> storedPlans()
{
    return testsupport::tableRows(core::TableName::PreCheck);
}

// Clicks an entry of a pick list whose list is open, as a person does once
// it shows.
void clickInOpenList(QComboBox* list, const QString& text)
{
    QVERIFY(list);
    QTRY_VERIFY(list->view()->isVisible());
    // A release too soon after the opening click is taken as part of it.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const int i = list->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    const QRect item =
        list->view()->visualRect(list->view()->model()->index(i, list->modelColumn()));
    QVERIFY(list->view()->viewport()->rect().contains(item.center()));
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, item.center());
    QTRY_VERIFY(!list->view()->isVisible());
}

// The keyboard's keys go where the focus is, as on a real keyboard.
QWidget* keyboardTarget()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        qWarning("nothing has the keyboard focus");
    return focus;
}

deskboard::PreCheckGrid* gridOf(const PreCheckManager& w)
{
    return childNamed<deskboard::PreCheckGrid>(w, "theGrid");
}
PreCheckListModel* modelOf(const PreCheckManager& w)
{
    return qobject_cast<PreCheckListModel*>(gridOf(w)->model());
}
// The Employee list closes on a name, as it does when one is clicked in it.
void employeeListClosesOn(const PreCheckManager& w, const QString& name)
{
    emit gridOf(w)->cells()->employeeClosedUp(name);
}

// The manager over a folder with Ann (Sales) and Bob (Support) on the board,
// the clock on Monday 14 December 2026 at 8:00.
struct Manager
{
    // prepare runs on the folder before anything opens it.
    explicit Manager(const QList<Plan>& plans = {},
                     const std::function<void(const DataFolderFixture&)>& prepare = {})
    {
        core::Clock::setFixed(kMonday8am);
        platform::setLogonNameOverride(QStringLiteral("FRONTDESK"));
        folder.addPeople({{"Ann", "In", "Sales"}, {"Bob", "In", "Support"}});
        if (prepare)
            prepare(folder);
        addPlans(plans);
        dm = std::make_unique<deskboard::DataModule>();
        w = std::make_unique<PreCheckManager>(*dm, [this] { ++signOuts; });
        w->show();
        // The receptionist works in the window, so it is the active one and
        // the focus moves inside it as it does on a desk.
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("the manager was not shown");
    }
    ~Manager()
    {
        w.reset();
        dm.reset();
        platform::setLogonNameOverride(std::nullopt);
        core::Clock::reset();
    }

    deskboard::PreCheckGrid* grid() const { return gridOf(*w); }
    PreCheckListModel* model() const { return modelOf(*w); }
    QPushButton* acceptButton() const { return childNamed<QPushButton>(*w, "btnAccept"); }
    QPushButton* cancelButton() const { return childNamed<QPushButton>(*w, "btnCancel"); }
    QLabel* hint() const { return childNamed<QLabel>(*w, "lblHint"); }
    QTimer* idleTimer() const { return childNamed<QTimer>(*w, "timerShutDown"); }
    void command(const char* name) const { w->menuAction(QString::fromLatin1(name))->trigger(); }
    // A command chosen with the mouse on the menu bar; the receptionist's
    // hand then takes its time to the grid, while the window goes on.
    void clickMenu(const char* name) const
    {
        auto* bar = w->findChild<QMenuBar*>();
        QAction* action = w->menuAction(QString::fromLatin1(name));
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {},
                          bar->mapTo(w.get(), bar->actionGeometry(action).center()));
        QTest::qWait(QApplication::doubleClickInterval());
    }
    int currentRow() const { return grid()->currentIndex().row(); }
    QPoint cellCenter(int row, int column) const
    {
        return grid()->visualRect(model()->index(row, column)).center();
    }
    // A click through the window, as the mouse gives it: it goes to what lies
    // on top at that point (the cell, an editor open over it, an open list).
    void clickCell(int row, int column, bool twice = false) const
    {
        const QPoint at = grid()->viewport()->mapTo(w.get(), cellCenter(row, column));
        if (twice)
            QTest::mouseDClick(w->windowHandle(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, at);
    }
    // Puts a value into a cell of the open entry, as its editor hands it over.
    void setEntry(int column, const QVariant& value) const
    {
        QVERIFY(model()->hasEntry());
        model()->setData(model()->index(model()->entryRow(), column), value);
    }
    void fillEntry(const Plan& p) const
    {
        if (!p.name.isEmpty()) {
            setEntry(Col::Employee, p.name);
            employeeListClosesOn(*w, p.name);
        }
        setEntry(Col::DepartDate, p.depart);
        setEntry(Col::DepartTime, p.departTime);
        setEntry(Col::Situation, p.situation);
        setEntry(Col::ReturnDate, p.back);
        setEntry(Col::ReturnTime, p.backAt);
    }
    void accept() const { QTest::mouseClick(acceptButton(), Qt::LeftButton); }
    QString cellText(int row, int column) const
    {
        return model()->index(row, column).data().toString();
    }
    // The pick list of a cell of the open entry, once its list shows.
    QComboBox* openedList(int column) const
    {
        QComboBox* list = nullptr;
        const auto open = [&] {
            list = qobject_cast<QComboBox*>(grid()->openEditor());
            return list && grid()->currentIndex().column() == column && list->view()->isVisible();
        };
        if (!QTest::qWaitFor(open, 3000))
            qWarning("the pick list of column %d did not open", column);
        return list;
    }
    // Opens the pick list of a cell of the open entry the way a person
    // does: a click or a double click on the cell, or, with the cell
    // current, F2, Alt+Down or the first letter of an entry.
    QComboBox* openList(int column, const QString& how, QChar letter) const
    {
        const int row = model()->entryRow();
        if (how == u"click") {
            clickCell(row, column);
        } else if (how == u"double click") {
            clickCell(row, column, true);
        } else {
            if (!QTest::qWaitFor([&] { return grid()->currentIndex().column() == column; }, 3000))
                qWarning("column %d did not become current", column);
            QWidget* keys = keyboardTarget();
            if (how == u"F2") {
                QTest::keyClick(keys, Qt::Key_F2);
            } else if (how == u"Alt+Down") {
                QTest::keyPress(keys, Qt::Key_Alt);
                QTest::keyClick(keys, Qt::Key_Down, Qt::AltModifier);
                QTest::keyRelease(keys, Qt::Key_Alt, Qt::AltModifier);
            } else {
                QTest::keyClick(keys, letter.toLatin1());
            }
        }
        return openedList(column);
    }
    // Types into the cell's editor once the cell is current and its editor
    // has the focus, then presses the key that leaves it.
    void typeInCell(int column, const QString& text, Qt::Key leave) const
    {
        if (!QTest::qWaitFor(
                [&] {
                    QWidget* editor = grid()->openEditor();
                    QWidget* focus = QApplication::focusWidget();
                    return grid()->currentIndex().column() == column && editor && focus &&
                           (focus == editor || editor->isAncestorOf(focus));
                },
                3000))
            qWarning("column %d has no editor with the focus", column);
        QTest::keyClicks(keyboardTarget(), text);
        QTest::keyClick(keyboardTarget(), leave);
    }
    QStringList shownNames() const
    {
        QStringList names;
        for (int r = 0; r < model()->rowCount(); ++r)
            names << model()->planAt(r).name;
        return names;
    }

    DataFolderFixture folder;
    std::unique_ptr<deskboard::DataModule> dm;
    std::unique_ptr<PreCheckManager> w;
    int signOuts = 0;
};

} // namespace

class TestPreCheckManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // A plan made as the receptionist makes it: the Employee and Situation
    // lists are opened in the grid (by a click, a double click, F2, Alt+Down
    // or a typed letter), a name and a status are clicked in them, dates and
    // times are typed. The picked person's log-on name and department go
    // with the plan, and so does the receptionist who made it; the window is
    // idle again and the plan shows in the grid.
    void addThroughThePickLists_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("click") << "click";
        QTest::newRow("double click") << "double click";
        QTest::newRow("F2") << "F2";
        QTest::newRow("Alt+Down") << "Alt+Down";
        QTest::newRow("typed letter") << "letter";
    }
    void addThroughThePickLists()
    {
        QFETCH(QString, how);
        const bool byMouse = how.contains(u"click");
        ui::MessageBoxScript script;
        Manager m;
        QVERIFY(m.hint()->isVisible());
        QVERIFY(!m.acceptButton()->isVisible());
        m.clickMenu("AddNew1");
        QCOMPARE(m.w->mode(), Mode::Adding);
        QVERIFY(m.acceptButton()->isVisible() && m.cancelButton()->isVisible());
        QVERIFY(!m.hint()->isVisible());
        QCOMPARE(m.model()->rowCount(), 1);
        QCOMPARE(m.grid()->currentIndex().column(), int(Col::Employee));

        QComboBox* employees = m.openList(Col::Employee, how, u'b');
        QVERIFY(employees);
        if (how == u"letter")
            QCOMPARE(employees->view()->currentIndex().data().toString(), QStringLiteral("Bob"));
        clickInOpenList(employees, QStringLiteral("Bob"));
        QTRY_COMPARE(m.grid()->currentIndex().column(), int(Col::DepartDate));
        QCOMPARE(m.cellText(0, Col::Employee), QStringLiteral("Bob"));
        QCOMPARE(m.w->rememberedLogon(), QStringLiteral("BOB"));
        QCOMPARE(m.model()->entry().department, QStringLiteral("Support"));

        // The dates are typed; the times typed on the hour, which needs no Shift.
        m.typeInCell(Col::DepartDate, QStringLiteral("12/20/26"), Qt::Key_Tab);
        // A mouse user clicks the next cell; a keyboard user goes on with Tab.
        m.typeInCell(Col::DepartTime, QStringLiteral("9 a"),
                     byMouse ? Qt::Key_Return : Qt::Key_Tab);
        QComboBox* events = m.openList(Col::Situation, how, u'v');
        QVERIFY(events);
        if (how == u"letter")
            QCOMPARE(events->view()->currentIndex().data().toString(), QStringLiteral("Vacation"));
        clickInOpenList(events, QStringLiteral("Vacation"));
        QTRY_COMPARE(m.grid()->currentIndex().column(), int(Col::ReturnDate));
        QCOMPARE(m.cellText(0, Col::Situation), QStringLiteral("Vacation"));
        m.typeInCell(Col::ReturnDate, QStringLiteral("12/22/26"), Qt::Key_Tab);
        m.typeInCell(Col::ReturnTime, QStringLiteral("1 p"), Qt::Key_Return);
        m.accept();

        QVERIFY2(script.texts().isEmpty(), qPrintable(script.texts().join(u'|')));
        const auto plans = storedPlans();
        QCOMPARE(plans.size(), 1);
        const QVariantMap p = plans.first();
        QCOMPARE(p[Field::EmpName].toString(), QStringLiteral("Bob"));
        QCOMPARE(p[Field::Logon].toString(), QStringLiteral("BOB"));
        QCOMPARE(p[Field::AM_PM].toString(), QStringLiteral("Support"));
        QCOMPARE(p[Field::Situation].toString(), QStringLiteral("Vacation"));
        QCOMPARE(p[Field::DepartDate].toDate(), kSunday);
        QCOMPARE(p[Field::DepartTime].toTime(), QTime(9, 0));
        QCOMPARE(p[Field::Return_Date].toDate(), kSunday.addDays(2));
        QCOMPARE(p[Field::Back_At].toTime(), QTime(13, 0));
        QCOMPARE(p[Field::MadeBy].toString(), QStringLiteral("FRONTDESK"));
        QCOMPARE(m.w->mode(), Mode::Idle);
        QVERIFY(!m.acceptButton()->isVisible());
        QVERIFY(m.hint()->isVisible());
        QCOMPARE(m.model()->planAt(0).name, QStringLiteral("Bob"));
        QCOMPARE(m.cellText(0, Col::Situation), QStringLiteral("Vacation"));
    }

    // A name chosen with the arrow keys in the box, its list never opened,
    // counts as picked once Tab leaves the cell: the plan takes that
    // person's log-on name and department.
    void employeeChosenWithTheKeysAlone()
    {
        ui::MessageBoxScript script;
        Manager m;
        m.clickMenu("AddNew1");
        m.typeInCell(Col::Employee, QString(), Qt::Key_Down);
        QTest::keyClick(keyboardTarget(), Qt::Key_Down);
        QTest::keyClick(keyboardTarget(), Qt::Key_Tab);
        QTRY_COMPARE(m.grid()->currentIndex().column(), int(Col::DepartDate));
        QCOMPARE(m.cellText(0, Col::Employee), QStringLiteral("Bob"));
        QCOMPARE(m.w->rememberedLogon(), QStringLiteral("BOB"));
        QCOMPARE(m.cellText(0, Col::Dept), QStringLiteral("Support"));
        QVERIFY(script.texts().isEmpty());
    }

    // Edit Entry: the Situation list opens like any other, and the status
    // clicked in it is stored; the person stays as they were.
    void editTheSituationThroughItsList_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("click") << "click";
        QTest::newRow("typed letter") << "letter";
    }
    void editTheSituationThroughItsList()
    {
        QFETCH(QString, how);
        ui::MessageBoxScript script;
        script.expectYes();
        Manager m({{"Ann"}});
        m.clickMenu("EditExistin1");
        QCOMPARE(m.w->mode(), Mode::Editing);
        if (how == u"letter") {
            // From the Employee cell the keyboard reaches the status.
            QTRY_VERIFY(m.grid()->openEditor());
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(keyboardTarget(), Qt::Key_Tab);
        }
        QComboBox* events = m.openList(Col::Situation, how, u'l');
        QVERIFY(events);
        clickInOpenList(events, QStringLiteral("Lunch"));
        QTRY_COMPARE(m.grid()->currentIndex().column(), int(Col::ReturnDate));
        QCOMPARE(m.cellText(0, Col::Situation), QStringLiteral("Lunch"));
        m.accept();
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Make changes to Ann?")}
                                     << QStringLiteral("Click \"Accept\" when complete !"));
        const auto plans = storedPlans();
        QCOMPARE(plans.size(), 1);
        QCOMPARE(plans[0][Field::Situation].toString(), QStringLiteral("Lunch"));
        QCOMPARE(plans[0][Field::EmpName].toString(), QStringLiteral("Ann"));
        QCOMPARE(plans[0][Field::Logon].toString(), QStringLiteral("ANN"));
        QCOMPARE(plans[0][Field::DepartTime].toTime(), QTime(9, 0));
        QCOMPARE(m.w->mode(), Mode::Idle);
    }

    // A folder whose plans do not record their maker still takes new ones.
    void folderWithoutTheMakerField()
    {
        ui::MessageBoxScript script;
        Manager m({}, [](const DataFolderFixture& folder) {
            QVERIFY(folder.removeFile(core::Files::PreCheck));
            engine::Database db;
            engine::TableDef old = core::Schema::preCheck();
            old.fields.removeLast(); // MadeBy
            db.createTable(old);
            db.rebuildIndex(core::Files::PreCheckIdx);
        });
        m.command("AddNew1");
        m.fillEntry({"Ann"});
        m.accept();
        QCOMPARE(script.texts(), QStringList());
        const auto plans = storedPlans();
        QCOMPARE(plans.size(), 1);
        QVERIFY(!plans.first().contains(Field::MadeBy));
        QCOMPARE(plans.first()[Field::Logon].toString(), QStringLiteral("ANN"));
    }

    // Accept checks in a fixed order; the first that fails speaks, nothing
    // is saved and the entry stays open. The dates alone are compared.
    void acceptChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QDate>("depart");
        QTest::addColumn<QTime>("departTime");
        QTest::addColumn<QDate>("back");
        QTest::addColumn<QTime>("backAt");
        QTest::addColumn<QString>("message"); // empty: saved
        const QString situation = QStringLiteral(
            "You must select a sign out status (example: Lunch, Vacation, etc.) !\"\r\rYou can "
            "also click the CANCEL button !");
        const QString dates = QStringLiteral(
            "Please fill in all Depart Dates && Times and Return Dates && Times !\"\r\rYou can "
            "also click the CANCEL button !");
        const QString employee = QStringLiteral(
            "You must select an employee's name !\"\r\rYou can also click the CANCEL button !");
        const QString earlier = QStringLiteral(
            "The  RETURN DATE  that you have selected is earlier than your departure date!  "
            "Please select again or click  CANCEL !");
        const QTime nine(9, 0), five(17, 0);
        QTest::newRow("nothing filled: the status first")
            << ""
            << "" << QDate() << QTime() << QDate() << QTime() << situation;
        QTest::newRow("no status, all else there")
            << "Ann"
            << "" << kSunday << nine << kSunday << five << situation;
        QTest::newRow("no return time")
            << "Ann"
            << "Lunch" << kSunday << nine << kSunday << QTime() << dates;
        QTest::newRow("no depart date") << "Ann"
                                        << "Lunch" << QDate() << nine << kSunday << five << dates;
        QTest::newRow("no employee") << ""
                                     << "Lunch" << kSunday << nine << kSunday << five << employee;
        QTest::newRow("return a day early")
            << "Ann"
            << "Lunch" << kSunday << nine << kSunday.addDays(-1) << five << earlier;
        QTest::newRow("same day, earlier return time")
            << "Ann"
            << "Lunch" << kSunday << five << kSunday << nine << "";
    }
    void acceptChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, situation);
        QFETCH(QDate, depart);
        QFETCH(QTime, departTime);
        QFETCH(QDate, back);
        QFETCH(QTime, backAt);
        QFETCH(QString, message);
        ui::MessageBoxScript script;
        Manager m;
        m.command("AddNew1");
        m.fillEntry({name, depart, departTime, back, backAt, situation});
        m.accept();
        if (message.isEmpty()) {
            QCOMPARE(script.texts(), QStringList());
            QCOMPARE(storedPlans().size(), 1);
            QCOMPARE(m.w->mode(), Mode::Idle);
            return;
        }
        QCOMPARE(script.texts(), QStringList{message});
        QCOMPARE(script.shown().first().kind, message.startsWith(u"The  RETURN")
                                                  ? ui::MessageBox::Kind::Warning
                                                  : ui::MessageBox::Kind::Information);
        QCOMPARE(storedPlans().size(), 0);
        QCOMPARE(m.w->mode(), Mode::Adding);
        QVERIFY(m.acceptButton()->isVisible());
    }

    // Beyond the checks: a plan that overlaps another of the same person
    // names it and is saved all the same; a plan already begun asks whether
    // to sign the person out now.
    void questionsBeforeSaving_data()
    {
        QTest::addColumn<QDate>("depart");
        QTest::addColumn<QTime>("departTime");
        QTest::addColumn<QString>("answer"); // "", "yes", "no"
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("signOuts");
        const QString overlap = QStringLiteral(
            "This pre-check out overlaps another one for Ann:\r\rVacation from 12/20/26 9:00 AM "
            "until 12/21/26 5:00 PM\r\rBoth will be kept.");
        const QString begun =
            QStringLiteral("This departure time has already passed. Sign out now?");
        QTest::newRow("overlap: named, both kept")
            << kSunday.addDays(1) << QTime(8, 0) << "" << overlap << true << 0;
        QTest::newRow("begun, signed out now")
            << kMonday8am.date() << QTime(7, 45) << "yes" << begun << true << 1;
        QTest::newRow("begun, not saved")
            << kMonday8am.date() << QTime(7, 45) << "no" << begun << false << 0;
    }
    void questionsBeforeSaving()
    {
        QFETCH(QDate, depart);
        QFETCH(QTime, departTime);
        QFETCH(QString, answer);
        QFETCH(QString, said);
        QFETCH(bool, saved);
        QFETCH(int, signOuts);
        ui::MessageBoxScript script;
        if (answer == u"yes")
            script.expectYes();
        else if (answer == u"no")
            script.expectNo();
        Manager m({{"Ann"}});
        m.command("AddNew1");
        m.fillEntry({"Ann", depart, departTime, depart.addDays(1), QTime(12, 0), "Lunch"});
        m.accept();
        QCOMPARE(script.texts(), QStringList{said});
        if (answer.isEmpty())
            QCOMPARE(script.shown().first().kind, ui::MessageBox::Kind::Warning);
        QCOMPARE(storedPlans().size(), saved ? 2 : 1);
        QCOMPARE(m.w->mode(), saved ? Mode::Idle : Mode::Adding);
        QCOMPARE(m.signOuts, signOuts);
    }

    // Closing is refused while an entry is open, with the message that fits
    // it; an empty table with nothing being added never holds the window.
    void closeRules_data()
    {
        QTest::addColumn<bool>("withPlan");
        QTest::addColumn<QString>(
            "entry"); // "", "add", "add+depart", "add+both", "edit", "edit+change"
        QTest::addColumn<QString>("message"); // empty: the window closes
        QTest::newRow("idle") << true << ""
                              << "";
        QTest::newRow("empty table") << false << ""
                                     << "";
        QTest::newRow("adding into an empty table") << false << "add" << NeedTimes;
        QTest::newRow("adding, no depart time") << true << "add" << NeedTimes;
        QTest::newRow("adding, no return time") << true << "add+depart" << NeedTimes;
        QTest::newRow("adding, both times") << true << "add+both" << CompleteEntry;
        QTest::newRow("editing, unchanged") << true << "edit" << CompleteEntry;
        QTest::newRow("editing, changed") << true << "edit+change" << NeedTimes;
    }
    void closeRules()
    {
        QFETCH(bool, withPlan);
        QFETCH(QString, entry);
        QFETCH(QString, message);
        ui::MessageBoxScript script;
        if (entry.startsWith(u"edit"))
            script.expectYes();
        Manager m(withPlan ? QList<Plan>{{"Ann"}} : QList<Plan>{});
        if (entry.startsWith(u"add")) {
            m.command("AddNew1");
            if (entry != u"add")
                m.setEntry(Col::DepartTime, QTime(9, 0));
            if (entry == u"add+both")
                m.setEntry(Col::ReturnTime, QTime(17, 0));
        } else if (entry.startsWith(u"edit")) {
            m.command("EditExistin1");
            if (entry == u"edit+change")
                m.setEntry(Col::Comment, QStringLiteral("dentist"));
        }
        script.clear();
        if (message == NeedTimes)
            m.cancelButton()->hide(); // this refusal shows it again
        m.command("Return1");
        if (message.isEmpty()) {
            QVERIFY(!m.w->isVisible());
            QCOMPARE(script.texts(), QStringList());
            return;
        }
        QVERIFY(m.w->isVisible());
        QCOMPARE(script.texts(), QStringList{message});
        QCOMPARE(m.cancelButton()->isVisible(), true);
        QCOMPARE(storedPlans().size(), withPlan ? 1 : 0);
        // The close box and the idle hour are refused the same way; Cancel
        // then lets the window close.
        m.w->close();
        QVERIFY(m.w->isVisible());
        m.w->idleTimeout();
        QVERIFY(m.w->isVisible());
        QTest::mouseClick(m.cancelButton(), Qt::LeftButton);
        m.w->close();
        QVERIFY(!m.w->isVisible());
        QCOMPARE(storedPlans().size(), withPlan ? 1 : 0);
    }

    // Up and Down do nothing in the grid: no other row, no new row; while
    // an entry is open a click on another row does not leave it either.
    void rowsChangeOnlyByClickWhenIdle()
    {
        ui::MessageBoxScript script;
        Manager m({{"Ann"}, {"Bob", kSunday.addDays(3)}});
        m.clickCell(0, Col::Situation);
        m.grid()->setFocus();
        QTest::keyClick(m.grid(), Qt::Key_Down);
        QCOMPARE(m.currentRow(), 0);
        m.clickCell(1, Col::Situation);
        QCOMPARE(m.currentRow(), 1);
        QTest::keyClick(m.grid(), Qt::Key_Down);
        QTest::keyClick(m.grid(), Qt::Key_Up);
        QCOMPARE(m.currentRow(), 1);
        QCOMPARE(m.model()->rowCount(), 2);

        m.command("AddNew1");
        QCOMPARE(m.currentRow(), 2);
        m.clickCell(0, Col::Situation);
        QCOMPARE(m.currentRow(), 2);
        QTest::keyClick(m.grid(), Qt::Key_Up);
        QCOMPARE(m.currentRow(), 2);
        QCOMPARE(m.model()->rowCount(), 3);
        QVERIFY(script.texts().isEmpty());
    }

    // A plan saved by another program shows within a second while the list is
    // idle; while an entry is open it waits, and the entry stays as it was.
    void plansSavedElsewhereShow()
    {
        ui::MessageBoxScript script;
        Manager m({{"Ann"}});
        m.clickCell(0, Col::Situation);
        addPlans({{"Bob", kSunday.addDays(3)}});
        QTRY_COMPARE_WITH_TIMEOUT(m.shownNames(), (QStringList{"Ann", "Bob"}), 1000);
        QCOMPARE(m.currentRow(), 0); // the row the receptionist was on

        m.command("AddNew1");
        const int entry = m.model()->entryRow();
        // The window's watcher tells of the change; the window hears it
        // first, so once the spy has it the window has set it aside.
        QSignalSpy told(m.w->findChild<engine::ChangeSource*>(), &engine::ChangeSource::changed);
        addPlans({{"Ann", kSunday.addDays(5)}});
        QTRY_VERIFY(!told.isEmpty());
        QVERIFY(m.model()->hasEntry());
        QCOMPARE(m.model()->entryRow(), entry);
        QCOMPARE(m.model()->rowCount(), 3);
        QTest::mouseClick(m.cancelButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m.model()->rowCount(), 3, 1000);
        QCOMPARE(m.shownNames().count(QStringLiteral("Ann")), 2);
    }

    // Edit Entry answered No leaves the editing mode set without an entry;
    // moving past the last row then adds nothing, on screen or stored.
    void editAnsweredNoThenPastTheLastRow()
    {
        ui::MessageBoxScript script;
        script.expectNo();
        Manager m({{"Ann"}, {"Bob", kSunday.addDays(3)}});
        m.clickCell(1, Col::Employee);
        m.command("EditExistin1");
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Make changes to Bob?")});
        QCOMPARE(m.w->mode(), Mode::Editing);
        QVERIFY(!m.acceptButton()->isVisible());
        m.grid()->setFocus();
        QTest::keyClick(m.grid(), Qt::Key_Down);
        QTest::keyClick(m.grid(), Qt::Key_End, Qt::ControlModifier);
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(m.grid(), Qt::Key_Tab);
        QCOMPARE(m.model()->rowCount(), 2);
        QCOMPARE(storedPlans().size(), 2);
        // Nothing is open, so the window closes.
        m.command("Return1");
        QVERIFY(!m.w->isVisible());
    }

    // Picking another person while editing: the plan takes that person's
    // log-on name and department.
    void editToAnotherPersonTakesTheirLogon()
    {
        ui::MessageBoxScript script;
        script.expectYes();
        Manager m({{"Ann"}});
        m.command("EditExistin1");
        QCOMPARE(m.w->rememberedLogon(), QStringLiteral("ANN"));
        clickInOpenList(m.openList(Col::Employee, QStringLiteral("click"), u'b'),
                        QStringLiteral("Bob"));
        QTRY_COMPARE(m.grid()->currentIndex().column(), int(Col::DepartDate));
        m.accept();
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Make changes to Ann?")}
                                     << QStringLiteral("Click \"Accept\" when complete !"));
        const auto plans = storedPlans();
        QCOMPARE(plans.size(), 1);
        QCOMPARE(plans[0][Field::EmpName].toString(), QStringLiteral("Bob"));
        QCOMPARE(plans[0][Field::Logon].toString(), QStringLiteral("BOB"));
        QCOMPARE(plans[0][Field::AM_PM].toString(), QStringLiteral("Support"));
    }

    // Another program replaces plan A by plan B while the receptionist is
    // asked about deleting A: B stays, the receptionist is told, and the
    // list shows what is there now.
    void deleteNeverHitsAReplacedPlan()
    {
        ui::MessageBoxScript script;
        script.expectYes();
        Manager m({{"Ann"}});
        bool replaced = false;
        script.setOnShown([&](const ui::MessageBoxScript::Shown& shown) {
            if (shown.kind != ui::MessageBox::Kind::YesNo || replaced)
                return;
            replaced = true;
            QProcess other;
            other.start(testsupport::programPath(QStringLiteral("plan_replace_helper")),
                        {m.folder.path(), QStringLiteral("Ann"), QStringLiteral("Bob")});
            QVERIFY(other.waitForFinished(20000));
            QVERIFY2(other.exitCode() == 0, other.readAllStandardError().constData());
        });
        m.command("DeleteEntry1");
        const auto plans = storedPlans();
        QCOMPARE(plans.size(), 1);
        QCOMPARE(plans[0][Field::EmpName].toString(), QStringLiteral("Bob"));
        QCOMPARE(script.texts().size(), 2);
        QCOMPARE(script.texts().first(), QStringLiteral("Delete pre-check out entry for Ann?"));
        QVERIFY(script.texts().last().contains(u"changed or deleted by another user"));
        QCOMPARE(m.shownNames(), QStringList{QStringLiteral("Bob")});
        QCOMPARE(m.w->mode(), Mode::Idle);

        // Deleting what is shown now works.
        script.clear();
        script.expectYes();
        m.command("DeleteEntry1");
        QCOMPARE(storedPlans().size(), 0);
        QCOMPARE(script.texts(),
                 QStringList{QStringLiteral("Delete pre-check out entry for Bob?")});
        // With nothing left, Delete Entry says nothing and the hint stays hidden.
        script.clear();
        m.command("DeleteEntry1");
        QCOMPARE(script.texts(), QStringList());
        QVERIFY(!m.hint()->isVisible());
    }

    // The printed list is by departure date and time; an empty table says so.
    void printReport()
    {
        ui::MessageBoxScript script;
        ui::ReportViewerScript reports;
        {
            Manager m;
            m.command("PrintReport1");
            QCOMPARE(script.texts(),
                     QStringList{QStringLiteral("There are no pre-check outs to report!")});
            QVERIFY(reports.shown().isEmpty());
        }
        script.clear();
        Manager m({{"Cy", kSunday.addDays(1), QTime(8, 0)},
                   {"Ann", kSunday, QTime(15, 0)},
                   {"Bob", kSunday, QTime(9, 0)}});
        m.command("PrintReport1");
        QCOMPARE(reports.shown().size(), 1);
        QStringList names;
        for (const auto& page : reports.shown().first().model.pages)
            for (const auto* band : page.bandsOf(ui::report::BandKind::Detail))
                names << band->texts.value(0).text;
        QCOMPARE(names, (QStringList{"Bob", "Ann", "Cy"}));
        QVERIFY(m.idleTimer()->isActive());
    }

    // Another program holding the plans while the window opens: the index
    // is not rebuilt, the receptionist is told, the window opens anyway.
    void blockedIndexRebuild()
    {
        const int oldTimeout = engine::Database::defaultBusyTimeoutMs();
        engine::Database::setDefaultBusyTimeoutMs(200);
        ui::MessageBoxScript script;
        {
            DataFolderFixture folder;
            addPlans({{"Ann"}});
            deskboard::DataModule dm;
            TableLock lock(folder.filePath(core::Files::PreCheck));
            QVERIFY(lock.ok());
            PreCheckManager w(dm);
            QCOMPARE(script.texts(),
                     QStringList{QStringLiteral(
                         "An error occured in Form Pre-Check Outs Create execution")});
            QVERIFY(!dm.end.isRequested());
            lock.release();
            w.show();
            QVERIFY(w.close());
        }
        engine::Database::setDefaultBusyTimeoutMs(oldTimeout);
    }

    // From the board: its four timers rest while the manager is open; after
    // it closes the scan runs at once (a plan made there that fell due is
    // applied), then the timers run again, all but Timer2.
    void closingRunsTheScan()
    {
        core::Clock::setFixed(kMonday8am);
        platform::setScreenDpiOverride(96);
        DataFolderFixture folder;
        folder.addPeople({{"Ann", "In", "Sales"}, {"Bob", "In", "Support"}});
        ui::MessageBoxScript script;
        Board b;
        b.timer("Timer1")->start();
        b.timer("Timer2")->start();
        b.timer("timerPreCheck")->start();
        b.timer("timerShutDown")->start();
        bool checked = false;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<PreCheckManager*>(QApplication::activeModalWidget());
            QVERIFY(w);
            QCOMPARE(w->width(), 971);
            QVERIFY(!b.timer("Timer1")->isActive());
            QVERIFY(!b.timer("Timer2")->isActive());
            QVERIFY(!b.timer("timerPreCheck")->isActive());
            QVERIFY(!b.timer("timerShutDown")->isActive());
            w->menuAction(QStringLiteral("AddNew1"))->trigger();
            PreCheckListModel* model = modelOf(*w);
            const auto set = [model](int column, const QVariant& value) {
                model->setData(model->index(model->entryRow(), column), value);
            };
            set(Col::Employee, QStringLiteral("Bob"));
            employeeListClosesOn(*w, QStringLiteral("Bob"));
            set(Col::DepartDate, kMonday8am.date());
            set(Col::DepartTime, QTime(8, 30));
            set(Col::Situation, QStringLiteral("Vacation"));
            set(Col::ReturnDate, kMonday8am.date().addDays(2));
            set(Col::ReturnTime, QTime(13, 30));
            QTest::mouseClick(childNamed<QPushButton>(*w, "btnAccept"), Qt::LeftButton);
            QCOMPARE(storedPlans().size(), 1);
            core::Clock::advance(3600); // the receptionist stays a while
            w->menuAction(QStringLiteral("Return1"))->trigger();
            checked = true;
        });
        b.form->menuAction(QStringLiteral("PreCheckOuts1"))->trigger();
        QVERIFY(checked);
        QCOMPARE(script.texts(), QStringList());
        QCOMPARE(storedPlans().size(), 0);
        QCOMPARE(folder.storedValue("Bob", Field::Situation).toString(),
                 QStringLiteral("Vacation"));
        QCOMPARE(testsupport::tableRows(core::TableName::EventLog).size(), 1);
        QVERIFY(b.timer("Timer1")->isActive());
        QVERIFY(b.timer("timerPreCheck")->isActive());
        QVERIFY(b.timer("timerShutDown")->isActive());
        QVERIFY(!b.timer("Timer2")->isActive());
        platform::setScreenDpiOverride(std::nullopt);
        core::Clock::reset();
    }

    // The commands that need a finished entry or a plan say so.
    void calendarViewRefusals()
    {
        ui::MessageBoxScript script;
        Manager m;
        m.command("Calendar1");
        m.command("EditExistin1");
        m.command("AddNew1");
        m.command("Calendar1");
        m.command("AddNew1");
        QCOMPARE(script.texts(),
                 (QStringList{"There are no pre-check outs to display on the calendar!",
                              "There are no pre-checkouts to edit!", CompleteEntry,
                              "Please click ACCEPT or CANCEL to complete your previous entry or "
                              "edit!"}));
        QCOMPARE(m.model()->rowCount(), 1);
        QCOMPARE(m.idleTimer()->interval(), 3600000);
        QVERIFY(m.idleTimer()->isActive());
    }
};

QTEST_MAIN(TestPreCheckManager)
#include "test_precheck_manager.moc"
