/*
 * Tests message boxes, the busy cursor, grid value formatting, exception routing and the program
 * end. In most box tests a live MessageBoxScript supplies queued answers and records what was
 * shown; where no script exists, DialogDriver operates the real dialog from a timer. Functions
 * ending in _data fill a table, and the slot with the matching name runs once per row. Cases that
 * must kill the process run in a child, where main() calls runDyingCase() instead of the test
 * object. The override cursor and the exception handler are process-wide, so cleanup() resets both
 * between runs.
 */
#include "ui/Application.h"
#include "ui/BusyCursor.h"
#include "ui/MessageBox.h"
#include "ui/ProgramEnd.h"
#include "ui/TableModel.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using ui::MessageBox;
using ui::MessageBoxScript;
using Kind = ui::MessageBox::Kind;

// Makes Kind known to Qt's meta-type system, through which the data tables store it and QFETCH
// reads it back.
Q_DECLARE_METATYPE(ui::MessageBox::Kind)

namespace {

// Asks the question of the given kind; "Y" for a positive answer without a
// value, the value for an input, nullopt for a negative answer.
std::optional<QString> ask(Kind kind, const QString& text, const QString& caption = {})
{
    // A plain bool becomes an optional so that confirmations and input boxes can share one
    // "expected" column.
    auto yes = [](bool answer) {
        return answer ? std::optional<QString>(QStringLiteral("Y")) : std::nullopt;
    };
    switch (kind) {
    case Kind::YesNo:
        return yes(MessageBox::confirmYesNo(text, caption));
    case Kind::OkCancel:
        return yes(MessageBox::confirmOkCancel(text, caption));
    case Kind::YesCancel:
        return yes(MessageBox::confirmYesCancel(text, caption));
    case Kind::Input:
        // Unlike the other calls, inputBox() takes the caption before the text. The value
        // "default" is what the "input default" row of realDialogs_data() expects back.
        return MessageBox::inputBox(caption, text, QStringLiteral("default"));
    case Kind::Information:
        // A message has no answer to report, so it ends as nullopt, and its rows expect the same
        // value as a refused question.
        MessageBox::information(text, caption);
        return std::nullopt;
    case Kind::Warning:
        MessageBox::warning(text, caption);
        return std::nullopt;
    case Kind::Error:
        MessageBox::error(text, caption);
        return std::nullopt;
    }
    return std::nullopt;
}

// Runs a case that must stop the process; see main().
int runDyingCase(const QString& name)
{
    // The script is alive in all cases, so a question consults its queue instead of waiting for a
    // user in the child process.
    MessageBoxScript script;
    if (name == QLatin1String("unanswered")) {
        // The parent looks for this exact text in the child's error output, so the wording here
        // and in scriptUnansweredQuestionStopsTheTest_data() must stay the same.
        MessageBox::confirmYesNo(QStringLiteral("Check everyone out?"));
    } else if (name == QLatin1String("wrongKind")) {
        script.expectYes();
        MessageBox::inputBox(QStringLiteral("Board"), QStringLiteral("Company name:"), {});
    } else if (name == QLatin1String("noAfterYesCancel")) {
        // An answer is queued here, but it is one that a box with just Yes and Cancel cannot give.
        script.expectNo();
        MessageBox::confirmYesCancel(QStringLiteral("Save the changes?"));
    }
    return 0; // reaching here is the failure the parent looks for
}

// Acts on the real dialog the seam shows, from inside its event loop. Polls
// because the dialog appears only once exec() runs; closes any dialog still
// open after ten seconds so a broken seam fails instead of hanging.
class DialogDriver : public QObject
{
public:
    // Create the driver before the call that opens the dialog: that call blocks, and the timers
    // started here fire inside its event loop. The action runs at most once per driver.
    explicit DialogDriver(std::function<void(QDialog*)> action) : m_action(std::move(action))
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || m_acted)
                return;
            // The flag is set and the timer stopped before the action runs, because an action may
            // process events itself and a further tick would then act on the dialog a second time.
            m_acted = true;
            m_poll.stop();
            m_action(dialog);
        });
        m_poll.start(10);
        // With the driver as context object, this timeout is dropped when the driver is destroyed
        // first, so it cannot close a dialog of a later test.
        QTimer::singleShot(10000, this, [this] {
            if (QWidget* stuck = QApplication::activeModalWidget()) {
                m_timedOut = true;
                stuck->close();
            }
        });
    }
    // An action that ran but left its dialog open until the timeout counts as not acted, so
    // callers need just this one check.
    bool acted() const { return m_acted && !m_timedOut; }

