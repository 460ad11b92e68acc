#pragma once

#include <core/PreCheckScheduler.h>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>

namespace engine {
class Table;
}

namespace deskboard {

// One planned absence as the receptionist sees it in the manager: the row's
// values and the row they were read from.
struct PreCheckPlan
{
    qint64 rowId = -1; // -1: not stored yet
    QString name;
    QString logon;
    QString situation;
    QDate departDate;
    QTime departTime;
    QDate returnDate;
    QTime backAt;
    QString comment;
    QString dept;

    // The cursor's current row.
    static PreCheckPlan read(const engine::Table& preCheck);
    // Writes every value into the cursor's row being edited or inserted.
    void writeTo(engine::Table& preCheck) const;

    // Whether the row holds exactly these values (the row id aside).
    bool sameValues(const PreCheckPlan& other) const;

    // The same plan as the scheduler and the shared plan checks read it.
    core::PlannedAbsence asPlannedAbsence() const;
};

// The checks the manager's Accept makes, in their order and with their texts.
// What both the manager and the wizard ask about a plan (an overlap, a
// departure already past) is in core::PlanChecks.
class PreCheckRules
{
public:
    // The first failing check of an entry, in the order they are made;
    // std::nullopt when the entry may be saved.
    enum class Failure
    {
        NoSituation,
        MissingDateOrTime,
        NoEmployee,
        ReturnBeforeDeparture
    };
    static std::optional<Failure> check(const PreCheckPlan& plan);
    static QString message(Failure failure);

    // The departure moment has gone by: the plan would be applied at the next scan.
    static bool departurePassed(const PreCheckPlan& plan, const QDateTime& now);
};

} // namespace deskboard
