#pragma once

#include <setup/DataFolderSetup.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace testsupport {

// A fresh data folder made the way boardsetup makes one, set as the current
// directory for as long as the fixture lives (every program finds its data
// folder that way).
class DataFolderFixture
{
public:
    explicit DataFolderFixture(setup::SetupOptions options = {})
    {
        if (options.programFolder.isEmpty())
            options.programFolder = binDir();
        const setup::SetupResult r = setup::makeDataFolder(m_dir.path(), options);
        if (!r.ok)
            qFatal("cannot make a data folder: %s", qPrintable(r.message));
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
    }
    ~DataFolderFixture() { QDir::setCurrent(m_previous); }

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    static QString binDir() { return qEnvironmentVariable("WHEREBOARD_BIN_DIR"); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// A helper process started in a folder that says "ready" on its first line.
inline bool startAndWaitReady(QProcess& p, const QString& program, const QStringList& args,
                              const QString& folder, int timeoutMs = 10000)
{
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(program, args);
    if (!p.waitForStarted(timeoutMs))
        return false;
    QByteArray seen;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        if (p.canReadLine() || p.waitForReadyRead(200)) {
            seen += p.readLine();
            if (seen.contains("ready"))
                return true;
        }
        if (p.state() == QProcess::NotRunning)
            return false;
    }
    return false;
}

} // namespace testsupport
