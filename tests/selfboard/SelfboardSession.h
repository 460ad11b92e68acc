#pragma once

// One run of Selfboard inside a test, shared by the Selfboard tests: a fresh
// data folder, a scripted message seam, the log-on name the operating system
// would give, and the main window's controls found by their objectNames, the
// way a test reaches any window.

#include <selfboard/CommandRadioButton.h>
#include <selfboard/DataModule.h>
#include <selfboard/Program.h>
#include <selfboard/QuickStartGuide.h>
#include <selfboard/ReturnTimeButtons.h>
#include <selfboard/SelfSession.h>
#include <selfboard/StatusWindow.h>
#include <support/DataFolderFixture.h>

#include <engine/Store.h>
#include <platform/LogonName.h>
#include <platform/SessionEnd.h>
#include <ui/DatePicker.h>
#include <ui/MessageBox.h>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace selfboardtest {

// Anna Smith (ASMITH) in; Ben Larsen (BLARSEN) out to "Lunch" with notes;
// Carla O'Brien (COBRIEN) in. No history.
inline setup::SetupOptions threePeople()
{
    setup::SetupOptions o;
    o.people = 3;
    return o;
}

// The child of owner with that objectName; a missing one ends the test
// loudly rather than as a null pointer somewhere later.
template <class T> T* child(const QObject* owner, const QString& name)
{
    T* found = owner->findChild<T*>(name);
    if (!found)
        qFatal("no child %s", qPrintable(name));
    return found;
}

// Runs a timer's tick now, as the event loop does when the interval is up.
inline void fire(QTimer* timer)
{
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

struct Session
{
    testsupport::DataFolderFixture folder;
    ui::MessageBoxScript script;
    selfboard::Program program;

    // Nothing runs yet: the test may change the folder before start().
    explicit Session(const QString& logon, const QStringList& args = {},
                     setup::SetupOptions options = threePeople())
        : folder(options), program(args)
    {
        platform::setLogonNameOverride(logon);
    }

    // Starts the program; a start that fails ends the test loudly.
    void startOrFail()
    {
        if (!program.start())
            qFatal("Selfboard did not start");
    }

    selfboard::StatusWindow& w() { return *program.mainWindow(); }
    selfboard::DataModule& dm() { return *program.dataModule(); }
    selfboard::SelfSession& session()
    {
        return *child<selfboard::SelfSession>(&w(), QStringLiteral("selfSession"));
    }

    template <class T> T* control(const char* name) { return child<T>(&w(), QLatin1String(name)); }

    QLabel* nameLabel() { return control<QLabel>("pnlShowName"); }
    QLabel* busyLabel() { return control<QLabel>("Label1"); }
    selfboard::CommandRadioButton* inButton()
    {
        return control<selfboard::CommandRadioButton>("rbIN");
    }
    // Event 1 to 12, in the window's order.
    QList<selfboard::CommandRadioButton*> events()
    {
        QList<selfboard::CommandRadioButton*> buttons;
        for (const char* name :
             {"rbIN", "rbLUNCH", "rbTAKEmsg", "rbCUSTOMER", "rbMEDICAL", "rbVACATION", "rbOTHER",
              "rbBREAK", "rbDISTURB", "rbHOME", "rbGONE", "rbMEETING"})
            buttons << control<selfboard::CommandRadioButton>(name);
        return buttons;
    }
    selfboard::CommandRadioButton* event(const QString& title)
    {
        for (selfboard::CommandRadioButton* b : events())
            if (b->text() == title)
                return b;
        qFatal("no event button %s", qPrintable(title));
    }
    QGroupBox* returnTimeGroup() { return control<QGroupBox>("GroupBox3"); }
    QLineEdit* returnTimeBox() { return control<QLineEdit>("pnlShowTheTime"); }
    selfboard::ReturnTimeButtons* timeButtons()
    {
        return control<selfboard::ReturnTimeButtons>("pnlTimes");
    }
    QLabel* returnTimeHint() { return control<QLabel>("lblReturnTime"); }
    ui::DatePicker* returnDatePicker() { return control<ui::DatePicker>("wwDBDateTimePicker1"); }
    QLabel* returnDateLabel() { return control<QLabel>("pnlReturnDate"); }
    QPushButton* postButton() { return control<QPushButton>("btnPost"); }
    QPushButton* removeButton() { return control<QPushButton>("BitBtn2"); }
    QLineEdit* messageField() { return control<QLineEdit>("boxComments"); }
    selfboard::QuickStartGuide* instructions()
    {
        return control<selfboard::QuickStartGuide>("pnlInstructions");
    }
    QAction* exitEntry() { return control<QAction>("Exit1"); }
    QAction* everyoneEntry() { return control<QAction>("Summary1"); }
    QAction* preCheckOutEntry() { return control<QAction>("PreCheckOut1"); }
    QAction* instructionsEntry() { return control<QAction>("QuickStartGuide1"); }

    // The idle release, the save of a typed return time, the hint's end.
    QTimer* idleTimer() { return control<QTimer>("TimerMain"); }
    QTimer* typedTimeTimer() { return control<QTimer>("Timer2"); }
    QTimer* hintTimer() { return control<QTimer>("Timer3"); }
    // Whatever the store watches the person's row with.
    engine::ChangeSource* rowWatcher() { return control<engine::ChangeSource>("rowWatcher"); }
    // The operating system ends the session.
    void endSession()
    {
        control<platform::SessionEndWatcher>("sessionEndWatcher")->simulateForTests();
    }
};

} // namespace selfboardtest
