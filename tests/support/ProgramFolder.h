#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

namespace testsupport {

// The folder of the built programs and helper processes. CTest names it in
// WHEREBOARD_BIN_DIR; a test started by hand finds them beside itself, where
// the build puts every executable.
inline QString programFolder()
{
    const QString named = qEnvironmentVariable("WHEREBOARD_BIN_DIR");
    return named.isEmpty() ? QCoreApplication::applicationDirPath() : named;
}

// A built program or helper by name. When it is not there the test's output
// names the file looked for, since a failed start only says that it failed.
inline QString programPath(const QString& name)
{
    const QString folder = programFolder();
    const QString path = QDir(folder).filePath(name);
    if (QStandardPaths::findExecutable(name, {folder}).isEmpty())
        qWarning("no program %s: build it, or set WHEREBOARD_BIN_DIR to the folder that holds it",
                 qPrintable(QDir::toNativeSeparators(path)));
    return path;
}

// A helper process started in a folder that says "ready" on its first line.
inline bool startAndWaitReady(QProcess& p, const QString& program, const QStringList& args,
                              const QString& folder, int timeoutMs = 10000)
{
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(program, args);
    if (!p.waitForStarted(timeoutMs)) {
        qWarning("cannot start %s: %s", qPrintable(QDir::toNativeSeparators(program)),
                 qPrintable(p.errorString()));
        return false;
    }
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
            break;
    }
    qWarning("%s did not say ready; it said: %s", qPrintable(QDir::toNativeSeparators(program)),
             seen.constData());
    return false;
}

} // namespace testsupport
