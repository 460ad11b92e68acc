#include "platform/SettingsFiles.h"

#include <QDir>
#include <QStandardPaths>

#include <stdexcept>

namespace platform {

namespace {
void checkBareName(const QString& bareName)
{
    // Only a plain file name may reach the configuration folder: a separator,
    // a drive colon or ".." could point the file anywhere else.
    static const QString forbidden = QStringLiteral("/\\:");
    bool bad =
        bareName.isEmpty() || bareName.contains(QLatin1String("..")) || bareName.contains(QChar(0));
    for (QChar c : forbidden)
        bad = bad || bareName.contains(c);
    if (bad)
        throw std::invalid_argument("Settings file name is not a plain file name: " +
                                    bareName.toStdString());
}
} // namespace

QString settingsFilePath(const QString& bareName)
{
    checkBareName(bareName);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(folder);
    return QDir(folder).filePath(bareName);
}

std::unique_ptr<QSettings> openSettingsFile(const QString& bareName)
{
    return std::make_unique<QSettings>(settingsFilePath(bareName), QSettings::IniFormat);
}

} // namespace platform