private:
    std::function<void(QDialog*)> m_action;
    QTimer m_poll;
    bool m_acted = false;
    bool m_timedOut = false;
};

// Throws from a virtual event handler, for posted and sent events alike. Events of other types go
// to the base class, so ordinary delivery to the object keeps working.
class Thrower : public QObject
{
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("thrown from an event handler");
        return QObject::event(e);
    }
};

class ThrowingWidget : public QWidget
{
protected:
    void keyPressEvent(QKeyEvent*) override { throw std::runtime_error("thrown from a key press"); }
};

} // namespace

class TestUi : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function, and after each data row of one, also when the
    // test failed early.
    void cleanup();

    void displayText_data();
    void displayText();
    void gridFormats_data();
    void gridFormats();
    void scriptRecordsMessages();
    void scriptAnswers_data();
    void scriptAnswers();
    void scriptUnansweredQuestionStopsTheTest_data();
    void scriptUnansweredQuestionStopsTheTest();
    void scriptWithdrawnQuestion();
    void cursorRestoredBeforeShowing();
    void busyCursorAfterMessage();
    void realDialogs_data();
    void realDialogs();

    void exceptionsReachHandler_data();
    void exceptionsReachHandler();
    void exceptionWithoutHandlerShowsErrorAndQuits();

    void endBeforeTheLoopLeavesModalMessagesWaiting();
    void endTwiceKeepsTheFirstCode();
    void endLeavesARunningLoop();
    void endRoutesErrorsOnlyWhileItLives();
};

void TestUi::cleanup()
{
    // busyCursorAfterMessage() leaves a cross cursor set on purpose; without this it would still
    // be there for the next test.
    ui::restoreNormalCursor();
    // exceptionsReachHandler() installs a lambda that refers to its own local variables, so the
    // handler must be gone before another test can raise an error.
    ui::Application::instance()->setExceptionHandler({});
}

// The rows fix two conversions: carriage returns become line feeds, and a doubled ampersand
// becomes a single one.
void TestUi::displayText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("cr") << "Line one\rLine two"
                        << "Line one\nLine two";
    // The pair counts as one break. Replacing each character by itself would give "a\n\nb", the
    // result that belongs to two carriage returns in the next row.
    QTest::newRow("crlf is one break") << "a\r\nb"
                                       << "a\nb";
    QTest::newRow("blank line") << "a\r\rb"
                                << "a\n\nb";
    QTest::newRow("lf kept") << "a\nb"
                             << "a\nb";
    QTest::newRow("plain") << "In"
                           << "In";
    QTest::newRow("doubled ampersand shows once") << "drag or copy && paste the file"
                                                  << "drag or copy & paste the file";
    QTest::newRow("single ampersand kept") << "R&D"
                                           << "R&D";
}

void TestUi::displayText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(MessageBox::displayText(text), shown);
}

void TestUi::gridFormats_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shown");
    // Afternoon, and a day above 12, so that a swapped day and month or a 24-hour clock shows up:
    // expected are 12/14/26 and 1:05 PM.
    const QDateTime moment(QDate(2026, 12, 14), QTime(13, 5));
    // An hour is read with the AM/PM marker beside it in the same pattern.
    QTest::newRow("afternoon") << QVariant(QTime(13, 0)) << "h:mm AP"
                               << "1:00 PM";
    // Hour 0 has to come out as 12 on a 12-hour clock, not as 0.
    QTest::newRow("after midnight") << QVariant(QTime(0, 5)) << "h:mm AP"
                                    << "12:05 AM";
    QTest::newRow("noon") << QVariant(QTime(12, 0)) << "hh:mm ampm"
                          << "12:00 PM";
    QTest::newRow("24 hours") << QVariant(QTime(13, 0)) << "HH:mm"
                              << "13:00";
    // Here ddddd stands for the locale's short date and t for its short time, which is why the
    // test pins the locale.
    QTest::newRow("short date and time") << QVariant(moment) << "ddddd    t"
                                         << "12/14/26    1:05 PM";
    QTest::newRow("date words around a pattern") << QVariant(moment) << "ddddd 'at' h:mm AP"
                                                 << "12/14/26 at 1:05 PM";
    // A variant that has the type QTime but holds no value must give empty text, not midnight.
    QTest::newRow("null") << QVariant(QMetaType(QMetaType::QTime)) << "h:mm AP"
                          << "";
}

