// The history logs window: its three views, pruning before a date while
// another desk writes, the blank-row repair, emptying, and the size advice.
#include "BoardFixture.h"
#include "TableLock.h"
#include <support/ChildByName.h>

#include <core/Schema.h>
#include <deskboard/DataModule.h>
#include <deskboard/HistoryComboBox.h>
#include <deskboard/HistoryWindow.h>
#include <engine/Database.h>
#include <engine/Table.h>
#include <engine/TableFile.h>
#include <support/AccessibilityTree.h>
#include <support/DataFolderFixture.h>
#include <support/ProgramFolder.h>
#include <ui/Application.h>
#include <ui/DataGrid.h>
#include <ui/FileDialog.h>
#include <ui/MessageBox.h>
#include <ui/ReportViewer.h>
#include <ui/TableModel.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <memory>

using testsupport::DataFolderFixture;

namespace {

struct LogRow
{
    QVariant name; // a null QVariant stores no name at all
    QString timeOut;
    QString status = QStringLiteral("Out");
    QString dept;
};

// The statements of these helpers quote their names, as every store reads
// them alike.
void addHistory(const QList<LogRow>& rows)
{
    engine::Database db;
    auto file = db.table(core::TableName::EventLog);
    auto write = db.store().beginWrite({core::TableName::EventLog});
    for (const LogRow& r : rows)
        file->execute(
            QStringLiteral("INSERT INTO \"EventLog\" (\"Logon\", \"Time_Out\", \"Situation\", "
                           "\"AM_PM\") VALUES (?, ?, ?, ?)"),
            {r.name, r.timeOut.isEmpty() ? QVariant() : QVariant(r.timeOut), r.status, r.dept});
    write->commit();
}

// Many rows in one statement, all at the same time out.
void addManyRows(int count, const QString& timeOut)
{
    engine::Database db;
    db.table(core::TableName::EventLog)
        ->execute(QStringLiteral("INSERT INTO \"EventLog\" (\"Logon\", \"Time_Out\", "
                                 "\"Situation\", \"AM_PM\")\n"
                                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                 "WHERE i < ?)\n"
                                 "SELECT 'Person ' || (i % 97), ?, 'Out', 'Sales' FROM n"),
                  {count, timeOut});
}

QStringList storedTimes()
{
    engine::Database db;
    engine::Table t(db, core::TableName::EventLog);
    t.open();
    QStringList times;
    for (t.first(); !t.eof(); t.next())
        times << (t.isNull(core::Field::Time_Out)
                      ? QStringLiteral("-")
                      : t.asDateTime(core::Field::Time_Out).toString(Qt::ISODate));
    return times;
}

int historyRows()
{
    engine::Database db;
    engine::Table t(db, core::TableName::EventLog);
    t.open();
    return t.recordCount();
}

// The window over the current folder, shown and active as a person sees it.
struct LogWindow
{
    LogWindow()
    {
        dm = std::make_unique<deskboard::DataModule>();
        w = std::make_unique<deskboard::HistoryWindow>(*dm);
    }
    ~LogWindow()
    {
        w.reset();
        dm.reset();
    }
    void show()
    {
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QCoreApplication::processEvents(); // the activation check runs after the activation
    }
    // Another window takes the focus and this one gets it back.
    void reactivate()
    {
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        other.close();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QCoreApplication::processEvents();
    }
    void trigger(const QString& entry)
    {
        QAction* a = w->action(entry);
        QVERIFY2(a, qPrintable(entry));
        a->trigger();
        QCoreApplication::processEvents();
    }
    // A control of the window by its objectName.
    template <typename T> T* child(const char* name) const { return childNamed<T>(*w, name); }
    ui::TableModel* model() const { return child<ui::TableModel>("wwDataSource1"); }
    QStringList shownColumn(const QString& field) const
    {
        ui::TableModel* m = model();
        QStringList values;
        for (int r = 0; r < m->rowCount(); ++r)
            values << m->displayText(r, m->columnOf(field));
        return values;
    }

