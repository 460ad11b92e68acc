// Deskboard without a mouse and through a screen reader: every window's
// controls say what they are, the board's out rows say so in words, and a
// check-out and check-in run on keys alone.

#include "BoardFixture.h"

#include <deskboard/AboutDialog.h>
#include <deskboard/AddNamesDialog.h>
#include <deskboard/ColorSelectorDialog.h>
#include <deskboard/CompanyNameDialog.h>
#include <deskboard/EditNamesDialog.h>
#include <deskboard/EventTitlesDialog.h>
#include <deskboard/SearchDialog.h>
#include <support/AccessibilityTree.h>
#include <support/DataFolderFixture.h>
#include <ui/MemoDialog.h>
#include <ui/MessageBox.h>

#include <platform/MemoryStatus.h>

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>

using testsupport::DataFolderFixture;
using testsupport::expectAllNamed;

namespace {

// A key as the receptionist presses it: to whatever has the focus, or to the
// open menu.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::activePopupWidget();
    if (!target)
        target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, key, modifiers);
}

// Opens "Change-A-Status" by its access key and walks down to the entry
// with the arrow keys.
void changeStatusByKeys(const QString& title)
{
    press(Qt::Key_H, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("ChangeStatus1"));
    // The offscreen platform activates a menu's window a moment after it
    // shows; waiting for that while the menu is open keeps the late
    // activation from taking the focus away from the board after it closed.
    QTRY_COMPARE(QGuiApplication::focusWindow(), menu->windowHandle());
    for (int i = 0; i < 13 && !(menu->activeAction() && menu->activeAction()->text() == title); ++i)
        press(Qt::Key_Down);
    QVERIFY(menu->activeAction());
    QCOMPARE(menu->activeAction()->text(), title);
    press(Qt::Key_Return);
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

} // namespace

class TestAccess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QAccessible::setActive(true); }

    void everyControlHasANameAndARole_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* name : {"board", "add names", "edit names", "sign-out choices",
                                 "screen colours", "company name", "search", "about", "notes"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void everyControlHasANameAndARole()
    {
        QFETCH(QString, window);
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}, {"Bob", "Lunch"}});
        ui::MessageBoxScript script;
        Board b;
        const std::map<QString, std::function<QWidget*()>> make{
            {"board", [&]() -> QWidget* { return nullptr; }},
            {"add names", [&] { return new deskboard::AddNamesDialog(*b.dm, "In"); }},
            {"edit names", [&] { return new deskboard::EditNamesDialog(*b.dm); }},
            {"sign-out choices", [&] { return new deskboard::EventTitlesDialog(*b.dm); }},
            {"screen colours",
             [&] { return new deskboard::ColorSelectorDialog(*b.dm, b.form->eventTitle(1)); }},
            {"company name", [&] { return new deskboard::CompanyNameDialog(*b.dm, b.form.get()); }},
            {"search", [&] { return new deskboard::SearchDialog(*b.dm); }},
            {"about", [&] { return new deskboard::AboutDialog(platform::MemoryStatus{}); }},
            {"notes", [&] { return new ui::MemoDialog(QStringLiteral("call my cell")); }},
        };
        std::unique_ptr<QWidget> made(make.at(window)());
        QWidget* w = made ? made.get() : b.form.get();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        expectAllNamed(w);
    }

    // Colour is not the only sign of an out row: its cells say so in words.
    void outRowsSayTheyAreOut()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}, {"Bob", "Lunch"}, {"Cy", "In", "Sales"}});
        Board b;
        const QModelIndex bob = b.cell("Bob", "EmpName");
        QCOMPARE(bob.data(Qt::AccessibleTextRole).toString(), QStringLiteral("Bob, out: Lunch"));
        QCOMPARE(b.cell("Ann", "EmpName").data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Ann"));
        // An empty cell is named too, and keeps the row's sign.
        QCOMPARE(b.cell("Bob", "AM_PM").data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("blank, out: Lunch"));
        QCOMPARE(b.cell("Cy", "AM_PM").data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Sales"));

        // What the screen reader is told follows a change of status.
        b.select("Ann");
        b.commands().changeStatus(QStringLiteral("Vacation"));
        QCOMPARE(b.cell("Ann", "EmpName").data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Ann, out: Vacation"));
    }

    // The receptionist moves to a person with the arrow keys and changes the
    // status from the menu bar by its access key, out and back in.
    void checkOutAndInWithTheKeyboardOnly()
    {
        DataFolderFixture folder;
        folder.addPeople({{"Ann"}, {"Bob"}, {"Cy"}});
        ui::MessageBoxScript script;
        Board b;
        b.form->show();
        b.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(b.form.get()));
        QTRY_VERIFY(b.grid()->hasFocus());

        const auto current = [&] { return b.board().asString(QStringLiteral("EmpName")); };
        QCOMPARE(current(), QStringLiteral("Ann"));
        press(Qt::Key_Down);
        QCOMPARE(current(), QStringLiteral("Bob"));

        changeStatusByKeys(QStringLiteral("Lunch"));
        QCOMPARE(folder.storedValue("Bob", "Situation").toString(), QStringLiteral("Lunch"));
        QCOMPARE(folder.storedValue("Ann", "Situation").toString(), QStringLiteral("In"));
        // The board is ready for the return time, still on Bob's row.
        QCOMPARE(current(), QStringLiteral("Bob"));
        QCOMPARE(b.selectedField(), QStringLiteral("Back_At"));

        changeStatusByKeys(QStringLiteral("In"));
        QCOMPARE(folder.storedValue("Bob", "Situation").toString(), QStringLiteral("In"));
        QCOMPARE(b.selectedField(), QStringLiteral("EmpName"));
        // Opening the menu tells how statuses change; nothing else was said.
        for (const QString& text : script.texts())
            QVERIFY2(text.startsWith(QStringLiteral("To change a person's status")),
                     qPrintable(text));
    }
};

QTEST_MAIN(TestAccess)
#include "test_access.moc"
