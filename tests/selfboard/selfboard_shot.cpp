// Takes a picture of Selfboard's main window for the documentation. Runs in a
// data folder (its working directory) with the offscreen platform:
//   selfboard_shot OUTPUT.png LOGON [EVENT-TITLE [RETURN-TIME-CAPTION]]
//   selfboard_shot OUTPUT.png LOGON --instructions
//   selfboard_shot OUTPUT.png LOGON --everyone [--out-only]
//   selfboard_shot OUTPUT.png LOGON --precheck
// With an event title the person is checked out on it first (and given the
// return time), so the picture shows the out appearance.
#include <selfboard/CommandRadioButton.h>
#include <selfboard/EveryoneWindow.h>
#include <selfboard/PreCheckWizard.h>
#include <selfboard/Program.h>
#include <selfboard/ReturnTimeButtons.h>
#include <selfboard/StatusWindow.h>
#include <ui/DatePicker.h>
#include <ui/TimePicker.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    selfboard::Program program({args.at(2)});
    if (!program.start())
        return 1;
    selfboard::StatusWindow& w = *program.mainWindow();
    const auto menuEntry = [&w](const char* name) {
        return w.findChild<QAction*>(QLatin1String(name));
    };
    const auto click = [](QAbstractButton* b) {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(7, b->height() / 2));
    };
    if (args.size() > 3 && args.at(3) == QLatin1String("--everyone")) {
        // The window is modal: the picture is taken from inside its loop.
        bool saved = false;
        QTimer::singleShot(300, [&] {
            auto* everyone =
                qobject_cast<selfboard::EveryoneWindow*>(QApplication::activeModalWidget());
            if (!everyone)
                return;
            if (args.size() > 4 && args.at(4) == QLatin1String("--out-only"))
                everyone->findChild<QAction*>(QStringLiteral("WhosNotIn1"))->trigger();
            QTest::qWait(100);
            saved = everyone->grab().save(args.at(1));
            everyone->close();
        });
        menuEntry("Summary1")->trigger();
        return saved ? 0 : 1;
    }
    if (args.size() > 3 && args.at(3) == QLatin1String("--precheck")) {
        // A plan half made: event chosen, leave and return filled in.
        bool saved = false;
        QTimer::singleShot(300, [&] {
            auto* wizard =
                qobject_cast<selfboard::PreCheckWizard*>(QApplication::activeModalWidget());
            if (!wizard)
                return;
            // The wizard's controls by their objectNames.
            const auto datePicker = [wizard](const char* name) {
                return wizard->findChild<ui::DatePicker*>(QLatin1String(name));
            };
            const auto timePicker = [wizard](const char* name) {
                return wizard->findChild<ui::TimePicker*>(QLatin1String(name));
            };
            const auto button = [wizard](const char* name) {
                return wizard->findChild<QAbstractButton*>(QLatin1String(name));
            };
            wizard->findChild<QAction*>(QStringLiteral("NewEntry1"))->trigger();
            click(button("rbLUNCH1"));
            const QDate today = QDate::currentDate();
            datePicker("wwDBDateTimePicker3")->showDate(today.addDays(3));
            timePicker("wwDBDateTimePicker1")->setEnabled(true);
            timePicker("wwDBDateTimePicker1")->showTime(QTime(11, 30));
            datePicker("wwDBDateTimePicker4")->setEnabled(true);
            datePicker("wwDBDateTimePicker4")->showDate(today.addDays(3));
            timePicker("wwDBDateTimePicker2")->setEnabled(true);
            timePicker("wwDBDateTimePicker2")->showTime(QTime(13, 0));
            timePicker("wwDBDateTimePicker2")->setFocus();
            button("btnSave")->setEnabled(true);
            QTest::qWait(100);
            saved = wizard->grab().save(args.at(1));
            button("btnCancel")->click();
            wizard->close();
        });
        menuEntry("PreCheckOut1")->trigger();
        return saved ? 0 : 1;
    }
    if (args.size() > 3 && args.at(3) == QLatin1String("--instructions")) {
        menuEntry("QuickStartGuide1")->trigger();
    } else if (args.size() > 3) {
        for (selfboard::CommandRadioButton* b :
             w.findChildren<selfboard::CommandRadioButton*>(QRegularExpression("^rb[A-Za-z]+$")))
            if (b->text() == args.at(3)) {
                click(b);
                break;
            }
        if (args.size() > 4)
            if (auto* time = w.findChild<selfboard::ReturnTimeButtons*>(QStringLiteral("pnlTimes"))
                                 ->button(args.at(4)))
                click(time);
    }
    QTest::qWait(200);
    return w.grab().save(args.at(1)) ? 0 : 1;
}
