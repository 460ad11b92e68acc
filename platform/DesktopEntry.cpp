#include "DesktopEntry.h"

namespace platform {

QString DesktopEntry::execArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = argument.isEmpty();
    for (const QChar c : argument)
        quote = quote || reserved.contains(c);
    QString out;
    if (quote)
        out += QLatin1Char('"');
    for (const QChar c : argument) {
        if (quote && (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                      c == QLatin1Char('\\')))
            out += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            out += QLatin1Char('%');
        out += c;
    }
    if (quote)
        out += QLatin1Char('"');
    return out;
}

QString DesktopEntry::stringValue(const QString& value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char(' ') && i == 0)
            out += QStringLiteral("\\s");
        else
            out += c;
    }
    return out;
}

QStringList DesktopEntry::execCommand() const
{
    // GLib looks for the program of an entry as the Exec line's first word
    // stands, before "%%" is turned back into "%", and drops the entry when
    // no such file exists: a program in "/srv/50%%/" is never started. The
    // shell is started instead and given the path as its $0 to execute; the
    // path stays an argument, never part of the shell's command.
    if (!command.isEmpty() && command.first().contains(QLatin1Char('%')))
        return QStringList{QStringLiteral("sh"), QStringLiteral("-c"),
                           QStringLiteral("exec \"$0\" \"$@\"")} +
               command;
    return command;
}

QString DesktopEntry::text() const
{
    QStringList exec;
    for (const QString& argument : execCommand())
        exec << execArgument(argument);
    QString out = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    out += QStringLiteral("Name=") + stringValue(name) + QLatin1Char('\n');
    if (!comment.isEmpty())
        out += QStringLiteral("Comment=") + stringValue(comment) + QLatin1Char('\n');
    // The string escapes are undone before the quoting, so they go on last.
    out += QStringLiteral("Exec=") + stringValue(exec.join(QLatin1Char(' '))) + QLatin1Char('\n');
    if (!workingFolder.isEmpty())
        out += QStringLiteral("Path=") + stringValue(workingFolder) + QLatin1Char('\n');
    if (!icon.isEmpty())
        out += QStringLiteral("Icon=") + stringValue(icon) + QLatin1Char('\n');
    out += QStringLiteral("Terminal=false\n");
    if (!categories.isEmpty())
        out += QStringLiteral("Categories=") + stringValue(categories) + QLatin1Char('\n');
    if (hidden)
        out += QStringLiteral("NoDisplay=true\n");
    return out;
}

} // namespace platform
