#pragma once

#include <support/ProgramFolder.h>

#include <QProcess>

// Holds a table file locked the way a writer on another computer does.
class TableLock
{
public:
    explicit TableLock(const QString& file)
    {
        m_process.start(testsupport::programPath(QStringLiteral("lock_helper")), {file});
        m_ok = m_process.waitForReadyRead(10000) &&
               m_process.readLine().trimmed() == QByteArray("locked");
    }
    ~TableLock() { release(); }
    bool ok() const { return m_ok; }
    void release()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
    bool m_ok = false;
};
