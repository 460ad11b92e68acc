/*
 * Runs boardsetup as a child process against a temporary home and checks the desktop entries,
 * messages and exit codes it leaves. The Desktop struct makes a data folder with a difficult name
 * and passes its own XDG folders to the program, so the files land where the test can read them.
 * Entries are read back in two steps, first keyValue for the string escapes and then execArguments
 * for the quoting, and the result is compared with the words a launcher should run. Where gio and
 * desktop-file-validate are installed, they judge the same files independently. Snapshots from
 * filesUnder show whether a second run changed anything.
 */
#include <platform/DesktopEntry.h>
#include <setup/DataFolderSetup.h>
#include <support/ProgramFolder.h>

#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The values of a desktop entry's key as a launcher reads it: the string
// escapes undone, then for Exec the quoting undone, one item per argument.
QString keyValue(const QString& entryText, const QString& key)
{
    // Group headings are not looked at: the first line that starts with the key wins. Including
    // the "=" in the match keeps "Name" from matching a line such as "Name[de]=".
    for (const QString& line : entryText.split(QLatin1Char('\n'))) {
        if (!line.startsWith(key + QLatin1Char('=')))
            continue;
        const QString raw = line.mid(key.size() + 1);
        QString out;
        for (qsizetype i = 0; i < raw.size(); ++i) {
            // A backslash that ends the value has nothing to pair with and is kept as it is.
            if (raw.at(i) != QLatin1Char('\\') || i + 1 == raw.size()) {
                out += raw.at(i);
                continue;
            }
            // A character without a meaning of its own stands for itself, so a doubled backslash
            // becomes one. The file's \\$a thus leaves here as \$a, and the backslash that remains
            // belongs to the quoting that execArguments undoes.
            const QChar e = raw.at(++i);
            out += e == QLatin1Char('s')   ? QChar(' ')
                   : e == QLatin1Char('n') ? QChar('\n')
                   : e == QLatin1Char('t') ? QChar('\t')
                   : e == QLatin1Char('r') ? QChar('\r')
                                           : e;
        }
        return out;
    }
    // A missing key gives the same empty text as a key without a value.
    return {};
}

// Takes what keyValue returns, not the raw line: with the string escapes still in place, a
// backslash meant for the quoting would be read as a literal one. Blanks split only outside double
// quotes, and inside them a backslash takes the next character literally, so "/srv/\$a b" is the
// single argument /srv/$a b.
QStringList execArguments(const QString& exec)
{
    QStringList args;
    QString current;
    // The started flag tells an empty argument from none at all: a pair of quotes with nothing
    // between them sets it and yields one empty item, while two blanks in a row yield nothing.
    bool quoted = false, started = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size())
                current += exec.at(++i);
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                current += c;
        } else if (c == QLatin1Char(' ')) {
            // Blanks before the first word or after another blank end no argument.
            if (started)
                args << current;
            current.clear();
            started = false;
        } else if (c == QLatin1Char('"')) {
            quoted = started = true;
        } else {
            current += c;
            started = true;
        }
    }
    // The last argument has no blank after it to close it.
    if (started)
        args << current;
    // Undone last, on the finished arguments, because the doubled percent sign is a rule of Exec
    // itself and not of the quoting: /srv/100%% becomes /srv/100%.
    for (QString& a : args)
        a.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return args;
}

// The Exec words of a program whose path holds a "%" (the test folder's
// does): the shell runs it, given as $0.
QStringList throughShell(const QString& program)
{
    // These are the words after all unquoting, with a single "%" in the path, so they compare
    // directly with the result of execArguments. After sh -c and the script, the next word becomes
    // $0 and "$@" holds whatever follows it, here nothing; exec then puts the program in the
    // shell's place.
    return {QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\""),
            program};
}

QString readText(const QString& path)
{
    // A file that cannot be opened reads as empty, which lets a caller poll for a file that is not
    // there yet.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every file under a folder with its contents, to compare two runs.
QMap<QString, QByteArray> filesUnder(const QString& folder)
{
    // Keyed by full path, so comparing two maps finds added, removed and altered files. Times are
    // not part of it: a file rewritten with the same bytes counts as unchanged.
    QMap<QString, QByteArray> files;
    // Hidden files are included so that a leftover dot file would show. Folders are not listed, so
    // a tree of empty folders gives an empty map, as does a folder that does not exist.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        files.insert(path, f.readAll());
    }
    return files;
}