    std::unique_ptr<deskboard::DataModule> dm;
    std::unique_ptr<deskboard::HistoryWindow> w;
};

// Opens the drop-down list and clicks the line, as a person does.
void choose(QComboBox* box, const QString& text)
{
    const int row = box->findText(text);
    QVERIFY2(row >= 0, qPrintable(text));
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView* view = box->view();
    QTRY_VERIFY(view->isVisible());
    // A release right after the list opened belongs to the opening click.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QTRY_VERIFY(!view->isVisible());
    QCoreApplication::processEvents();
}

// Opens the picker's calendar with its button and takes the day it shows.
void closeCalendarOn(QDateEdit* picker, const QDate& day)
{
    picker->setDate(day);
    QTest::mouseClick(picker, Qt::LeftButton, {},
                      QPoint(picker->width() - 6, picker->height() / 2));
    QCalendarWidget* calendar = picker->calendarWidget();
    QTRY_VERIFY(calendar->isVisible());
    QWidget* days = calendar->findChild<QAbstractItemView*>();
    QVERIFY(days);
    QTest::keyClick(days, Qt::Key_Return);
    QTRY_VERIFY(!calendar->isVisible());
}

const QString kBlanksFound = QStringLiteral(
    "There are blank records in the logs !\r\rI will attempt to repair the logs now !");
const QString kRepairChecking =
    QStringLiteral("This utility will check for and remove records that have blank entries.");
const QString kRepairDone = QStringLiteral("The utility completed successfully!");

// Three rows without a name, as a faulty program of another desk writes them:
// no name at all, or empty text.
void addBlankRows()
{
    addHistory({{QVariant(), "2026-12-02 08:00:00"},
                {QString(""), "2026-12-02 08:05:00"},
                {QVariant(), "2026-12-02 08:10:00"}});
}

// The contrast of two colours as accessibility guidelines count it, from 1
// (the same) to 21 (black and white); running text wants 4.5 at least.
double contrastRatio(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How well the text drawn in a part of a picture stands out: the part's
// commonest colour is its background, the colour farthest from it the text.
double textContrast(const QImage& picture, const QRect& area)
{
    QHash<QRgb, int> counts;
    const QRect inside = area & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[picture.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrastRatio(QColor(background), QColor(it.key())));
    return best;
}

const QString kSizeAdvice = QStringLiteral(
    "There are more than 20,000 entries in the log!  I  recommend emptying the table (click "
    "\"Empty Database\") every month!\r\r 1. This will help prevent program slow downs!\r 2. The "
    "report (if printed) would exceed 100 pages!");

} // namespace

class TestHistory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void views_data()
    {
        QTest::addColumn<QString>("view"); // "", "person" or "department"
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("comments");
        QTest::addColumn<int>("currentRow");
        QTest::addColumn<bool>("filterLabel");

        const QString obrien = QStringLiteral("O'Brien");
        QTest::newRow("everybody")
            << QString() << QString() << QStringList{"Ann", "Bob", obrien, obrien, "Zed"}
            << QStringList{"a1", "b1", "o1", "o2", "z1"} << 0 << false;
        QTest::newRow("a name with a quote") << "person" << obrien << QStringList{obrien, obrien}
                                             << QStringList{"o1", "o2"} << 1 << true;
        QTest::newRow("someone who has left")
            << "person"
            << "Zed" << QStringList{"Zed"} << QStringList{"z1"} << 0 << true;
        QTest::newRow("a department with a quote")
            << "department"
            << "R&D 'West'" << QStringList{obrien, obrien} << QStringList{"o1", "o2"} << 0 << false;
        QTest::newRow("a department's former member")
            << "department"
            << "Sales" << QStringList{"Ann", "Bob", "Zed"} << QStringList{"a1", "b1", "z1"} << 0
            << false;
    }
    // Everybody in name order, one person's rows ending on the latest, or a
    // department's rows by the department recorded with each row.
    void views()
    {
        QFETCH(QString, view);
        QFETCH(QString, choice);
        QFETCH(QStringList, names);
        QFETCH(QStringList, comments);
        QFETCH(int, currentRow);
        QFETCH(bool, filterLabel);

        DataFolderFixture folder;
        folder.addPeople(
            {{"Bob", "In", "Sales"}, {"O'Brien", "In", "R&D 'West'"}, {"Ann", "In", "Sales"}});
        addHistory({{"Zed", "2026-11-01 08:00:00", "Out", "Sales"},
                    {"O'Brien", "2026-12-01 09:00:00", "Out", "R&D 'West'"},
                    {"Ann", "2026-12-01 08:00:00", "Out", "Sales"},
                    {"Bob", "2026-12-02 10:00:00", "Lunch", "Sales"},
                    {"O'Brien", "2026-12-03 11:00:00", "In", "R&D 'West'"}});
        {
            engine::Database db;
            auto file = db.table(core::TableName::EventLog);
            for (const auto& [name, note] : {std::pair{"Zed", "z1"}, {"Ann", "a1"}, {"Bob", "b1"}})
                file->execute(
                    QStringLiteral("UPDATE \"EventLog\" SET \"Job_Site\" = ? WHERE \"Logon\" = ?"),
                    {note, name});
            file->execute(QStringLiteral("UPDATE \"EventLog\" SET \"Job_Site\" = CASE WHEN "
                                         "\"Time_Out\" < '2026-12-02' THEN 'o1' ELSE 'o2' END "
                                         "WHERE \"Logon\" = ?"),
                          {QStringLiteral("O'Brien")});
        }

        ui::MessageBoxScript script;
        LogWindow lw;
        lw.show();
        QCOMPARE(script.texts(), QStringList());
        // The board's names in order, then those found only in the history.
        QStringList listed;
        for (int i = 0; i < lw.child<deskboard::HistoryComboBox>("cbxEmp")->count(); ++i)
            listed << lw.child<deskboard::HistoryComboBox>("cbxEmp")->itemText(i);
        QCOMPARE(listed, (QStringList{"Ann", "Bob", "O'Brien", "Zed"}));
        QCOMPARE(lw.w->personListText(), QStringLiteral("       Everyone"));

        if (view == QLatin1String("person")) {
            choose(lw.child<deskboard::HistoryComboBox>("cbxEmp"), choice);
            QCOMPARE(lw.w->personListText(), choice);
            QVERIFY(lw.w->personList());
        } else if (view == QLatin1String("department")) {
            lw.trigger(QStringLiteral("ByDepartment1"));
            QCOMPARE(script.texts(), QStringList{"Please select a department!"});
            QVERIFY(lw.child<deskboard::HistoryComboBox>("cbxDEPT")->isVisible());
            QVERIFY(!lw.child<deskboard::HistoryComboBox>("cbxEmp")->isVisible());
            QCOMPARE(lw.child<deskboard::HistoryComboBox>("cbxDEPT")->count(),
                     2); // only departments on the board now
            choose(lw.child<deskboard::HistoryComboBox>("cbxDEPT"), choice);
            QVERIFY(lw.w->departmentView());
            QCOMPARE(script.texts(), QStringList{"Please select a department!"});
        }
        QCOMPARE(lw.shownColumn(core::Field::Logon), names);
        QCOMPARE(lw.shownColumn(core::Field::Job_Site), comments);
        QCOMPARE(lw.model()->table().position(), currentRow);
        QCOMPARE(lw.child<ui::DataGrid>("theGrid")->currentIndex().row(), currentRow);
        QCOMPARE(lw.child<QLabel>("lblFilter")->isVisible(), filterLabel);

        // Reset List shows everybody again.
        lw.trigger(QStringLiteral("ResetList1"));
        QCOMPARE(lw.shownColumn(core::Field::Logon).size(), 5);
        QVERIFY(!lw.child<QLabel>("lblFilter")->isVisible());
        QVERIFY(lw.child<deskboard::HistoryComboBox>("cbxEmp")->isVisible());
        QVERIFY(!lw.child<deskboard::HistoryComboBox>("cbxDEPT")->isVisible());
    }