void TestUi::gridFormats()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, shown);
    // A default-constructed QLocale is a copy of the current default, kept so that it can be put
    // back.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString text = ui::TableModel::formatValue(value, format);
    // Restored before the comparison, because a failing QCOMPARE returns from the function at once
    // and would leave the US locale set for later tests.
    QLocale::setDefault(before);
    // simplified() turns any Unicode space that locale data puts before AM or PM into a plain one.
    // It also shrinks runs such as the four spaces in "ddddd    t", so spacing differences do not
    // count.
    QCOMPARE(text.simplified(), shown.simplified());
}

void TestUi::scriptRecordsMessages()
{
    // The first message below passes no caption and must be recorded with this application name
    // instead.
    QCoreApplication::setApplicationName(QStringLiteral("Deskboard"));
    MessageBoxScript script;
    MessageBox::information(QStringLiteral("Saved.\rDone"));
    MessageBox::warning(QStringLiteral("Careful"), QStringLiteral("Wallcalendar"));
    MessageBox::error(QStringLiteral("Broken"));
    // The answer has to be queued before the call, since the box takes it while inputBox() runs.
    script.expectInput(QStringLiteral("Acme"));
    // The queued "Acme" wins over the default "none", which is merely recorded in defaultValue.
    QCOMPARE(MessageBox::inputBox(QStringLiteral("Setup"), QStringLiteral("Company name:"),
                                  QStringLiteral("none")),
             QStringLiteral("Acme"));

    const auto shown = script.shown();
    QCOMPARE(shown.size(), 4);
    QCOMPARE(shown[0].kind, Kind::Information);
    QCOMPARE(shown[0].text, QStringLiteral("Saved.\rDone")); // as given
    QCOMPARE(shown[0].caption, QStringLiteral("Deskboard"));
    QCOMPARE(shown[1].kind, Kind::Warning);
    QCOMPARE(shown[1].caption, QStringLiteral("Wallcalendar"));
    QCOMPARE(shown[2].kind, Kind::Error);
    QCOMPARE(shown[3].kind, Kind::Input);
    QCOMPARE(shown[3].text, QStringLiteral("Company name:"));
    QCOMPARE(shown[3].caption, QStringLiteral("Setup"));
    QCOMPARE(shown[3].defaultValue, QStringLiteral("none"));
    QCOMPARE(script.texts(), (QStringList{"Saved.\rDone", "Careful", "Broken", "Company name:"}));

    // This answer is left unused on purpose: it makes allAnswersUsed() false, and clear() must
    // then drop both the queue and the recorded messages.
    script.expectYes();
    QVERIFY(!script.allAnswersUsed());
    script.clear();
    QVERIFY(script.allAnswersUsed());
    QVERIFY(script.shown().isEmpty());

    // Scripts nest; the outer one comes back when the inner one ends.
    {
        MessageBoxScript inner;
        MessageBox::information(QStringLiteral("inner"));
        QCOMPARE(inner.texts(), QStringList{"inner"});
    }
    MessageBox::information(QStringLiteral("outer"));
    // The outer script was cleared above, so seeing "outer" alone also proves that the inner
    // message was not recorded here.
    QCOMPARE(script.texts(), QStringList{"outer"});
}

