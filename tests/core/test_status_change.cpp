/*
 * Checks out and returns people on a status board and compares what is stored afterwards. A test
 * that changes a status builds its own board of real tables, runs StatusChange or
 * SingleWriteReturn over its two cursors, then reads the person's row and the history rows back.
 * The clock is fixed around every test so that moments compare exactly, and a scripted dialog
 * supplies the answers and records questions and messages. Failures come from refused writes,
 * hooks on the cursors, a second connection or a helper process holding a lock. The rule that runs
 * through the failure tests is that the person's row and its history row change together or not at
 * all.
 */
#include <core/Clock.h>
#include <core/Schema.h>
#include <core/SingleWriteReturn.h>
#include <core/StatusChange.h>
#include <engine/Database.h>
#include <engine/EngineError.h>
#include <engine/Table.h>
#include <support/DataFolderFixture.h>
#include <support/TableRows.h>
#include <support/UserDialogScript.h>

#include <QFile>
#include <QProcess>
#include <QtTest>

using core::StatusChange;
using core::StatusRules;
using engine::Table;
using testsupport::DataFolderFixture;

namespace {

// A Friday, so that the next working day differs from tomorrow: from 11 December 2026 it is Monday
// the 14th. The hour is not midnight, so a stored moment that lost its time would fail the
// comparison.
const QDateTime kFriday4pm(QDate(2026, 12, 11), QTime(16, 0));

// A board with one person, Ann Smith, who is In and works in Sales. The InOut cursor is left open
// on her row, and a change under test is handed this cursor together with the history cursor.
struct Board
{
    // Declared first on purpose: members are built in this order and destroyed in reverse, so the
    // folder is there before the database and the cursors and outlives them.
    DataFolderFixture folder;
    engine::Database db;
    Table inOut{db, core::TableName::InOut, core::Files::NamesIdx};
    Table eventLog{db, core::TableName::EventLog, core::Files::LogonIdx};
    testsupport::UserDialogScript dialog;

    // Opens only the InOut cursor. The history cursor stays closed, so a change under test has to
    // open it for itself, and a write refusal marked on EventLog after this point is still seen
    // when that happens.
    Board()
    {
        inOut.open();
        addPerson(QStringLiteral("Ann Smith"), QStringLiteral("ASMITH"), QStringLiteral("Sales"));
        inOut.first();
    }

    // Appends and posts one person in a single step and does not put the cursor back on an earlier
    // row, so a test that adds a second person must locate the one it wants. Notes left out are an
    // invalid QVariant, meaning no value rather than an empty text.
    void addPerson(const QString& name, const QString& logon, const QString& dept,
                   const QString& status = QStringLiteral("In"), const QVariant& notes = {})
    {
        inOut.append();
        inOut.setValue(core::Field::EmpName, name);
        inOut.setValue(core::Field::Logon, logon);
        inOut.setValue(core::Field::AM_PM, dept);
        inOut.setValue(core::Field::Situation, status);
        inOut.setValue(core::Field::Job_Site, notes);
        inOut.post();
    }

    // Changes the row the InOut cursor is on, so the cursor must already be on the right person.
    // It posts at once, which is why tests that hook or block the InOut post do so after their
    // set-up calls to this.
    void setField(const QString& field, const QVariant& value)
    {
        inOut.edit();
        inOut.setValue(field, value);
        inOut.post();
    }

    // Reads by table name and not through the eventLog cursor, so it works while that cursor is
    // closed and leaves its position alone. Tests rely on the rows coming in the order they were
    // written: the last one is the latest change.
    QList<QVariantMap> history() { return testsupport::tableRows(core::TableName::EventLog); }
};

// A board whose InOut table has lost its name field (damaged, or made by a
// tool that got it wrong): the person's name cannot be read, the rest of the
// row can. Ann is out to lunch.
struct BoardWithoutNames
{
    DataFolderFixture folder;
    engine::Database db;
    // Named without an index, unlike the cursor in Board, since this table is made without the
    // EmpName field.
    Table inOut{db, core::TableName::InOut};
    Table eventLog{db, core::TableName::EventLog, core::Files::LogonIdx};
    testsupport::UserDialogScript dialog;

    BoardWithoutNames()
    {
        // The folder's InOut file is taken away first so that createTable can make the table anew
        // with the shortened layout.
        folder.removeFile(core::Files::InOut);
        engine::TableDef layout = core::Schema::inOut();
        // The layout is a local copy, so taking the name field out here leaves the schema itself
        // as it was for the other tests.
        layout.fields.removeIf(
            [](const engine::FieldDef& f) { return f.name == core::Field::EmpName; });
        db.createTable(layout);
        inOut.open();
        inOut.append();
        inOut.setValue(core::Field::Logon, QStringLiteral("ASMITH"));
        inOut.setValue(core::Field::AM_PM, QStringLiteral("Sales"));
        inOut.setValue(core::Field::Situation, QStringLiteral("Lunch"));
        inOut.post();
        inOut.first();
    }
};

} // namespace

// Lets these two types be used as QTest columns, which carry their values through the Qt meta-type
// system.
Q_DECLARE_METATYPE(core::StatusRules)
Q_DECLARE_METATYPE(core::HistoryRow::Stored)

