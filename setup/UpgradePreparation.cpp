#include "UpgradePreparation.h"

#include <core/Schema.h>
#include <engine/Database.h>
#include <engine/EngineError.h>
#include <engine/Store.h>

#include <QDir>
#include <QFileInfo>

namespace setup {

namespace {

QString withOne(const QString& name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return name.left(dot) + QLatin1Char('1') + name.mid(dot);
}

bool existsOrLink(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

QList<QPair<QString, QString>> upgradeRenames()
{
    QList<QPair<QString, QString>> renames;
    for (const QString& name :
         {core::Files::InOut, core::Files::Choices, core::Files::PreCheck, core::Files::NamesIdx,
          core::Files::DeptIdx, core::Files::PreCheckIdx})
        renames.append({name, withOne(name)});
    return renames;
}

SetupResult prepareUpgrade(const QString& folderPath)
{
    SetupResult result;
    const QDir folder(QFileInfo(folderPath).absoluteFilePath());
    for (const QString& needed :
         {core::Files::InOut, core::Files::EventLog, core::Files::Choices}) {
        if (!QFileInfo(folder.filePath(needed)).isFile()) {
            result.message = QStringLiteral("%1 holds no %2: it is not a data folder to prepare.")
                                 .arg(folder.path(), needed);
            return result;
        }
    }
    const auto renames = upgradeRenames();
    const QString historyCopy = withOne(core::Files::EventLog);
    for (const auto& [current, old] : renames + QList<QPair<QString, QString>>{{{}, historyCopy}}) {
        if (existsOrLink(folder.filePath(old))) {
            result.message = QStringLiteral("%1 already holds %2: run Boardlift in it to finish "
                                            "the upgrade prepared before.")
                                 .arg(folder.path(), old);
            return result;
        }
    }
    // A program with a table open would go on writing to the renamed file.
    // A presence file nobody holds was left by a crash and says nothing.
    const QStringList marks =
        folder.entryList({QStringLiteral("*.net")}, QDir::Files | QDir::Hidden | QDir::System);
    const std::shared_ptr<engine::Store> store = engine::Store::of(folder);
    const engine::PresenceRegistry& presence = store->presence();
    for (const QString& name : marks) {
        if (!presence.clearIfStale(name.chopped(4))) {
            result.message = QStringLiteral("%1 is in use (%2): close every Whereboard program "
                                            "first.")
                                 .arg(name.chopped(4) + QStringLiteral(".dat"), name);
            return result;
        }
    }
    // A write cut short is rolled back from its journal by the next open;
    // renamed away from its journal, the table would keep the half-done write.
    for (const auto& [current, old] :
         renames + QList<QPair<QString, QString>>{{core::Files::EventLog, historyCopy}}) {
        const QString journal = current + QStringLiteral("-journal");
        if (QFileInfo::exists(folder.filePath(journal))) {
            result.message = QStringLiteral("%1 has an unfinished write (%2): start and close "
                                            "Deskboard once, then prepare again.")
                                 .arg(current, journal);
            return result;
        }
    }

    QList<QPair<QString, QString>> done;
    for (const auto& [current, old] : renames) {
        if (!existsOrLink(folder.filePath(current)))
            continue;
        if (!QFile::rename(folder.filePath(current), folder.filePath(old))) {
            // Back to where it was: a half-prepared folder would block every
            // program with nothing for Boardlift to finish.
            for (auto it = done.crbegin(); it != done.crend(); ++it)
                QFile::rename(folder.filePath(it->second), folder.filePath(it->first));
            result.message = QStringLiteral("Cannot rename %1 to %2; the folder is as it was.")
                                 .arg(current, old);
            return result;
        }
        done.append({current, old});
        result.made << old;
    }
    // Boardlift does not carry the history over, so it stays where it is; the
    // copy under the old name is the second marker, and Boardlift keeps it in
    // its backup folder.
    if (!QFile::copy(folder.filePath(core::Files::EventLog), folder.filePath(historyCopy))) {
        for (auto it = done.crbegin(); it != done.crend(); ++it)
            QFile::rename(folder.filePath(it->second), folder.filePath(it->first));
        result.message = QStringLiteral("Cannot copy %1 to %2; the folder is as it was.")
                             .arg(core::Files::EventLog, historyCopy);
        return result;
    }
    result.made << historyCopy;
    try {
        engine::Database db(folder.path());
        db.connect();
        result.made << core::Schema::createMissing(db);
        fillInstalledChoices(db);
        db.disconnect();
    } catch (const engine::EngineError& e) {
        // The old files are in place; Boardlift reports the missing new ones.
        result.message = e.message();
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace setup