void TestUi::scriptAnswers_data()
{
    QTest::addColumn<Kind>("kind");
    // The column holds a function because the script does not exist yet when the table is filled;
    // scriptAnswers() creates one per row and passes it in.
    QTest::addColumn<std::function<void(MessageBoxScript&)>>("queue");
    QTest::addColumn<std::optional<QString>>("expected");
    using Q = std::function<void(MessageBoxScript&)>;
    const std::optional<QString> positive = QStringLiteral("Y");
    const std::optional<QString> negative;
    QTest::newRow("YesNo yes") << Kind::YesNo << Q([](auto& s) { s.expectYes(); }) << positive;
    QTest::newRow("YesNo no") << Kind::YesNo << Q([](auto& s) { s.expectNo(); }) << negative;
    QTest::newRow("OkCancel ok") << Kind::OkCancel << Q([](auto& s) { s.expectOk(); }) << positive;
    QTest::newRow("OkCancel cancel")
        << Kind::OkCancel << Q([](auto& s) { s.expectCancel(); }) << negative;
    QTest::newRow("YesCancel yes")
        << Kind::YesCancel << Q([](auto& s) { s.expectYes(); }) << positive;
    QTest::newRow("YesCancel cancel")
        << Kind::YesCancel << Q([](auto& s) { s.expectCancel(); }) << negative;
    QTest::newRow("input value") << Kind::Input << Q([](auto& s) { s.expectInput("Acme"); })
                                 << std::optional<QString>(QStringLiteral("Acme"));
    // Confirming an empty value gives an optional that holds an empty string, which must stay
    // distinct from the nullopt of a cancelled input.
    QTest::newRow("input empty value") << Kind::Input << Q([](auto& s) { s.expectInput(""); })
                                       << std::optional<QString>(QString());
    QTest::newRow("input cancel") << Kind::Input << Q([](auto& s) { s.expectInputCancel(); })
                                  << negative;
}

void TestUi::scriptAnswers()
{
    QFETCH(Kind, kind);
    QFETCH(std::function<void(MessageBoxScript&)>, queue);
    QFETCH(std::optional<QString>, expected);
    MessageBoxScript script;
    queue(script);
    QCOMPARE(ask(kind, QStringLiteral("Question?")), expected);
    // Together with the checks below, this shows that one question used up one answer and was
    // recorded under the right kind.
    QVERIFY(script.allAnswersUsed());
    QCOMPARE(script.shown().size(), 1);
    QCOMPARE(script.shown().first().kind, kind);
}

void TestUi::scriptUnansweredQuestionStopsTheTest_data()
{
    QTest::addColumn<QString>("caseName");
    QTest::addColumn<QString>("text");
    QTest::newRow("no answer queued") << "unanswered"
                                      << "Check everyone out?";
    QTest::newRow("Yes for an input box") << "wrongKind"
                                          << "Company name:";
    QTest::newRow("No for Yes/Cancel") << "noAfterYesCancel"
                                       << "Save the changes?";
}

// The process is expected to die, so the test starts its own executable again and judges the child
// from outside.
void TestUi::scriptUnansweredQuestionStopsTheTest()
{
    QFETCH(QString, caseName);
    QFETCH(QString, text);
    QProcess child;
    // With the program name these two arguments make argc 3, the form main() tests for.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--dying-case"), caseName});
    QVERIFY(child.waitForFinished(30000)); // stops, never waits
    // How a fatal stop is reported differs by platform: as a crash, or as a normal exit with a
    // non-zero code. Either will do.
    QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
    const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
    // A child that died for another reason would not name the question. The captured output
    // doubles as the failure message.
    QVERIFY2(errors.contains(text), qPrintable(errors));
}