class TestStatusChange : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and every data row, so a change made anywhere
    // below happens at exactly kFriday4pm.
    void init() { core::Clock::setFixed(kFriday4pm); }
    // Runs after a failed test as well, so the fixed time does not carry over into the next one.
    void cleanup() { core::Clock::reset(); }

    // Dates are counted from Monday 7 December 2026. Up to Thursday the answer is the next day,
    // while Friday the 11th, Saturday the 12th and Sunday the 13th all lead to Monday the 14th,
    // which is offset 7.
    void nextWorkingDay_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("expected");
        const QDate monday(2026, 12, 7);
        QTest::newRow("Monday") << monday << monday.addDays(1);
        QTest::newRow("Wednesday") << monday.addDays(2) << monday.addDays(3);
        QTest::newRow("Thursday") << monday.addDays(3) << monday.addDays(4);
        QTest::newRow("Friday") << monday.addDays(4) << monday.addDays(7);
        QTest::newRow("Saturday") << monday.addDays(5) << monday.addDays(7);
        QTest::newRow("Sunday") << monday.addDays(6) << monday.addDays(7);
    }

    void nextWorkingDay()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, expected);
        QCOMPARE(core::nextWorkingDay(today), expected);
    }

    // The rules differ in how they match the status text: Deskboard needs the exact letters,
    // Selfboard ignores case. A match moves the return date to the next working day, Monday the
    // 14th; any other text, "Lunch" or a Deskboard "gone for the day", leaves it at today, Friday
    // the 11th.
    void goneForTheDayLetterCase_data()
    {
        QTest::addColumn<StatusRules>("rules");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QDate>("expected");
        const QDate friday = kFriday4pm.date();
        const QDate monday = friday.addDays(3);
        QTest::newRow("Deskboard exact")
            << StatusRules::deskboard() << "Gone For The Day" << monday;
        QTest::newRow("Deskboard small letters")
            << StatusRules::deskboard() << "gone for the day" << friday;
        QTest::newRow("Selfboard small letters")
            << StatusRules::selfboard() << "gone for the day" << monday;
        QTest::newRow("other status") << StatusRules::selfboard() << "Lunch" << friday;
    }

    // The return date is checked twice, as stored in the person's row and as handed back to the
    // caller, because the two must agree. A missing date in the outcome becomes an invalid QDate
    // and so fails the comparison instead of being read from an empty optional.
    void goneForTheDayLetterCase()
    {
        QFETCH(StatusRules, rules);
        QFETCH(QString, status);
        QFETCH(QDate, expected);
        Board b;
        StatusChange change(rules, b.inOut, b.eventLog, b.dialog);
        change.setLogonName(QStringLiteral("ASMITH"));
        const core::CheckOutOutcome outcome = change.checkOut(status);
        QCOMPARE(b.inOut.asDate(core::Field::Return_Date), expected);
        // what the status window shows as the return date
        QCOMPARE(outcome.returnDate.value_or(QDate()), expected);
        QVERIFY(!outcome.inOutWriteFailed);
    }

    // Follows one check-out through both tables, field by field, and shows where the two rows
    // differ: the history gets shortened notes and no return values, the person's row gets the
    // sign-out moment and the expected return.
    void checkOutWritesHistoryRowThenPersonRow()
    {
        Board b;
        // 100 characters in two runs. The history keeps the first 35, which are all "a", while the
        // board row must still hold all 100, including the "b" part.
        const QString notes = QString(60, QLatin1Char('a')) + QString(40, QLatin1Char('b'));
        b.setField(core::Field::Job_Site, notes);
        StatusChange change(StatusRules::deskboard(), b.inOut, b.eventLog, b.dialog);
        change.checkOut(QStringLiteral("Lunch"));

        const auto rows = b.history();
        QCOMPARE(rows.size(), 1);
        // The history's Logon field holds the person's name, not the log-on name: "Ann Smith" is
        // expected here although her log-on is ASMITH.
        QCOMPARE(rows[0][core::Field::Logon].toString(), QStringLiteral("Ann Smith"));
        QCOMPARE(rows[0][core::Field::Time_Out].toDateTime(), kFriday4pm);
        QCOMPARE(rows[0][core::Field::Situation].toString(), QStringLiteral("Lunch"));
        QCOMPARE(rows[0][core::Field::AM_PM].toString(), QStringLiteral("Sales"));
        QCOMPARE(rows[0][core::Field::Job_Site].toString(), notes.left(35));
        // A check-out leaves the return moment and the duration without a value; nothing is known
        // of them yet.
        QVERIFY(rows[0][core::Field::Time_In].isNull());
        QVERIFY(rows[0][core::Field::Duration].isNull());

        QCOMPARE(b.inOut.asString(core::Field::Situation), QStringLiteral("Lunch"));
        QCOMPARE(b.inOut.asDateTime(core::Field::SignOut), kFriday4pm);
        // No return time was entered before the check-out, so the field gets a question mark
        // rather than staying empty.
        QCOMPARE(b.inOut.asString(core::Field::Back_At), QStringLiteral("?"));
        QCOMPARE(b.inOut.asDate(core::Field::Return_Date), kFriday4pm.date());
        QCOMPARE(b.inOut.asString(core::Field::Job_Site), notes); // notes stay whole
        QVERIFY(b.dialog.shown.isEmpty());
        QVERIFY(!b.eventLog.isActive()); // the history cursor is closed again
    }

    // In an everyone change the check-out keeps a return time that is already there, "2:00 PM",
    // where an ordinary one without it would write "?". The return then skips the notes question,
    // so no answer is queued, and the notes stay.
    void everyoneChangeKeepsReturnTimeAndAsksNothing()
    {
        Board b;
        b.setField(core::Field::Back_At, QStringLiteral("2:00 PM"));
        b.setField(core::Field::Job_Site, QStringLiteral("at the dentist"));
        StatusChange change(StatusRules::deskboard(), b.inOut, b.eventLog, b.dialog);
        change.setEveryoneChange(true);
        change.checkOut(QStringLiteral("Gone For The Day"));
        QCOMPARE(b.inOut.asString(core::Field::Back_At), QStringLiteral("2:00 PM"));
        change.checkIn(); // no question even though there are notes
        QCOMPARE(b.dialog.questions, 0);
        QCOMPARE(b.inOut.asString(core::Field::Job_Site), QStringLiteral("at the dentist"));
    }

    void returnToInAsksAboutNotes_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("notesAfter");
        QTest::newRow("No keeps them") << false << "back at 3";
        QTest::newRow("Yes clears them") << true << "";
    }

    // A return with notes on the board asks exactly one question, and only the answer decides what
    // becomes of the notes. Status, return time and return date are reset either way.
    void returnToInAsksAboutNotes()
    {
        QFETCH(bool, answer);
        QFETCH(QString, notesAfter);
        Board b;
        b.setField(core::Field::Job_Site, QStringLiteral("back at 3"));
        StatusChange change(StatusRules::deskboard(), b.inOut, b.eventLog, b.dialog);
        // Sets the status text that a return writes, both to the person's row and to the history.
        change.setEventOneTitle(QStringLiteral("In"));
        change.checkOut(QStringLiteral("Lunch"));
        // Queued before checkIn, because the script must have the answer ready when the question
        // comes up inside that call. The check-out above asks nothing.
        b.dialog.answers << answer;
        change.checkIn();
        QCOMPARE(b.dialog.questions, 1);
        QCOMPARE(b.inOut.asString(core::Field::Job_Site), notesAfter);
        QCOMPARE(b.inOut.asString(core::Field::Situation), QStringLiteral("In"));
        // A return takes the "?" and the return date of the check-out away again and leaves no
        // value, not an empty text.
        QVERIFY(b.inOut.isNull(core::Field::Back_At));
        QVERIFY(b.inOut.isNull(core::Field::Return_Date));
        const auto rows = b.history();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1][core::Field::Situation].toString(), QStringLiteral("In"));
        // The history row of a return carries no notes, even after the answer No has kept "back at
        // 3" on the board.
        QVERIFY(rows[1][core::Field::Job_Site].toString().isEmpty());
    }

    // A return is not skipped for someone who is already in: two calls give two history rows. Ann
    // has no notes, so neither call asks a question. The unusual title "Here" proves that the
    // configured text is written and not a fixed "In".
    void returnWhileInWritesAnotherRowWithEventOneTitle()
    {
        Board b;
        StatusChange change(StatusRules::deskboard(), b.inOut, b.eventLog, b.dialog);
        change.setEventOneTitle(QStringLiteral("Here"));
        change.checkIn();
        change.checkIn();
        QCOMPARE(b.history().size(), 2);
        QCOMPARE(b.history().at(1)[core::Field::Situation].toString(), QStringLiteral("Here"));
        QCOMPARE(b.inOut.asString(core::Field::Situation), QStringLiteral("Here"));
    }

    // With a planned absence attached, a check-out records the plan in the history and leaves the
    // person's row untouched. Moment, department and notes come from the plan: 10 December 14:00
    // and "Travel", not the clock's 11 December 16:00 and "Sales".
    void preCheckOutTakesPlannedMomentAndLeavesPersonAlone()
    {
        Board b;
        Table pre(b.db, core::TableName::PreCheck, core::Files::PreCheckIdx);
        pre.open();
        pre.append();
        pre.setValue(core::Field::EmpName, QStringLiteral("Ann Smith"));
        pre.setValue(core::Field::Situation, QStringLiteral("Vacation"));
        pre.setValue(core::Field::DepartDate, QDate(2026, 12, 10));
        pre.setValue(core::Field::DepartTime, QTime(14, 0));
        // 50 characters, so the cut to 35 is seen to apply to a plan's comment just as it does to
        // notes from the board.
        pre.setValue(core::Field::Comment, QString(50, QLatin1Char('c')));
        pre.setValue(core::Field::AM_PM, QStringLiteral("Travel"));
        pre.post();
        StatusChange change(StatusRules::deskboard(), b.inOut, b.eventLog, b.dialog);
        // Passes a pointer to the cursor, which is standing on the plan just posted. The cursor is
        // declared before the change and therefore outlives it.
        change.setPreCheckOut(&pre);
        change.checkOut(QStringLiteral("Vacation"));
        const auto rows = b.history();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][core::Field::Time_Out].toDateTime(),
                 QDateTime(QDate(2026, 12, 10), QTime(14, 0)));
        QCOMPARE(rows[0][core::Field::AM_PM].toString(), QStringLiteral("Travel"));
        QCOMPARE(rows[0][core::Field::Job_Site].toString(), QString(35, QLatin1Char('c')));
        QCOMPARE(b.inOut.asString(core::Field::Situation), QStringLiteral("In"));
        QVERIFY(b.inOut.isNull(core::Field::SignOut));
    }

    // The first message depends on the direction: a check-out names the posting to the EventLog, a
    // return names the checkIn routine. Both rule sets word the check-out failure alike.
    void failedHistoryAppendIsToldAndNothingChanges_data()
    {
        QTest::addColumn<StatusRules>("rules");
        QTest::addColumn<bool>("returning");
        QTest::addColumn<QString>("firstMessageStart");
        QTest::newRow("Deskboard check-out")
            << StatusRules::deskboard() << false
            << "An error occurred in the \"Receptionist\" module posting to the \"EventLog\"";
        QTest::newRow("Deskboard return")
            << StatusRules::deskboard() << true
            << "An error occurred in the \"Receptionist\" module in the checkIn routine";
        QTest::newRow("Selfboard check-out")
            << StatusRules::selfboard() << false
            << "An error occurred in the \"Receptionist\" module posting to the \"EventLog\"";
    }

    void failedHistoryAppendIsToldAndNothingChanges()
    {
        QFETCH(StatusRules, rules);
        QFETCH(bool, returning);
        QFETCH(QString, firstMessageStart);
        Board b;
        // The history cursor has not been opened yet, so the refusal takes effect without the
        // disconnect that the InOut test below needs.
        QVERIFY(b.folder.refuseWrites(core::TableName::EventLog));
        StatusChange change(rules, b.inOut, b.eventLog, b.dialog);
        change.setLogonName(QStringLiteral("ASMITH"));
        if (returning) {
            // The starting status must differ from the one the change would write, or a row
            // changed by mistake would go unnoticed: Lunch before a return to In, and In before a
            // check-out to Lunch.
            b.setField(core::Field::Situation, QStringLiteral("Lunch"));
            change.checkIn();
        } else {
            change.checkOut(QStringLiteral("Lunch"));
        }
        // A failed history write gives two messages, first the one naming the place and then a
        // general one. A failed person write, tested below, gives only one.
        QCOMPARE(b.dialog.shown.size(), 2);
        QVERIFY2(b.dialog.shown.at(0).startsWith(firstMessageStart),
                 qPrintable(b.dialog.shown.at(0)));
        QVERIFY(b.dialog.shown.at(1).contains(QStringLiteral("Fix My Program")));
        // All or nothing: without its history row the person's row stays too.
        QCOMPARE(b.inOut.asString(core::Field::Situation),
                 returning ? QStringLiteral("Lunch") : QStringLiteral("In"));
        QVERIFY(b.history().isEmpty());
    }

    // Here the history could be written and only the person's row fails. The test checks that no
    // history row remains, that the caller gets a failure without a return date, and that the
    // cursor is not left in edit mode, where the next edit would meet a half-made change.
    void failedPersonWriteIsToldAndLeavesNoPendingEdit()
    {
        Board b;
        // The process opens each table once: the mark is read when the table
        // is opened again, after the board's connection let it go.
        b.db.disconnect();
        QVERIFY(b.folder.refuseWrites(core::TableName::InOut));
        // The change runs on cursors of a fresh connection, which reads the refusal when it opens
        // InOut. Of the board only the dialog and the history reader are still used.
        engine::Database other;
        Table inOut(other, core::TableName::InOut, core::Files::NamesIdx);
        Table log(other, core::TableName::EventLog);
        inOut.open();
        StatusChange change(StatusRules::deskboard(), inOut, log, b.dialog);
        const core::CheckOutOutcome outcome = change.checkOut(QStringLiteral("Lunch"));
        QCOMPARE(b.dialog.shown.size(), 1);
        QVERIFY(b.dialog.shown.at(0).contains(QStringLiteral("\"UpDate InOut Table\" routine")));
        QVERIFY(outcome.inOutWriteFailed); // the board switches its refresh back on
        QVERIFY(!outcome.returnDate);
        QVERIFY(!inOut.isEditing());
        QVERIFY(b.history().isEmpty()); // nothing half-written
    }

    // A Selfboard return goes by the log-on name and not by the row the cursor is on. It must
    // change the named person only, and nobody at all when the name is unknown.
    void selfboardReturnFindsTheRowByLogonAgain()
    {
        Board b;
        b.addPerson(QStringLiteral("Bob Jones"), QStringLiteral("BJONES"), QStringLiteral("IT"),
                    QStringLiteral("Lunch"));
        // Puts the cursor on Ann deliberately. If the return used the current row, Bob would still
        // be at Lunch below.
        QVERIFY(b.inOut.locate(core::Field::EmpName, QStringLiteral("Ann Smith")));
        StatusChange change(StatusRules::selfboard(), b.inOut, b.eventLog, b.dialog);
        // The blanks around the name are part of the test: the row is stored as BJONES and must be
        // found all the same.
        change.setLogonName(QStringLiteral(" BJONES "));
        change.checkIn();
        QVERIFY(b.inOut.locate(core::Field::EmpName, QStringLiteral("Bob Jones")));
        QCOMPARE(b.inOut.asString(core::Field::Situation), QStringLiteral("In"));

        // The cursor is on Bob from the locate above, so he is the one set to Lunch. With no row
        // for NOBODY the return must not fall back on him.
        change.setLogonName(QStringLiteral("NOBODY"));
        b.setField(core::Field::Situation, QStringLiteral("Lunch"));
        change.checkIn();
        QCOMPARE(b.inOut.asString(core::Field::Situation), QStringLiteral("Lunch"));
    }

    void wakenoteAsksOnlyWhenThereAreComments_data()
    {
        QTest::addColumn<QVariant>("comments");
        QTest::addColumn<int>("questions");
        QTest::newRow("no comments") << QVariant() << 0;
        QTest::newRow("empty text counts as none") << QVariant(QString()) << 0;
        QTest::newRow("comments") << QVariant(QStringLiteral("x")) << 1;
    }
    // No value and empty text both count as no comments and ask nothing; a single character is
    // enough for one question. Where the question comes, the answer is Yes, so in all three cases
    // the notes end up without a value.
    void wakenoteAsksOnlyWhenThereAreComments()
    {
        QFETCH(QVariant, comments);
        QFETCH(int, questions);
        Board b;
        b.setField(core::Field::Situation, QStringLiteral("Lunch"));
        b.setField(core::Field::Job_Site, comments);
        if (questions)
            b.dialog.answers << true;
        core::SingleWriteReturn change(b.inOut, b.eventLog, b.dialog);
        QCOMPARE(change.returnToIn(), core::HistoryRow::Stored::Written);
        QCOMPARE(b.dialog.questions, questions);
        QCOMPARE(b.inOut.asString(core::Field::Situation), QStringLiteral("In"));
        QVERIFY(b.inOut.isNull(core::Field::Job_Site)); // no comments are stored as no value
        QCOMPARE(b.history().size(), 1);
    }

    // Whatever ends a status change early, the board row and the person's
    // last history row agree afterwards: both changed, or neither.
    void statusChangeIsAllOrNothing_data()
    {
        // Three programs times five endings make 15 rows. The column "stored" tells which way both
        // tables must go together: true for the two withdrawn questions, false for the three
        // failed writes.
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("stored");
        for (const char* program : {"Deskboard", "Selfboard", "Wakenote"}) {
            // A question withdrawn by the time limit or the session's end
            // reads as unanswered: the notes stay and the return completes.
            QTest::addRow("%s, question withdrawn by the time limit", program)
                << program << "time limit" << true;
            QTest::addRow("%s, question withdrawn by the end of session", program)
                << program << "session end" << true;
            QTest::addRow("%s, person-row write fails", program)
                << program << "person row fails" << false;
            QTest::addRow("%s, history write fails", program)
                << program << "history fails" << false;
            // The history cursor declines a row that has a name: as failed a
            // write as one the disk refused.
            QTest::addRow("%s, history row refused", program)
                << program << "history row refused" << false;
        }
    }
    void statusChangeIsAllOrNothing()
    {
        QFETCH(QString, program);
        QFETCH(QString, ending);
        QFETCH(bool, stored);
        Board b;
        b.setField(core::Field::Situation, QStringLiteral("Lunch"));
        b.setField(core::Field::Job_Site, QStringLiteral("back at 2"));
        // An earlier check-out's history row, which the board row agrees with.
        {
            // Goes through a real check-out, so the test starts with one history row and a board
            // row that both say Lunch. The status is set to In first, to make it a proper
            // departure.
            core::StatusChange out(StatusRules::deskboard(), b.inOut, b.eventLog, b.dialog);
            b.setField(core::Field::Situation, QStringLiteral("In"));
            out.checkOut(QStringLiteral("Lunch"));
        }
        // Drops what the set-up may have shown, since the number of messages is compared further
        // down.
        b.dialog.shown.clear();
        b.dialog.answers << false; // the withdrawn (or unasked) notes question
        // The hooks go in only now, after the set-up has posted its rows, or they would stop the
        // set-up itself. The two withdrawn-question endings install none: the queued false plays
        // the unanswered question and the return runs through.
        if (ending == QLatin1String("person row fails")) {
            b.inOut.onBeforePost = [](Table&) -> Table::Decision {
                throw engine::EngineError(engine::ErrorKind::Other, QStringLiteral("InOut.dat"),
                                          QStringLiteral("the disk went away"));
            };
        } else if (ending == QLatin1String("history fails")) {
            b.eventLog.onBeforePost = [](Table&) -> Table::Decision {
                throw engine::EngineError(engine::ErrorKind::Other, QStringLiteral("EventLog.dat"),
                                          QStringLiteral("the disk went away"));
            };
        } else if (ending == QLatin1String("history row refused")) {
            // Declines the row without throwing. The change has to notice the refusal itself,
            // unlike the two branches above, where an exception reports the failure.
            b.eventLog.onBeforePost = [](Table&) { return Table::Decision::Cancel; };
        }
        bool thrown = false;
        if (program == QLatin1String("Wakenote")) {
            // SingleWriteReturn lets the error out to its caller, whereas StatusChange catches it,
            // shows messages and returns false. That is why the two branches check failure
            // differently.
            core::SingleWriteReturn change(b.inOut, b.eventLog, b.dialog);
            try {
                change.returnToIn();
            } catch (const engine::EngineError&) {
                thrown = true; // the reminder's error handler reports it
            }
            QCOMPARE(thrown, !stored);
        } else {
            StatusChange change(program == QLatin1String("Deskboard") ? StatusRules::deskboard()
                                                                      : StatusRules::selfboard(),
                                b.inOut, b.eventLog, b.dialog);
            change.setLogonName(QStringLiteral("ASMITH"));
            QCOMPARE(change.checkIn(), stored);
            // A failure is never silent.
            QCOMPARE(b.dialog.shown.size() > 1, !stored);
        }
        b.inOut.onBeforePost = nullptr;
        b.eventLog.onBeforePost = nullptr;
        QVERIFY(!b.inOut.isEditing());

        const auto board = testsupport::tableRows(core::TableName::InOut);
        const auto history = b.history();
        QCOMPARE(board.size(), 1);
        // The earlier check-out accounts for one row in every case; a completed return adds the
        // second.
        QCOMPARE(history.size(), stored ? 2 : 1);
        const QString boardStatus = board.first().value(core::Field::Situation).toString();
        QCOMPARE(boardStatus, stored ? QStringLiteral("In") : QStringLiteral("Lunch"));
        // The heart of the test: the latest history row and the board must name the same status,
        // In after a stored return and Lunch after a failed one.
        QCOMPARE(history.last().value(core::Field::Situation).toString(), boardStatus);
        // Unanswered, the notes stay.
        QCOMPARE(board.first().value(core::Field::Job_Site).toString(),
                 QStringLiteral("back at 2"));
    }

    // Another program removed the person the board shows and added someone
    // of the same name and department under another log-on name, who took
    // the row id: the change is refused, neither row nor history written.
    void changeForAReplacedPersonIsRefused_data()
    {
        QTest::addColumn<StatusRules>("rules");
        QTest::addColumn<bool>("returning");
        QTest::newRow("Deskboard check-out") << StatusRules::deskboard() << false;
        QTest::newRow("Deskboard return") << StatusRules::deskboard() << true;
        QTest::newRow("Selfboard check-out") << StatusRules::selfboard() << false;
    }
    void changeForAReplacedPersonIsRefused()
    {
        QFETCH(StatusRules, rules);
        QFETCH(bool, returning);
        Board b;
        if (returning)
            b.setField(core::Field::Situation, QStringLiteral("Lunch"));
        // Remembered before the other connection works on the table, to prove below that the
        // newcomer took over this very id.
        const qint64 shownId = b.inOut.rowId();
        {
            // A second connection plays the other program. The block ends its life before the
            // change starts, so the change meets a replaced row and not an open connection. The
            // board's cursor is not refreshed in between and still shows Ann.
            engine::Database theirs;
            Table other(theirs, core::TableName::InOut);
            other.open();
            QVERIFY(other.locate(core::Field::Logon, QStringLiteral("ASMITH")));
            other.remove();
            other.append();
            other.setValue(core::Field::EmpName, QStringLiteral("Ann Smith"));
            // Name and department equal Ann's, and in a table file the row id does too. A check on
            // those alone would take the newcomer for her; the log-on name tells them apart.
            other.setValue(core::Field::Logon, QStringLiteral("ASMITH2"));
            other.setValue(core::Field::AM_PM, QStringLiteral("Sales"));
            other.setValue(core::Field::Situation, QStringLiteral("Vacation"));
            other.post();
            // In a table file the newcomer has the shown row's id; a server
            // never hands an id out twice, and the change must be refused
            // all the same.
            if (!b.folder.onServer())
                QCOMPARE(other.rowId(), shownId);
        }
        StatusChange change(rules, b.inOut, b.eventLog, b.dialog);
        change.setLogonName(QStringLiteral("ASMITH"));
        if (returning)
            QVERIFY(!change.checkIn());
        else
            QVERIFY(change.checkOut(QStringLiteral("Lunch")).inOutWriteFailed);
        QCOMPARE(b.dialog.shown.size(), 1);
        QVERIFY2(b.dialog.shown.first().contains(QStringLiteral("changed or removed by another "
                                                                "user")),
                 qPrintable(b.dialog.shown.first()));
        QVERIFY(!b.inOut.isEditing());
        const auto board = testsupport::tableRows(core::TableName::InOut);
        QCOMPARE(board.size(), 1);
        QCOMPARE(board.first().value(core::Field::Logon).toString(), QStringLiteral("ASMITH2"));
        // The newcomer's own status and empty sign-out show that the refused change did not land
        // on the row that now has the id.
        QCOMPARE(board.first().value(core::Field::Situation).toString(),
                 QStringLiteral("Vacation"));
        QVERIFY(board.first().value(core::Field::SignOut).isNull());
        QVERIFY(b.history().isEmpty());
    }

    // A change that waits out its deadline for another program's write lock
    // says that the board is busy and to try again: nothing is wrong with
    // anybody's rights, and the same change goes through once the lock is gone.
    void busyBoardIsToldAsBusy_data()
    {
        QTest::addColumn<StatusRules>("rules");
        QTest::addColumn<bool>("returning");
        QTest::addColumn<QString>("locked");
        // The lock is tried on either table, because a change writes to both and must give the
        // same message and leave nothing behind whichever one is busy.
        for (const char* table : {"EventLog", "InOut"}) {
            QTest::addRow("Deskboard check-out, %s busy", table)
                << StatusRules::deskboard() << false << table;
            QTest::addRow("Deskboard return, %s busy", table)
                << StatusRules::deskboard() << true << table;
            QTest::addRow("Selfboard check-out, %s busy", table)
                << StatusRules::selfboard() << false << table;
        }
    }
    void busyBoardIsToldAsBusy()
    {
        QFETCH(StatusRules, rules);
        QFETCH(bool, returning);
        QFETCH(QString, locked);
        const int deadline = engine::Database::defaultBusyTimeoutMs();
        // Shortened before the board's database is made, so the blocked change gives up after a
        // fifth of a second. The old value is kept and put back, as the setting is shared by the
        // whole process.
        engine::Database::setDefaultBusyTimeoutMs(200);
        Board b;
        if (returning)
            b.setField(core::Field::Situation, QStringLiteral("Lunch"));
        StatusChange change(rules, b.inOut, b.eventLog, b.dialog);
        change.setLogonName(QStringLiteral("ASMITH"));
        // Brings both directions to one meaning, true for success: checkIn returns that directly,
        // while checkOut reports a failure, hence the negation. It is called twice on the same
        // object, once against the lock and once after it.
        const auto changeStatus = [&] {
            return returning ? change.checkIn()
                             : !change.checkOut(QStringLiteral("Lunch")).inOutWriteFailed;
        };
        QProcess writer;
        // The lock is held by a separate process, and the test goes on only when that process
        // reports ready. Otherwise the change could slip in before the lock is taken and succeed.
        QVERIFY(testsupport::startAndWaitReady(
            writer, testsupport::programPath(QStringLiteral("engine_helper")), {"lock", locked},
            b.folder.path()));
        QVERIFY(!changeStatus());
        // Ending the process releases its lock. The wait of up to five seconds makes sure that it
        // is gone before the change is tried again.
        writer.kill();
        writer.waitForFinished(5000);
        engine::Database::setDefaultBusyTimeoutMs(deadline);

        QCOMPARE(b.dialog.shown.size(), 1);
        const QString told = b.dialog.shown.first();
        QVERIFY2(told.contains(QStringLiteral("busy")) &&
                     told.contains(QStringLiteral("another program is writing")) &&
                     told.contains(QStringLiteral("try again")),
                 qPrintable(told));
        QVERIFY2(!told.contains(QStringLiteral("rights and permissions")), qPrintable(told));
        QVERIFY(b.history().isEmpty());
        QVERIFY(!b.inOut.isEditing());

        // Trying again is all it takes.
        QVERIFY(changeStatus());
        // Exactly one row, from the second attempt: the blocked one left nothing behind that would
        // now be written as well.
        QCOMPARE(b.history().size(), 1);
        QCOMPARE(testsupport::tableRows(core::TableName::InOut)
                     .first()
                     .value(core::Field::Situation)
                     .toString(),
                 returning ? QStringLiteral("In") : QStringLiteral("Lunch"));
    }

    // A check-out whose history row the cursor declines is a failed history
    // write: the person's row stays as it was and the user hears the
    // history's failure, never a board that says "out" with no history.
    void checkOutWithARefusedHistoryRowStoresNothing_data()
    {
        QTest::addColumn<StatusRules>("rules");
        QTest::newRow("Deskboard") << StatusRules::deskboard();
        QTest::newRow("Selfboard") << StatusRules::selfboard();
    }
    void checkOutWithARefusedHistoryRowStoresNothing()
    {
        QFETCH(StatusRules, rules);
        Board b;
        // The person has a name, so nothing excuses the missing row: the declined post must count
        // as a failure even though no exception is thrown.
        b.eventLog.onBeforePost = [](Table&) { return Table::Decision::Cancel; };
        StatusChange change(rules, b.inOut, b.eventLog, b.dialog);
        const core::CheckOutOutcome outcome = change.checkOut(QStringLiteral("Lunch"));
        QVERIFY(outcome.inOutWriteFailed);
        QVERIFY(!outcome.returnDate);
        QVERIFY2(!b.dialog.shown.isEmpty() &&
                     b.dialog.shown.first().contains(QStringLiteral("\"EventLog\" database table")),
                 qPrintable(b.dialog.shown.join(QLatin1Char('|'))));
        // The hook holds a function for as long as it is set; it is taken off before the stored
        // rows are looked at.
        b.eventLog.onBeforePost = nullptr;
        QVERIFY(b.history().isEmpty());
        QCOMPARE(testsupport::tableRows(core::TableName::InOut)
                     .first()
                     .value(core::Field::Situation)
                     .toString(),
                 QStringLiteral("In"));
    }

    // A name that cannot be read fails the change: no history row goes out
    // without a name, and the person's row stays as it was.
    void unreadableNameStoresNothing_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("Wakenote return") << "Wakenote return";
        QTest::newRow("Deskboard return") << "Deskboard return";
        QTest::newRow("Selfboard return") << "Selfboard return";
        QTest::newRow("Deskboard check-out") << "Deskboard check-out";
    }
    // The row's text picks the path: its beginning chooses the program or rule set, its end the
    // direction. "Selfboard return" thus runs checkIn under the Selfboard rules. A name field that
    // is missing altogether is a failure here, unlike the empty name in the tests below.
    void unreadableNameStoresNothing()
    {
        QFETCH(QString, change);
        BoardWithoutNames b;
        if (change == QLatin1String("Wakenote return")) {
            core::SingleWriteReturn reminder(b.inOut, b.eventLog, b.dialog);
            // The reminder's error handler reports what is thrown.
            QVERIFY_THROWS_EXCEPTION(engine::EngineError, reminder.returnToIn());
        } else {
            StatusChange status(change.startsWith(QLatin1String("Deskboard"))
                                    ? StatusRules::deskboard()
                                    : StatusRules::selfboard(),
                                b.inOut, b.eventLog, b.dialog);
            status.setLogonName(QStringLiteral("ASMITH"));
            if (change.endsWith(QLatin1String("return")))
                QVERIFY(!status.checkIn());
            else
                QVERIFY(status.checkOut(QStringLiteral("Out")).inOutWriteFailed);
            // The history's own failure message.
            QVERIFY2(!b.dialog.shown.isEmpty() &&
                         b.dialog.shown.first().contains(QStringLiteral("EventLog")),
                     qPrintable(b.dialog.shown.join(QLatin1Char('|'))));
        }
        QVERIFY(!b.inOut.isEditing());
        QVERIFY(testsupport::tableRows(core::TableName::EventLog).isEmpty());
        // Lunch is the status the board was made with. A return would have written another text
        // and the check-out "Out", so any write to the row would show.
        QCOMPARE(testsupport::tableRows(core::TableName::InOut)
                     .first()
                     .value(core::Field::Situation)
                     .toString(),
                 QStringLiteral("Lunch"));
    }

    // The reminder's guard keeps a nameless row out of the history; the
    // return tells its caller so instead of "written", and the person is
    // still back In.
    void reminderIsToldWhatBecameOfTheHistoryRow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<core::HistoryRow::Stored>("stored");
        QTest::addColumn<int>("historyRows");
        QTest::newRow("named") << "Ann Smith" << core::HistoryRow::Stored::Written << 1;
        QTest::newRow("nameless") << "" << core::HistoryRow::Stored::LeftOutNameless << 0;
    }
    // With the guard installed, an empty name leaves out the history row without failing the
    // return: the caller gets LeftOutNameless, no row is added, nobody is told, and the person is
    // In as usual.
    void reminderIsToldWhatBecameOfTheHistoryRow()
    {
        QFETCH(QString, name);
        QFETCH(core::HistoryRow::Stored, stored);
        QFETCH(int, historyRows);
        Board b;
        // Installed before the return, because the guard works on this cursor and can only hold
        // back rows posted after it is in place.
        core::installNamelessHistoryGuard(b.eventLog);
        b.setField(core::Field::EmpName, name);
        b.setField(core::Field::Situation, QStringLiteral("Lunch"));
        core::SingleWriteReturn change(b.inOut, b.eventLog, b.dialog);
        QCOMPARE(change.returnToIn(), stored);
        QCOMPARE(b.history().size(), historyRows);
        QVERIFY(b.dialog.shown.isEmpty());
        QCOMPARE(b.inOut.asString(core::Field::Situation), QStringLiteral("In"));
    }

    // The same guard with a Deskboard check-out. A nameless row kept out of the history is no
    // failed write, so the board still changes to Lunch and no message appears; for a person with
    // a name, a declined row stops the whole change.
    void namelessHistoryRowIsNotStored()
    {
        Board b;
        core::installNamelessHistoryGuard(b.eventLog);
        b.setField(core::Field::EmpName, QString());
        StatusChange change(StatusRules::deskboard(), b.inOut, b.eventLog, b.dialog);
        change.checkOut(QStringLiteral("Lunch"));
        QVERIFY(b.history().isEmpty());
        QVERIFY(b.dialog.shown.isEmpty());
        QCOMPARE(b.inOut.asString(core::Field::Situation), QStringLiteral("Lunch"));
    }
};

// Runs without a GUI application, which is enough because the scripted dialog stands in for real
// windows.
QTEST_GUILESS_MAIN(TestStatusChange)
#include "test_status_change.moc"