// A user's home for desktop files and a data folder whose path has a blank,
// quotes, non-ASCII letters and the characters a command line reserves.
struct Desktop
{
    // Must stay the first member: the paths below are built from it in order of declaration. Its
    // destructor removes the whole tree.
    QTemporaryDir home;
    QString dataHome = home.filePath(QStringLiteral("data"));
    QString configHome = home.filePath(QStringLiteral("config"));
    // The doubled backslash is one in the real name. If quoting were lost on the way, a shell
    // would expand $HOME or split the path at its blanks, and the comparisons would fail.
    QString folder = home.filePath(QStringLiteral("Zoë's \"Böard\" $HOME\\x 100%"));

    Desktop()
    {
        setup::SetupOptions options;
        options.programFolder = testsupport::programFolder();
        // qFatal stops the whole test program, since a failed check inside a constructor would
        // only leave the constructor and let the test carry on without a board.
        const auto made = setup::makeDataFolder(folder, options);
        if (!made.ok)
            qFatal("cannot make the data folder: %s", qPrintable(made.message));
    }

    struct Run
    {
        // Stays -1 when the program does not start or is not done within 30 seconds, so such a run
        // matches neither the 0 nor the 1 that the tests expect.
        int exitCode = -1;
        QString out, err;
    };
    Run boardsetup(const QStringList& args) const
    {
        QProcess p;
        // Starts from the real environment and replaces only the two XDG folders, which keeps the
        // user's own menu and autostart entries out of the test.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        p.setProcessEnvironment(env);
        p.start(testsupport::programPath(QStringLiteral("boardsetup")), args);
        if (!p.waitForFinished(30000))
            return {};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    QString launcher(const QString& program) const
    {
        // Takes the program's name in lower case, as in whereboard-deskboard.desktop.
        return dataHome + QStringLiteral("/applications/whereboard-") + program +
               QStringLiteral(".desktop");
    }
    QString reminder() const
    {
        return configHome + QStringLiteral("/autostart/whereboard-wakenote.desktop");
    }
};

// desktop-file-validate's complaints about the files; skips without the tool.
QString validationErrors(const QStringList& files)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (tool.isEmpty())
        return QStringLiteral("skip");
    QProcess p;
    p.start(tool, files);
    p.waitForFinished(30000);
    const QString said = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    // Warnings and hints pass as long as the exit code is 0 and the word "error" does not appear.
    return p.exitCode() == 0 && !said.contains(QStringLiteral("error")) ? QString() : said;
}

} // namespace

