#pragma once

#include <engine/FieldDef.h>

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <vector>

namespace boardlift {

class OldTable;

// A value of an old row that the new table could not take as it was: a text
// longer than its field, or a date, time or number that cannot be read. The
// upgrade tells each one, so nobody finds a name cut short on the board with
// no idea why.
struct AlteredValue
{
    QString file;   // the old table file ("InOut1.dat")
    int row = 0;    // 1 for the table's first row, in stored order
    QString who;    // the name in that row, to find the person (or event) by
    QString field;  // the field, by its name in both tables
    QString change; // what became of the value
    // One line: file, row, whose, field and change.
    QString line() const;
};

// Turns the rows of an old table into values for the new one, field by field
// and by name on both sides: the fields it always reads (an old table without
// one of them is not one this copy understands) and those it carries when the
// old table has them; choosing by presence rather than by the number of fields
// keeps an unexpected layout from losing fields. Values travel typed (a date as a date), never
// through a text form that a two-digit-year locale would turn from 2026 into 1926. Log-on names are
// stored trimmed and in upper case, as the programs that look a person up by log-on name compare
// them.
class RowCarrier
{
public:
    struct FieldCopy
    {
        int from = -1;
        engine::FieldDef fromDef;
        engine::FieldDef to;
        bool firstRowOnly = false;
    };

    // Throws engine::EngineError naming the file that lacks a field: the old
    // one a field of `always`, the new one any field carried. `firstRowOnly`:
    // a field carried by the first row alone.
    RowCarrier(const OldTable& old, const engine::TableDef& dest, const QStringList& always,
               const QStringList& whenPresent, const QString& firstRowOnly = {});

    const std::vector<FieldCopy>& copies() const { return m_copies; }
    // The new row's values for the next old row, in the order of copies().
    QVariantList carry(const QVector<QVariant>& oldRow);

    const QList<AlteredValue>& altered() const { return m_altered; }
    // Log-on names that were not in upper case, or had blanks around them.
    int logonsMended() const { return m_logonsMended; }

private:
    QString m_file;
    int m_whoColumn = -1;
    std::vector<FieldCopy> m_copies;
    int m_rowsCarried = 0;
    QList<AlteredValue> m_altered;
    int m_logonsMended = 0;
};

} // namespace boardlift
