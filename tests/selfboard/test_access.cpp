// Selfboard without a mouse and through a screen reader: every window's
// controls say what they are, the Everyone list's out rows say so in words,
// and a person checks out and back in on keys alone.

#include "SelfboardSession.h"

#include <selfboard/CommandRadioButton.h>
#include <selfboard/DataModule.h>
#include <selfboard/EveryoneWindow.h>
#include <selfboard/Program.h>
#include <selfboard/StatusWindow.h>
#include <support/AccessibilityTree.h>
#include <support/DataFolderFixture.h>
#include <support/TableRows.h>
#include <ui/DatePicker.h>

#include <core/Clock.h>
#include <platform/LogonName.h>
#include <ui/DataGrid.h>
#include <ui/MessageBox.h>
#include <ui/TableModel.h>

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QStackedWidget>
#include <QtTest>

using selfboard::CommandRadioButton;
using selfboard::StatusWindow;
using testsupport::DataFolderFixture;
using testsupport::expectAllNamed;

namespace {

// A Friday afternoon, as the other Selfboard tests use.
const QDateTime kFriday4pm(QDate(2026, 12, 11), QTime(16, 0));

QString stored(const QString& logon, const QString& field)
{
    for (const QVariantMap& row : testsupport::tableRows(QStringLiteral("InOut")))
        if (row.value(QStringLiteral("Logon")).toString() == logon)
            return row.value(field).toString();
    return QStringLiteral("<no row>");
}

// A key as the person presses it: to whatever has the focus.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key, modifiers);
}

CommandRadioButton* focusedEvent(selfboardtest::Session& s)
{
    for (CommandRadioButton* b : s.events())
        if (b->hasFocus())
            return b;
    return nullptr;
}

// Moves along the event buttons with the arrow keys until the one titled so
// has the focus.
void arrowTo(selfboardtest::Session& s, const QString& title)
{
    for (int i = 0; i < 24 && focusedEvent(s) && focusedEvent(s)->text() != title; ++i)
        press(title == QLatin1String("In") ? Qt::Key_Up : Qt::Key_Down);
    QVERIFY(focusedEvent(s));
    QCOMPARE(focusedEvent(s)->text(), title);
}

// Selfboard started inside the test as Anna Smith.
struct Session : selfboardtest::Session
{
    Session() : selfboardtest::Session(QStringLiteral("asmith")) { startOrFail(); }
};

} // namespace

class TestAccess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QAccessible::setActive(true);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void init() { core::Clock::setFixed(kFriday4pm); }
    void cleanup()
    {
        core::Clock::reset();
        platform::setLogonNameOverride(std::nullopt);
    }

    void everyControlHasANameAndARole()
    {
        Session s;
        StatusWindow& w = s.w();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Both pages of the window: the status entry and the instructions.
        expectAllNamed(&w);

        // The return date's calendar is a window of its own.
        expectAllNamed(s.returnDatePicker()->calendarWidget());

        bool closeAfter = false;
        selfboard::EveryoneWindow everyone(*s.program.dataModule(), closeAfter);
        everyone.show();
        QVERIFY(QTest::qWaitForWindowExposed(&everyone));
        expectAllNamed(&everyone);

        // Colour is not the only sign of an out row.
        auto* model =
            selfboardtest::child<ui::TableModel>(&everyone, QStringLiteral("dssummaryTblInOut1"));
        const int nameColumn = model->columnOf(QStringLiteral("EmpName"));
        QStringList spoken;
        for (int r = 0; r < model->rowCount(); ++r)
            spoken << model->index(r, nameColumn).data(Qt::AccessibleTextRole).toString();
        QCOMPARE(spoken, (QStringList{"Anna Smith", "Ben Larsen, out: Lunch", "Carla O'Brien"}));
    }

    // From the window's first focus: Tab into the event buttons, the arrow
    // keys to "Lunch", Space; the return time typed and Enter; then back to
    // "In" the same way.
    void checkOutAndInWithTheKeyboardOnly()
    {
        Session s;
        StatusWindow& w = s.w();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_VERIFY(QApplication::focusWidget());

        // The event buttons come first in the tab order.
        press(Qt::Key_Tab);
        QVERIFY2(focusedEvent(s), qPrintable(QApplication::focusWidget()->objectName()));
        arrowTo(s, QStringLiteral("Lunch"));
        press(Qt::Key_Space);
        QCOMPARE(stored("ASMITH", "Situation"), QStringLiteral("Lunch"));

        // The return time is asked for next, where the keys already go.
        QCOMPARE(QApplication::focusWidget(), s.returnTimeBox());
        press(Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2:30"));
        press(Qt::Key_Return);
        selfboardtest::fire(
            s.typedTimeTimer()); // the typed time is saved a moment after the last key
        QCOMPARE(stored("ASMITH", "Back_At"), QStringLiteral("2:30"));

        press(Qt::Key_Tab);
        QVERIFY2(focusedEvent(s), qPrintable(QApplication::focusWidget()->objectName()));
        arrowTo(s, QStringLiteral("In"));
        press(Qt::Key_Space);
        QCOMPARE(stored("ASMITH", "Situation"), QStringLiteral("In"));
        QVERIFY(s.inButton()->isChecked());
        QVERIFY(s.script.texts().isEmpty());
    }
};

QTEST_MAIN(TestAccess)
#include "test_access.moc"
