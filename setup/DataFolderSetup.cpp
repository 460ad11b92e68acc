/*
 * Makes a new data folder and fills its tables, from the bare installed lists up to a generated
 * staff with history and plans. makeDataFolder() drives it all: it first refuses any folder it
 * must not touch, then creates the tables, and only then calls the fill functions, which append
 * rows and so count on empty tables. Rows come either through engine::Table, one post each, or for
 * the large tables through the store inside one transaction. Generated people come from
 * makePerson(), which depends on the index alone, so the same number gives the same person in each
 * run.
 */
#include "DataFolderSetup.h"

#include <core/Schema.h>
#include <engine/Database.h>
#include <engine/EngineError.h>
#include <engine/Store.h>
#include <engine/Table.h>
#include <engine/Transaction.h>
#include <platform/ProgramFile.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>

namespace setup {

QStringList installedEventTitles()
{
    return {QStringLiteral("In"),
            QStringLiteral("Lunch"),
            QStringLiteral("In Meeting"),
            QStringLiteral("At Job Site"),
            QStringLiteral("With Customer"),
            QStringLiteral("Medical / Sick"),
            QStringLiteral("Gone For The Day"),
            QStringLiteral("Vacation"),
            QStringLiteral("Do Not Disturb"),
            QStringLiteral("Training"),
            QStringLiteral("Business Trip"),
            QStringLiteral("Other")};
}

// Counts in minutes since midnight, both ends included: 420 gives "7:00 AM", 450 gives "7:30 AM"
// and 1080 gives "6:00 PM", 23 entries in all.
QStringList installedReturnTimes()
{
    QStringList times;
    for (int minutes = 7 * 60; minutes <= 18 * 60; minutes += 30) {
        const QTime t(minutes / 60, minutes % 60);
        times << t.toString(QStringLiteral("h:mm AP"));
    }
    return times;
}

QString demoCompanyName()
{
    return QStringLiteral("Whereboard Demo Office");
}

QStringList programNames()
{
    return {QStringLiteral("Deskboard"), QStringLiteral("Selfboard"), QStringLiteral("Wakenote"),
            QStringLiteral("Boardlift")};
}

namespace {

// Keeps the order of the fields given, so the values of a later insert must be listed in that same
// order.
QVector<int> columnsOf(const engine::TableStore& table, const QStringList& fields)
{
    QVector<int> columns;
    for (const QString& f : fields)
        columns << table.fieldIndex(f);
    return columns;
}

struct Person
{
    QString name, logon, dept, phone, email;
};

const QStringList kFirstNames = {
    QStringLiteral("Anna"),   QStringLiteral("Ben"),    QStringLiteral("Carla"),
    QStringLiteral("David"),  QStringLiteral("Elena"),  QStringLiteral("Frank"),
    QStringLiteral("Grace"),  QStringLiteral("Hugo"),   QStringLiteral("Irene"),
    QStringLiteral("Jamal"),  QStringLiteral("Karen"),  QStringLiteral("Liam"),
    QStringLiteral("Maria"),  QStringLiteral("Noah"),   QStringLiteral("Olivia"),
    QStringLiteral("Peter"),  QStringLiteral("Quinn"),  QStringLiteral("Rosa"),
    QStringLiteral("Samuel"), QStringLiteral("Tara"),   QStringLiteral("Umar"),
    QStringLiteral("Vera"),   QStringLiteral("Walter"), QStringLiteral("Yvonne"),
    QStringLiteral("Zoe"),    QStringLiteral("José"),   QStringLiteral("Siobhán"),
    QStringLiteral("Björn")};
const QStringList kLastNames = {
    QStringLiteral("Smith"),  QStringLiteral("Nguyen"), QStringLiteral("O'Brien"),
    QStringLiteral("Garcia"), QStringLiteral("Müller"), QStringLiteral("Johnson"),
    QStringLiteral("Okafor"), QStringLiteral("Larsen"), QStringLiteral("Kowalski"),
    QStringLiteral("Chen"),   QStringLiteral("Dubois"), QStringLiteral("Patel")};
const QStringList kDepartments = {QStringLiteral("Sales"),    QStringLiteral("Accounting"),
                                  QStringLiteral("Service"),  QStringLiteral("Admin"),
                                  QStringLiteral("Shipping"), QStringLiteral("IT")};

// Builds person i from the lists by index. Person 29 takes first name 29 % 28 = 1, Ben, and last
// name (1 + 203) % 12 = 0, Smith, with the log-on name BSMITH29. From i = 84 (28 * 12 / 4) on, the
// display name carries the number too, which keeps it unique once the name pairs start to repeat.
Person makePerson(int i)
{
    const QString first = kFirstNames.at(i % kFirstNames.size());
    const QString last = kLastNames.at((i / kFirstNames.size() + i * 7) % kLastNames.size());
    Person p;
    p.name = first + QLatin1Char(' ') + last;
    if (i >= kFirstNames.size() * kLastNames.size() / 4)
        p.name += QStringLiteral("-%1").arg(i);
    // Log-on names are plain letters whatever the display name holds.
    QString logonStem;
    // Form D splits an accented letter into the plain letter and its mark, and the filter then
    // drops the mark, apostrophes and the like: Elena Müller becomes EMULLER, Siobhán O'Brien
    // becomes SOBRIEN.
    for (const QChar c : (first.left(1) + last).normalized(QString::NormalizationForm_D).toUpper())
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c.isDigit())
            logonStem += c;
    // The first 28 people have distinct initial and last name pairs and need no number; later ones
    // get theirs to stay distinct.
    p.logon = logonStem + (i >= kFirstNames.size() ? QString::number(i) : QString());
    p.dept = kDepartments.at(i % kDepartments.size());
    p.phone = QStringLiteral("x%1").arg(200 + i);
    QString mail = (first + QLatin1Char('.') + last).toLower();
    mail.remove(QLatin1Char('\''));
    p.email = mail + QStringLiteral("@example.com");
    return p;
}

// Stores the times as text, in the same form that fillGenerated() writes to the board rows of
// people who are out.
void fillBackAt(engine::Database& db)
{
    engine::Table t(db, core::TableName::BackAt);
    t.open();
    for (const QString& time : installedReturnTimes()) {
        t.append();
        t.setValue(core::Field::ReturnTime, time);
        t.post();
    }
}

// Writes many rows in one transaction each: a generated folder of a million
// history rows is made in seconds rather than hours of single-row syncs.
// Plans of the demonstration: one already due, so the first scan shows a
// change on the board, one later today, and some in the next week and month,
// so the calendar has something to show.
void fillDemoPlans(engine::Database& db, const QList<Person>& staff, const QDateTime& now)
{
    struct Plan
    {
        QDateTime depart;
        QString status;
        QDate returnDate;
        QTime backAt;
        QString comment;
    };
    // Later today; a folder made late in the evening gets it tomorrow
    // morning instead of a moment that has passed before it is seen.
    const QDateTime laterToday = now.time() < QTime(22, 0)
                                     ? now.addSecs(2 * 3600)
                                     : QDateTime(now.date().addDays(1), QTime(8, 0));
    // The first plan left an hour ago and is therefore due at once. The last one has neither
    // return date, time nor comment, to show a plan with an open end.
    const QList<Plan> plans{
        {now.addSecs(-3600), QStringLiteral("Medical / Sick"), now.date(), QTime(15, 30),
         QStringLiteral("Dentist, back this afternoon")},
        {laterToday, QStringLiteral("With Customer"), now.date().addDays(1), QTime(9, 0),
         QStringLiteral("Site visit at the new branch")},
        {QDateTime(now.date().addDays(7), QTime(8, 30)), QStringLiteral("Training"),
         now.date().addDays(8), QTime(13, 0), QStringLiteral("Safety course")},
        {QDateTime(now.date().addDays(9), QTime(12, 0)), QStringLiteral("Business Trip"),
         now.date().addDays(11), QTime(10, 0), QStringLiteral("Regional office")},
        {QDateTime(now.date().addMonths(1), QTime(8, 0)), QStringLiteral("Vacation"),
         now.date().addMonths(1).addDays(7), QTime(8, 0), QStringLiteral("Family holiday")},
        {QDateTime(now.date().addMonths(1).addDays(3), QTime(14, 0)), QStringLiteral("Training"),
         QDate(), QTime(), QString()}};
    engine::Table pre(db, core::TableName::PreCheck);
    pre.open();
    // Stops at the shorter of plans and staff, so a small staff gets fewer plans and an empty one
    // none, which also keeps the modulo below from dividing by zero. With 36 people the plans go
    // to indexes 4, 11, 18, 25, 32 and 3.
    for (int k = 0; k < plans.size() && k < staff.size(); ++k) {
        const Plan& plan = plans.at(k);
        const Person& p = staff.at((k * 7 + 4) % staff.size());
        pre.append();
        pre.setValue(core::Field::EmpName, p.name);
        pre.setValue(core::Field::Logon, p.logon);
        pre.setValue(core::Field::Situation, plan.status);
        pre.setValue(core::Field::DepartDate, plan.depart.date());
        // Seconds are cut off, so a plan made from the current moment is stored on the whole
        // minute: 14:23:45 becomes 14:23.
        pre.setValue(core::Field::DepartTime,
                     QTime(plan.depart.time().hour(), plan.depart.time().minute()));
        // An invalid date or time, or an empty comment, is not written at all, so the field keeps
        // what append() gave it.
        if (plan.returnDate.isValid())
            pre.setValue(core::Field::Return_Date, plan.returnDate);
        if (plan.backAt.isValid())
            pre.setValue(core::Field::Back_At, plan.backAt);
        if (!plan.comment.isEmpty())
            pre.setValue(core::Field::Comment, plan.comment);
        pre.setValue(core::Field::AM_PM, p.dept);
        pre.post();
    }
}

void fillGenerated(engine::Database& db, int people, int historyRows, bool livingBoard, bool demo)
{
    const QStringList titles = installedEventTitles();
    // The fixed seed repeats the same draws of people and events for the same counts; only the
    // dates move, since they are reckoned from now.
    QRandomGenerator random(20261213);
    const QDateTime now = QDateTime::currentDateTime();
    QList<Person> staff;
    for (int i = 0; i < people; ++i)
        staff << makePerson(i);

    auto inOut = db.table(core::TableName::InOut);
    // The order here is the order of the values in the insert below. The note goes to Job_Site and
    // the department to AM_PM, so a column added here needs its value at the same place there.
    const QVector<int> boardColumns =
        columnsOf(*inOut, {core::Field::EmpName, core::Field::Logon, core::Field::Situation,
                           core::Field::Back_At, core::Field::Job_Site, core::Field::AM_PM,
                           core::Field::Return_Date, core::Field::Cell_Phone, core::Field::SignOut,
                           core::Field::EmailAddress});
    inOut->addUser();
    // Each table is filled in one write, not one per row.
    engine::Transaction boardWrite(db, {core::TableName::InOut});
    for (int i = 0; i < staff.size(); ++i) {
        const Person& p = staff.at(i);
        QString situation = QStringLiteral("In");
        QVariant backAt, returnDate, notes;
        // Every third person is out, starting with the second; the rest are In with no return
        // time, date or note. The event index starts at 1 to pass over "In". Person 1 gets Lunch
        // and time 5, "9:30 AM"; person 16 gets event 1 + 5 % 11 = 6, "Gone For The Day", and so
        // tomorrow as return date.
        if (livingBoard && i % 3 == 1) {
            situation = titles.at(1 + (i / 3) % (titles.size() - 1));
            backAt = installedReturnTimes().at((i * 5) % installedReturnTimes().size());
            returnDate = (situation == QLatin1String("Gone For The Day") ? now.date().addDays(1)
                                                                         : now.date())
                             .toString(QStringLiteral("yyyy-MM-dd"));
            if (i % 2)
                notes = QStringLiteral("Call my cell if urgent");
        }
        inOut->insert(boardColumns,
                      {p.name, p.logon, situation, backAt, notes, p.dept, returnDate, p.phone,
                       now.addSecs(-60 * (i + 1)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                       p.email});
    }
    boardWrite.commit();
    inOut->removeUser();

    if (historyRows > 0 && !staff.isEmpty()) {
        auto log = db.table(core::TableName::EventLog);
        const QVector<int> historyColumns =
            columnsOf(*log, {core::Field::Logon, core::Field::Time_Out, core::Field::Situation,
                             core::Field::Job_Site, core::Field::AM_PM});
        log->addUser();
        engine::Transaction historyWrite(db, {core::TableName::EventLog});
        // Starts historyRows minutes back and steps one minute before each row, so the rows are in
        // time order and the last one falls on now. The qint64 keeps the product from overflowing
        // an int, which it would do above some 35 million rows.
        QDateTime moment = now.addSecs(-qint64(historyRows) * 60);
        for (int r = 0; r < historyRows; ++r) {
            const Person& p = staff.at(random.bounded(staff.size()));
            const QString situation = titles.at(random.bounded(titles.size()));
            moment = moment.addSecs(60);
            log->insert(
                historyColumns,
                {p.name, moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), situation,
                 situation == QLatin1String("In") ? QVariant() : QVariant(QStringLiteral("")),
                 p.dept});
        }
        historyWrite.commit();
        log->removeUser();
    }

    if (livingBoard && !staff.isEmpty()) {
        engine::Table pre(db, core::TableName::PreCheck);
        pre.open();
        // Up to four plans, for people 2, 7, 12 and 17 in a large enough staff, leaving in 3, 7,
        // 11 and 15 days and back two days later. Among the 36 demo people none of these also gets
        // a plan from fillDemoPlans().
        for (int k = 0; k < 4 && k < staff.size(); ++k) {
            const Person& p = staff.at((k * 5 + 2) % staff.size());
            pre.append();
            pre.setValue(core::Field::EmpName, p.name);
            pre.setValue(core::Field::Logon, p.logon);
            pre.setValue(core::Field::Situation,
                         k % 2 ? QStringLiteral("Vacation") : QStringLiteral("Training"));
            pre.setValue(core::Field::DepartDate, now.date().addDays(3 + k * 4));
            pre.setValue(core::Field::DepartTime, QTime(8, 0));
            pre.setValue(core::Field::Return_Date, now.date().addDays(5 + k * 4));
            pre.setValue(core::Field::Back_At, QTime(9, 0));
            pre.setValue(core::Field::Comment, QStringLiteral("Planned ahead"));
            pre.setValue(core::Field::AM_PM, p.dept);
            pre.post();
        }
    }
    if (demo)
        fillDemoPlans(db, staff, now);
}

// The company name lives in the first row of Choices only.
void nameTheCompany(engine::Database& db, const QString& name)
{
    engine::Table t(db, core::TableName::Choices);
    t.open();
    t.first();
    // An empty table is at its end right after first(), and then no name is stored; the installed
    // events must therefore be filled in before this runs.
    if (!t.eof()) {
        t.edit();
        t.setValue(core::Field::CompanyName, name);
        t.post();
    }
    t.close();
}

void placePrograms(const QDir& folder, const QString& programFolder, QStringList& made)
{
    if (programFolder.isEmpty())
        return;
    for (const QString& name : programNames()) {
        const QString target = QDir(programFolder).filePath(name);
        const QString placed = folder.filePath(platform::programFileName(name));
        // exists() follows a link and is false when its target is gone, so isSymLink() is asked as
        // well: a dangling link also counts as taken and is left alone.
        if (QFileInfo(placed).exists() || QFileInfo(placed).isSymLink())
            continue;
        // A link keeps the folder's programs the ones just built.
        if (QFile::link(target, placed) || QFile::copy(target, placed))
            made << platform::programFileName(name);
    }
}

} // namespace

