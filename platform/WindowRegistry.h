#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QWidget;

namespace platform {

// A window of one of the programs says "I am open" by announcing its class name
// (TfrmSummary, TfrmLogForm, ...). Other processes of the same user can then
// ask whether it is open and ask it to come to the front. The announcement is a
// QLocalServer whose name is made from the class name, the logged-on user, the
// desktop session (the display the windows show on) and, when the environment
// variable WHEREBOARD_TEST_SCOPE is set, that scope, so parallel test
// executables never see each other's windows.
//
// The servers live in the user's private runtime folder, and an answer counts
// only from a process of the same user.
//
// A name left behind by a crashed process is recognised because nobody answers
// on it; announce() then removes it and takes it over.
class WindowAnnouncement : public QObject
{
    Q_OBJECT
public:
    explicit WindowAnnouncement(const QString& className, QObject* parent = nullptr);
    ~WindowAnnouncement() override;

    // Starts answering for the class. Returns true when this object now holds
    // the name (also when it already did), false when a live owner holds it.
    bool announce();
    // Stops answering; isWindowOpen() no longer sees the window.
    void withdraw();
    bool isAnnounced() const;
    QString className() const { return m_className; }

signals:
    // Another process (or this one, through bringToFront) asked for the window
    // to come to the front. Connect it to raiseAndActivate().
    void raiseRequested();

private:
    void acceptConnections();

    QString m_className;
    QString m_serverName;
    QLocalServer* m_server = nullptr;
};

// True when a live owner answers for the class (waits at most about half a
// second for it). A socket left behind by a crash does not count.
bool isWindowOpen(const QString& className);

// Asks the owner of the class to bring its window to the front. Returns true
// when the owner acknowledged the request.
bool bringToFront(const QString& className);

// Shows a minimized or hidden window normally, raises it and gives it focus.
void raiseAndActivate(QWidget* window);

// The local server name used for the class under the current user and test
// scope; holds only [A-Za-z0-9_-]. Exposed so the naming rules can be checked.
QString windowServerName(const QString& className);

// Where the server of that name listens: the name inside this user's private
// runtime folder (see os::privateSocketFolder), never the shared temporary
// folder.
QString windowServerAddress(const QString& serverName);

} // namespace platform
