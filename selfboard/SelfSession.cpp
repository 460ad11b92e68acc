#include "selfboard/SelfSession.h"

#include "selfboard/DataModule.h"

#include <core/HistoryQueries.h>
#include <core/Schema.h>
#include <engine/EngineError.h>
#include <engine/Store.h>
#include <platform/LogonName.h>
#include <ui/BusyCursor.h>
#include <ui/MessageBox.h>

namespace selfboard {

namespace {

const QString& kLogon = core::Field::Logon;
const QString& kEmpName = core::Field::EmpName;
const QString& kSituation = core::Field::Situation;
const QString& kBackAt = core::Field::Back_At;
const QString& kNotes = core::Field::Job_Site;
const QString& kReturnDate = core::Field::Return_Date;

constexpr int kEventCount = 12;

// Another program holds a table: worth another try, never the end of the program.
bool isBusy(const std::exception& error)
{
    return engine::kindOf(error) == engine::ErrorKind::Locked;
}

} // namespace

SelfSession::SelfSession(DataModule& dm, const QStringList& arguments, QObject* parent)
    : QObject(parent), m_dm(dm), m_arguments(arguments)
{
    setObjectName(QStringLiteral("selfSession"));
    m_idleTimer.setObjectName(QStringLiteral("TimerMain"));
    m_idleTimer.setInterval(45000);
    m_idleTimer.setSingleShot(true);
    m_busyRetryTimer.setObjectName(QStringLiteral("BusyRetry"));
    m_busyRetryTimer.setInterval(3000);
    m_busyRetryTimer.setSingleShot(true);
    connect(&m_idleTimer, &QTimer::timeout, this, &SelfSession::releaseTables);
    connect(&m_busyRetryTimer, &QTimer::timeout, this, &SelfSession::retryAfterBusy);
    connect(&m_dm.inOutTable, &engine::Table::currentChanged, this, &SelfSession::cursorMoved);
}

SelfSession::~SelfSession() = default;

// ------------------------------------------------------- start-up and finding

bool SelfSession::start()
{
    m_endedDuringEveryone = false;
    m_running = true;
    m_userFound = false;
    if (!m_dm.openTables()) {
        endProgram();
        return false;
    }
    if (!findPerson())
        return false;
    readEventTitles();
    return true;
}

void SelfSession::watchRow()
{
    m_rowWatcher = m_dm.mainConnection.watch({m_dm.inOutTable.tableName()}, this);
    m_rowWatcher->setObjectName(QStringLiteral("rowWatcher"));
    connect(m_rowWatcher, &engine::ChangeSource::changed, this, &SelfSession::storedRowChanged);
    m_rowWatcher->start();
}

bool SelfSession::locatePerson(const QString& key)
{
    // A person without a log-on name is nobody's own row: an empty key never matches.
    if (key.isEmpty())
        return false;
    return m_dm.inOutTable.locate(kLogon, key);
}

void SelfSession::personWasFound()
{
    m_userFound = true;
    const engine::Table& inOut = m_dm.inOutTable;
    emit personFound(inOut.asString(kEmpName), inOut.fieldDef(kBackAt).size);
    m_dm.statusChange().setLogonName(m_logon);
    cursorMoved();
}

bool SelfSession::findPerson()
{
    if (!m_userFound) {
        if (!m_arguments.isEmpty()) {
            const QString key = m_arguments.first().toUpper();
            if (locatePerson(key)) {
                m_logon = key;
                personWasFound();
                ui::restoreNormalCursor();
                return true;
            }
        }
        m_logon = platform::logonName().toUpper();
    }
    if (locatePerson(m_logon.trimmed())) {
        personWasFound();
        return true;
    }
    ui::restoreNormalCursor();
    const std::optional<QString> typed = ui::MessageBox::inputBox(
        QStringLiteral("Network UserName Not Recognized !"),
        QStringLiteral("Please enter your login UserName.   Click OK if correct:"), m_logon);
    const QString key = typed.value_or(m_logon).toUpper();
    if (locatePerson(key)) {
        ui::restoreNormalCursor();
        m_logon = key;
        personWasFound();
        return true;
    }
    ui::restoreNormalCursor();
    ui::MessageBox::information(
        QStringLiteral("Cannot find this individual's name yet !\r\rPlease make "
                       "sure  \" ") +
        m_logon.trimmed() + QStringLiteral(" \"  has been added to the") +
        QStringLiteral(" receptionist's program !"));
    endProgram();
    return false;
}

void SelfSession::readEventTitles()
{
    engine::Table& choices = m_dm.choicesTable;
    choices.first();
    const QString company = choices.eof() ? QString() : choices.asString(core::Field::CompanyName);
    // When the rows run out the last title is repeated on the remaining buttons.
    QStringList titles;
    QString title;
    for (int k = 0; k < kEventCount; ++k) {
        if (!choices.eof())
            title = choices.asString(core::Field::EventName);
        titles << title;
        if (!choices.eof())
            choices.next();
    }
    m_inTitle = titles.first();
    m_dm.statusChange().setEventOneTitle(m_inTitle);
    emit eventTitlesRead(company, titles);
}

// ------------------------------------------------------ reconnect and release

SelfSession::Reconnect SelfSession::reconnect()
{
    m_idleTimer.stop();
    m_busyRetryTimer.stop();
    try {
        // While InOut is open only the row is found again: the history is
        // opened by whatever writes it, and its lock must not stop a status
        // change.
        if (!m_dm.inOutTable.isActive()) {
            m_dm.mainConnection.connect();
            for (engine::Table* t : {&m_dm.choicesTable, &m_dm.inOutTable, &m_dm.eventLogTable})
                if (!t->isActive())
                    t->open();
            // The receptionist may have renamed events while the tables were let go.
            readEventTitles();
        }
        // Finding the row shows it: buttons, return time and date follow what is stored.
        if (!findPerson())
            return Reconnect::Ended;
        emit busyShown(false);
        return Reconnect::Done;
    } catch (const std::exception& error) {
        if (isBusy(error)) {
            // What is shown stays; the next command or tick tries again.
            emit busyShown(true);
            return Reconnect::Busy;
        }
        ui::MessageBox::information(QStringLiteral(
            "Error in the \"Reconnect\" procedure ... \r\rTo prevent corruption to the "
            "index files be sure to CLOSE your program after changing your status, "
            "checking the \"Everyone\" screen, or creating a pre-check out!"));
        endProgram();
        return Reconnect::Ended;
    }
}

bool SelfSession::reconnectForCommand(const QString& failureText)
{
    switch (reconnect()) {
    case Reconnect::Done:
        return true;
    case Reconnect::Busy:
        ui::restoreNormalCursor();
        ui::MessageBox::information(failureText);
        m_idleTimer.start();
        return false;
    case Reconnect::Ended:
        break;
    }
    return false;
}

void SelfSession::retryAfterBusy()
{
    switch (reconnect()) {
    case Reconnect::Done:
        emit readAgain();
        m_idleTimer.start();
        break;
    case Reconnect::Busy:
        m_busyRetryTimer.start();
        break;
    case Reconnect::Ended:
        break;
    }
}

void SelfSession::releaseTables()
{
    engine::Table& inOut = m_dm.inOutTable;
    if (inOut.isEditing())
        inOut.post();
    std::optional<PersonRow> last;
    if (hasRow())
        last = storedRow();
    m_idleTimer.stop();
    m_dm.choicesTable.close();
    m_dm.inOutTable.close();
    m_dm.eventLogTable.close();
    m_dm.mainConnection.disconnect();
    emit tablesReleased(last);
}

void SelfSession::storedRowChanged()
{
    if (!m_running || !m_userFound || m_dm.end.isRequested())
        return;
    engine::Table& inOut = m_dm.inOutTable;
    // A re-read would overwrite what the person is in the middle of.
    if (m_changingStatus || inOut.isEditing() || (m_changeMayShow && !m_changeMayShow())) {
        if (m_rowWatcher)
            m_rowWatcher->remindAtNextCheck();
        return;
    }
    const bool wasOpen = inOut.isActive();
    try {
        if (wasOpen) {
            inOut.refresh();
        } else {
            // The idle session keeps its tables closed; the row is read and
            // the table let go of again at once.
            m_dm.mainConnection.connect();
            inOut.open();
        }
        if (locatePerson(m_logon.trimmed()))
            cursorMoved();
        // A row that is gone is left to the next command, which asks.
    } catch (const std::exception&) {
        // Another program's lock or a passing fault: what is shown stays, and
        // the next command reads the row again anyway.
    }
    if (!wasOpen) {
        try {
            inOut.close();
        } catch (const std::exception&) {
        }
        m_dm.mainConnection.disconnect();
    }
}

// ---------------------------------------------------------------- the row

bool SelfSession::hasRow() const
{
    const engine::Table& inOut = m_dm.inOutTable;
    return inOut.isActive() && inOut.rowId() >= 0;
}

PersonRow SelfSession::storedRow() const
{
    const engine::Table& inOut = m_dm.inOutTable;
    PersonRow row;
    row.name = inOut.asString(kEmpName);
    row.situation = inOut.asString(kSituation);
    row.backAt = inOut.asString(kBackAt);
    row.notes = inOut.asString(kNotes);
    row.returnDateText = inOut.asString(kReturnDate);
    row.returnDate = inOut.asDate(kReturnDate);
    return row;
}

void SelfSession::cursorMoved()
{
    const engine::Table& inOut = m_dm.inOutTable;
    // Only the person's own row is ever shown; while the cursor passes over
    // other rows (opening, searching) what is shown stays.
    if (!m_userFound || !hasRow() || inOut.asString(kLogon) != m_logon.trimmed())
        return;
    emit rowRead(storedRow());
}

bool SelfSession::showStoredRow()
{
    try {
        cursorMoved();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ------------------------------------------------------------ the changes

bool SelfSession::checkIn()
{
    closeHistory();
    m_changingStatus = true;
    m_dm.statusChange().checkIn();
    m_changingStatus = false;
    return !m_endAfterChange;
}

core::CheckOutOutcome SelfSession::checkOut(const QString& title)
{
    return m_dm.statusChange().checkOut(title);
}

std::optional<QString> SelfSession::writeReturnTime(const QString& text)
{
    engine::Table& inOut = m_dm.inOutTable;
    try {
        inOut.edit();
        inOut.setValue(kBackAt, text);
        inOut.post();
        return inOut.asString(kBackAt);
    } catch (const std::exception&) {
        if (inOut.isEditing())
            inOut.cancel();
        emit busyShown(true);
        return std::nullopt;
    }
}

SelfSession::Save SelfSession::saveTypedReturnTime(const QString& typed)
{
    engine::Table& inOut = m_dm.inOutTable;
    try {
        if (!locatePerson(m_logon.trimmed()))
            return Save::NotFound;
        m_idleTimer.stop();
        // "?" stands for no time given: the stored time, perhaps given by
        // the receptionist meanwhile, stays.
        if (typed != QStringLiteral("?")) {
            inOut.edit();
            inOut.setValue(kBackAt, typed);
            inOut.post();
        }
        m_idleTimer.start();
        return Save::Saved;
    } catch (const std::exception& error) {
        if (inOut.isEditing())
            inOut.cancel();
        if (isBusy(error)) {
            emit busyShown(true);
            return Save::Busy;
        }
        return Save::Failed;
    }
}

SelfSession::Save SelfSession::writeReturnDate(const QDate& picked)
{
    const Save saved =
        storeInRow([&picked](engine::Table& inOut) { inOut.setValue(kReturnDate, picked); });
    if (saved == Save::Busy)
        emit busyShown(true);
    return saved;
}

SelfSession::Save SelfSession::storeInRow(const std::function<void(engine::Table&)>& change)
{
    engine::Table& inOut = m_dm.inOutTable;
    try {
        inOut.edit();
        change(inOut);
        inOut.post();
        return Save::Saved;
    } catch (const std::exception& error) {
        if (inOut.isEditing())
            inOut.cancel();
        if (!isBusy(error))
            throw; // the application-wide error handler reports it
        return Save::Busy;
    }
}

bool SelfSession::openNewestHistoryRow()
{
    // The person's latest row by an index search, not a walk of their history.
    engine::Table& log = m_dm.eventLogTable;
    log.close();
    log.setFiltered(false);
    log.open();
    const qint64 latest =
        core::HistoryQueries::latestRecNo(m_dm.mainConnection, m_dm.inOutTable.asString(kEmpName));
    return latest > 0 && log.locate(core::Field::TheRecNo, latest);
}

void SelfSession::closeHistory()
{
    engine::Table& log = m_dm.eventLogTable;
    try {
        log.close();
    } catch (const std::exception&) {
    }
    log.setFiltered(false);
    log.setFilter(QString());
}

bool SelfSession::writeMessage(const QString& text, bool* rowSaved)
{
    engine::Table& inOut = m_dm.inOutTable;
    *rowSaved = false;
    try {
        inOut.edit();
        inOut.setValue(kNotes, text);
        inOut.post();
        *rowSaved = true;
        // While out, the absence in progress carries the message in the history too.
        if (inOut.asString(kSituation) != m_inTitle) {
            engine::Table& log = m_dm.eventLogTable;
            if (openNewestHistoryRow()) {
                log.edit();
                log.setValue(kNotes, text); // what the message box now shows
                log.post();
            }
            closeHistory();
        }
        return true;
    } catch (const std::exception&) {
        if (inOut.isEditing())
            inOut.cancel();
        if (m_dm.eventLogTable.isEditing())
            m_dm.eventLogTable.cancel();
        closeHistory();
        return false;
    }
}

SelfSession::Save SelfSession::removeMessage()
{
    return storeInRow([](engine::Table& inOut) { inOut.clear(kNotes); });
}

// ---------------------------------------------------------------- the end

void SelfSession::stop()
{
    if (m_rowWatcher)
        m_rowWatcher->stop();
    m_idleTimer.stop();
    m_busyRetryTimer.stop();
}

void SelfSession::closeAll()
{
    stop();
    m_dm.closeAll();
    m_running = false;
}

void SelfSession::endProgram()
{
    stop();
    m_dm.end.request(1);
    emit ended();
}

} // namespace selfboard
