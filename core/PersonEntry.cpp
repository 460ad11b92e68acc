#include "PersonEntry.h"

#include "Schema.h"
#include "Statements.h"
#include "TextCharacters.h"

#include <engine/Query.h>

#include <QRegularExpression>

namespace core {

namespace {

int fieldSize(const QString& field)
{
    for (const engine::FieldDef& f : Schema::inOut().fields) {
        if (f.name == field)
            return f.size;
    }
    return 0;
}

QString tooLong(const QString& what, int size)
{
    return QStringLiteral("the %1 is longer than %2 characters").arg(what).arg(size);
}

} // namespace

int PersonEntry::nameSize()
{
    static const int size = fieldSize(Field::EmpName);
    return size;
}

int PersonEntry::logonSize()
{
    static const int size = fieldSize(Field::Logon);
    return size;
}

int PersonEntry::deptSize()
{
    static const int size = fieldSize(Field::AM_PM);
    return size;
}

int PersonEntry::phoneSize()
{
    static const int size = fieldSize(Field::Cell_Phone);
    return size;
}

int PersonEntry::emailSize()
{
    static const int size = fieldSize(Field::EmailAddress);
    return size;
}

PersonEntry PersonEntry::normalised() const
{
    // A board cell shows one line: a line break kept in a spreadsheet cell
    // becomes a blank.
    const auto oneLine = [](const QString& value) {
        static const QRegularExpression breaks(QStringLiteral("[\r\n]+"));
        return QString(value).replace(breaks, QStringLiteral(" ")).trimmed();
    };
    return {oneLine(name), oneLine(logon.toUpper()), oneLine(dept), oneLine(phone), oneLine(email)};
}

QString PersonEntry::problem() const
{
    if (name.isEmpty())
        return QStringLiteral("no name");
    if (logon.isEmpty())
        return QStringLiteral("no log-on name");
    if (QString bad = characterProblem(); !bad.isEmpty())
        return bad;
    // The engine would cut a long value silently; a person whose log-on name
    // is cut is never found again, so nothing is cut here.
    if (name.size() > nameSize())
        return tooLong(QStringLiteral("name"), nameSize());
    if (logon.size() > logonSize())
        return tooLong(QStringLiteral("log-on name"), logonSize());
    if (dept.size() > deptSize())
        return tooLong(QStringLiteral("department"), deptSize());
    if (phone.size() > phoneSize())
        return tooLong(QStringLiteral("phone"), phoneSize());
    if (email.size() > emailSize())
        return tooLong(QStringLiteral("e-mail address"), emailSize());
    return {};
}

QString PersonEntry::characterProblem() const
{
    // A tab, a bell or an escape sequence in a name would travel on into
    // every grid, report, export and workbook that shows it.
    const std::pair<const QString*, const char*> values[] = {{&name, "name"},
                                                             {&logon, "log-on name"},
                                                             {&dept, "department"},
                                                             {&phone, "phone"},
                                                             {&email, "e-mail address"}};
    for (const auto& [value, what] : values) {
        if (const auto bad = UnstorableCharacter::firstIn(*value))
            return QStringLiteral("the %1 holds %2")
                .arg(QString::fromLatin1(what), bad->description());
    }
    return {};
}

bool PersonEntry::logonOnBoard(engine::Database& db, const QString& logon)
{
    if (logon.isEmpty())
        return false;
    engine::Query query(db);
    query.setStatement(statement::countLogonTaken);
    query.addParam(logon);
    query.open();
    const bool taken = query.value(QStringLiteral("Column1")).toLongLong() > 0;
    query.close();
    return taken;
}

} // namespace core
