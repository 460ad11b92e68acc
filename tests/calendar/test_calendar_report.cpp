// The printed planner: every plan by departure, one group per month of a
// year, a plan without a time printed with its time blank.
#include <calendar/CalendarReport.h>
#include <core/Schema.h>
#include <support/DataFolderFixture.h>
#include <ui/report/ReportLayout.h>
#include <ui/report/RowSource.h>

#include <QLocale>
#include <QTest>

using calendar::CalendarReport;
using ui::report::BandKind;

namespace {

struct Plan
{
    QString name;
    QDate depart;
    QTime time; // invalid: none
};

void addPlans(const QString& folder, const QList<Plan>& plans)
{
    engine::Database db(folder);
    engine::Table t(db, core::TableName::PreCheck);
    t.open();
    for (const Plan& p : plans) {
        t.append();
        t.setValue(core::Field::EmpName, p.name);
        t.setValue(core::Field::Situation, QStringLiteral("Vacation"));
        t.setValue(core::Field::DepartDate, p.depart);
        if (p.time.isValid())
            t.setValue(core::Field::DepartTime, p.time);
        t.setValue(core::Field::Return_Date, p.depart.addDays(2));
        t.setValue(core::Field::Back_At, QTime(13, 30));
        t.post();
    }
}

// The report as printed from the folder's plans.
ui::report::PageModel printed(const QString& folder)
{
    engine::Database db(folder);
    ui::report::ListRowSource rows(CalendarReport::rows(db));
    const ui::report::Report report =
        CalendarReport::report(QDateTime(QDate(2026, 12, 14), QTime(9, 5)));
    ui::report::ReportLayout layout(report, rows);
    return layout.layOutAll();
}

// Each band of a kind, as the texts it printed.
QList<QStringList> bandTexts(const ui::report::PageModel& model, BandKind kind)
{
    QList<QStringList> out;
    for (const auto& page : model.pages) {
        for (const auto* band : page.bandsOf(kind)) {
            QStringList texts;
            for (const auto& t : band->texts)
                texts << t.text;
            out << texts;
        }
    }
    return out;
}

QString shortDate(const QDate& d)
{
    return QLocale().toString(d, QLocale::ShortFormat);
}

} // namespace

class TestCalendarReport : public QObject
{
    Q_OBJECT

private slots:
    // Stored out of order, printed by date and then time; a plan without a
    // time comes first on its day and shows no time.
    void rowsByDepartureWithBlankTime()
    {
        testsupport::DataFolderFixture folder;
        addPlans(folder.path(), {{"Cy", QDate(2027, 3, 2), QTime(9, 0)},
                                 {"Ann", QDate(2027, 3, 1), QTime(15, 0)},
                                 {"Bob", QDate(2027, 3, 1), QTime(8, 30)},
                                 {"Dee", QDate(2027, 3, 1), {}},
                                 {"Eve", QDate(2027, 2, 27), QTime(10, 0)}});
        const auto model = printed(folder.path());
        const auto details = bandTexts(model, BandKind::Detail);
        QStringList names;
        for (const QStringList& d : details)
            names << d.value(CalendarReport::EmpName);
        const QStringList byDeparture{"Eve", "Dee", "Bob", "Ann", "Cy"};
        QCOMPARE(names, byDeparture);
        const QStringList dee = details.at(1);
        QCOMPARE(dee.value(CalendarReport::DepartDate), shortDate(QDate(2027, 3, 1)));
        QCOMPARE(dee.value(CalendarReport::DepartTime), QString());
        QCOMPARE(details.at(2).value(CalendarReport::DepartTime),
                 QLocale().toString(QTime(8, 30), QLocale::ShortFormat));
        QCOMPARE(details.at(2).value(CalendarReport::ReturnTime),
                 QLocale().toString(QTime(13, 30), QLocale::ShortFormat));

        // The page header: title, subtitle, the moment of printing.
        const QStringList header = bandTexts(model, BandKind::PageHeader).value(0);
        QCOMPARE(header.mid(0, 2), (QStringList{"Pre-Check Out Planner", "Report"}));
        QCOMPARE(header.value(2), shortDate(QDate(2026, 12, 14)));
        QCOMPARE(header.value(3), QLocale().toString(QTime(9, 5), QLocale::ShortFormat));
    }

    // One group per month of a year, captioned with the month's name; the
    // same month of the next year is a group of its own even when nothing
    // lies between them.
    void monthGroups_data()
    {
        QTest::addColumn<QList<QDate>>("departures");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QList<int>>("rowsPerGroup");
        QTest::newRow("across the new year")
            << QList<QDate>{QDate(2027, 1, 4), QDate(2026, 12, 30), QDate(2026, 12, 1),
                            QDate(2027, 2, 1)}
            << QStringList{"December", "January", "February"} << QList<int>{2, 1, 1};
        QTest::newRow("same month, next year")
            << QList<QDate>{QDate(2027, 12, 5), QDate(2026, 12, 5)}
            << QStringList{"December", "December"} << QList<int>{1, 1};
        QTest::newRow("one month") << QList<QDate>{QDate(2026, 3, 31), QDate(2026, 3, 1)}
                                   << QStringList{"March"} << QList<int>{2};
    }
    void monthGroups()
    {
        QFETCH(QList<QDate>, departures);
        QFETCH(QStringList, groups);
        QFETCH(QList<int>, rowsPerGroup);
        testsupport::DataFolderFixture folder;
        QList<Plan> plans;
        for (const QDate& d : departures)
            plans << Plan{QStringLiteral("P ") + d.toString(Qt::ISODate), d, QTime(9, 0)};
        addPlans(folder.path(), plans);
        const auto model = printed(folder.path());

        // Group headers and details in the order they were printed.
        QStringList captions;
        QList<int> counts;
        for (const auto& page : model.pages) {
            for (const auto& band : page.bands) {
                if (band.kind == BandKind::GroupHeader) {
                    captions << band.texts.value(0).text;
                    counts << 0;
                } else if (band.kind == BandKind::Detail && !counts.isEmpty()) {
                    ++counts.last();
                }
            }
        }
        QCOMPARE(captions, groups);
        QCOMPARE(counts, rowsPerGroup);
        // The column captions stand in every group header.
        const QStringList header = bandTexts(model, BandKind::GroupHeader).value(0);
        QCOMPARE(header.mid(1), (QStringList{"Status", "Depart Date", "Depart Time", "Return Date",
                                             "Return Time"}));
    }
};

QTEST_MAIN(TestCalendarReport)
#include "test_calendar_report.moc"
