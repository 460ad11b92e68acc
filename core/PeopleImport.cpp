/*
 * Bytes are decoded and split into records, and the first record, the header, becomes a map from
 * person field to column position. Each later record is read through that map, put into stored
 * form, checked, and then inserted into the InOut table or used to update a row there. A problem
 * with the file as a whole ends the run with a failure, while a problem with one row only adds to
 * the skipped list. The table is locked before its log-on names are collected, and the single
 * commit follows the last row, so the report turns ok only once everything is stored.
 */
#include "PeopleImport.h"

#include "DelimitedText.h"
#include "Schema.h"
#include "TextCharacters.h"

#include <engine/Database.h>
#include <engine/EngineError.h>
#include <engine/SqlWords.h>
#include <engine/Table.h>
#include <engine/TableFile.h>
#include <engine/Transaction.h>

#include <QFile>
#include <QHash>

#include <array>

namespace core {

namespace {

// A title folded for comparison: "Log-on name", "LOGON_NAME" and "logon name"
// are one title.
QString folded(const QString& title)
{
    // Blanks and signs are dropped, letters and digits kept: "E-Mail Address" becomes
    // "emailaddress", which columnOf finds in the last set.
    QString out;
    for (const QChar c : title.trimmed().toLower()) {
        if (c.isLetterOrNumber())
            out += c;
    }
    return out;
}

// The first member is the wording used in messages, the second the spellings accepted in a header.
struct TitleSet
{
    const char* shown;
    QStringList titles;
};

// The sets stand in the order of the Column enum, since both are indexed with the same number;
// moving a set here alone would send values to the wrong field. Each spelling must be in the form
// folded() gives, lower case without blanks or signs, or it can never match.
const std::array<TitleSet, 5>& titleSets()
{
    static const std::array<TitleSet, 5> sets{{
        {"name", {"name", "displayname", "employeename", "fullname", "empname"}},
        {"log-on name",
         {"logonname", "logon", "login", "loginname", "loginid", "username", "userid",
          "networkloginusername"}},
        {"department", {"department", "dept", "group", "departmentorgroup"}},
        {"phone", {"phone", "phonenumber", "telephone", "cellphone", "mobile", "extension"}},
        {"e-mail", {"email", "emailaddress", "mail"}},
    }};
    return sets;
}

// A column the file lacks (-1) and a row shorter than the header both give an empty value.
QString fieldAt(const QStringList& fields, int index)
{
    return index >= 0 && index < fields.size() ? fields.at(index) : QString();
}

// An empty list counts as all empty. Blank rows and the surplus cells of a long row are both
// tested with this.
bool allEmpty(const QStringList& fields)
{
    for (const QString& f : fields) {
        if (!f.trimmed().isEmpty())
            return false;
    }
    return true;
}

// Empty text is stored as no value, as the engine's cursors store it.
QVariant stored(const QString& value)
{
    return value.isEmpty() ? QVariant() : QVariant(value);
}

// A piece of the file quoted back to a person: short, on one line, with
// nothing in it a terminal or a message box would act on. A binary file's
// "title" may be hundreds of kilobytes.
QString excerpt(const QString& text)
{
    constexpr qsizetype shown = 40;
    QString out;
    qsizetype i = 0;
    for (; i < text.size() && out.size() < shown; ++i) {
        const QChar c = text.at(i);
        // A surrogate pair is judged as the one character it encodes and copied or replaced whole,
        // so the cut never falls between its halves. The length is tested before the pair is
        // added, so the result can reach 41 units before the ellipsis.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, text.at(i + 1));
            if (UnstorableCharacter::isUnstorable(code))
                out += QChar(QChar::ReplacementCharacter);
            else
                out += QStringView(text).mid(i, 2);
            ++i;
            continue;
        }
        out +=
            UnstorableCharacter::isUnstorable(c.unicode()) ? QChar(QChar::ReplacementCharacter) : c;
    }
    if (i < text.size())
        out += QStringLiteral("…");
    return out;
}

// The report is a fresh one with empty lists, so rows already noted before an error are not shown
// as imported.
ImportReport failed(const QString& why)
{
    ImportReport report;
    report.failure = why;
    return report;
}

} // namespace

// Inserted and updated people share the added list, told apart by the flag: with 5 entries of
// which 2 are updates, text() says "Added 3, updated 2".
int ImportReport::updatedCount() const
{
    int n = 0;
    for (const Added& a : added)
        n += a.updated ? 1 : 0;
    return n;
}

QString ImportReport::text() const
{
    if (!ok)
        return QStringLiteral("Nothing was imported: %1.").arg(failure);
    const int updated = updatedCount();
    QString out = QStringLiteral("Added %1, updated %2, skipped %3.")
                      .arg(added.size() - updated)
                      .arg(updated)
                      .arg(skipped.size());
    for (const Skipped& s : skipped)
        out += QStringLiteral("\nLine %1: %2.").arg(s.line).arg(s.reason);
    return out;
}

