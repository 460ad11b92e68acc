#include "StatusChange.h"

#include "Clock.h"
#include "FixedTexts.h"

#include <engine/EngineError.h>
#include <engine/Table.h>

#include <QLocale>

namespace core {

namespace {

const QString kEmpName = QStringLiteral("EmpName");
const QString kDept = QStringLiteral("AM_PM");
const QString kNotes = QStringLiteral("Job_Site");
const QString kSituation = QStringLiteral("Situation");
const QString kSignOut = QStringLiteral("SignOut");
const QString kBackAt = QStringLiteral("Back_At");
const QString kReturnDate = QStringLiteral("Return_Date");

const QString kRightsAdvice = QStringLiteral(
    "Please make sure your computer person has given you full rights and permissions to ALL of "
    "the files in the in/out program folder!");

QString deskboardRepairAdvice(bool returning)
{
    // The check-out's text has two blanks before FIRST, the return's one.
    return QStringLiteral("Please click TOOLS on the menu bar and select \"Fix My Program - Try "
                          "Me%1FIRST\".\r\r"
                          "If the repair is not successful please visit ")
               .arg(returning ? QStringLiteral(" ") : QStringLiteral("  ")) +
           FixedTexts::RepairFilePage;
}

const QString kSelfboardRepairAdvice =
    QStringLiteral("Please do the following:\r\r1. Close your Whereboard program.\r\r2. Have your "
                   "\"receptionist\" "
                   "click TOOLS on the menu bar and select \"Fix My Program - Try Me FIRST\".");

} // namespace

QDate nextWorkingDay(const QDate& today)
{
    switch (today.dayOfWeek()) {
    case Qt::Friday:
        return today.addDays(3);
    case Qt::Saturday:
        return today.addDays(2);
    default:
        return today.addDays(1);
    }
}

QDate returnDateFor(const QString& status, StatusVariant variant, const QDate& today)
{
    const bool gone = variant == StatusVariant::Deskboard
                          ? status == FixedTexts::GoneForTheDay
                          : status.toUpper() == FixedTexts::GoneForTheDay.toUpper();
    return gone ? nextWorkingDay(today) : today;
}

void installNamelessHistoryGuard(engine::Table& eventLog)
{
    eventLog.onBeforePost = [](engine::Table& t) {
        return t.asString(QStringLiteral("Logon")).isEmpty() ? engine::Table::Decision::Cancel
                                                             : engine::Table::Decision::Proceed;
    };
}

StatusChange::StatusChange(StatusVariant variant, engine::Table& inOut, engine::Table& eventLog,
                           UserDialog& dialog)
    : m_variant(variant), m_inOut(inOut), m_eventLog(eventLog), m_dialog(dialog)
{
}

QString StatusChange::titleOfEventOne() const
{
    if (m_variant == StatusVariant::Wakenote || !eventOneTitle)
        return FixedTexts::In;
    return eventOneTitle();
}

bool StatusChange::appendHistoryRow(const QString& name, const QDateTime& timeOut,
                                    const QString& status, const QString& department,
                                    const QVariant& notes)
{
    try {
        m_eventLog.open();
        m_eventLog.append();
        m_eventLog.setValue(QStringLiteral("Logon"), name);
        m_eventLog.setValue(QStringLiteral("Time_Out"), timeOut);
        m_eventLog.setValue(kSituation, status);
        m_eventLog.setValue(kDept, department);
        if (notes.isValid())
            m_eventLog.setValue(kNotes, notes);
        m_eventLog.post();
        m_eventLog.close();
        return true;
    } catch (const std::exception&) {
        try {
            m_eventLog.close(); // drops the unstored row
        } catch (...) {
        }
        return false;
    }
}

void StatusChange::reportHistoryFailure(bool returning)
{
    m_dialog.restoreNormalCursor();
    const QString first =
        returning
            ? QStringLiteral(
                  "An error occurred in the \"Receptionist\" module in the Check_IN routine "
                  "posting to the EventLog table!\r\r") +
                  kRightsAdvice
            : QStringLiteral("An error occurred in the \"Receptionist\" module posting to the "
                             "\"EventLog\" database table.\r\r") +
                  kRightsAdvice;
    m_dialog.information(first);
    m_dialog.information(m_variant == StatusVariant::Selfboard ? kSelfboardRepairAdvice
                                                               : deskboardRepairAdvice(returning));
}

void StatusChange::reportInOutFailure(bool returning, const QString& engineMessage)
{
    m_dialog.restoreNormalCursor();
    const bool receptionist = m_variant == StatusVariant::Deskboard;
    if (returning) {
        m_dialog.information(
            QStringLiteral(
                "An error occurred in the \"%1\" module posting to the \"InOut\" database "
                "table while checking an individual back \"In\".\r\r")
                .arg(receptionist ? QStringLiteral("Receptionist")
                                  : QStringLiteral("Individual User")) +
            kRightsAdvice);
        m_dialog.information(FixedTexts::repairFileVisitText());
    } else {
        m_dialog.information(
            QStringLiteral("In the \"%1\" program an error occurred posting the record in the "
                           "\"UpDate InOut Table\" routine.  Please try again .. ")
                .arg(receptionist ? QStringLiteral("Receptionist")
                                  : QStringLiteral("individual user")));
        if (!receptionist) {
            m_dialog.information(FixedTexts::repairFileVisitText());
            m_dialog.error(engineMessage);
        }
    }
    // The board's refresh was stopped for the command; it goes on.
    if (receptionist && afterInOutWriteFailure)
        afterInOutWriteFailure();
}

void StatusChange::cancelPendingEdit()
{
    // A failed post leaves nothing half-stored in the file; dropping the
    // pending row keeps a later move of the cursor from posting it after all.
    try {
        if (m_inOut.isEditing())
            m_inOut.cancel();
    } catch (...) {
    }
}

void StatusChange::Check_OUT(const QString& status)
{
    QString name, department;
    QVariant notes;
    QDateTime timeOut = Clock::now();
    try {
        if (m_preCheck) {
            name = m_preCheck->asString(kEmpName);
            notes = m_preCheck->value(QStringLiteral("Comment"));
            department = m_preCheck->asString(kDept);
            const QDate day = m_preCheck->asDate(QStringLiteral("DepartDate"));
            const QTime time = m_preCheck->value(QStringLiteral("DepartTime")).toTime();
            timeOut = QDateTime(day, time.isValid() ? time : QTime(0, 0));
        } else {
            name = m_inOut.value(kEmpName).toString();
            department = m_inOut.value(kDept).toString();
            notes = m_inOut.value(kNotes);
        }
    } catch (const std::exception&) {
        reportHistoryFailure(false);
        if (!m_preCheck)
            UpdateInOutTable(status);
        return;
    }
    if (!notes.isValid())
        notes = QString();
    if (!appendHistoryRow(name, timeOut, status, department, notes))
        reportHistoryFailure(false);
    if (!m_preCheck)
        UpdateInOutTable(status);
}

void StatusChange::UpdateInOutTable(const QString& status)
{
    try {
        m_inOut.edit();
        m_inOut.setValue(kSituation, status);
        m_inOut.setValue(kSignOut, Clock::now());
        if (!m_everyoneChange || m_variant != StatusVariant::Deskboard)
            m_inOut.setValue(kBackAt, FixedTexts::ReturnTimeNotGiven);
        const QDate returnDate = returnDateFor(status, m_variant, Clock::today());
        m_inOut.setValue(kReturnDate, returnDate);
        m_inOut.post();
        if (m_variant == StatusVariant::Selfboard) {
            if (onReturnDateWritten)
                onReturnDateWritten(QLocale().toString(returnDate, QLocale::ShortFormat));
            m_dialog.restoreNormalCursor();
        }
    } catch (const std::exception& e) {
        cancelPendingEdit();
        const auto* engineError = dynamic_cast<const engine::EngineError*>(&e);
        reportInOutFailure(false,
                           engineError ? engineError->message() : QString::fromUtf8(e.what()));
    }
}

void StatusChange::Check_IN()
{
    const QString eventOne = titleOfEventOne();
    QString name, department;
    try {
        name = m_inOut.value(kEmpName).toString();
        department = m_inOut.value(kDept).toString();
    } catch (const std::exception&) {
    }
    if (!appendHistoryRow(name, Clock::now(), eventOne, department, QVariant()) &&
        m_variant != StatusVariant::Wakenote)
        reportHistoryFailure(true);

    if (m_variant == StatusVariant::Wakenote) {
        // One edit of the row; its failure is the program's to report.
        const bool hasComments = !m_inOut.isNull(kNotes);
        const bool clearComments =
            hasComments && m_dialog.askYesNo(QStringLiteral(
                               "Would you like to have your  \"Comments\"  cleared ?"));
        if (stillWanted && !stillWanted())
            return;
        try {
            m_inOut.edit();
            m_inOut.setValue(kSituation, FixedTexts::In);
            m_inOut.clear(kBackAt);
            m_inOut.clear(kReturnDate);
            if (clearComments)
                m_inOut.clear(kNotes);
            m_inOut.setValue(kSignOut, Clock::now());
            m_inOut.post();
        } catch (...) {
            cancelPendingEdit();
            throw;
        }
        return;
    }

    try {
        if (m_variant == StatusVariant::Selfboard) {
            if (!m_inOut.locate(QStringLiteral("Logon"), logonName.trimmed()))
                return;
        } else if (m_inOut.isEditing()) {
            m_inOut.post();
        }
        const QString notes = m_inOut.value(kNotes).toString();
        const bool ask =
            !notes.isEmpty() && !(m_variant == StatusVariant::Deskboard && m_everyoneChange);
        if (ask && m_dialog.askYesNo(
                       QStringLiteral("Do you wish to have the notes or comments cleared?"))) {
            m_inOut.edit();
            m_inOut.setValue(kNotes, QString());
            m_inOut.post();
        }
        m_inOut.edit();
        m_inOut.clear(kBackAt);
        m_inOut.clear(kReturnDate);
        m_inOut.setValue(kSignOut, Clock::now());
        m_inOut.setValue(kSituation, eventOne);
        m_inOut.post();
    } catch (const std::exception& e) {
        cancelPendingEdit();
        reportInOutFailure(true, QString::fromUtf8(e.what()));
    }
}

} // namespace core
