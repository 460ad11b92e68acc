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
            wizard->NewEntry1Click();
            click(wizard->events[1]);
            const QDate today = QDate::currentDate();
            wizard->wwDBDateTimePicker3->showDate(today.addDays(3));
            wizard->wwDBDateTimePicker1->setEnabled(true);
            wizard->wwDBDateTimePicker1->showTime(QTime(11, 30));
            wizard->wwDBDateTimePicker4->setEnabled(true);
            wizard->wwDBDateTimePicker4->showDate(today.addDays(3));
            wizard->wwDBDateTimePicker2->setEnabled(true);
            wizard->wwDBDateTimePicker2->showTime(QTime(13, 0));
            wizard->wwDBDateTimePicker2->setFocus();
            wizard->btnSave->setEnabled(true);
            QTest::qWait(100);
            saved = wizard->grab().save(args.at(1));
            wizard->btnCancelClick();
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
