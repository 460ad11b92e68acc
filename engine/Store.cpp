#include "Store.h"

#include "EngineError.h"
#include "PgStore.h"
#include "ServerSettings.h"
#include "SqliteStore.h"

#include <QFileInfo>
#include <QMutex>

namespace engine {

int TableStore::fieldIndex(const QString& name) const
{
    const QList<FieldDef>& all = fields();
    for (int i = 0; i < all.size(); ++i)
        if (all.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const FieldDef& TableStore::field(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw EngineError(ErrorKind::Other, fileName(), QStringLiteral("no field %1").arg(name));
    return fields().at(i);
}

namespace {
// Key: lower-case table name.
QHash<QString, QStringList>& declaredIdentity()
{
    static QHash<QString, QStringList> fields;
    return fields;
}
} // namespace

void TableStore::declareIdentityFields(const QString& tableName, const QStringList& fields)
{
    declaredIdentity().insert(tableName.toLower(), fields);
}

QStringList TableStore::declaredIdentityFields(const QString& tableName)
{
    return declaredIdentity().value(tableName.toLower());
}

// One store per folder and process, whichever way the folder was named: two
// connections of one program on one folder then write through one store, and
// a write over tables that both use is one write.
std::shared_ptr<Store> Store::of(const QDir& folder)
{
    static QMutex guard;
    static QHash<QString, std::weak_ptr<Store>> stores;
    const QString canonical = folder.canonicalPath();
    const QString key = canonical.isEmpty() ? folder.absolutePath() : canonical;
    const QMutexLocker lock(&guard);
    stores.removeIf([](const auto& entry) { return entry.value().expired(); });
    if (auto it = stores.find(key); it != stores.end())
        if (auto store = it.value().lock())
            return store;
    // A folder with a settings file has its tables on the server it names;
    // any other holds them as files.
    const QDir absolute(folder.absolutePath());
    std::shared_ptr<Store> store;
    if (const auto server = ServerSettings::read(absolute))
        store = std::make_shared<PgStore>(absolute, *server);
    else
        store = std::make_shared<SqliteStore>(absolute);
    stores.insert(key, store);
    return store;
}

} // namespace engine
