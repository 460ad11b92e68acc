#pragma once

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace engine {

// Where a data folder's tables live when they are on a PostgreSQL server: a
// small settings file in the folder ("Server.ini"). Every program finds its
// data folder as it always has; the file sends it on to the server. It never
// holds a password: each user's own password file (~/.pgpass) or service
// file does, so a copy of the shared folder gives nobody a way in.
struct ServerSettings
{
    QString host;        // a host name, several separated by commas, or a socket folder
    QString port;        // empty: the server's default
    QString database;    // the database that holds the tables
    QString user;        // empty: the log-on name of whoever runs the program
    QString sslMode;     // libpq's sslmode; empty: libpq's default
    QString sslRootCert; // the organisation's CA file, outside the shared folder

    static const QString& fileName(); // "Server.ini"

    // The folder's settings; nullopt when the folder has no settings file.
    // Throws EngineError(Other) naming the file when it cannot be read, names
    // no database, or holds a password.
    static std::optional<ServerSettings> read(const QDir& folder);
    static ServerSettings readFile(const QString& path);
    // Writes the folder's settings file (replacing one).
    void write(const QDir& folder) const;

    // A connection as a person types it (libpq's "host=… dbname=…" or a
    // "postgresql://" address), read by libpq's own parser. Throws
    // EngineError(Other) on a malformed one, one without a database, or one
    // that holds a password.
    static ServerSettings parse(const QString& connection);

    // The same settings naming another database (tests, moving a folder).
    ServerSettings withDatabase(const QString& name) const;

    // libpq's connection keywords and values, never a password.
    QList<QPair<QByteArray, QByteArray>> keywords() const;
    // What a message names: "database whereboard on host db1:5432".
    QString describe() const;
};

} // namespace engine
