#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace engine {

enum class FieldType
{
    Text,     // bounded text, cut to its size when stored
    Memo,     // unbounded text
    Date,     // "YYYY-MM-DD"
    Time,     // "HH:MM:SS"
    DateTime, // "YYYY-MM-DD HH:MM:SS"
    Integer,
    AutoInc // increasing, never reused; filled on append
};

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; // characters, for Text only

    bool operator==(const FieldDef&) const = default;
};

struct TableDef
{
    QString name; // "InOut"
    QList<FieldDef> fields;

    QString fileName() const { return name + QStringLiteral(".dat"); }
};

// A named index lives in a small text file in the data folder; the SQLite index
// that serves it lives inside the table file.
struct IndexDef
{
    QString fileName; // "Namesidx.ind"
    QString table;    // "InOut"
    QStringList fields;
    bool caseInsensitive = false;

    bool operator==(const IndexDef&) const = default;
};

QString sqlTypeOf(const FieldDef& field);
FieldDef fieldFromSql(const QString& name, const QString& declaredType);

} // namespace engine