void TestUi::scriptWithdrawnQuestion()
{
    // A program's timer withdraws its question while the box is open; the
    // question then ends as No without any queued answer.
    MessageBoxScript script;
    // The callback runs while confirmYesNo() is still in progress, which stands in for a timer
    // firing under an open box.
    script.setOnShown([](const MessageBoxScript::Shown& shown) {
        if (shown.kind == Kind::YesNo)
            MessageBox::withdrawOpenQuestion();
    });
    QVERIFY(!MessageBox::confirmYesNo(QStringLiteral("Are you still in?")));
    QVERIFY(script.shown().last().withdrawn);

    // A withdrawal while no question is open changes nothing later.
    script.setOnShown([](const MessageBoxScript::Shown&) { MessageBox::withdrawOpenQuestion(); });
    // The callback tries to withdraw during a plain message. If that request were remembered, the
    // next question would end as No despite its queued Yes.
    MessageBox::information(QStringLiteral("Note"));
    // Without this the callback would also run for the following question and withdraw it.
    script.setOnShown({});
    script.expectYes();
    QVERIFY(MessageBox::confirmYesNo(QStringLiteral("Are you still in?")));
    QVERIFY(!script.shown().last().withdrawn);
}

void TestUi::cursorRestoredBeforeShowing()
{
    MessageBoxScript script;
    QList<bool> busyWhenShown;
    // Records the state at the moment of showing; after the call it would be too late to tell when
    // the cursor was restored.
    script.setOnShown([&](const MessageBoxScript::Shown&) {
        busyWhenShown << (QGuiApplication::overrideCursor() != nullptr);
    });
    // Answers are queued in the order of the loop below: the message needs none, OkCancel takes Ok
    // and the input box takes the cancel.
    script.expectOk().expectInputCancel();
    for (Kind kind : {Kind::Information, Kind::OkCancel, Kind::Input}) {
        // Two nested busy cursors check that a box ends the whole busy state, not just the
        // innermost one.
        ui::BusyCursor outer;
        ui::BusyCursor inner;
        ask(kind, QStringLiteral("Busy?"));
    }
    QCOMPARE(busyWhenShown, (QList<bool>{false, false, false}));
    QVERIFY(script.allAnswersUsed());
}

void TestUi::busyCursorAfterMessage()
{
    {
        ui::BusyCursor busy;
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QVERIFY(!QGuiApplication::overrideCursor());

    // A message ended the busy time; a cursor set after it is not the
    // BusyCursor's to take away.
    MessageBoxScript script;
    {
        ui::BusyCursor busy;
        MessageBox::information(QStringLiteral("Done"));
        // Set while the BusyCursor is still in scope, so its destructor runs afterwards and must
        // leave this cursor alone.
        QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    }
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
}

void TestUi::realDialogs_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("action"); // a button, "type", "withdraw" or "escape"
    QTest::addColumn<std::optional<QString>>("expected");
    const std::optional<QString> positive = QStringLiteral("Y");
    const std::optional<QString> negative;
    QTest::newRow("information") << Kind::Information << "Ok" << negative;
    QTest::newRow("error") << Kind::Error << "Ok" << negative;
    QTest::newRow("YesNo yes") << Kind::YesNo << "Yes" << positive;
    QTest::newRow("YesNo no") << Kind::YesNo << "No" << negative;
    QTest::newRow("YesNo escape") << Kind::YesNo << "escape" << negative;
    QTest::newRow("OkCancel ok") << Kind::OkCancel << "Ok" << positive;
    QTest::newRow("YesCancel cancel") << Kind::YesCancel << "Cancel" << negative;
    QTest::newRow("YesNo withdrawn") << Kind::YesNo << "withdraw" << negative;
    // Ok without typing returns the default that ask() passes to the box.
    QTest::newRow("input default") << Kind::Input << "Ok" << std::optional<QString>("default");
    QTest::newRow("input typed") << Kind::Input << "type" << std::optional<QString>("Acme");
    QTest::newRow("input cancel") << Kind::Input << "Cancel" << negative;
    QTest::newRow("input withdrawn") << Kind::Input << "withdraw" << negative;
}

