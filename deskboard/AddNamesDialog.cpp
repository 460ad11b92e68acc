/*
 * Takes new people onto the board, typed one at a time, typed five at a time or read from a file.
 * The window opens on a single-person page; once that person is stored and more are wanted, it
 * switches to a page of five rows and stays there. Typed entries from both pages go through one
 * routine that checks them, appends the row and reports trouble by exception, which the callers
 * turn into messages. An event filter on the boxes moves the focus on Enter, and a flag shared
 * with the page changes keeps a leftover key release from moving it too early.
 */
#include "deskboard/AddNamesDialog.h"
#include <core/PeopleImport.h>
#include <core/PersonEntry.h>
#include <core/Schema.h>

#include "deskboard/DataModule.h"

#include <engine/Table.h>
#include <ui/FileDialog.h>
#include <ui/MessageBox.h>
#include <ui/UpperCaseValidator.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace deskboard {

namespace {

const QString moreNamesQuestion = QStringLiteral("Do you wish to add more names ?");
// Shown as the tool tip of the first row's three boxes on the five-row page.
const QString enterHint = QStringLiteral("Press your <Enter> key after making entry !");

// The five-row page's message for a row with a name and no log-on name.
const std::array<QString, 5> skippingMessages{
    QStringLiteral("Skipping first entry .. no login ID was entered"),
    QStringLiteral("Skipping second individual's name .. no login ID was entered"),
    QStringLiteral("Skipping third employee's name .. no login ID was entered"),
    QStringLiteral("Skipping fourth individual's name .. no login ID was entered"),
    QStringLiteral("Skipping fifth employee's name .. no login ID was entered"),
};

// A log-on name that the board already holds; the window refuses it so that
// Selfboard and Wakenote never have two rows to choose from.
class DuplicateLogon : public std::runtime_error
{
public:
    // A type of its own lets saveRow tell a taken log-on name from other failures and keep the row
    // open for a correction. The name travels along so that the message can show it.
    explicit DuplicateLogon(const QString& logon)
        : std::runtime_error("duplicate log-on name"), logon(logon)
    {
    }
    QString logon;
};

// A typed (or pasted) value holds a character no name may hold: a tab, a
// control character, U+FFFF. The same rule as for a row of an imported file.
class RefusedCharacters : public std::runtime_error
{
public:
    // Carries the description of the offending character, which message() puts into the sentence
    // shown to the receptionist.
    explicit RefusedCharacters(const QString& reason)
        : std::runtime_error("refused characters"), reason(reason)
    {
    }
    QString reason;

    QString message() const
    {
        return QStringLiteral("This entry cannot be stored: %1.\r\rPlease correct it !")
            .arg(reason);
    }
};

QLineEdit* makeBox(QWidget* parent, const char* name, int maxLength)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    // The limit holds for typed and pasted text alike, so a box cannot pass on more characters
    // than the size its caller gives.
    box->setMaxLength(maxLength);
    return box;
}

QLabel* makeLabel(QWidget* parent, const QString& text)
{
    return new QLabel(text, parent);
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Enter belongs to the boxes (it moves on to the next one); it presses a
    // button only when the button itself has the focus.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

void setBoxColour(QLineEdit* box, const QColor& colour)
{
    // Works on a copy of the box's own palette, so that the background changes and the other
    // colours stay as they are.
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colour);
    box->setPalette(p);
}

bool isEnter(const QKeyEvent* e)
{
    // Qt reports the main Enter key as Key_Return and the one on the number pad as Key_Enter.
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

} // namespace