    // Every control, shown or not yet, says to a screen reader what it is.
    void screenReaderNames()
    {
        DataFolderFixture folder;
        ui::MessageBoxScript script;
        LogWindow lw;
        lw.show();
        testsupport::expectAllNamed(lw.w.get());
    }

    // Closing the department list with nothing chosen says so and keeps the list.
    void departmentNotChosen()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann", "In", "Sales"}});
        addHistory({{"Ann", "2026-12-01 08:00:00", "Out", "Sales"}});
        ui::MessageBoxScript script;
        LogWindow lw;
        lw.show();
        lw.trigger(QStringLiteral("ByDepartment1"));
        QTest::mouseClick(lw.child<deskboard::HistoryComboBox>("cbxDEPT"), Qt::LeftButton);
        QTRY_VERIFY(lw.child<deskboard::HistoryComboBox>("cbxDEPT")->view()->isVisible());
        QTest::keyClick(lw.child<deskboard::HistoryComboBox>("cbxDEPT")->view(), Qt::Key_Escape);
        QTRY_VERIFY(!lw.child<deskboard::HistoryComboBox>("cbxDEPT")->view()->isVisible());
        QTRY_COMPARE(script.texts(), (QStringList{"Please select a department!",
                                                  "No department has been selected!"}));
        QCOMPARE(lw.shownColumn(core::Field::Logon), QStringList{"Ann"});
    }

    // A range of days and a status: who was out last week, and why.
    void rangeAndStatus()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}, {"Bob"}});
        addHistory({{"Ann", "2026-12-06 23:59:59", "Vacation"},
                    {"Ann", "2026-12-07 00:00:00", "Vacation"},
                    {"Bob", "2026-12-09 12:00:00", "Lunch"},
                    {"Bob", "2026-12-13 23:59:59", "Vacation"},
                    {"Bob", "2026-12-14 00:00:00", "Vacation"},
                    {"Bob", {}, "Vacation"}});
        ui::MessageBoxScript script;
        LogWindow lw;
        lw.show();
        lw.child<QDateEdit>("dtFrom")->setDate(QDate(2026, 12, 7));
        lw.child<QDateEdit>("dtTo")->setDate(QDate(2026, 12, 13));
        QTest::mouseClick(lw.child<QCheckBox>("chkRange"), Qt::LeftButton);
        QCOMPARE(lw.shownColumn(core::Field::Situation),
                 (QStringList{"Vacation", "Lunch", "Vacation"}));
        choose(lw.child<QComboBox>("cbxStatus"), QStringLiteral("Vacation"));
        QCOMPARE(lw.shownColumn(core::Field::Logon), (QStringList{"Ann", "Bob"}));
        // Over one person's rows too.
        choose(lw.child<deskboard::HistoryComboBox>("cbxEmp"), QStringLiteral("Bob"));
        QCOMPARE(lw.shownColumn(core::Field::Logon), QStringList{"Bob"});
    }

    void reportQuestions_data()
    {
        QTest::addColumn<QStringList>("steps"); // menu entries, or "person:NAME"
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("personList");
        QTest::addColumn<bool>("departmentView");
        QTest::addColumn<int>("reports");

        QTest::newRow("names, just opened, No")
            << QStringList{"PrintReport1"} << QStringList{"no"}
            << QStringList{"Print report that includes everyone's name?", "Please select a name!"}
            << true << false << 0;
        QTest::newRow("names, after choosing a person")
            << QStringList{"person:O'Brien", "PrintReport1"} << QStringList{"yes"}
            << QStringList{"Print report for O'Brien?"} << true << false << 1;
        QTest::newRow("names, by individuals with nobody chosen")
            << QStringList{"ByIndividuals1", "PrintReport1"} << QStringList{"yes"}
            << QStringList{"Print report for        Everyone?"} << true << false << 1;
        QTest::newRow("names, from the department view")
            << QStringList{"ByDepartment1", "PrintReport1"} << QStringList{"yes"}
            << QStringList{"Please select a department!",
                           "Print report that includes everyone's name?"}
            << true << false << 1;
        QTest::newRow("departments, from everybody: the view first")
            << QStringList{"PrintReportSelectDept1"} << QStringList{}
            << QStringList{"Please select a department!"} << false << true << 0;
        QTest::newRow("departments, the second time prints")
            << QStringList{"PrintReportSelectDept1", "PrintReportSelectDept1"} << QStringList{}
            << QStringList{"Please select a department!"} << false << true << 1;
    }
    // The questions before a report and the view each command leaves behind.
    void reportQuestions()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, texts);
        QFETCH(bool, personList);
        QFETCH(bool, departmentView);
        QFETCH(int, reports);

        DataFolderFixture folder;
        folder.addPeople({{"Ann", "In", "Sales"}, {"O'Brien", "In", "R&D"}});
        addHistory({{"Ann", "2026-12-01 08:00:00", "Out", "Sales"},
                    {"O'Brien", "2026-12-01 09:00:00", "Out", "R&D"}});
        ui::ReportViewerScript viewer;
        ui::MessageBoxScript script;
        for (const QString& a : answers)
            a == QLatin1String("yes") ? script.expectYes() : script.expectNo();
        LogWindow lw;
        lw.show();
        for (const QString& step : steps) {
            if (step.startsWith(QLatin1String("person:")))
                choose(lw.child<deskboard::HistoryComboBox>("cbxEmp"), step.mid(7));
            else
                lw.trigger(step);
        }
        QCOMPARE(script.texts(), texts);
        QVERIFY(script.allAnswersUsed());
        QCOMPARE(lw.w->personList(), personList);
        QCOMPARE(lw.w->departmentView(), departmentView);
        QCOMPARE(viewer.shown().size(), reports);
    }

    void exportClosesTheWindow_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("save"); // a file is chosen; otherwise Cancel
        QTest::addColumn<bool>("closes");
        QTest::newRow("No") << false << false << false;
        QTest::newRow("Yes, Cancel in the save dialog") << true << false << false;
        QTest::newRow("Yes, saved") << true << true << true;
    }
    // An export answered Yes and carried out closes the window, and the
    // board then ends; No or Cancel leave both open.
    void exportClosesTheWindow()
    {
        QFETCH(bool, yes);
        QFETCH(bool, save);
        QFETCH(bool, closes);
        DataFolderFixture folder;
        addHistory({{"Ann", "2026-12-01 08:00:00"}});
        ui::MessageBoxScript script;
        yes ? script.expectYes() : script.expectNo();
        ui::FileDialogScript files;
        if (yes && save)
            files.expectSave(folder.filePath(QStringLiteral("logs.xlsx")));
        else if (yes)
            files.expectCancel(ui::FileDialog::Kind::Save);
        LogWindow lw;
        lw.show();
        lw.trigger(QStringLiteral("ExportToExcel1"));
        QCOMPARE(lw.w->exportAttempted(), closes);
        QCOMPARE(lw.w->isVisible(), !closes);
        QCOMPARE(QFile::exists(folder.filePath(QStringLiteral("logs.xlsx"))), save);
    }

    void reportWithoutDepartments()
    {
        DataFolderFixture folder;
        addHistory({{"Gone", "2026-12-01 08:00:00", "Out", "Sales"}});
        ui::MessageBoxScript script;
        LogWindow lw;
        lw.show();
        lw.trigger(QStringLiteral("ByDepartment1"));
        lw.trigger(QStringLiteral("PrintReportSelectDept1"));
        QCOMPARE(script.texts(),
                 (QStringList{"Please select a department!", "There is no data for the report !"}));
    }

    // Rows before the chosen day go, under a locale whose short date has a
    // two-digit year; the day's own rows and rows without a time out stay.
    void emptyBeforeDate()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}});
        addHistory({{"Ann", "1926-12-14 08:00:00"},
                    {"Ann", "2025-01-01 08:00:00"},
                    {"Ann", "2026-12-12 23:59:59"},
                    {"Ann", "2026-12-13 00:00:00"},
                    {"Ann", {}},
                    {"Ann", "2026-12-14 09:00:00"}});
        ui::MessageBoxScript script;
        script.expectOk();
        LogWindow lw;
        lw.show();
        lw.trigger(QStringLiteral("EmptyLogsPriorToselectdate1"));
        QVERIFY(lw.w->deletePending());
        QVERIFY(lw.child<QDateEdit>("dpDatePicker2")->isVisible());
        QVERIFY(lw.child<QLabel>("lblDeleteDate")->isVisible());
        closeCalendarOn(lw.child<QDateEdit>("dpDatePicker2"), QDate(2026, 12, 13));
        QTRY_COMPARE(script.texts().size(), 2);
        QCOMPARE(script.texts(), (QStringList{"Delete log entries prior to 12/13/26?",
                                              "The operation was successful!"}));
        QCOMPARE(storedTimes(), (QStringList{"2026-12-13T00:00:00", "-", "2026-12-14T09:00:00"}));
        QCOMPARE(lw.shownColumn(core::Field::Logon).size(), 3);
        QVERIFY(!lw.w->deletePending());
        QVERIFY(!lw.child<QDateEdit>("dpDatePicker2")->isVisible());
        QVERIFY(!lw.child<QLabel>("lblDeleteDate")->isVisible());
    }

    void emptyBeforeDateCancelled()
    {
        DataFolderFixture folder;
        addHistory({{"Ann", "2025-01-01 08:00:00"}});
        ui::MessageBoxScript script;
        script.expectCancel();
        LogWindow lw;
        lw.show();
        lw.trigger(QStringLiteral("EmptyLogsPriorToselectdate1"));
        closeCalendarOn(lw.child<QDateEdit>("dpDatePicker2"), QDate(2026, 12, 13));
        QTRY_COMPARE(script.texts().size(), 1);
        QCOMPARE(historyRows(), 1);
        QVERIFY(!lw.w->deletePending());
        QVERIFY(!lw.child<QDateEdit>("dpDatePicker2")->isVisible());
    }

    // A big prune goes in short writes with room between them: another
    // desk's status changes, each allowed to wait 1.2 s (a single delete of
    // these rows holds the file longer), all go through while it runs.
    void emptyBeforeDateLetsOthersWrite()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}});
        addManyRows(300000, QStringLiteral("2025-06-01 08:00:00"));
        addHistory({{"Ann", "2026-12-13 08:00:00"}});

        QProcess writer;
        writer.start(testsupport::programPath(QStringLiteral("status_writer")),
                     {QStringLiteral("Ann"), QStringLiteral("1200")});
        QByteArray output;
        while (!output.contains("ready") && writer.waitForReadyRead(20000))
            output += writer.readAllStandardOutput();
        QVERIFY2(output.contains("ready"), output.constData());

        ui::MessageBoxScript script;
        script.expectOk();
        LogWindow lw;
        lw.show();
        lw.trigger(QStringLiteral("EmptyLogsPriorToselectdate1"));
        const qint64 start = QDateTime::currentMSecsSinceEpoch();
        closeCalendarOn(lw.child<QDateEdit>("dpDatePicker2"), QDate(2026, 12, 13));
        QTRY_VERIFY_WITH_TIMEOUT(script.texts().contains("The operation was successful!"), 120000);
        const qint64 end = QDateTime::currentMSecsSinceEpoch();

        QFile stop(QStringLiteral("writer.stop"));
        QVERIFY(stop.open(QIODevice::WriteOnly));
        stop.close();
        QVERIFY(writer.waitForFinished(30000));
        output += writer.readAllStandardOutput();
        int during = 0;
        for (const QByteArray& line : output.split('\n')) {
            QVERIFY2(!line.startsWith("failed"),
                     qPrintable(QStringLiteral("%1 (the delete ran from %2 to %3)")
                                    .arg(QString::fromUtf8(line))
                                    .arg(start)
                                    .arg(end)));
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() == 2 && parts[0] == "ok") {
                const qint64 at = parts[1].toLongLong();
                during += at > start && at < end;
            }
        }
        QVERIFY2(during > 0, "no status change happened while the rows were deleted");
        // Ann's own rows and the one of the day stay; the old ones are gone.
        engine::Database db;
        engine::Table t(db, core::TableName::EventLog);
        t.open();
        t.setFilter(QStringLiteral("Time_Out < '2026-12-13'"));
        t.setFiltered(true);
        QCOMPARE(t.recordCount(), 0);
    }

    // Twelve nameless rows: the check on opening repairs ten, the next run
    // the other two; empty text and no name at all are both blank.
    void blankRowsRepairedTenAtATime()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}});
        QList<LogRow> rows;
        for (int i = 0; i < 12; ++i)
            rows << LogRow{QVariant(), "2026-12-01 08:00:00"};
        rows << LogRow{"Ann", "2026-12-01 09:00:00"};
        addHistory(rows);
        {
            // Older programs stored a missing name as empty text.
            engine::Database db;
            db.table(core::TableName::EventLog)
                ->execute(QStringLiteral(
                    "UPDATE \"EventLog\" SET \"Logon\" = '' WHERE \"Logon\" IS NULL AND "
                    "\"TheRecNo\" % 2 = 0"));
        }
        ui::MessageBoxScript script;
        LogWindow lw;
        lw.show();
        QCOMPARE(script.texts(), (QStringList{kBlanksFound, kRepairChecking, kRepairDone}));
        QCOMPARE(historyRows(), 3);
        script.clear();
        lw.reactivate();
        QCOMPARE(script.texts(), (QStringList{kBlanksFound, kRepairChecking, kRepairDone}));
        QCOMPARE(historyRows(), 1);
        QCOMPARE(lw.shownColumn(core::Field::Logon), QStringList{"Ann"});
        script.clear();
        lw.trigger(QStringLiteral("RepairHistoryLogs1"));
        QCOMPARE(script.texts(), (QStringList{kRepairChecking, "No blank records found !"}));
        QCOMPARE(historyRows(), 1);
    }

    // "Empty Logs - Before This Date" and then "Repair History Logs", the
    // window opened from the board and kept open: the names that sorted
    // first went with the prune, and the repair must read the history as
    // the prune left it (nothing blank) rather than take a gone row for a
    // blank one, whose delete would fail and end Deskboard.
    void repairAfterDeleteBeforeDate()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}, {"Bob"}});
        addHistory({{"Abe", "2025-01-01 08:00:00"},
                    {"Abe", "2025-02-01 08:00:00"},
                    {"Ann", "2026-12-14 09:00:00"}});
        ui::MessageBoxScript script;
        script.expectOk();
        Board b;
        QAction* logs = b.form->menuBar()->findChild<QAction*>(QStringLiteral("Logs1"));
        QVERIFY(logs && logs->isEnabled());

        bool driven = false;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* w = qobject_cast<deskboard::HistoryWindow*>(QApplication::activeModalWidget());
            if (!w)
                return;
            watch.stop();
            // However the steps end, the window closes and the board goes on.
            const auto closing = qScopeGuard([w] { w->close(); });
            w->action(QStringLiteral("EmptyLogsPriorToselectdate1"))->trigger();
            closeCalendarOn(childNamed<QDateEdit>(*w, "dpDatePicker2"), QDate(2026, 12, 13));
            QTRY_VERIFY(script.texts().contains("The operation was successful!"));
            w->action(QStringLiteral("RepairHistoryLogs1"))->trigger();
            QCoreApplication::processEvents();
            driven = true;
        });
        watch.start();
        logs->trigger();
        QCOMPARE(script.texts(), (QStringList{"Delete log entries prior to 12/13/26?",
                                              "The operation was successful!", kRepairChecking,
                                              "No blank records found !"}));
        QVERIFY(driven);
        QVERIFY(!b.dm->end.isRequested());
        QVERIFY(b.timer("Timer1")->isActive());
        QCOMPARE(historyRows(), 1);
    }

    void blankRowsWrittenMeanwhile_data()
    {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("Repair History Logs") << true;
        QTest::newRow("window active again") << false;
    }
    // Another desk writes rows without a name while the window is open: the
    // repair and the check on activation find them in the history as it is
    // now, not as the window first read it.
    void blankRowsWrittenMeanwhile()
    {
        QFETCH(bool, byMenu);
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}});
        addHistory({{"Ann", "2026-12-01 09:00:00"}});
        ui::MessageBoxScript script;
        LogWindow lw;
        lw.show();
        QCOMPARE(script.texts(), QStringList());
        addBlankRows();
        QCOMPARE(historyRows(), 4);
        if (byMenu)
            lw.trigger(QStringLiteral("RepairHistoryLogs1"));
        else
            lw.reactivate();
        QStringList expected{kRepairChecking, kRepairDone};
        if (!byMenu)
            expected.prepend(kBlanksFound);
        QCOMPARE(script.texts(), expected);
        QCOMPARE(historyRows(), 1);
        QCOMPARE(lw.shownColumn(core::Field::Logon), QStringList{"Ann"});
    }

    // Another desk's clean-up takes each blank row just as the repair comes
    // to it: the repair's own guarded delete then finds the row gone, which
    // leaves nothing to repair there and is no error.
    void blankRowsTakenByAnotherDeskMeanwhile()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}});
        addHistory({{"Ann", "2026-12-01 09:00:00"}});
        ui::MessageBoxScript script;
        LogWindow lw;
        lw.show();
        addBlankRows();
        engine::Table& log = lw.dm->historyEventLogTable;
        int taken = 0;
        QObject otherDesk;
        QObject::connect(&log, &engine::Table::currentChanged, &otherDesk, [&] {
            if (log.rowId() < 0 || !log.asString(core::Field::Logon).isEmpty())
                return;
            engine::Database db;
            taken +=
                db.table(core::TableName::EventLog)
                    ->execute(QStringLiteral("DELETE FROM \"EventLog\" WHERE \"TheRecNo\" = ?"),
                              {log.rowId()});
        });
        lw.trigger(QStringLiteral("RepairHistoryLogs1"));
        QCOMPARE(script.texts(), (QStringList{kRepairChecking, kRepairDone}));
        QCOMPARE(taken, 3);
        QCOMPARE(historyRows(), 1);
        QCOMPARE(lw.shownColumn(core::Field::Logon), QStringList{"Ann"});
    }

    // Reset List shows the history as it is now: a row another desk wrote
    // appears, one another desk pruned is gone rather than shown blank.
    void resetListReadsTheHistoryAgain()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}, {"Bob"}});
        addHistory({{"Ann", "2026-12-01 09:00:00"}, {"Bob", "2026-12-01 10:00:00"}});
        ui::MessageBoxScript script;
        LogWindow lw;
        lw.show();
        QCOMPARE(lw.shownColumn(core::Field::Logon), (QStringList{"Ann", "Bob"}));
        {
            engine::Database db;
            db.table(core::TableName::EventLog)
                ->execute(QStringLiteral("DELETE FROM \"EventLog\" WHERE \"Logon\" = 'Bob'"));
        }
        addHistory({{"Cid", "2026-12-02 08:00:00"}});
        lw.trigger(QStringLiteral("ResetList1"));
        QCOMPARE(lw.shownColumn(core::Field::Logon), (QStringList{"Ann", "Cid"}));
        QCOMPARE(script.texts(), QStringList());
    }

    // An emptying that fails (another program holds the history) leaves the
    // history cursor closed; the check when the window is active again opens
    // it and finds what was written meanwhile, rather than failing on it.
    void emptyingFailedThenActivated()
    {
        engine::Database::setDefaultBusyTimeoutMs(200);
        const auto restore = qScopeGuard([] { engine::Database::setDefaultBusyTimeoutMs(5000); });
        DataFolderFixture folder;
        addHistory({{"Ann", "2026-12-01 08:00:00"}});
        ui::MessageBoxScript script;
        LogWindow lw;
        lw.show();
        std::unique_ptr<TableLock> lock;
        script.setOnShown([&](const ui::MessageBoxScript::Shown& shown) {
            if (shown.text == QLatin1String("Click \"Yes\" to empty the database !"))
                lock = std::make_unique<TableLock>(folder.filePath("EventLog.dat"));
        });
        script.expectYes().expectYes();
        lw.trigger(QStringLiteral("EmptyDatabase1"));
        QVERIFY(lock && lock->ok());
        lock.reset();
        QCOMPARE(script.texts().value(2),
                 QStringLiteral("An error occurred in the logs module while trying to empty the "
                                "event logs !\r\rPlease try again later.  If error persists please "
                                "make sure your computer person has given you full rights and "
                                "permissions to ALL of the files in the in/out program folder !"));
        QCOMPARE(historyRows(), 1);

        script.clear();
        addBlankRows();
        lw.reactivate();
        QCOMPARE(script.texts(), (QStringList{kBlanksFound, kRepairChecking, kRepairDone}));
        QCOMPARE(historyRows(), 1);
    }

    // Both questions must be answered Yes; afterwards the repair and the
    // activation check find an empty history, not a closed one.
    void emptyCompletely()
    {
        DataFolderFixture folder;
        addHistory({{"Ann", "2026-12-01 08:00:00"}, {"Bob", "2026-12-01 09:00:00"}});
        const QString first = QStringLiteral(
            "Warning: this will erase ALL entries in the history log!  Are you sure you want to "
            "empty the database ?");
        const QString second = QStringLiteral("Click \"Yes\" to empty the database !");
        ui::MessageBoxScript script;
        LogWindow lw;
        lw.show();

        script.expectYes().expectNo();
        lw.trigger(QStringLiteral("EmptyDatabase1"));
        QCOMPARE(script.texts(), (QStringList{first, second}));
        QCOMPARE(historyRows(), 2);

        script.clear();
        script.expectYes().expectYes();
        lw.trigger(QStringLiteral("EmptyDatabase1"));
        QCOMPARE(script.texts(),
                 (QStringList{first, second, "The database was successfully emptied!"}));
        QCOMPARE(historyRows(), 0);
        QCOMPARE(lw.model()->rowCount(), 0);

        script.clear();
        lw.trigger(QStringLiteral("RepairHistoryLogs1"));
        lw.reactivate();
        QCOMPARE(script.texts(),
                 (QStringList{"This utility will check for and remove records that have blank "
                              "entries.",
                              "No blank records found !"}));
    }

    // From the board's menu: its timers rest while the window is open and
    // run again afterwards, and a folder whose history index has other
    // keys (an older version's) gets the index this version orders by.
    void openedFromTheBoard()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}});
        addHistory({{"Ann", "2026-12-01 08:00:00"}});
        {
            engine::Database db;
            engine::IndexDef older = core::Schema::logonIndex();
            older.fields << core::Field::Time_Out;
            db.createIndex(older);
            QCOMPARE(core::Schema::outdatedIndexes(db).size(), 1);
        }
        ui::MessageBoxScript script;
        Board b;
        b.timer("Timer1")->start();
        b.timer("timerShutDown")->start();
        b.timer("timerPreCheck")->start();
        QAction* logs = b.form->menuBar()->findChild<QAction*>(QStringLiteral("Logs1"));
        QVERIFY(logs && logs->isEnabled());

        bool timersRested = false;
        QString title;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* w = qobject_cast<deskboard::HistoryWindow*>(QApplication::activeModalWidget());
            if (!w)
                return;
            watch.stop();
            title = w->windowTitle();
            timersRested = !b.timer("Timer1")->isActive() &&
                           !b.timer("timerShutDown")->isActive() &&
                           !b.timer("timerPreCheck")->isActive();
            QTest::qWait(20);
            w->action(QStringLiteral("Close1"))->trigger();
        });
        watch.start();
        logs->trigger();
        QCOMPARE(title, QStringLiteral("Event Log"));
        QVERIFY(timersRested);
        QVERIFY(b.timer("Timer1")->isActive());
        QVERIFY(b.timer("timerShutDown")->isActive());
        QVERIFY(b.timer("timerPreCheck")->isActive());
        QVERIFY(!b.dm->shortWorkConnection.isConnected());
        engine::Database db;
        QCOMPARE(core::Schema::outdatedIndexes(db).size(), 0);
    }

    // The person list, closed and open, as a person sees it: the open list's
    // names stand out from its background (the desktop's dark text on its
    // light list, where the box's white text once landed on light grey),
    // and the closed box shows "Everyone" and a chosen name on blue.
    void personListReadable()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Anna Smith"}, {"Ben Larsen"}, {"Carla O'Brien"}});
        ui::MessageBoxScript script;
        LogWindow lw;
        lw.show();
        QComboBox* box = lw.child<deskboard::HistoryComboBox>("cbxEmp");
        const auto faceContrast = [box] {
            QStyleOptionComboBox option;
            option.initFrom(box);
            const QRect text = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                            QStyle::SC_ComboBoxEditField, box);
            return textContrast(box->grab().toImage(), text);
        };

        QTest::mouseClick(box, Qt::LeftButton);
        QAbstractItemView* view = box->view();
        QTRY_VERIFY(view->isVisible());
        const QImage lines = view->viewport()->grab().toImage();
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const double contrast =
                textContrast(lines, view->visualRect(view->model()->index(row, 0)));
            QVERIFY2(contrast >= 4.5,
                     qPrintable(QStringLiteral("line %1: %2").arg(row).arg(contrast)));
        }
        QTest::keyClick(view, Qt::Key_Escape);
        QTRY_VERIFY(!view->isVisible());
        QVERIFY2(faceContrast() >= 4.5, qPrintable(QString::number(faceContrast())));

        choose(box, QStringLiteral("Ben Larsen"));
        QCOMPARE(box->currentText(), QStringLiteral("Ben Larsen"));
        QVERIFY2(faceContrast() >= 4.5, qPrintable(QString::number(faceContrast())));
    }

    // "Accounting" shows whole in the department column in the grid's font,
    // and every row is one line of that font high (with the cells' margin of
    // a pixel above and below), not two.
    void gridShowsDepartmentsWholeOnSingleLines()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann", "In", "Accounting"}, {"Bob", "In", "Sales"}});
        addHistory({{"Ann", "2026-12-01 08:00:00", "Out", "Accounting"},
                    {"Bob", "2026-12-01 09:00:00", "Lunch", "Sales"}});
        ui::MessageBoxScript script;
        LogWindow lw;
        lw.show();
        ui::DataGrid* grid = lw.child<ui::DataGrid>("theGrid");
        const QFontMetrics metrics(grid->font());
        const int dept = lw.model()->columnOf(core::Field::AM_PM);
        const int textWidth = grid->columnWidth(dept) - 6; // the cell's margins
        QCOMPARE(metrics.elidedText(QStringLiteral("Accounting"), Qt::ElideRight, textWidth),
                 QStringLiteral("Accounting"));
        QCOMPARE(lw.shownColumn(core::Field::AM_PM), (QStringList{"Accounting", "Sales"}));
        for (int row = 0; row < lw.model()->rowCount(); ++row)
            QCOMPARE(grid->rowHeight(row), metrics.height() + 2);
    }

    void sizeAdvice_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("shown");
        QTest::newRow("20,000") << 20000 << 0;
        QTest::newRow("20,001") << 20001 << 1;
    }
    // Above 20,000 rows the advice comes once per opening, however often
    // the window becomes active again.
    void sizeAdvice()
    {
        QFETCH(int, rows);
        QFETCH(int, shown);
        DataFolderFixture folder;
        addManyRows(rows, QStringLiteral("2026-12-01 08:00:00"));
        ui::MessageBoxScript script;
        LogWindow lw;
        lw.show();
        lw.reactivate();
        lw.reactivate();
        QCOMPARE(script.texts().count(kSizeAdvice), shown);
        QCOMPARE(script.texts().size(), shown);
    }
};

// The program's own application object, so that an error escaping a
// handler ends the run the way it ends Deskboard, where a test sees it.
int main(int argc, char** argv)
{
    ui::Application app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("WhereboardTests"));
    QCoreApplication::setApplicationName(QStringLiteral("test_deskboard_history"));
    QStandardPaths::setTestModeEnabled(true);
    TestHistory test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_history.moc"
