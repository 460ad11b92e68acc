/*
 * Shows messages, two-button questions and text prompts, or answers them without a screen. Each
 * request calls restoreNormalCursor(), then tries the newest script, then the unattended rule, and
 * opens a Qt dialog only when neither applies. A script gets record() first and, for a question,
 * answer() after it; the question can be withdrawn between the two. On screen, OpenQuestion lists
 * a dialog while it waits, and withdrawOpenQuestion() closes the newest one listed. A withdrawn
 * question counts as refused.
 */
#include "ui/MessageBox.h"

#include "ui/ApplicationTitle.h"
#include "ui/BusyCursor.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

#include <cstdio>

namespace ui {

namespace {

// Top of the stack of scripts, null when none is alive; each script remembers the one below it.
MessageBoxScript* activeScript = nullptr;

// Questions shown on screen now, newest last; withdrawOpenQuestion() closes
// the newest.
QList<QPointer<QDialog>>& openQuestions()
{
    static QList<QPointer<QDialog>> open;
    return open;
}

// The mark sits on the dialog itself, so the asker can still read it after withdrawOpenQuestion()
// has taken the dialog off the list.
const char* const withdrawnProperty = "wbWithdrawn";

// Keeps a dialog listed for as long as this object lives. Declare it after the dialog, so that it
// is destroyed first and withdrawn() never meets a dialog that is gone.
class OpenQuestion
{
public:
    explicit OpenQuestion(QDialog* dialog) : m_dialog(dialog) { openQuestions().append(dialog); }
    ~OpenQuestion() { openQuestions().removeAll(m_dialog); }
    bool withdrawn() const { return m_dialog->property(withdrawnProperty).toBool(); }

private:
    QPointer<QDialog> m_dialog;
};

const char* kindName(MessageBox::Kind kind)
{
    switch (kind) {
    case MessageBox::Kind::Information:
        return "Information";
    case MessageBox::Kind::Warning:
        return "Warning";
    case MessageBox::Kind::Error:
        return "Error";
    case MessageBox::Kind::YesNo:
        return "YesNo";
    case MessageBox::Kind::OkCancel:
        return "OkCancel";
    case MessageBox::Kind::YesCancel:
        return "YesCancel";
    case MessageBox::Kind::Input:
        return "Input";
    }
    return "?";
}

// A program started by a test or a tool with WHEREBOARD_UNATTENDED set has
// nobody in front of it: every message is written to the error stream and
// every question is answered No (or Cancel), so the process never waits.
bool unattended()
{
    // The variable is read once, at the first call; changing it later has no effect on the running
    // process.
    static const bool set = qEnvironmentVariableIsSet("WHEREBOARD_UNATTENDED");
    return set;
}

void reportUnattended(const char* kind, const QString& text)
{
    std::fprintf(stderr, "message: %s: %s\n", kind, qPrintable(text));
    std::fflush(stderr);
}

bool isQuestion(MessageBox::Kind kind)
{
    // Whatever is not one of the three plain messages counts as a question, text input included.
    return kind != MessageBox::Kind::Information && kind != MessageBox::Kind::Warning &&
           kind != MessageBox::Kind::Error;
}

QString captionOrTitle(const QString& caption)
{
    return caption.isEmpty() ? ApplicationTitle::get() : caption;
}

QWidget* dialogParent()
{
    // A box asked for from within a modal dialog gets that dialog as its parent, ahead of the
    // active window.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

} // namespace

// The script's side of the seam lives here so the two cannot drift apart.

MessageBoxScript::MessageBoxScript() : m_previous(activeScript)
{
    activeScript = this;
}

MessageBoxScript::~MessageBoxScript()
{
    // Scripts have to end newest first, since only the top one puts its predecessor back.
    if (activeScript == this)
        activeScript = m_previous;
}

MessageBoxScript& MessageBoxScript::expectYes()
{
    m_answers.append({Answer::Yes, {}});
    return *this;
}

MessageBoxScript& MessageBoxScript::expectNo()
{
    m_answers.append({Answer::No, {}});
    return *this;
}

MessageBoxScript& MessageBoxScript::expectOk()
{
    m_answers.append({Answer::Ok, {}});
    return *this;
}

MessageBoxScript& MessageBoxScript::expectCancel()
{
    m_answers.append({Answer::Cancel, {}});
    return *this;
}

MessageBoxScript& MessageBoxScript::expectInput(const QString& value)
{
    m_answers.append({Answer::Input, value});
    return *this;
}

MessageBoxScript& MessageBoxScript::expectInputCancel()
{
    m_answers.append({Answer::InputCancel, {}});
    return *this;
}

QStringList MessageBoxScript::texts() const
{
    QStringList out;
    for (const Shown& s : m_shown)
        out << s.text;
    return out;
}

void MessageBoxScript::clear()
{
    // Unused answers go along with the record. The hook and the state of a question still waiting
    // are kept.
    m_shown.clear();
    m_answers.clear();
}

void MessageBoxScript::setOnShown(std::function<void(const Shown&)> onShown)
{
    m_onShown = std::move(onShown);
}

void MessageBoxScript::record(MessageBox::Kind kind, const QString& text, const QString& caption,
                              const QString& defaultValue)
{
    // The text is stored as the caller passed it, without displayText(), so a test sees "&&" still
    // doubled. The caption already has the application title filled in when it was empty.
    m_shown.append({kind, text, caption, defaultValue, false});
    // Both flags are set before the hook runs, because the hook may withdraw this very question;
    // setting them afterwards would wipe that out.
    m_questionPending = isQuestion(kind);
    m_pendingWithdrawn = false;
    if (m_onShown) {
        const Shown copy = m_shown.last(); // the hook may clear() the list
        m_onShown(copy);
    }
}

bool MessageBoxScript::answer(MessageBox::Kind kind, QString* value)
{
    m_questionPending = false;
    // A withdrawn question takes no answer from the queue, so the next queued answer stays for the
    // next question.
    if (m_pendingWithdrawn)
        return false;
    // The hook may have cleared the list. The text serves the failure messages alone.
    const QString text = m_shown.isEmpty() ? QString() : m_shown.last().text;
    if (m_answers.isEmpty())
        qFatal("MessageBoxScript: no answer queued for %s question: %s", kindName(kind),
               qPrintable(text));
    const Queued next = m_answers.takeFirst();
    bool fits = false;
    bool positive = false;
    switch (next.answer) {
    case Answer::Yes:
        // Yes fits both kinds that have a Yes button, but No fits YesNo alone: a
        // confirmYesCancel() is refused with expectCancel(), and expectNo() there stops the
        // program.
        fits = kind == MessageBox::Kind::YesNo || kind == MessageBox::Kind::YesCancel;
        positive = true;
        break;
    case Answer::No:
        fits = kind == MessageBox::Kind::YesNo;
        break;
    case Answer::Ok:
        fits = kind == MessageBox::Kind::OkCancel;
        positive = true;
        break;
    case Answer::Cancel:
        fits = kind == MessageBox::Kind::OkCancel || kind == MessageBox::Kind::YesCancel;
        break;
    case Answer::Input:
        fits = kind == MessageBox::Kind::Input;
        positive = true;
        break;
    case Answer::InputCancel:
        fits = kind == MessageBox::Kind::Input;
        break;
    }
    if (!fits)
        qFatal("MessageBoxScript: the queued answer does not fit the %s question: %s",
               kindName(kind), qPrintable(text));
    // The caller's string is written for a positive answer only. An empty text queued with
    // expectInput() is still positive, unlike expectInputCancel().
    if (value && positive)
        *value = next.value;
    return positive;
}

void MessageBoxScript::withdrawPending()
{
    // Once answer() has run, or after a plain message, there is nothing to withdraw and the call
    // has no effect.
    if (!m_questionPending)
        return;
    m_pendingWithdrawn = true;
    if (!m_shown.isEmpty())
        m_shown.last().withdrawn = true;
}

void MessageBox::showMessage(Kind kind, const QString& text, const QString& caption)
{
    restoreNormalCursor();
    if (activeScript) {
        activeScript->record(kind, text, captionOrTitle(caption));
        return;
    }
    if (unattended()) {
        reportUnattended(kindName(kind), displayText(text));
        return;
    }
    // Any kind other than Information and Warning gets the critical icon.
    const QMessageBox::Icon icon = kind == MessageBox::Kind::Information ? QMessageBox::Information
                                   : kind == MessageBox::Kind::Warning   ? QMessageBox::Warning
                                                                         : QMessageBox::Critical;
    QMessageBox box(icon, captionOrTitle(caption), MessageBox::displayText(text), QMessageBox::Ok,
                    dialogParent());
    box.exec();
}

bool MessageBox::askQuestion(Kind kind, const QString& text, const QString& caption)
{
    restoreNormalCursor();
    if (activeScript) {
        activeScript->record(kind, text, captionOrTitle(caption));
        return activeScript->answer(kind, nullptr);
    }
    if (unattended()) {
        reportUnattended(kindName(kind), displayText(text));
        return false;
    }
    // The pair starts as Yes and No, and each test swaps one side: OkCancel ends as Ok and Cancel,
    // YesCancel as Yes and Cancel.
    QMessageBox::StandardButton yes = QMessageBox::Yes;
    QMessageBox::StandardButton no = QMessageBox::No;
    if (kind == MessageBox::Kind::OkCancel)
        yes = QMessageBox::Ok;
    if (kind != MessageBox::Kind::YesNo)
        no = QMessageBox::Cancel;
    QMessageBox box(QMessageBox::Question, captionOrTitle(caption), MessageBox::displayText(text),
                    yes | no, dialogParent());
    // Enter takes the positive button, while Escape or closing the box counts as the negative one.
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    OpenQuestion open(&box);
    const int result = box.exec();
    // A withdrawal wins over whatever result exec() gave.
    return !open.withdrawn() && result == yes;
}

void MessageBox::information(const QString& text, const QString& caption)
{
    showMessage(Kind::Information, text, caption);
}

void MessageBox::warning(const QString& text, const QString& caption)
{
    showMessage(Kind::Warning, text, caption);
}

void MessageBox::error(const QString& text, const QString& caption)
{
    showMessage(Kind::Error, text, caption);
}

bool MessageBox::confirmYesNo(const QString& text, const QString& caption)
{
    return askQuestion(Kind::YesNo, text, caption);
}

bool MessageBox::confirmOkCancel(const QString& text, const QString& caption)
{
    return askQuestion(Kind::OkCancel, text, caption);
}

bool MessageBox::confirmYesCancel(const QString& text, const QString& caption)
{
    return askQuestion(Kind::YesCancel, text, caption);
}

std::optional<QString> MessageBox::inputBox(const QString& caption, const QString& prompt,
                                            const QString& defaultValue)
{
    restoreNormalCursor();
    if (activeScript) {
        // The prompt is recorded as the text and the default value goes along, so a test can check
        // what the box would have started with.
        activeScript->record(Kind::Input, prompt, captionOrTitle(caption), defaultValue);
        QString value;
        if (!activeScript->answer(Kind::Input, &value))
            return std::nullopt;
        return value;
    }
    if (unattended()) {
        reportUnattended(kindName(Kind::Input), displayText(prompt));
        return std::nullopt;
    }
    QInputDialog dialog(dialogParent());
    dialog.setWindowTitle(captionOrTitle(caption));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(displayText(prompt));
    dialog.setTextValue(defaultValue);
    OpenQuestion open(&dialog);
    const int result = dialog.exec();
    // Accepting an empty field returns an empty string; std::nullopt is kept for Cancel and
    // withdrawal.
    if (open.withdrawn() || result != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

bool MessageBox::isUnattended()
{
    return unattended();
}

void MessageBox::withdrawOpenQuestion()
{
    // With a script alive its pending question is the one withdrawn, and dialogs on screen are
    // left alone.
    if (activeScript) {
        activeScript->withdrawPending();
        return;
    }
    // Entries whose dialog has been deleted are skipped, and one call closes at most one question.
    // Taking the entry off at once means that a second call goes on to the next older question.
    while (!openQuestions().isEmpty()) {
        QPointer<QDialog> dialog = openQuestions().takeLast();
        if (dialog) {
            // The mark comes before reject(), so code that runs while the dialog closes already
            // sees it as withdrawn.
            dialog->setProperty(withdrawnProperty, true);
            dialog->reject();
            return;
        }
    }
}

QString MessageBox::displayText(const QString& text)
{
    QString shown = text;
    // Pairs go first: "a\r\nb" becomes "a\nb", whereas replacing the single "\r" first would give
    // "a\n\nb" with an extra blank line.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The texts double an ampersand, as menu captions do; a box shows one.
    shown.replace(QLatin1String("&&"), QLatin1String("&"));
    return shown;
}

} // namespace ui
