#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace engine {
class Table;
}

namespace core {

// One planned absence as a row of the PreCheck table holds it, read into
// values so that nothing depends on the cursor once it has moved on. Every
// program that shows, stores, checks or applies a plan uses this one type.
struct PlannedAbsence
{
    qint64 rowId = -1;  // the row it was read from; -1 while not stored
    QString name;       // EmpName, exactly as the board writes it
    QString logon;      // Logon
    QString status;     // Situation
    QString department; // AM_PM
    QString comment;
    QDate departDate; // invalid: no date, counts as long past
    QTime departTime; // invalid: no time, counts as the start of the day
    QDate returnDate; // invalid: the person's return date stays
    QTime backAt;     // invalid: the person's return time stays
    QString madeBy;   // who made it; empty where the folder does not record it

    // The cursor's current row, with its row id.
    static PlannedAbsence read(const engine::Table& plans);
    // Every value into the cursor's row being edited or inserted, who made
    // it too where the table has room for it. Only the plan store writes rows.
    void writeTo(engine::Table& plans) const;
    // Whether both hold the same values, the row id aside.
    bool sameValues(const PlannedAbsence& other) const;

    // Whether the departure has come at this moment.
    bool isDueAt(const QDateTime& now) const;
    // The moment the history records as the departure.
    QDateTime departureAt(const QDateTime& now) const;
    // The moment the board shows as "Status Updated": the planned one when
    // both date and time are given, otherwise the moment it is applied.
    QDateTime signOutAt(const QDateTime& now) const;
};

} // namespace core
