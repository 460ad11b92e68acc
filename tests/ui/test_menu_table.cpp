#include "ui/MenuTable.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using ui::MenuEntry;
using namespace Qt::StringLiterals;

namespace {

// "caption" per entry, "-" per separator, "(off)" after a switched-off entry,
// the entries of a sub-menu indented below it.
QString listing(const QWidget* menuOrBar, int depth = 0)
{
    QString text;
    for (const QAction* a : menuOrBar->actions()) {
        text += QString(depth * 2, QLatin1Char(' '));
        text += a->isSeparator() ? u"-"_s : a->text();
        text += a->isEnabled() ? u""_s : u" (off)"_s;
        text += QLatin1Char('\n');
        if (a->menu())
            text += listing(a->menu(), depth + 1);
    }
    return text;
}

} // namespace

class TestMenuTable : public QObject
{
    Q_OBJECT
private slots:
    void rowsBecomeMenusThatRunTheirHandlers();
};

void TestMenuTable::rowsBecomeMenusThatRunTheirHandlers()
{
    QMainWindow window;
    int searched = 0;
    int opened = 0;
    int added = 0;
    ui::MenuTable table;
    table.addTo(window.menuBar(),
                {
                    {.objectName = u"Names1"_s,
                     .caption = u"&Names"_s,
                     .handler = [&] { ++opened; },
                     .entries =
                         {
                             {.objectName = u"AddNames1"_s,
                              .caption = u"Add Names"_s,
                              .handler = [&] { ++added; }},
                             MenuEntry::separator(),
                             {.objectName = u"Logs1"_s, .caption = u"Logs"_s, .enabled = false},
                         }},
                    {.objectName = u"Search1"_s,
                     .caption = u"&Search"_s,
                     .shortcut = QKeySequence(Qt::Key_F4),
                     .handler = [&] { ++searched; }},
                });

    QCOMPARE(listing(window.menuBar()), u"&Names\n  Add Names\n  -\n  Logs (off)\n&Search\n"_s);

    // A sub-menu and the entry that opens it answer to the same name, at any depth.
    QMenu* names = window.findChild<QMenu*>(u"Names1"_s);
    QVERIFY(names);
    QCOMPARE(table.action(u"Names1"_s), names->menuAction());
    QCOMPARE(table.action(u"AddNames1"_s)->parent(), names);
    QCOMPARE(table.action(u"Search1"_s)->shortcut(), QKeySequence(Qt::Key_F4));
    QVERIFY(!table.action(u"Nothing1"_s));

    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F4);
    QCOMPARE(searched, 1);

    // Opening the sub-menu runs its handler; a click on an entry runs the entry's.
    names->popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(names));
    QCOMPARE(opened, 1);
    const QRect addRect = names->actionGeometry(table.action(u"AddNames1"_s));
    QTest::mouseClick(names, Qt::LeftButton, {}, addRect.center());
    QCOMPARE(added, 1);
    QCOMPARE(opened, 1);

    // An entry deleted with its menu is no longer handed out.
    delete table.action(u"Logs1"_s);
    QVERIFY(!table.action(u"Logs1"_s));
}

QTEST_MAIN(TestMenuTable)
#include "test_menu_table.moc"