AddNamesDialog::AddNamesDialog(DataModule& dm, const QString& inStatus, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_inStatus(inStatus)
{
    setObjectName(QStringLiteral("frmNewUser"));
    buildUi();
}

void AddNamesDialog::buildUi()
{
    setWindowTitle(QStringLiteral("Adding New Names ..."));
    setFixedSize(500, 360);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // Both pages must exist before the filters and connections below, since building them creates
    // the boxes and buttons that those lines use.
    m_onePage = buildSinglePage();
    m_fivePage = buildFivePage();
    m_pages->addWidget(m_onePage);
    m_pages->addWidget(m_fivePage);
    m_pages->setCurrentWidget(m_onePage);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    // The dialog watches its boxes itself; without the filter Enter would not move the focus and
    // the five rows would not change colour.
    for (QLineEdit* box : {m_nameBox, m_logonBox, m_deptBox})
        box->installEventFilter(this);
    for (QLineEdit* box : fivePageBoxes())
        box->installEventFilter(this);

    connect(m_acceptButton, &QPushButton::clicked, this, &AddNamesDialog::acceptPersonClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_importButton, &QPushButton::clicked, this, &AddNamesDialog::importClicked);
    connect(m_acceptRowsButton, &QPushButton::clicked, this, &AddNamesDialog::acceptRowsClicked);
    connect(m_cancelRowsButton, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* AddNamesDialog::buildSinglePage()
{
    // Made without a parent; the stacked widget becomes its owner when buildUi adds the page.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    m_nameBox = makeBox(page, "edtName", core::PersonEntry::nameSize());
    m_logonBox = makeBox(page, "edtLogon", core::PersonEntry::logonSize());
    // The validator is a child of its box and is deleted with it.
    m_logonBox->setValidator(new ui::UpperCaseValidator(m_logonBox));
    m_deptBox = makeBox(page, "edtDept", core::PersonEntry::deptSize());
    // The numbered captions above the boxes are long; a screen reader gets
    // their point.
    m_nameBox->setAccessibleName(QStringLiteral("Employee Name"));
    m_logonBox->setAccessibleName(QStringLiteral("Network Login User Name"));
    m_deptBox->setAccessibleName(QStringLiteral("Department"));
    m_acceptButton = makeButton(page, "btnAccept", QStringLiteral("Accept"));
    m_cancelButton = makeButton(page, "btnCancel", QStringLiteral("Cancel"));
    m_importButton = makeButton(page, "btnImport", QStringLiteral("&Import from a file\u2026"));
    m_updateExisting = new QCheckBox(QStringLiteral("&Update existing"), page);
    m_updateExisting->setToolTip(
        QStringLiteral("The import updates people already on the board instead of skipping them"));
    m_updateExisting->setObjectName(QStringLiteral("chkUpdate"));

    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->addWidget(makeLabel(page, QStringLiteral("1.    Employee  Name  To  Be  Displayed :")), 0,
                    0, 1, 2);
    grid->addWidget(m_nameBox, 1, 0);
    grid->addWidget(makeLabel(page, QStringLiteral("John Smith\nSmith, John\nJohn Smith-414")), 1,
                    1);
    grid->addWidget(makeLabel(page, QStringLiteral("2.    Employee's Network Login User Name :")),
                    2, 0, 1, 2);
    grid->addWidget(m_logonBox, 3, 0);
    grid->addWidget(makeLabel(page, QStringLiteral("( example:  JSMITH )")), 3, 1);
    grid->addWidget(makeLabel(page, QStringLiteral("Ask your network administrator if you are "
                                                   "unsure!   If entered incorrectly\nthe program "
                                                   "will not be able to find this user!")),
                    4, 0, 1, 2);
    grid->addWidget(makeLabel(page, QStringLiteral("3.    Department or Group (optional) :")), 5, 0,
                    1, 2);
    grid->addWidget(m_deptBox, 6, 0);
    grid->addWidget(makeLabel(page, QStringLiteral("( example:  Sales )")), 6, 1);
    grid->addWidget(makeLabel(page, QStringLiteral("You can assign this user to a group or "
                                                   "department by entering\na SHORT name for the "
                                                   "group or department.")),
                    7, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_importButton);
    buttons->addWidget(m_updateExisting);
    buttons->addStretch();
    buttons->addWidget(m_acceptButton);
    buttons->addWidget(m_cancelButton);
    grid->addLayout(buttons, 8, 0, 1, 2);
    // Tab follows the page as it reads: the boxes, then the buttons left to right.
    const QList<QWidget*> order{m_nameBox,        m_logonBox,     m_deptBox,     m_importButton,
                                m_updateExisting, m_acceptButton, m_cancelButton};
    // Each call links one neighbouring pair, so the loop starts at 1 and ties box 0 to box 1, then
    // 1 to 2, and so on.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
    return page;
}

QWidget* AddNamesDialog::buildFivePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->addWidget(makeLabel(page, QStringLiteral("Display Name")), 0, 1);
    grid->addWidget(makeLabel(page, QStringLiteral("Network Login User Name")), 0, 2);
    grid->addWidget(makeLabel(page, QStringLiteral("Department")), 0, 3);
    for (int r = 0; r < 5; ++r) {
        // Gives the boxes of the five rows distinct object names: row 0 gets edtName1, edtLogon1
        // and edtDept1, row 4 the same names ending in 5.
        const QByteArray n = QByteArray::number(r + 1);
        grid->addWidget(makeLabel(page, QStringLiteral(" %1 > ").arg(r + 1)), r + 1, 0);
        m_rowNames[r] = makeBox(page, ("edtName" + n).constData(), core::PersonEntry::nameSize());
        m_rowLogons[r] =
            makeBox(page, ("edtLogon" + n).constData(), core::PersonEntry::logonSize());
        m_rowLogons[r]->setValidator(new ui::UpperCaseValidator(m_rowLogons[r]));
        m_rowDepts[r] = makeBox(page, ("edtDept" + n).constData(), core::PersonEntry::deptSize());
        // The column titles stand above the first row only.
        m_rowNames[r]->setAccessibleName(QStringLiteral("Display Name %1").arg(r + 1));
        m_rowLogons[r]->setAccessibleName(QStringLiteral("Network Login User Name %1").arg(r + 1));
        m_rowDepts[r]->setAccessibleName(QStringLiteral("Department %1").arg(r + 1));
        grid->addWidget(m_rowNames[r], r + 1, 1);
        grid->addWidget(m_rowLogons[r], r + 1, 2);
        grid->addWidget(m_rowDepts[r], r + 1, 3);
    }
    for (QLineEdit* box : {m_rowNames[0], m_rowLogons[0], m_rowDepts[0]})
        box->setToolTip(enterHint);
    // The same white that the event filter puts back when a box loses the focus, so an unvisited
    // box looks like one that has been left.
    for (QLineEdit* box : fivePageBoxes())
        setBoxColour(box, Qt::white);
    m_acceptRowsButton = makeButton(page, "btnAccept2", QStringLiteral("Accept"));
    m_cancelRowsButton = makeButton(page, "btnCancel2", QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_acceptRowsButton);
    buttons->addWidget(m_cancelRowsButton);
    // The rows of boxes stand right under their titles; the spare height
    // goes below them, above the buttons.
    grid->setRowStretch(6, 1);
    grid->addLayout(buttons, 7, 0, 1, 4);
    grid->setColumnStretch(1, 5);
    grid->setColumnStretch(2, 5);
    grid->setColumnStretch(3, 2);
    return page;
}

QList<QLineEdit*> AddNamesDialog::fivePageBoxes() const
{
    // Runs row by row, so a box's index is three times its row plus its column: the department of
    // the third row is 2 * 3 + 2 = 8. The event filter relies on this order to find the next box.
    QList<QLineEdit*> boxes;
    for (int r = 0; r < 5; ++r)
        boxes << m_rowNames[r] << m_rowLogons[r] << m_rowDepts[r];
    return boxes;
}

void AddNamesDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Arms the swallowing of one key release in the first box of the five rows. The single page's
    // boxes never use it up, so it is still set when that page gives way to the other.
    m_firstKey = true;
}

void AddNamesDialog::addPerson(const QString& name, const QString& logon, const QString& dept)
{
    // The entry is put into its stored form first, so the character check and the search for a
    // duplicate look at the same text that goes into the row.
    const core::PersonEntry person = core::PersonEntry{name, logon, dept}.normalised();
    if (const QString bad = person.characterProblem(); !bad.isEmpty())
        throw RefusedCharacters(bad);
    // Both checks come before the append, so a refused entry leaves no half-made row in the table.
    if (core::PersonEntry::logonOnBoard(m_dm.mainConnection, person.logon))
        throw DuplicateLogon(person.logon);
    engine::Table& board = m_dm.inOutTable;
    try {
        board.append();
        board.setValue(core::Field::Logon, person.logon);
        board.setValue(core::Field::EmpName, person.name);
        board.setValue(core::Field::Situation, m_inStatus);
        // A person who starts as present has no return time or return date; both fields are
        // cleared, just as a return to In clears them.
        board.clear(core::Field::Back_At);
        board.setValue(core::Field::AM_PM, person.dept);
        board.clear(core::Field::Return_Date);
        // A post that reports refusal by its return value is turned into an exception, so it takes
        // the same way out as one that throws.
        if (!board.post())
            throw std::runtime_error("the new row was refused");
    } catch (...) {
        // The pending row must be dropped before the error goes on, or the shared table would stay
        // in the middle of an append. The exception is then passed on unchanged for the caller to
        // word.
        if (board.isActive())
            board.cancel();
        throw;
    }
}

void AddNamesDialog::showClosingMessage()
{
    ui::MessageBox::information(QStringLiteral(
        "So that the receptionist(s) can email directly from the list be sure to scroll over, "
        "when convenient,\r and add the email addresses for the individuals in the list!"));
}

void AddNamesDialog::acceptPersonClicked()
{
    // Blanks count as an entry here; they are trimmed away when stored.
    if (m_nameBox->text().isEmpty() || m_logonBox->text().isEmpty()) {
        ui::MessageBox::information(QStringLiteral("Please complete all entries !"));
        m_nameBox->setFocus();
        return;
    }
    // Nothing has been written yet, so a No simply returns to the page with the entries intact.
    if (!ui::MessageBox::confirmYesNo(QStringLiteral("Is everything correct ?")))
        return;
    try {
        addPerson(m_nameBox->text(), m_logonBox->text(), m_deptBox->text());
    } catch (const RefusedCharacters& refused) {
        // The receptionist can put this right: the window stays open.
        ui::MessageBox::information(refused.message());
        m_nameBox->setFocus();
        return;
    } catch (const std::exception&) {
        ui::MessageBox::error(QStringLiteral("This Logon name has already been entered!  You can "
                                             "not have duplicate logon names !"));
        close();
        return;
    }
    // Reached only once the person is stored. Yes leads to the five rows; No shows the reminder
    // about e-mail addresses and ends the window.
    if (ui::MessageBox::confirmYesNo(moreNamesQuestion)) {
        showFivePage();
    } else {
        showClosingMessage();
        close();
    }
}

void AddNamesDialog::showFivePage()
{
    m_pages->setCurrentWidget(m_fivePage);
    // If Enter answered the question, its release may arrive in this box, where the event filter
    // discards it.
    m_rowNames[0]->setFocus();
}

bool AddNamesDialog::saveRow(int row)
{
    // Sorts the outcome into three places that acceptRowsClicked reads afterwards: saved rows,
    // rows waiting for a correction, and a flag for any other failure. No exception leaves this
    // method for the errors derived from std::exception, so one bad row does not stop the ones
    // after it.
    try {
        addPerson(m_rowNames[row]->text(), m_rowLogons[row]->text(), m_rowDepts[row]->text());
        m_savedRows.insert(row);
        return true;
    } catch (const DuplicateLogon& taken) {
        // The receptionist can put this right: the row stays for another
        // log-on name, and the message says which one is taken.
        ui::MessageBox::information(
            QStringLiteral("The log-on name \"%1\" is already on the board.\r\rPlease choose "
                           "another.")
                .arg(taken.logon));
        m_takenRows.insert(row);
        return false;
    } catch (const RefusedCharacters& refused) {
        ui::MessageBox::information(refused.message());
        // Refused characters put the row in the same set as a taken log-on name, since both are
        // cured by editing the row and accepting again.
        m_takenRows.insert(row);
        return false;
    } catch (const std::exception&) {
        // The row is not saved; the rows after it still are, and the
        // receptionist is told once all five have been gone through.
        m_rowFailed = true;
        return false;
    }
}

void AddNamesDialog::addRowIfFilled(int row)
{
    // The name decides whether a row counts as filled: without one it is passed over silently,
    // whatever its other boxes hold.
    if (m_rowNames[row]->text().isEmpty())
        return;
    if (m_rowLogons[row]->text().isEmpty()) {
        // A skipped row joins neither the saved nor the waiting rows, so by itself it does not
        // hold the window open for a correction.
        ui::MessageBox::information(skippingMessages[row]);
        return;
    }
    // The result can be ignored here because saveRow has already recorded it for
    // acceptRowsClicked.
    saveRow(row);
}

void AddNamesDialog::acceptRowsClicked()
{
    // A No leaves the typed rows as they are and goes back to the first name.
    if (!ui::MessageBox::confirmYesNo(QStringLiteral("Is everyone's Login ID correct ?"))) {
        m_rowNames[0]->setFocus();
        return;
    }
    // The results of an earlier Accept must go first: an old saved row would have its boxes
    // emptied below, and an old waiting row would stop this round from finishing.
    m_rowFailed = false;
    m_savedRows.clear();
    m_takenRows.clear();
    for (int row = 0; row < int(m_rowNames.size()); ++row)
        addRowIfFilled(row);
    // A general failure takes precedence over waiting rows: the window closes even if some rows
    // could have been corrected. Rows already saved stay on the board, as each was posted on its
    // own.
    if (m_rowFailed) {
        ui::MessageBox::information(
            QStringLiteral("An error has occured .. returning to main screen"));
        close();
        return;
    }
    if (!m_takenRows.isEmpty()) {
        // The people added are done with; the rows whose log-on name is
        // taken wait for another one.
        for (int row : std::as_const(m_savedRows)) {
            // Emptied rows are passed over by the next Accept; left filled, they would be refused
            // as duplicates of the people just added.
            for (QLineEdit* box : {m_rowNames[row], m_rowLogons[row], m_rowDepts[row]})
                box->clear();
        }
        // The set has no dependable order, so the topmost row is searched for: with rows 3 and 1
        // waiting, the focus goes to row 1, the second on the page. The set is not empty here, so
        // the result can be dereferenced.
        const int first = *std::min_element(m_takenRows.cbegin(), m_takenRows.cend());
        m_rowLogons[first]->setFocus();
        m_rowLogons[first]->selectAll();
        return;
    }
    if (ui::MessageBox::confirmYesNo(moreNamesQuestion)) {
        // Clears skipped rows along with the saved ones, so the next round starts with fifteen
        // empty boxes.
        clearRows();
        m_rowNames[0]->setFocus();
        // Armed again because the Enter that said Yes may be released in the first box, as when
        // the page was first shown.
        m_firstKey = true;
    } else {
        showClosingMessage();
        close();
    }
}

void AddNamesDialog::importClicked()
{
    const std::optional<QString> chosen =
        ui::FileDialog::openFileName(QStringLiteral("Import Names"), QString(),
                                     QStringLiteral("Names (*.csv *.tsv *.txt);;All files (*)"));
    // A dialog that returns nothing and one that returns an empty path both end the import without
    // a message.
    if (!chosen || chosen->isEmpty())
        return;
    const QString& path = *chosen;
    // The tick box is read at this moment, and the import receives the same starting status that
    // typed people are given.
    core::PeopleImport import(m_dm.mainConnection, {m_updateExisting->isChecked(), m_inStatus});
    const core::ImportReport report = import.importFile(path);
    // The board is read again so that the added people show up, but only while the table is
    // active.
    if (report.ok && !report.added.isEmpty() && m_dm.inOutTable.isActive())
        m_dm.inOutTable.refresh();
    QString text = report.text();
    // The report separates its lines with line feeds, while the message texts in this window use
    // carriage returns, so they are converted before the text is shown.
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    if (report.ok)
        ui::MessageBox::information(text);
    else
        ui::MessageBox::error(text);
}

void AddNamesDialog::clearRows()
{
    for (QLineEdit* box : fivePageBoxes())
        box->clear();
}

void AddNamesDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter is accepted here and not handed to QDialog, whose own handling could press a default
    // button. With the focus on something other than a push button, such as the tick box, the key
    // press does nothing.
    if (isEnter(event)) {
        // A focused button takes Enter as a click; in a box Enter only moves
        // the focus, which happens when the key is released.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool AddNamesDialog::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return QDialog::eventFilter(watched, event);
    const QList<QLineEdit*> five = fivePageBoxes();
    // The place is -1 for the three boxes of the single page, so the tests on it below also tell
    // the two pages apart.
    const qsizetype place = five.indexOf(box);

    // Colouring does not consume the event: it falls through to the base class, so the box still
    // handles its own focus change.
    if (place >= 0 && event->type() == QEvent::FocusIn)
        setBoxColour(box, Qt::yellow);
    else if (place >= 0 && event->type() == QEvent::FocusOut)
        setBoxColour(box, Qt::white);

    // The focus moves on the release, not the press, so one stroke of Enter cannot act both in
    // this box and in the next.
    if (event->type() != QEvent::KeyRelease)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // A key held down sends repeated releases on some platforms; ignoring them keeps the focus
    // from running through several boxes.
    if (key->isAutoRepeat())
        return QDialog::eventFilter(watched, event);

    // Any key uses up the flag, not just Enter. Letters are entered on the press, so discarding a
    // release loses no typed text.
    if (place == 0 && m_firstKey) {
        // The Enter that answered the last question lands here on release.
        m_firstKey = false;
        return true;
    }
    if (!isEnter(key))
        return QDialog::eventFilter(watched, event);
    // On the single page Enter goes from name to log-on name to department and stops there, as no
    // branch matches the department box.
    if (box == m_nameBox) {
        m_logonBox->setFocus();
    } else if (box == m_logonBox) {
        m_deptBox->setFocus();
    } else if (place >= 0) {
        // Index 2, the first row's department, leads to 3, the second row's name; index 14, the
        // last box, leads to the Accept button.
        if (place + 1 < five.size())
            five.at(place + 1)->setFocus();
        else
            m_acceptRowsButton->setFocus();
    }
    return true;
}

} // namespace deskboard