// Only appends, so a second call would add the twelve events again. The numbers start at 1: "In"
// is event 1, "Other" event 12.
void fillInstalledChoices(engine::Database& db)
{
    engine::Table t(db, core::TableName::Choices);
    t.open();
    const QStringList titles = installedEventTitles();
    for (int i = 0; i < titles.size(); ++i) {
        t.append();
        t.setValue(core::Field::EventNumber, i + 1);
        t.setValue(core::Field::EventName, titles.at(i));
        t.setValue(core::Field::CompanyName, QString());
        t.post();
    }
}

std::optional<int> countArgument(const QString& text, int least)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    // Checked by hand because toInt() would take a sign as well: "+5" is refused here, while " 12
    // " passes since the blanks are already trimmed.
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    // With digits alone left, toInt() fails only on a number too big for an int, such as
    // 2147483648.
    const int value = digits.toInt(&ok, 10);
    if (!ok || value < least)
        return std::nullopt;
    return value;
}

// Does all checks that need no connection before it creates a table. result.ok starts false and
// turns true only at the very end, so each early return needs just its message. Only EngineError
// is turned into a message; other exceptions pass to the caller.
SetupResult makeDataFolder(const QString& folderPath, const SetupOptions& options)
{
    SetupResult result;
    QDir folder(folderPath);
    if (!folder.exists() && !QDir().mkpath(folderPath)) {
        result.message = QStringLiteral("Cannot create the folder %1.").arg(folderPath);
        return result;
    }
    folder = QDir(QFileInfo(folderPath).absoluteFilePath());
    for (const engine::TableDef& t : core::Schema::tables()) {
        if (QFileInfo::exists(folder.filePath(t.fileName()))) {
            result.message =
                QStringLiteral("%1 already holds %2: a data folder is never overwritten.")
                    .arg(folder.path(), t.fileName());
            return result;
        }
    }
    {
        // Finds out by trying whether files can be made here. The block ends the probe's life, and
        // with it the file, before any table is created.
        QTemporaryFile probe(folder.filePath(QStringLiteral(".write-test-XXXXXX")));
        if (!probe.open()) {
            result.message = QStringLiteral("Cannot write in the folder %1 (%2).")
                                 .arg(folder.path(), probe.errorString());
            return result;
        }
    }
    if (options.server) {
        if (QFileInfo::exists(folder.filePath(engine::ServerSettings::fileName()))) {
            result.message =
                QStringLiteral("%1 already names a server: a data folder is never overwritten.")
                    .arg(folder.path());
            return result;
        }
        // Must come before the Database below, which is given the folder alone and has no other
        // way to learn of the server.
        try {
            options.server->write(folder);
        } catch (const engine::EngineError& e) {
            result.message = e.message();
            return result;
        }
    }
    // A folder that names a server but could not be made leaves no settings
    // file behind: the next try starts from the same empty folder.
    const auto forgetServer = [&] {
        if (options.server)
            QFile::remove(folder.filePath(engine::ServerSettings::fileName()));
    };
    try {
        engine::Database db(folder.path());
        db.connect();
        if (options.server) {
            // Tables on a server leave no file in the folder, so the file check above cannot see
            // them; this one needs the open connection.
            for (const engine::TableDef& t : core::Schema::tables()) {
                if (db.store().tableExists(t.name)) {
                    db.disconnect();
                    forgetServer();
                    result.message = QStringLiteral("The %1 already holds %2: a data folder's "
                                                    "tables are never overwritten.")
                                         .arg(options.server->describe(), t.name);
                    return result;
                }
            }
        }
        // The order matters: the tables must exist before they are filled, and Choices needs its
        // first row before nameTheCompany() can write to it.
        result.made = core::Schema::createMissing(db);
        fillInstalledChoices(db);
        fillBackAt(db);
        // A count given by the caller wins over the demo's own: a demo with people = 100 gets 100
        // people and still 400 history rows. History rows without people or demo give nothing,
        // since nobody is there to have them.
        const int people = options.people > 0 ? options.people : (options.demo ? 36 : 0);
        const int history =
            options.historyRows > 0 ? options.historyRows : (options.demo ? 400 : 0);
        if (people > 0)
            fillGenerated(db, people, history, options.demo || options.people > 0, options.demo);
        if (options.demo)
            nameTheCompany(db, demoCompanyName());
        db.disconnect();
    } catch (const engine::EngineError& e) {
        forgetServer();
        result.message = e.message();
        return result;
    }
    // Added only now, because the assignment from createMissing() replaces the whole list.
    if (options.server)
        result.made << engine::ServerSettings::fileName();
    placePrograms(folder, options.programFolder, result.made);
    result.ok = true;
    return result;
}

} // namespace setup