class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    // The C++ literals add an escape level of their own: four backslashes in the source are two in
    // the file.
    void execArgument_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("execText"); // as written after Exec=
        QTest::newRow("plain") << "/srv/board/Deskboard"
                               << "/srv/board/Deskboard";
        QTest::newRow("non-ASCII needs no quotes") << "/srv/Zoë"
                                                   << "/srv/Zoë";
        QTest::newRow("blank") << "/srv/a b"
                               << "\"/srv/a b\"";
        QTest::newRow("single quote") << "/srv/O'Brien"
                                      << "\"/srv/O'Brien\"";
        QTest::newRow("double quote") << "/srv/\"x\""
                                      << "\"/srv/\\\\\"x\\\\\"\"";
        QTest::newRow("dollar and backtick") << "/srv/$a`b"
                                             << "\"/srv/\\\\$a\\\\`b\"";
        // Each layer doubles the backslash: the quoting turns a\b into a\\b, and the string
        // escapes turn that into a\\\\b.
        QTest::newRow("backslash takes four") << "/srv/a\\b"
                                              << "\"/srv/a\\\\\\\\b\"";
        // GLib looks for "/srv/100%%" itself and drops the entry: the shell
        // runs the program, given as its $0.
        QTest::newRow("percent: doubled, program run by the shell")
            << "/srv/100%"
            << "sh -c \"exec \\\\\"\\\\$0\\\\\" \\\\\"\\\\$@\\\\\"\" /srv/100%%";
        // Without the quotes an empty argument would vanish when the line is split.
        QTest::newRow("empty") << ""
                               << "\"\"";
    }

    void execArgument()
    {
        QFETCH(QString, argument);
        QFETCH(QString, execText);
        platform::DesktopEntry entry;
        entry.name = QStringLiteral("x");
        entry.command = {argument};
        const QString text = entry.text();
        // Cuts out the rest of the line after "Exec=", still escaped, to compare the exact text in
        // the file.
        QCOMPARE(text.section(QStringLiteral("Exec="), 1).section(QLatin1Char('\n'), 0, 0),
                 execText);
        // The round trip: undoing both layers must give back the words the entry meant. The
        // argument is looked for at the end because the percent row has sh, -c and the script
        // before it, while in the other rows it is the only word.
        QCOMPARE(execArguments(keyValue(text, QStringLiteral("Exec"))), entry.execCommand());
        QCOMPARE(entry.execCommand().last(), argument);
    }

    // GLib (and so GNOME, Xfce, Cinnamon ...) starts the menu entries and the
    // reminder from a folder whose path holds a blank, quotes, "$", a
    // backslash, "ë" and "%": each program runs with its own path as the
    // folder holds it and in the data folder. The programs are stand-ins
    // that write down where and as what they were started.
    void glibStartsTheEntries()
    {
        const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
        if (gio.isEmpty())
            QSKIP("gio (libglib2.0-bin) is not installed");
        Desktop d;
        QVERIFY(d.boardsetup({QStringLiteral("--launchers"), d.folder}).exitCode == 0);
        QVERIFY(d.boardsetup({QStringLiteral("--install-reminder"), d.folder}).exitCode == 0);
        const QString marks = d.home.filePath(QStringLiteral("started"));
        QVERIFY(QDir().mkpath(marks));
        // Same order as the entries further down, since the loop pairs them by index.
        const QStringList programs{QStringLiteral("Deskboard"), QStringLiteral("Selfboard"),
                                   QStringLiteral("Wakenote")};
        for (const QString& program : programs) {
            const QString path = QDir(d.folder).filePath(program);
            // The folder may hold a link to the built program. Writing through it would overwrite
            // that program, so the link is removed first and a new file takes its place.
            QFile::remove(path);
            QFile stand(path);
            QVERIFY(stand.open(QIODevice::WriteOnly));
            // Writes two lines, its own path and its working folder, to a file named after itself
            // in the marks folder.
            stand.write("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$(pwd)\" > "
                        "\"$WHEREBOARD_TEST_MARKS/$(basename \"$0\")\"\n");
            stand.close();
            QVERIFY(stand.setPermissions(stand.permissions() | QFileDevice::ExeOwner));
        }
        const QStringList entries{d.launcher(QStringLiteral("deskboard")),
                                  d.launcher(QStringLiteral("selfboard")), d.reminder()};
        for (qsizetype i = 0; i < entries.size(); ++i) {
            QProcess launch;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // Travels through gio to the started program, which finds the marks folder by it.
            env.insert(QStringLiteral("WHEREBOARD_TEST_MARKS"), marks);
            launch.setProcessEnvironment(env);
            launch.setProcessChannelMode(QProcess::MergedChannels);
            launch.start(gio, {QStringLiteral("launch"), entries.at(i)});
            QVERIFY(launch.waitForFinished(30000));
            QVERIFY2(launch.exitCode() == 0, qPrintable(launch.readAll()));
            const QString mark = QDir(marks).filePath(programs.at(i));
            // That gio has finished says only that the program was launched, not that it has
            // written its mark, hence the wait of up to ten seconds.
            QTRY_VERIFY_WITH_TIMEOUT(!readText(mark).isEmpty(), 10000);
            QCOMPARE(readText(mark), QDir(d.folder).filePath(programs.at(i)) + QLatin1Char('\n') +
                                         d.folder + QLatin1Char('\n'));
        }
    }

    void launchersStartTheFolderProgramsInTheFolder()
    {
        Desktop d;
        const auto first = d.boardsetup({QStringLiteral("--launchers"), d.folder});
        QVERIFY2(first.exitCode == 0, qPrintable(first.err));
        for (const QString program : {QStringLiteral("deskboard"), QStringLiteral("selfboard")}) {
            const QString path = d.launcher(program);
            QVERIFY2(first.out.contains(QStringLiteral("Wrote ") + path), qPrintable(first.out));
            const QString text = readText(path);
            const QString programName = program.at(0).toUpper() + program.mid(1);
            // The folder's name ends in "%", so the entry goes through the shell. Path must still
            // be the folder itself, with no shell quoting in it.
            QCOMPARE(execArguments(keyValue(text, QStringLiteral("Exec"))),
                     throughShell(QDir(d.folder).filePath(programName)));
            QCOMPARE(keyValue(text, QStringLiteral("Path")), d.folder);
            QCOMPARE(keyValue(text, QStringLiteral("Name")), programName);
            const QString icon = keyValue(text, QStringLiteral("Icon"));
            QVERIFY2(readText(icon).startsWith(QStringLiteral("<svg")), qPrintable(icon));
        }
        const QString errors = validationErrors({d.launcher("deskboard"), d.launcher("selfboard")});
        if (errors == QLatin1String("skip"))
            QSKIP("desktop-file-validate is not installed");
        QVERIFY2(errors.isEmpty(), qPrintable(errors));

        // Taken after the first run, so the second has to succeed, report the entry as present and
        // leave every byte as it was.
        const auto before = filesUnder(d.dataHome);
        const auto second = d.boardsetup({QStringLiteral("--launchers"), d.folder});
        QCOMPARE(second.exitCode, 0);
        QVERIFY(
            second.out.contains(QStringLiteral("Already in place: ") + d.launcher("deskboard")));
        QCOMPARE(filesUnder(d.dataHome), before);
    }

    void reminderInstalledOnceAndRemoved()
    {
        Desktop d;
        const auto install = d.boardsetup({QStringLiteral("--install-reminder"), d.folder});
        QVERIFY2(install.exitCode == 0, qPrintable(install.err));
        QVERIFY(install.out.contains(QStringLiteral("Wrote ") + d.reminder()));
        const QString text = readText(d.reminder());
        QCOMPARE(execArguments(keyValue(text, QStringLiteral("Exec"))),
                 throughShell(QDir(d.folder).filePath(QStringLiteral("Wakenote"))));
        QCOMPARE(keyValue(text, QStringLiteral("Path")), d.folder);
        // A missing validator is let through here instead of skipping, so the checks of the second
        // install and of the removal still run.
        const QString errors = validationErrors({d.reminder()});
        QVERIFY2(errors.isEmpty() || errors == QLatin1String("skip"), qPrintable(errors));

        const auto before = filesUnder(d.configHome);
        QCOMPARE(d.boardsetup({QStringLiteral("--install-reminder"), d.folder}).exitCode, 0);
        QCOMPARE(filesUnder(d.configHome), before);

        // No folder is given: the reminder is found through the configuration folder alone.
        // Removing it a second time is a success with a different message.
        const auto removed = d.boardsetup({QStringLiteral("--remove-reminder")});
        QCOMPARE(removed.exitCode, 0);
        QVERIFY(removed.out.contains(QStringLiteral("Removed ") + d.reminder()));
        QVERIFY(filesUnder(d.configHome).isEmpty());
        const auto again = d.boardsetup({QStringLiteral("--remove-reminder")});
        QCOMPARE(again.exitCode, 0);
        QVERIFY(again.out.contains(QStringLiteral("No reminder to remove")));
    }

    void commandsRefuseAFolderWithoutABoard()
    {
        Desktop d;
        QTemporaryDir empty;
        for (const QString option :
             {QStringLiteral("--launchers"), QStringLiteral("--install-reminder")}) {
            // The folder exists but holds no tables. Both commands must refuse it before writing,
            // so the two XDG folders stay without files.
            const auto run = d.boardsetup({option, empty.path()});
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.contains(QStringLiteral("not a data folder")), qPrintable(run.err));
        }
        QVERIFY(filesUnder(d.dataHome).isEmpty());
        QVERIFY(filesUnder(d.configHome).isEmpty());
    }

    void importNamesCommand()
    {
        Desktop d;
        const QString file = d.home.filePath(QStringLiteral("people.csv"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Name,Logon\nAnn Lee,alee\nAnn Again,alee\n");
        f.close();
        const auto run = d.boardsetup({QStringLiteral("--import-names"), file, d.folder});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(QStringLiteral("Added 1, updated 0, skipped 1.\nLine 3: ")),
                 qPrintable(run.out));
        const auto update = d.boardsetup(
            {QStringLiteral("--import-names"), file, d.folder, QStringLiteral("--update")});
        QVERIFY2(update.out.contains(QStringLiteral("Added 0, updated 1, skipped 1.")),
                 qPrintable(update.out));

        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A heading that is not known refuses the import and is named in the message.
        f.write("Name,Logon,Title\nBo Chan,bchan,Boss\n");
        f.close();
        const auto refused = d.boardsetup({QStringLiteral("--import-names"), file, d.folder});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(QStringLiteral("unknown column \"Title\"")),
                 qPrintable(refused.err));
    }
};

QTEST_GUILESS_MAIN(TestDesktop)
#include "test_desktop.moc"
