#pragma once
// Stand-in until the harness lands.
#include <engine/ServerSettings.h>
#include <QProcess>
#include <QRandomGenerator>
#include <QtGlobal>
#include <optional>
namespace testsupport {
inline bool serverTestsWanted() { return qEnvironmentVariable("WHEREBOARD_TEST_STORE") == QLatin1String("server"); }
inline std::optional<engine::ServerSettings> testServer()
{
    const QString path = qEnvironmentVariable("WHEREBOARD_TEST_SERVER");
    if (path.isEmpty()) return std::nullopt;
    return engine::ServerSettings::readFile(path);
}
class ServerDatabase
{
public:
    ServerDatabase()
    {
        m_name = QStringLiteral("wbtest_%1_%2").arg(QCoreApplication::applicationPid()).arg(QRandomGenerator::global()->generate());
        QProcess::execute(QStringLiteral("psql"), {"-q", "-h", testServer()->host, "-d", "postgres", "-c", "CREATE DATABASE " + m_name});
    }
    ~ServerDatabase() { QProcess::execute(QStringLiteral("psql"), {"-q", "-h", testServer()->host, "-d", "postgres", "-c", "DROP DATABASE " + m_name + " WITH (FORCE)"}); }
    engine::ServerSettings settings() const { return testServer()->withDatabase(m_name); }
private:
    QString m_name;
};
}
