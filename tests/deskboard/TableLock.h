#pragma once

#include <engine/ServerSettings.h>
#include <support/ProgramFolder.h>
#include <support/TestServer.h>

#include <QFileInfo>
#include <QProcess>

#include <optional>

// Holds a table file locked the way a writer on another computer does; when
// the file's folder has its tables on a server, the table there instead.
class TableLock
{
public:
    explicit TableLock(const QString& file)
    {
        const QFileInfo info(file);
        if (const auto server = engine::ServerSettings::read(info.dir())) {
            m_server.emplace(*server, info.completeBaseName());
            m_ok = true;
            return;
        }
        m_process.start(testsupport::programPath(QStringLiteral("lock_helper")), {file});
        m_ok = m_process.waitForReadyRead(10000) &&
               m_process.readLine().trimmed() == QByteArray("locked");
    }
    ~TableLock() { release(); }
    bool ok() const { return m_ok; }
    void release()
    {
        m_server.reset();
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
    std::optional<testsupport::ServerTableLock> m_server;
    bool m_ok = false;
};
