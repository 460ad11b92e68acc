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

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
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
                everyone->WhosNotIn1Click();
            QTest::qWait(100);
            saved = everyone->grab().save(args.at(1));
            everyone->close();
        });
        w.Summary1Click();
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
            const auto date = [wizard](const char* name) {
                return wizard->findChild<ui::DatePicker*>(QLatin1String(name));
            };
            const auto time = [wizard](const char* name) {
                return wizard->findChild<ui::TimePicker*>(QLatin1String(name));
            };
            wizard->findChild<QAction*>(QStringLiteral("NewEntry1"))->trigger();
            click(wizard->findChild<QRadioButton*>(QStringLiteral("rbLUNCH1")));
            const QDate today = QDate::currentDate();
            date("wwDBDateTimePicker3")->showDate(today.addDays(3)); // leave date
            time("wwDBDateTimePicker1")->setEnabled(true);           // leave time
            time("wwDBDateTimePicker1")->showTime(QTime(11, 30));
            date("wwDBDateTimePicker4")->setEnabled(true); // return date
            date("wwDBDateTimePicker4")->showDate(today.addDays(3));
            time("wwDBDateTimePicker2")->setEnabled(true); // return time
            time("wwDBDateTimePicker2")->showTime(QTime(13, 0));
            time("wwDBDateTimePicker2")->setFocus();
            wizard->findChild<QPushButton*>(QStringLiteral("btnSave"))->setEnabled(true);
            QTest::qWait(100);
            saved = wizard->grab().save(args.at(1));
            wizard->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
            wizard->close();
        });
        w.PreCheckOut1Click();
        return saved ? 0 : 1;
    }
    if (args.size() > 3 && args.at(3) == QLatin1String("--instructions")) {
        w.QuickStartGuide1Click();
    } else if (args.size() > 3) {
        for (selfboard::CommandRadioButton* b : w.events)
            if (b->text() == args.at(3)) {
                click(b);
                break;
            }
        if (args.size() > 4)
            if (auto* time = w.timeButtons->button(args.at(4)))
                click(time);
    }
    QTest::qWait(200);
    return w.grab().save(args.at(1)) ? 0 : 1;
}
