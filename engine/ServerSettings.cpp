/*
 * Converts a server's connection settings between three forms: the folder's ini file, a connection
 * string parsed by libpq, and the keyword list libpq takes. One table, kKeys, ties each setting's
 * ini name and libpq keyword to its member, and reading, writing, parsing and listing all loop
 * over it. Both ways in refuse a password, an unknown setting and a missing database by throwing,
 * so a caller gets complete settings or none.
 */
#include "ServerSettings.h"

#include "EngineError.h"

#include <QFileInfo>
#include <QSettings>

#include <libpq-fe.h>

#include <memory>

namespace engine {

namespace {
const char* const kGroup = "Server";

struct Key
{
    const char* setting; // in the settings file
    const char* libpq;   // libpq's keyword
    // A pointer to member lets one loop read or fill whichever setting the row describes; a new
    // setting needs its member and a row here.
    QString ServerSettings::*member;
};

// The settings a folder may give, and the libpq keyword each one is; any
// other key in the file is refused rather than passed on, so the folder
// cannot set options nobody reviewed.
const Key kKeys[] = {
    {"host", "host", &ServerSettings::host},
    {"port", "port", &ServerSettings::port},
    {"database", "dbname", &ServerSettings::database},
    {"user", "user", &ServerSettings::user},
    {"sslmode", "sslmode", &ServerSettings::sslMode},
    {"sslrootcert", "sslrootcert", &ServerSettings::sslRootCert},
};

// It throws on every path, and callers rely on that: after refusing an unknown key they use the
// pointer without another null test.
[[noreturn]] void refuse(const QString& where, const QString& why)
{
    throw EngineError(ErrorKind::Other, where, why);
}

// The database is the one required setting; the others may stay empty.
void checkComplete(const ServerSettings& s, const QString& where)
{
    if (s.database.isEmpty())
        refuse(where, QStringLiteral("no database is named"));
}
} // namespace

const QString& ServerSettings::fileName()
{
    static const QString name = QStringLiteral("Server.ini");
    return name;
}

std::optional<ServerSettings> ServerSettings::read(const QDir& folder)
{
    const QString path = folder.filePath(fileName());
    // Tested here because QSettings takes a missing file for an empty one, which readFile() would
    // report as naming no database.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return readFile(path);
}

ServerSettings ServerSettings::readFile(const QString& path)
{
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError)
        refuse(fileName(), QStringLiteral("the server settings cannot be read"));
    file.beginGroup(QString::fromLatin1(kGroup));
    ServerSettings s;
    for (const QString& key : file.childKeys()) {
        const Key* known = nullptr;
        for (const Key& k : kKeys)
            if (key.compare(QLatin1String(k.setting), Qt::CaseInsensitive) == 0)
                known = &k;
        // Comes before the unknown-key test, which would also refuse a password but without saying
        // where it belongs.
        if (key.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0)
            refuse(fileName(), QStringLiteral("a password does not belong in the shared folder; "
                                              "it goes in each user's own password file"));
        if (!known)
            refuse(fileName(), QStringLiteral("unknown setting \"%1\"").arg(key));
        s.*(known->member) = file.value(key).toString().trimmed();
    }
    checkComplete(s, fileName());
    return s;
}

void ServerSettings::write(const QDir& folder) const
{
    const QString path = folder.filePath(fileName());
    {
        QSettings file(path, QSettings::IniFormat);
        // Drops what an earlier file held; otherwise a setting that is now empty, and so skipped
        // below, would keep its old value.
        file.clear();
        file.beginGroup(QString::fromLatin1(kGroup));
        for (const Key& k : kKeys)
            if (!(this->*(k.member)).isEmpty())
                file.setValue(QString::fromLatin1(k.setting), this->*(k.member));
        file.endGroup();
        // QSettings holds changes in memory until it syncs, so the status tells of a failed write
        // only after this.
        file.sync();
        if (file.status() != QSettings::NoError)
            throw EngineError(ErrorKind::Access, fileName(),
                              QStringLiteral("the server settings cannot be written"));
    }
}

ServerSettings ServerSettings::parse(const QString& connection)
{
    char* error = nullptr;
    // The array is libpq's and goes back through PQconninfoFree, also when a refusal below throws.
    std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)> options(
        PQconninfoParse(connection.toUtf8().constData(), &error), PQconninfoFree);
    if (!options) {
        // The message is copied before libpq's buffer is freed, as refuse() does not return.
        const QString why = error ? QString::fromUtf8(error).trimmed()
                                  : QStringLiteral("the connection cannot be read");
        PQfreemem(error);
        refuse(QStringLiteral("the connection"), why);
    }
    ServerSettings s;
    for (PQconninfoOption* o = options.get(); o->keyword; ++o) {
        // libpq lists every keyword it knows, with a null value for those not given. Without this
        // skip an ordinary connection would be refused for options nobody typed. One that is given
        // but has no row in kKeys, such as connect_timeout=5, is refused below.
        if (!o->val || !*o->val)
            continue;
        const QByteArray keyword(o->keyword);
        if (keyword == "password")
            refuse(QStringLiteral("the connection"),
                   QStringLiteral("a password does not belong in the connection; it "
                                  "goes in each user's own password file"));
        const Key* known = nullptr;
        for (const Key& k : kKeys)
            if (keyword == k.libpq)
                known = &k;
        if (!known)
            refuse(QStringLiteral("the connection"),
                   QStringLiteral("the setting \"%1\" is not one a data folder keeps")
                       .arg(QString::fromLatin1(keyword)));
        s.*(known->member) = QString::fromUtf8(o->val);
    }
    checkComplete(s, QStringLiteral("the connection"));
    return s;
}

ServerSettings ServerSettings::withDatabase(const QString& name) const
{
    ServerSettings s = *this;
    s.database = name;
    return s;
}

// Empty settings are left out so that libpq applies its own defaults. The names are libpq's: the
// database goes out as dbname.
QList<QPair<QByteArray, QByteArray>> ServerSettings::keywords() const
{
    QList<QPair<QByteArray, QByteArray>> out;
    for (const Key& k : kKeys)
        if (!(this->*(k.member)).isEmpty())
            out.append({QByteArray(k.libpq), (this->*(k.member)).toUtf8()});
    return out;
}

QString ServerSettings::describe() const
{
    // For the message only: an empty host with port 5433 reads "localhost:5433", while keywords()
    // still passes no host.
    QString where = host.isEmpty() ? QStringLiteral("localhost") : host;
    if (!port.isEmpty())
        where += QLatin1Char(':') + port;
    return QStringLiteral("database %1 on %2").arg(database, where);
}

} // namespace engine