// The database is held by reference and must outlive this object.
PeopleImport::PeopleImport(engine::Database& db, Options options)
    : m_db(db), m_options(std::move(options))
{
}

QString PeopleImport::knownTitles()
{
    QStringList shown;
    for (const TitleSet& set : titleSets())
        shown << QString::fromLatin1(set.shown);
    return shown.join(QStringLiteral(", "));
}

// The index of the matching set doubles as the Column value; -1 means the title is unknown.
int PeopleImport::columnOf(const QString& title)
{
    const QString key = folded(title);
    for (int c = 0; c < ColumnCount; ++c) {
        if (titleSets()[c].titles.contains(key))
            return c;
    }
    return -1;
}

// The title comes from the choice with event number 1; "In" stands in when there is no such row or
// its title is empty.
QString PeopleImport::firstEventTitle()
{
    engine::Table choices(m_db, TableName::Choices);
    choices.open();
    QString title;
    if (choices.locate(Field::EventNumber, 1))
        title = choices.asString(Field::EventName);
    choices.close();
    return title.isEmpty() ? QStringLiteral("In") : title;
}

ImportReport PeopleImport::importFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("cannot read %1 (%2)").arg(path, file.errorString()));
    return importBytes(file.readAll());
}

ImportReport PeopleImport::importBytes(const QByteArray& bytes)
{
    QString text, reason;
    if (!DelimitedText::decode(bytes, text, reason))
        return failed(reason);
    const QList<DelimitedText::Record> records = DelimitedText::parse(text);
    if (records.isEmpty())
        return failed(QStringLiteral("the file is empty"));
    // Everything after an unclosed quote was read as one field, so the rows
    // it swallowed are not rows any more: nothing of the file is trusted.
    const DelimitedText::Record& last = records.last();
    if (last.unclosedQuoteLine > 0)
        return failed(
            QStringLiteral("line %1: a quote opens a field that is never closed (lines %1 to %2 "
                           "were read as that one field); close the quote or double a quote "
                           "meant as text (\"\")")
                .arg(last.unclosedQuoteLine)
                .arg(last.lastLine));

    // The header decides which field of a row goes where.
    const DelimitedText::Record& header = records.first();
    // For each Column, the position of its field in a row, or -1 when the file has none. The
    // header "Dept, Name, Login" gives Dept 0, Name 1, Logon 2, and leaves Phone and Email at -1.
    std::array<int, ColumnCount> place;
    place.fill(-1);
    for (int i = 0; i < header.fields.size(); ++i) {
        const QString& title = header.fields.at(i);
        // A column without a title is ignored, but it still counts towards the header's width, so
        // text below it does not get a row skipped.
        if (title.trimmed().isEmpty())
            continue;
        const int c = columnOf(title);
        // A misspelt title would lose a whole column without a word.
        if (c < 0)
            return failed(QStringLiteral("line %1: unknown column \"%2\" (known: %3)")
                              .arg(header.line)
                              .arg(excerpt(title.trimmed()), knownTitles()));
        // Two different titles can mean the same column: "Login" and "User ID" both lead to Logon,
        // and picking one of them would be a guess.
        if (place[c] >= 0)
            return failed(QStringLiteral("line %1: two columns for the %2")
                              .arg(header.line)
                              .arg(QString::fromLatin1(titleSets()[c].shown)));
        place[c] = i;
    }
    // These two are required because PersonEntry::problem() refuses a person without either, so
    // every row would be skipped.
    for (int c : {Name, Logon}) {
        if (place[c] < 0)
            return failed(QStringLiteral("line %1: no column for the %2 (known: %3)")
                              .arg(header.line)
                              .arg(QString::fromLatin1(titleSets()[c].shown), knownTitles()));
    }

    ImportReport report;
    try {
        // Settled once before the loop, so all new people of one run start with the same status.
        const QString inStatus =
            m_options.inStatus.isEmpty() ? firstEventTitle() : m_options.inStatus;
        auto inOut = m_db.table(TableName::InOut);
        inOut->addUser();
        // Undoes addUser() on every way out, exceptions included. Declared after the table and
        // before the transaction, it is destroyed after the transaction has ended and while the
        // table still exists.
        struct Presence
        {
            engine::TableStore& file;
            ~Presence() { file.removeUser(); }
        } presence{*inOut};

        // The write lock is taken before the board is read, so nobody adds a
        // log-on name between the check and the write.
        engine::Transaction write(m_db, {TableName::InOut});
        QHash<QString, qint64> onBoard;
        for (const engine::Row& row :
             inOut->select(QStringLiteral("SELECT %1, %2 FROM %3")
                               .arg(engine::sql::rowId(), engine::sql::name(Field::Logon),
                                    engine::sql::name(TableName::InOut)))) {
            // Brought to capitals and trimmed so that it compares equal to a normalised entry's
            // log-on name. Where several rows share one, the first row read is the one an update
            // changes.
            const QString logon = row.at(1).toString().toUpper().trimmed();
            if (!logon.isEmpty() && !onBoard.contains(logon))
                onBoard.insert(logon, row.at(0).toLongLong());
        }
        QHash<QString, int> inFile; // log-on name -> line that brought it

        for (qsizetype r = 1; r < records.size(); ++r) {
            const DelimitedText::Record& record = records.at(r);
            if (allEmpty(record.fields))
                continue;
            // Extra cells are accepted while they are blank, as with trailing separators. Text in
            // them suggests a separator inside an unquoted value: under a three-column header,
            // Smith, Ann, ASMITH, Sales has four fields and each value would land one column off.
            if (record.fields.size() > header.fields.size() &&
                !allEmpty(record.fields.mid(header.fields.size()))) {
                report.skipped.append(
                    {record.line, QStringLiteral("%1 fields where the header has %2")
                                      .arg(record.fields.size())
                                      .arg(header.fields.size())});
                continue;
            }
            // Normalising comes first because the checks and both log-on name lookups work on the
            // form that is stored; a name of blanks only becomes empty here and is then refused.
            const PersonEntry person = PersonEntry{fieldAt(record.fields, place[Name]),
                                                   fieldAt(record.fields, place[Logon]),
                                                   fieldAt(record.fields, place[Dept]),
                                                   fieldAt(record.fields, place[Phone]),
                                                   fieldAt(record.fields, place[Email])}
                                           .normalised();
            const QString problem = person.problem();
            if (!problem.isEmpty()) {
                report.skipped.append({record.line, problem});
                continue;
            }
            if (inFile.contains(person.logon)) {
                report.skipped.append(
                    {record.line, QStringLiteral("the log-on name \"%1\" is already on line %2")
                                      .arg(person.logon)
                                      .arg(inFile.value(person.logon))});
                continue;
            }
            const auto existing = onBoard.constFind(person.logon);
            // onBoard is not changed inside the loop, so the iterator stays valid and a person
            // inserted by this run is not found here; inFile catches those repeats.
            if (existing != onBoard.cend() && !m_options.update) {
                report.skipped.append(
                    {record.line, QStringLiteral("the log-on name \"%1\" is already on the board")
                                      .arg(person.logon)});
                continue;
            }
            // Noted only once the row has passed every check. A row skipped for a missing name
            // does not reserve its log-on name, so a later complete row may still bring it.
            inFile.insert(person.logon, record.line);

            if (existing != onBoard.cend()) {
                // Only the columns the file has are changed; the status stays.
                QStringList sets{engine::sql::name(Field::EmpName) + QStringLiteral(" = ?")};
                QVariantList values{person.name};
                const std::array<std::pair<int, QString>, 3> optional{
                    {{Dept, Field::AM_PM},
                     {Phone, Field::Cell_Phone},
                     {Email, Field::EmailAddress}}};
                const std::array<QString, ColumnCount> value{person.name, person.logon, person.dept,
                                                             person.phone, person.email};
                // A column that is absent leaves the stored value alone, while a column that is
                // present with an empty cell clears it.
                for (const auto& [column, field] : optional) {
                    if (place[column] < 0)
                        continue;
                    sets << engine::sql::name(field) + QStringLiteral(" = ?");
                    values << stored(value[column]);
                }
                // The row id goes last because its placeholder is in the WHERE clause. With only a
                // department column the values are name, department, row id.
                values << *existing;
                inOut->execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                   .arg(engine::sql::name(TableName::InOut),
                                        sets.join(QStringLiteral(", ")), engine::sql::rowId()),
                               values);
                report.added.append({record.line, person, true});
            } else {
                inOut->execute(QStringLiteral("INSERT INTO \"InOut\" (\"EmpName\", \"Logon\", "
                                              "\"Situation\", \"AM_PM\", \"Cell_Phone\", "
                                              "\"EmailAddress\") VALUES (?,?,?,?,?,?)"),
                               {person.name, person.logon, inStatus, stored(person.dept),
                                stored(person.phone), stored(person.email)});
                report.added.append({record.line, person, false});
            }
        }
        // A file with nothing but a header gets here too and reports zero added, which counts as
        // success.
        write.commit();
    } catch (const engine::EngineError& e) {
        return failed(e.message());
    } catch (const std::exception& e) {
        return failed(QString::fromLocal8Bit(e.what()));
    }
    report.ok = true;
    return report;
}

} // namespace core
