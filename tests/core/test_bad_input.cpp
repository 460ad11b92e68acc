// Awkward text passes through every kind of write and lookup the programs
// make and comes back exactly, cut only to its field's size.
#include <core/Clock.h>
#include <core/Schema.h>
#include <core/StatusChange.h>
#include <engine/Database.h>
#include <engine/Filter.h>
#include <engine/Query.h>
#include <engine/Table.h>
#include <engine/Values.h>
#include <support/DataFolderFixture.h>
#include <support/UserDialogScript.h>

#include <QtTest>

using engine::Table;

class TestBadInput : public QObject
{
    Q_OBJECT

private slots:
    void textComesBackExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("single quotes") << QStringLiteral("O'Brien's");
        QTest::newRow("double quotes") << QStringLiteral("say \"hi\"");
        QTest::newRow("both quotes") << QStringLiteral("'\"'\"");
        QTest::newRow("backslashes") << QStringLiteral("C:\\temp\\");
        QTest::newRow("percent and underscore") << QStringLiteral("50%_off");
        QTest::newRow("semicolon and keywords") << QStringLiteral("x'; DROP TABLE InOut; --");
        QTest::newRow("or-true") << QStringLiteral("' OR '1'='1");
        QTest::newRow("non-ASCII letters") << QStringLiteral("Zoë Ångström-Müller");
        QTest::newRow("emoji") << QStringLiteral("\U0001F600 out \U0001F3D6");
        QTest::newRow("empty") << QString();
        QTest::newRow("10,000 characters") << QString(10000, QLatin1Char('n'));
        QTest::newRow("line breaks and tabs") << QStringLiteral("a\r\nb\tc");
    }

    void textComesBackExactly()
    {
        QFETCH(QString, text);
        core::Clock::setFixed(QDateTime(QDate(2026, 12, 9), QTime(9, 30)));
        testsupport::DataFolderFixture folder;
        engine::Database db;
        Table inOut(db, core::TableName::InOut, core::Files::NamesIdx);
        inOut.open();
        inOut.append();
        for (const auto& f : inOut.fields())
            if (f.type == engine::FieldType::Text || f.type == engine::FieldType::Memo)
                inOut.setValue(f.name, text);
        inOut.setValue(core::Field::Situation, QStringLiteral("In"));
        inOut.post();

        // every text field as stored, cut to its size
        inOut.refresh();
        for (const auto& f : inOut.fields()) {
            if (f.name == QLatin1String("Situation"))
                continue;
            if (f.type == engine::FieldType::Text || f.type == engine::FieldType::Memo)
                QCOMPARE(inOut.asString(f.name), engine::cutToSize(text, f.size));
        }

        // the log-on lookup of the employee programs and the reminder
        const QString logon = engine::cutToSize(text, 25);
        inOut.first();
        QVERIFY(inOut.locate(core::Field::Logon, logon));

        // the department filter, in the form the boards build it
        const QString dept = engine::cutToSize(text, 10);
        inOut.setFilter(QStringLiteral("AM_PM = ") + engine::filterConstant(dept));
        inOut.setFiltered(true);
        QCOMPARE(inOut.recordCount(), 1);
        inOut.setFilter(QStringLiteral("AM_PM <> ") + engine::filterConstant(dept));
        QCOMPARE(inOut.recordCount(), 0);
        inOut.setFiltered(false);

        // a check-out copies name, department and notes into the history
        Table log(db, core::TableName::EventLog, core::Files::LogonIdx);
        core::installNamelessHistoryGuard(log);
        testsupport::UserDialogScript dialog;
        core::StatusChange rules(core::StatusRules::deskboard(), inOut, log, dialog);
        inOut.first();
        rules.checkOut(QStringLiteral("Lunch"));
        QVERIFY2(dialog.shown.isEmpty() || text.isEmpty(), qPrintable(dialog.shown.join('|')));
        log.open();
        if (text.isEmpty()) {
            QCOMPARE(log.recordCount(), 0); // nameless rows are not stored here
        } else {
            QCOMPARE(log.recordCount(), 1);
            QCOMPARE(log.asString(core::Field::Logon), engine::cutToSize(text, 25));
            QCOMPARE(log.asString(core::Field::Job_Site), engine::cutToSize(text, 35));
            QCOMPARE(log.asString(core::Field::AM_PM), dept);

            // the notes copy into the newest history row, values bound; the
            // names quoted, as every store reads them alike
            engine::Query latest(db);
            latest.setSql(QStringLiteral(
                "SELECT max(\"TheRecNo\") FROM \"EventLog\" Where \"EventLog\".\"Logon\" = ?"));
            latest.addParam(engine::cutToSize(text, 25));
            latest.open();
            QVERIFY(!latest.value(QStringLiteral("Column1")).isNull());
            engine::Query update(db);
            update.setSql(
                QStringLiteral("Update \"EventLog\" Set \"Job_Site\" = ? WHERE \"TheRecNo\" = ?"));
            update.setParams(
                {engine::cutToSize(text + text, 35), latest.value(QStringLiteral("Column1"))});
            QCOMPARE(update.execSql(), 1);
            log.refresh();
            QCOMPARE(log.asString(core::Field::Job_Site), engine::cutToSize(text + text, 35));
        }
        log.close();

        // a planned absence's comment and the return-time text
        Table pre(db, core::TableName::PreCheck);
        pre.open();
        pre.append();
        pre.setValue(core::Field::EmpName, text);
        pre.setValue(core::Field::Comment, text);
        pre.post();
        pre.refresh();
        QCOMPARE(pre.asString(core::Field::Comment), engine::cutToSize(text, 56));
        QCOMPARE(pre.asString(core::Field::EmpName), engine::cutToSize(text, 25));

        // nothing else in the folder was touched by the text
        Table choices(db, core::TableName::Choices);
        choices.open();
        QCOMPARE(choices.recordCount(), 12);
        core::Clock::reset();
    }
};

QTEST_GUILESS_MAIN(TestBadInput)
#include "test_bad_input.moc"
