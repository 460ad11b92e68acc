#pragma once

#include <QString>

namespace engine {
class Database;
}

namespace core {

// One person as the receptionist gives them, typed in or read from a file,
// and the rules every new board row follows: the display name and the rest
// trimmed, the log-on name in capitals (Selfboard and Wakenote look people up
// by it in capitals), every value within its field's size and free of
// control characters and non-characters (see UnstorableCharacter).
struct PersonEntry
{
    QString name;
    QString logon;
    QString dept;
    QString phone;
    QString email;

    // The entry as it is stored.
    PersonEntry normalised() const;
    // Why the (normalised) entry cannot be stored; empty when it can.
    QString problem() const;
    // The part of problem() about characters: which value holds a control
    // character or a non-character; empty when none does.
    QString characterProblem() const;

    static int nameSize();
    static int logonSize();
    static int deptSize();
    static int phoneSize();
    static int emailSize();

    // Whether the board already holds this log-on name. An empty log-on name
    // finds nobody, so it is no one's duplicate.
    static bool logonOnBoard(engine::Database& db, const QString& logon);
};

} // namespace core