void TestUi::realDialogs()
{
    QFETCH(Kind, kind);
    QFETCH(QString, action);
    QFETCH(std::optional<QString>, expected);

    QString shownText, shownCaption;
    // Starts as true so that the check at the end fails if the driver never looked at a dialog.
    bool busyWhenShown = true;
    // Runs inside the dialog's event loop, while ask() below is blocked. The references to local
    // variables hold because the driver lives in this same function.
    DialogDriver driver([&](QDialog* dialog) {
        busyWhenShown = QGuiApplication::overrideCursor() != nullptr;
        shownCaption = dialog->windowTitle();
        // Message boxes and input boxes are different dialog classes, so at most one of these
        // casts succeeds, and it decides how text is read and buttons are pressed.
        auto* box = qobject_cast<QMessageBox*>(dialog);
        auto* input = qobject_cast<QInputDialog*>(dialog);
        shownText = box ? box->text() : input ? input->labelText() : QString();
        if (action == QLatin1String("withdraw")) {
            MessageBox::withdrawOpenQuestion();
        } else if (action == QLatin1String("escape")) {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else if (box) {
            const auto button = action == QLatin1String("Yes")      ? QMessageBox::Yes
                                : action == QLatin1String("No")     ? QMessageBox::No
                                : action == QLatin1String("Cancel") ? QMessageBox::Cancel
                                                                    : QMessageBox::Ok;
            // On failure QVERIFY returns from this lambda alone. The dialog then stays open until
            // the driver's timeout closes it, and acted() reports false.
            QVERIFY(box->button(button));
            box->button(button)->click();
        } else if (input) {
            // "type" just replaces the value; the dialog is then accepted by the same branch that
            // serves "Ok".
            if (action == QLatin1String("type"))
                input->setTextValue(QStringLiteral("Acme"));
            if (action == QLatin1String("Cancel"))
                input->reject();
            else
                input->accept();
        }
    });
    // Must be active when the box opens, or the busyWhenShown check would pass without proving
    // anything.
    ui::BusyCursor busy;
    const auto answer =
        ask(kind, QStringLiteral("First line\rSecond line"), QStringLiteral("Board"));
    // Checked first, since the captured values mean nothing if no dialog was driven.
    QVERIFY(driver.acted());
    QCOMPARE(answer, expected);
    QVERIFY(!busyWhenShown);
    QCOMPARE(shownCaption, QStringLiteral("Board"));
    QCOMPARE(shownText, QStringLiteral("First line\nSecond line"));
}

void TestUi::exceptionsReachHandler_data()
{
    using T = std::function<void(Thrower&, ThrowingWidget&)>;
    QTest::addColumn<T>("trigger");
    QTest::addColumn<QString>("expected");
    // The timer fires once the event loop runs, which here happens inside the QTRY_COMPARE of the
    // test.
    QTest::newRow("timer slot") << T([](Thrower&, ThrowingWidget&) {
        QTimer::singleShot(0, qApp, [] { throw std::runtime_error("thrown from a timer"); });
    }) << "thrown from a timer";
    // An int carries no message, so the handler must receive a std::exception whose text is
    // "Unknown error".
    QTest::newRow("not a std::exception")
        << T([](Thrower&, ThrowingWidget&) { QTimer::singleShot(0, qApp, [] { throw 42; }); })
        << "Unknown error";
    // postEvent() takes ownership of the event, so it has to be allocated with new.
    QTest::newRow("event handler") << T([](Thrower& thrower, ThrowingWidget&) {
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    }) << "thrown from an event handler";
    QTest::newRow("widget key press") << T([](Thrower&, ThrowingWidget& widget) {
        widget.show();
        // The exception cuts the key delivery short, so the event counts as not accepted and Qt
        // Test warns. The expectation must be set before the click, and the test fails if the
        // warning does not come.
        QTest::ignoreMessage(QtWarningMsg, "Keyboard event not accepted by receiving widget");
        QTest::keyClick(&widget, Qt::Key_A);
    }) << "thrown from a key press";
}

void TestUi::exceptionsReachHandler()
{
    using T = std::function<void(Thrower&, ThrowingWidget&)>;
    QFETCH(T, trigger);
    QFETCH(QString, expected);
    Thrower thrower;
    ThrowingWidget widget;
    QStringList caught;
    ui::Application::instance()->setExceptionHandler(
        [&](const std::exception& e) { caught << QString::fromUtf8(e.what()); });
    MessageBoxScript script; // nothing may be shown when a handler is installed
    trigger(thrower, widget);
    // Keeps processing events until the list matches or time runs out, which the posted and
    // timer-driven triggers need.
    QTRY_COMPARE(caught, QStringList{expected});
    QVERIFY(script.shown().isEmpty());
}

void TestUi::exceptionWithoutHandlerShowsErrorAndQuits()
{
    QCOMPARE(ui::Application::instance(), qApp);
    MessageBoxScript script;
    // Queued before exec() and thrown once the loop runs. Without a handler the error must appear
    // as an Error box and end the loop with code 1.
    QTimer::singleShot(0, qApp, [] { throw std::runtime_error("Table is damaged.\rRepair it"); });
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(99); }); // not quitting fails
    QCOMPARE(QApplication::exec(), 1);
    QCOMPARE(script.texts(), QStringList{"Table is damaged.\rRepair it"});
    QCOMPARE(script.shown().first().kind, Kind::Error);
}

