#pragma once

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

    // The moment the plan starts and ends for comparing plans: no departure
    // time is the start of the day, no return time the end of the return
    // day, no return date the end of the departure day.
    QDateTime startsAt() const;
    QDateTime endsAt() const;
};

// The rules a plan meets before it is stored, and the questions asked about
// it. Shared by everything that makes plans.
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

    // Another plan of the same person whose time overlaps this one's; the
    // plan itself (same row) does not count.
    static std::optional<PreCheckPlan> overlapping(const PreCheckPlan& plan,
                                                   const QList<PreCheckPlan>& others);
    // The question about an overlap, naming the other plan.
    static QString overlapQuestion(const PreCheckPlan& other);

    // The departure moment has gone by: the plan would be applied at the next scan.
    static bool departurePassed(const PreCheckPlan& plan, const QDateTime& now);
    static QString departurePassedQuestion();
};

} // namespace deskboard
