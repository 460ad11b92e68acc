// The one way plans are changed: a stored plan is replaced, deleted or
// claimed only while it still holds what was shown, whichever program got
// to it in between.
#include <core/PlanStore.h>
#include <core/Schema.h>
#include <engine/Database.h>
#include <engine/Table.h>
#include <engine/Transaction.h>
#include <support/DataFolderFixture.h>
#include <support/TableRows.h>

#include <QtTest>

using core::PlannedAbsence;
using core::PlanStore;
using engine::Table;
namespace Field = core::Field;

namespace {

PlannedAbsence plan(const QString& name, const QDate& day)
{
    return {.name = name,
            .logon = name.toUpper(),
            .status = QStringLiteral("Vacation"),
            .department = QStringLiteral("Sales"),
            .departDate = day,
            .departTime = QTime(9, 0),
            .returnDate = day.addDays(2),
            .backAt = QTime(13, 30)};
}

// Ann's plan as a program showed it, and Cy's later one, in a folder of
// their own.
struct Plans
{
    testsupport::DataFolderFixture folder;
    engine::Database db{folder.path()};
    Table plans{db, core::TableName::PreCheck, core::Files::PreCheckIdx};
    PlannedAbsence shown;

    Plans()
    {
        plans.open();
        while (!plans.isEmpty()) {
            plans.first();
            plans.remove();
        }
        shown = PlanStore(plans).add(plan(QStringLiteral("Ann"), QDate(2026, 12, 20)),
                                     QStringLiteral("FRONTDESK"));
        PlanStore(plans).add(plan(QStringLiteral("Cy"), QDate(2026, 12, 28)),
                             QStringLiteral("FRONTDESK"));
    }

    // What another program does to Ann's plan meanwhile.
    void elsewhere(const QString& what) const
    {
        engine::Database other(folder.path());
        Table t(other, core::TableName::PreCheck);
        t.open();
        QVERIFY(t.locate(Field::EmpName, QStringLiteral("Ann")));
        if (what == u"deleted") {
            t.remove();
        } else if (what == u"changed") {
            // The same row, the same person and departure, another plan.
            t.edit();
            t.setValue(Field::Situation, QStringLiteral("Training"));
            t.post();
        }
    }

    QList<QVariantMap> annsRows() const
    {
        QList<QVariantMap> rows;
        for (const QVariantMap& row : testsupport::tableRows(core::TableName::PreCheck))
            if (row.value(Field::EmpName).toString() == u"Ann")
                rows << row;
        return rows;
    }
};

} // namespace

class TestPlanStore : public QObject
{
    Q_OBJECT

private slots:
    // A new plan is stored with who made it, and comes back with its row.
    void addRecordsTheMaker()
    {
        Plans p;
        QVERIFY(p.shown.rowId >= 0);
        QCOMPARE(p.shown.madeBy, QStringLiteral("FRONTDESK"));
        const auto rows = p.annsRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(Field::MadeBy).toString(), QStringLiteral("FRONTDESK"));
        QCOMPARE(rows.first().value(Field::Logon).toString(), QStringLiteral("ANN"));
        QVERIFY(rows.first().value(Field::Comment).isNull());
        p.plans.refresh();
        QVERIFY(p.plans.locate(Field::EmpName, QStringLiteral("Ann")));
        QVERIFY(PlannedAbsence::read(p.plans).sameValues(p.shown));
    }

    // Every change to a stored plan, with the plan as shown, after another
    // program left it alone, changed it or deleted it. The wizard's cursor
    // stands on the plan it shows; the manager's stands elsewhere.
    void actsOnlyOnThePlanAsShown_data()
    {
        QTest::addColumn<QString>("action"); // replace, remove, claim
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("cursorOnPlan");
        for (const char* action : {"replace", "remove", "claim"})
            for (const char* meanwhile : {"nothing", "changed", "deleted"})
                for (bool onPlan : {true, false})
                    QTest::addRow("%s, %s elsewhere, cursor %s", action, meanwhile,
                                  onPlan ? "on the plan" : "elsewhere")
                        << QString::fromLatin1(action) << QString::fromLatin1(meanwhile) << onPlan;
    }
    void actsOnlyOnThePlanAsShown()
    {
        QFETCH(QString, action);
        QFETCH(QString, meanwhile);
        QFETCH(bool, cursorOnPlan);
        Plans p;
        p.plans.refresh();
        QVERIFY(p.plans.locate(Field::EmpName,
                               cursorOnPlan ? QStringLiteral("Ann") : QStringLiteral("Cy")));
        p.elsewhere(meanwhile);

        PlanStore store(p.plans);
        PlannedAbsence edited = p.shown;
        edited.comment = QStringLiteral("Dentist first");
        edited.madeBy = QStringLiteral("SOMEONE ELSE");
        bool acted = false;
        if (action == u"replace") {
            acted = store.replace(p.shown, edited);
        } else if (action == u"remove") {
            acted = store.remove(p.shown);
        } else {
            engine::Transaction write{&p.plans};
            acted = store.claim(p.shown);
            if (acted)
                write.commit();
        }

        const bool unchanged = meanwhile == u"nothing";
        QCOMPARE(acted, unchanged);
        QVERIFY(!p.plans.isEditing());
        const auto ann = p.annsRows();
        QCOMPARE(testsupport::tableRows(core::TableName::PreCheck).size() - ann.size(), 1); // Cy's
        if (meanwhile == u"deleted" || (unchanged && action != u"replace")) {
            QVERIFY(ann.isEmpty());
            return;
        }
        QCOMPARE(ann.size(), 1);
        const QVariantMap row = ann.first();
        QCOMPARE(row.value(Field::Situation).toString(),
                 meanwhile == u"changed" ? QStringLiteral("Training") : QStringLiteral("Vacation"));
        QCOMPARE(row.value(Field::Comment).toString(),
                 unchanged ? QStringLiteral("Dentist first") : QString());
        // Who made a plan stays who made it.
        QCOMPARE(row.value(Field::MadeBy).toString(), QStringLiteral("FRONTDESK"));
    }
};

QTEST_GUILESS_MAIN(TestPlanStore)
#include "test_plan_store.moc"