// A start-up step that fails asks for the end before any loop runs, and then
// often still has a message to show: that real box must wait for its answer.
void TestUi::endBeforeTheLoopLeavesModalMessagesWaiting()
{
    ui::ProgramEnd end;
    end.request(1);
    QVERIFY(end.isRequested());
    QCOMPARE(end.exitCode(), 1);

    // A plain QMessageBox, not the MessageBox wrapper, so that its exec() really enters a nested
    // event loop.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Whereboard"),
                    QStringLiteral("Still there?"), QMessageBox::Yes | QMessageBox::No);
    DialogDriver driver([](QDialog* dialog) {
        QTest::mouseClick(static_cast<QMessageBox*>(dialog)->button(QMessageBox::No),
                          Qt::LeftButton);
    });
    // A leftover quit request would end this loop at once; getting No shows that the box stayed
    // open until the click.
    QCOMPARE(box.exec(), int(QMessageBox::No));
    QVERIFY2(driver.acted(), "the box returned before anybody answered it");
}

void TestUi::endTwiceKeepsTheFirstCode()
{
    ui::ProgramEnd end;
    QCOMPARE(end.result(7), 7); // no request: the loop's own code
    end.request(2);
    // A later request for 0 must not hide the earlier failure code 2.
    end.request(0);
    QCOMPARE(end.exitCode(), 2);
    // The requested code also replaces the loop's own: the loop reports 0, the result is 2.
    QCOMPARE(end.result(0), 2);
}

void TestUi::endLeavesARunningLoop()
{
    ui::ProgramEnd end;
    // Fires inside exec(), so here the request has to end a loop that is already running and hand
    // it the code 3.
    QTimer::singleShot(0, qApp, [&end] { end.request(3); });
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(99); }); // not leaving fails
    QCOMPARE(QApplication::exec(), 3);
    QCOMPARE(end.result(3), 3);
}

void TestUi::endRoutesErrorsOnlyWhileItLives()
{
    // Declared outside the inner block so that it can still be checked after the ProgramEnd is
    // gone.
    QStringList caught;
    {
        ui::ProgramEnd end;
        end.routeErrorsTo([&](const std::exception& e) { caught << QString::fromUtf8(e.what()); });
        Thrower thrower;
        // sendEvent() delivers at once and does not take ownership, so an event on the stack works
        // here, unlike with postEvent().
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&thrower, &event);
        QCOMPARE(caught, QStringList{"thrown from an event handler"});
    }
    // Gone with its owner: an error now takes the default route (shown, then
    // the end of the loop), not a handler whose captures no longer exist.
    MessageBoxScript script;
    Thrower thrower;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&thrower, &event);
    // Still the one entry from the inner block: the second error did not reach the old handler.
    QCOMPARE(caught.size(), 1);
    QCOMPARE(script.texts(), QStringList{"thrown from an event handler"});
}

int main(int argc, char** argv)
{
    // Created before the branch below, because both the dying cases and the normal tests show
    // boxes through it.
    ui::Application app(argc, argv);
    // Cases that must end the process run in a child started by the test.
    if (argc == 3 && qstrcmp(argv[1], "--dying-case") == 0)
        return runDyingCase(QString::fromLocal8Bit(argv[2]));
    TestUi test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_ui.moc"
