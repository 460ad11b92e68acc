#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ui {

// Every message, question and input box of every program goes through here.
// Texts are passed exactly as the programs word them, with "\r" as the line
// break; the box shows each "\r" as a new line. Before anything is shown the
// normal cursor is restored. While a MessageBoxScript is alive nothing is
// shown: the script records each message and answers the questions.
class MessageBox
{
public:
    enum class Kind
    {
        Information,
        Warning,
        Error,
        YesNo,
        OkCancel,
        YesCancel,
        Input
    };

    // An empty caption means the program's title (ApplicationTitle).
    static void information(const QString& text, const QString& caption = {});
    static void warning(const QString& text, const QString& caption = {});
    static void error(const QString& text, const QString& caption = {});
    // true = Yes / OK.
    static bool confirmYesNo(const QString& text, const QString& caption = {});
    static bool confirmOkCancel(const QString& text, const QString& caption = {});
    static bool confirmYesCancel(const QString& text, const QString& caption = {});
    // std::nullopt = Cancel.
    static std::optional<QString> inputBox(const QString& caption, const QString& prompt,
                                           const QString& defaultValue);

    // Closes the question that is open now, as if answered No / Cancel (a
    // program's timer withdraws a question nobody answered). Does nothing when
    // no question is open.
    static void withdrawOpenQuestion();

    // Nobody is in front of the program (WHEREBOARD_UNATTENDED): every
    // message is reported on the error stream and every question answered No.
    static bool isUnattended();

    // The text as the box shows it: "\r\n" and "\r" become "\n", "&&" becomes "&".
    static QString displayText(const QString& text);

private:
    static void showMessage(Kind kind, const QString& text, const QString& caption);
    static bool askQuestion(Kind kind, const QString& text, const QString& caption);
};

// Replaces the boxes while alive (nested scripts: the newest wins). Every
// message is recorded; questions take the queued answers in order. A question
// without a queued answer, or whose next answer does not fit it, stops the
// test program with qFatal naming the text, so a test can never hang on it.
class MessageBoxScript
{
public:
    struct Shown
    {
        MessageBox::Kind kind;
        QString text; // as given, "\r" kept; for Input the prompt
        QString caption;
        QString defaultValue;   // Input only
        bool withdrawn = false; // withdrawOpenQuestion() closed it
    };

    MessageBoxScript();
    ~MessageBoxScript();
    MessageBoxScript(const MessageBoxScript&) = delete;
    MessageBoxScript& operator=(const MessageBoxScript&) = delete;

    MessageBoxScript& expectYes();    // YesNo, YesCancel
    MessageBoxScript& expectNo();     // YesNo
    MessageBoxScript& expectOk();     // OkCancel
    MessageBoxScript& expectCancel(); // OkCancel, YesCancel
    MessageBoxScript& expectInput(const QString& value);
    MessageBoxScript& expectInputCancel(); // Input

    QList<Shown> shown() const { return m_shown; }
    QStringList texts() const;
    bool allAnswersUsed() const { return m_answers.isEmpty(); }
    // Forgets what was shown and the answers still queued.
    void clear();

    // Runs when a message has been recorded, before a question is answered:
    // lets a test look at the program's state while the box would be open. A
    // withdrawOpenQuestion() from here withdraws that question, which then
    // needs no queued answer.
    void setOnShown(std::function<void(const Shown&)> onShown);

private:
    friend class MessageBox;
    enum class Answer
    {
        Yes,
        No,
        Ok,
        Cancel,
        Input,
        InputCancel
    };
    struct Queued
    {
        Answer answer;
        QString value;
    };

    void record(MessageBox::Kind kind, const QString& text, const QString& caption,
                const QString& defaultValue = {});
    // The answer to the question just recorded: true = positive.
    bool answer(MessageBox::Kind kind, QString* value);
    void withdrawPending();

    QList<Shown> m_shown;
    QList<Queued> m_answers;
    std::function<void(const Shown&)> m_onShown;
    MessageBoxScript* m_previous = nullptr;
    bool m_questionPending = false;
    bool m_pendingWithdrawn = false;
};

} // namespace ui
