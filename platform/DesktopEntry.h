#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The text of a freedesktop desktop entry (a ".desktop" file) for an
// application. Paths may hold any letter a folder name can: the values are
// escaped here so a launcher finds a folder called "Sales "East" Zoë" too.
struct DesktopEntry
{
    QString name;
    QString comment;
    QStringList command; // program first, then its arguments, unquoted
    QString workingFolder;
    QString icon;        // an absolute path or an icon-theme name
    QString categories;  // "Office;"; empty: none
    bool hidden = false; // NoDisplay: kept out of the menus (autostart entries)

    QString text() const;
    // The words of the Exec key before quoting: the command, or, when the
    // program's path holds a "%", the command run through "sh -c" (GLib
    // cannot find such a program by itself).
    QStringList execCommand() const;

    // One argument of the Exec key: quoted when it holds a character the
    // command line reserves, with the characters that keep a meaning inside
    // quotes escaped, and a percent sign doubled (it starts a field code).
    static QString execArgument(const QString& argument);
    // A value of string type: backslash and the control characters written
    // as escapes, a leading blank kept as "\s".
    static QString stringValue(const QString& value);
};

} // namespace platform
