/*
 * Plans the field copies once, in the constructor, and then turns each old row into new values
 * with carry(). A value goes from its stored form to a typed value and on to the stored form of
 * the new field, and the result is compared with the source to note what was cut or lost. Row
 * numbers come from a running count, so one carrier serves one pass over one table.
 */
#include "RowCarrier.h"

#include "OldTable.h"

#include <core/Schema.h>
#include <engine/EngineError.h>
#include <engine/Values.h>

namespace boardlift {

namespace {

namespace Field = core::Field;

// An old value as quoted in a line: whole when short, and never a page of
// text a damaged row might hold.
QString quotedValue(const QString& text)
{
    // A text of 80 characters is shown as its first 60 and "...".
    constexpr int kShown = 60;
    const QString shown = text.size() > kShown ? text.left(kShown) + QStringLiteral("...") : text;
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

QString typeName(engine::FieldType type)
{
    switch (type) {
    case engine::FieldType::Date:
        return QStringLiteral("a date");
    case engine::FieldType::Time:
        return QStringLiteral("a time");
    case engine::FieldType::DateTime:
        return QStringLiteral("a date and time");
    case engine::FieldType::Integer:
    case engine::FieldType::AutoInc:
        return QStringLiteral("a number");
    default:
        return QStringLiteral("a value");
    }
}

bool isNone(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

int columnNamed(const QList<engine::FieldDef>& fields, const QString& name)
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

QString AlteredValue::line() const
{
    // The three texts go in with one arg() call, so a "%1" inside a name or an old value is not
    // taken for a placeholder.
    return QStringLiteral("%1, row %2 (%3): %4 %5")
        .arg(file)
        .arg(row)
        .arg(who.isEmpty() ? QStringLiteral("no name") : who, field, change);
}

RowCarrier::RowCarrier(const OldTable& old, const engine::TableDef& dest, const QStringList& always,
                       const QStringList& whenPresent, const QString& firstRowOnly)
    : m_file(old.fileName())
{
    const auto add = [&](const QString& name) {
        const int to = columnNamed(dest.fields, name);
        if (to < 0)
            throw engine::EngineError(engine::ErrorKind::Other, dest.fileName(),
                                      QStringLiteral("no field %1").arg(name));
        FieldCopy c;
        // Both loops below call add() only after hasField() said yes, so this index is never -1.
        c.from = old.fieldIndex(name);
        c.fromDef = old.fields().at(c.from);
        c.to = dest.fields.at(to);
        c.firstRowOnly = c.to.name.compare(firstRowOnly, Qt::CaseInsensitive) == 0;
        m_copies.push_back(c);
    };
    for (const QString& name : always) {
        if (!old.hasField(name))
            throw engine::EngineError(engine::ErrorKind::Corrupt, old.fileName(),
                                      QStringLiteral("the table has no field %1").arg(name));
        add(name);
    }
    for (const QString& name : whenPresent)
        if (old.hasField(name))
            add(name);
    // People are told by their name, events by their title; with neither column, line() says "no
    // name".
    m_whoColumn = old.fieldIndex(Field::EmpName);
    if (m_whoColumn < 0)
        m_whoColumn = old.fieldIndex(Field::EventName);
}

QVariantList RowCarrier::carry(const QVector<QVariant>& oldRow)
{
    // Counted before the values are read, so the first row is row 1 in the told lines and in the
    // first-row test below.
    ++m_rowsCarried;
    const QString who = m_whoColumn >= 0 ? oldRow.at(m_whoColumn).toString().trimmed() : QString();
    const auto tell = [&](const FieldCopy& c, const QString& change) {
        m_altered << AlteredValue{m_file, m_rowsCarried, who, c.to.name, change};
    };
    QVariantList values;
    values.reserve(static_cast<int>(m_copies.size()));
    for (const FieldCopy& c : m_copies) {
        if (c.firstRowOnly && m_rowsCarried > 1) {
            // The null keeps the list as long as copies(), since the caller pairs values with
            // columns by position.
            values << QVariant();
            continue;
        }
        const QVariant stored = oldRow.at(c.from);
        QVariant value = engine::fromStored(c.fromDef, stored);
        if (c.to.name == Field::Logon && !isNone(value)) {
            const QString mended = value.toString().trimmed().toUpper();
            if (mended != value.toString())
                ++m_logonsMended;
            // Replaced before the comparison further down, so " asmith " turned into "ASMITH"
            // counts as mended but is not told as altered.
            value = mended;
        }
        const QVariant converted = engine::toStored(c.to, value);
        // Judged on the stored value: a field that was empty before has lost nothing.
        const bool hadValue = !isNone(stored) && !stored.toString().isEmpty();
        if (c.to.type == engine::FieldType::Text) {
            if (!isNone(converted) && converted.toString() != value.toString())
                tell(c, quotedValue(value.toString()) +
                            QStringLiteral(" is longer than %1 characters; kept as \"%2\"")
                                .arg(c.to.size)
                                .arg(converted.toString()));
        } else if (c.to.type != engine::FieldType::Memo && hadValue && isNone(converted)) {
            // Something was stored but the typed conversion gave null, so the value is lost and
            // has to be told.
            tell(c, quotedValue(stored.toString()) +
                        QStringLiteral(" is not %1; left empty").arg(typeName(c.to.type)));
        }
        values << converted;
    }
    return values;
}

} // namespace boardlift
